// orvu::LevelQuestMiruCave: the flash at each ghost, and sealing.
#include "orvu/objects/LevelQuestMiruCave.h"

#include <string>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/core/Localization.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// The cave shows a flash sprite that starts invisible. The tick links nearby spawn places once and
// lights the flash while one of them glows, and finishing an action stops those places. Each
// linked place is retained and stays held until the destructor.
LevelQuestMiruCave::LevelQuestMiruCave(const char* type, uint32_t gradeValue, bool isDestroyed,
                                       int32_t substateValue, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, substateValue, at),
      flash(kavrion::video::TextureAtlas::load(kFlashAtlas)) {
  // Only substate 1 picks frame 23; any other value falls back to frame 20.
  flash.setFrame(kFlashFrames[substate == 1 ? 1 : 0]);
  flash.alpha = 0;
  // The cave's own repair icon in place of the construction's.
  if (destroyed && (!actionButton || actionButton->action == act::kActionRepair)) {
    // Reached with no button or with a repair button; deleting null is harmless, and a button for
    // another action is kept.
    delete actionButton;
    actionButton = makeObjectActionButton(kRepairIcon, kRepairIconDisabled, act::kActionRepair);
  }
  setCellPosition(cell);
  setGrade(grade);
}

LevelQuestMiruCave::~LevelQuestMiruCave() {
  // Balances the retain made when linking; unused slots are null.
  for (GhostSpawnPlace*& place : spawnPlaces) {
    if (place) place->release();
    place = nullptr;
  }
}

LevelQuestMiruCave* LevelQuestMiruCave::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelQuestMiruCave>(node);
}

void LevelQuestMiruCave::tick(float dt) {
  LevelServices* owner = levelServices();
  if (owner && !linked) {
    // Set before the scan, so it runs once even if it finds nothing; places added to the level
    // later are not linked.
    linked = true;
    uint32_t count = 0;
    for (GameLevelObject* object : owner->objectList()) {
      auto* place = dynamic_cast<GhostSpawnPlace*>(object);
      // The count check keeps writes inside the array: the first four matches in list order win,
      // not the nearest.
      if (!place || count == kSpawnPlaces) continue;
      const int32_t dx = place->cell.x - cell.x, dy = place->cell.y - cell.y;
      // An offset of (2, 1) gives 5 and links; (2, 2) gives 8 and does not.
      if (dx * dx + dy * dy > kLinkDistanceSquared) continue;
      place->retain();
      spawnPlaces[count++] = place;
    }
  }
  for (const GhostSpawnPlace* place : spawnPlaces) {
    if (place && place->glowTimer > 0.0f) flash.alpha = 255;
  }
  // Opacity drops by dt each tick, so the fade takes about a second: from 255, a 0.1 s tick passes
  // 0.9.
  flash.alpha = opacityByte(float(flash.alpha) / 255.0f - dt);
  LevelConstruction::tick(dt);
}

void LevelQuestMiruCave::finishAction() {
  LevelConstruction::finishAction();
  decoration = true;
  // Only places linked by an earlier tick are reached.
  for (GhostSpawnPlace* place : spawnPlaces) {
    if (place) place->stopped = true;
  }
}

void LevelQuestMiruCave::setScreenPosition(const Point& point) {
  LevelConstruction::setScreenPosition(point);
  flash.positionX = point.x;
  flash.positionY = point.y;
}

void LevelQuestMiruCave::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelConstruction::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Drawn after the construction, so the flash lies over it, and only while it is destroyed and
  // not running.
  if (renderer && layer == act::kLayerMain && !running && destroyed) renderer->drawSprite(flash);
}

bool LevelQuestMiruCave::getTooltip(kavrion::String* text, TooltipResource* /*resource*/,
                                    uint32_t /*action*/) {
  // Cleared first, so a missing string leaves the text empty; a null text just asks whether a
  // tooltip exists.
  if (text) *text = kavrion::String();
  std::string key = "tooltip_mirucave";
  if ((getShownActions() & act::kActionRepair) != 0) key += "_action";
  if (!kavrion::localization::hasString(key.c_str())) return false;
  if (text) *text = kavrion::localization::getString(key.c_str());
  return true;
}

}  // namespace orvu
