// orvu::LevelConstructionPlace: its element read and written, and the overgrowth's draw.
#include "orvu/objects/LevelConstructionPlace.h"

#include <algorithm>

#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

namespace {

constexpr const char* kAtlas = "buildings/objects1";
constexpr const char* kShadowAtlas = "buildings/objects1_shadow";
constexpr uint32_t kGroundFrame = 49;
constexpr uint32_t kMainFrame = 50;
constexpr uint32_t kOvergrowthFrame = 51;
constexpr uint32_t kShadowFrame = 17;

}  // namespace

LevelConstructionPlace::LevelConstructionPlace(const Point& at) : GameLevelObject(at, {2, 2}) {
  makeObjectSprites(*this, kAtlas, kShadowAtlas, kAtlas);
  mainSprite->setFrame(kMainFrame);
  groundSprite->setFrame(kGroundFrame);
  shadowSprite->setFrame(kShadowFrame);
  overgrowthSprite = makeObjectSprite(kAtlas);
  overgrowthSprite->setFrame(kOvergrowthFrame);
  const auto& place = GameData::tuning().constructionPlace;
  addActionPoints(place.points.begin(), place.points.count());
  buttonOffset = place.ui.centralPoint;
  setCellPosition(cell);
}

LevelConstructionPlace::~LevelConstructionPlace() { delete overgrowthSprite; }

LevelConstructionPlace* LevelConstructionPlace::createFromXml(const pugi::xml_node& node) {
  auto* place = new LevelConstructionPlace({0, 0});
  place->overgrown = readFlag(node, "overgrown");
  place->overgrowthAlpha = place->overgrown ? 1.0f : 0.0f;
  return place;
}

bool LevelConstructionPlace::saveXML(pugi::xml_node& node) {
  node.set_name("construction_place");
  if (overgrown) node.append_attribute("overgrown") = "true";
  return GameLevelObject::saveXML(node);
}

const kavrion::game::strategy::ActionCost* LevelConstructionPlace::getActionCost(
    uint32_t /*action*/) {
  return nullptr;
}

uint32_t LevelConstructionPlace::getAvailableActions() { return 0; }

void LevelConstructionPlace::setScreenPosition(const Point& point) {
  GameLevelObject::setScreenPosition(point);
  if (overgrowthSprite) {
    overgrowthSprite->positionX = point.x;
    overgrowthSprite->positionY = point.y;
  }
}

void LevelConstructionPlace::draw(int32_t layer) {
  GameLevelObject::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (layer != kavrion::game::strategy::kLayerMain || !overgrowthSprite || !renderer ||
      overgrowthAlpha <= 0.0f) {
    return;
  }
  overgrowthSprite->alpha = uint8_t(std::clamp(int32_t(overgrowthAlpha * alpha * 255.0f), 0, 255));
  renderer->drawSprite(*overgrowthSprite);
  if (hoverFade > 0.01f) drawHoverHighlight(overgrowthSprite);
}

}  // namespace orvu
