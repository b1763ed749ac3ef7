// orvu::LevelConstructionPlace: build bits and costs, the pending construction driven and
// drawn in its place, its element read and written, and the overgrowth.
#include "orvu/objects/LevelConstructionPlace.h"

#include <algorithm>
#include <cstring>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

constexpr const char* kAtlas = "buildings/objects1";
constexpr const char* kShadowAtlas = "buildings/objects1_shadow";
constexpr uint32_t kGroundFrame = 49;
constexpr uint32_t kMainFrame = 50;
constexpr uint32_t kOvergrowthFrame = 51;
constexpr uint32_t kShadowFrame = 17;
// Build bits are this value shifted by the index in kBuildTypes: 256, 512, 1024, 2048, 4096 and
// 8192 for indexes 0 to 5. A seventh entry would get 16384, which is 0x4000 and already kGroveBit,
// so the table cannot grow without moving that bit.
constexpr uint32_t kFirstBuildBit = 256;
constexpr int32_t kStatueArtefact = 7;      // neck: the statue for 60 %
constexpr float kStatueFactor = 0.6f;
constexpr float kOvergrowthFadeRate = 0.75f;  // per second once cleared

}  // namespace

// The order is the bit assignment, so entries must keep their index. getActionCost also relies on
// index 2 being "orvu" when it hands out statueCost for 256 << 2.
const char* const LevelConstructionPlace::kBuildTypes[kBuildBitCount] = {
    "bakery", "hut", "orvu", "oil_grove", "arable", "quarry"};

// Compares for equality, so a mask of several bits matches nothing. For example, 2048 is 256 << 3
// and gives "oil_grove".
const char* LevelConstructionPlace::typeOfBit(uint32_t bit) {
  for (uint32_t i = 0; i < kBuildBitCount; ++i) {
    if (bit == kFirstBuildBit << i) return kBuildTypes[i];
  }
  return nullptr;
}

LevelConstructionPlace::LevelConstructionPlace(const Point& at) : GameLevelObject(at, {2, 2}) {
  makeObjectSprites(*this, kAtlas, kShadowAtlas, kAtlas);
  mainSprite->setFrame(kMainFrame);
  groundSprite->setFrame(kGroundFrame);
  shadowSprite->setFrame(kShadowFrame);
  overgrowthSprite = makeObjectSprite(kAtlas);
  overgrowthSprite->setFrame(kOvergrowthFrame);
  blockedIcon = construction::makeCentredSprite(construction::kInterfaceAtlas,
                                                construction::kBlockedFrame);
  const auto& place = GameData::tuning().constructionPlace;
  addActionPoints(place.points.begin(), place.points.count());
  buttonOffset = place.ui.centralPoint;
  // The artefact is looked at once, here. Without it statueCost stays empty, which getActionCost
  // takes as the sign to use the ordinary grade 1 record.
  if (isArtefactEquipped(kStatueArtefact)) {
    if (const BuildingGameplay* statue = GameData::findBuildingGrade("orvu", 1)) {
      statueCost = statue->build;
      statueCost.cost.multiply(kStatueFactor);
    }
  }
  setCellPosition(cell);
}

LevelConstructionPlace::~LevelConstructionPlace() {
  releasePending();
  delete blockedIcon;
  delete overgrowthSprite;
}

// Does nothing without a pending construction, so both stopAction and the destructor may call it.
// Clearing the pointer keeps the one reference held by the place from being released twice.
void LevelConstructionPlace::releasePending() {
  if (!pendingConstruction) return;
  // Stopped first, so its loop sound goes silent whoever else holds it.
  if (pendingConstruction->running) pendingConstruction->stopAction();
  pendingConstruction->release();
  pendingConstruction = nullptr;
}

LevelConstructionPlace* LevelConstructionPlace::createFromXml(const pugi::xml_node& node) {
  auto* place = new LevelConstructionPlace({0, 0});
  place->overgrown = readFlag(node, "overgrown");
  // Starts at an end of the fade: bushes in full when overgrown, none otherwise. A fade that was
  // half done at saving is therefore not resumed.
  place->overgrowthAlpha = place->overgrown ? 1.0f : 0.0f;
  return place;
}

bool LevelConstructionPlace::saveXML(pugi::xml_node& node) {
  node.set_name("construction_place");
  if (overgrown) node.append_attribute("overgrown") = "true";
  return GameLevelObject::saveXML(node);
}

// Returns 0 while no level services are set, which update treats as "not known yet". A level
// allowing just the hut and the quarry gives 512 | 8192 = 8704.
uint32_t LevelConstructionPlace::computeAllowedActions() const {
  const LevelServices* owner = levelServices();
  if (!owner) return 0;
  uint32_t bits = owner->groveMaximumGrade() != 0 ? kGroveBit : 0u;
  // Only the six fixed types: a table's later rows never reach past their bits.
  for (uint32_t i = 0; i < kBuildBitCount; ++i) {
    const BuildingType* type = GameData::findBuildingType(kBuildTypes[i]);
    if (type && type->canBeConstructed && owner->maximumGradeOf(kBuildTypes[i]) != 0) {
      bits |= kFirstBuildBit << i;
    }
  }
  return bits;
}

// Hands out the cached mask, so it is 0 until update has filled it; once it is non-zero, update
// does not compute it again.
uint32_t LevelConstructionPlace::getAvailableActions() { return overgrown ? 0 : allowedActions; }

// The pointer refers to a shared data record or to statueCost, so callers do not own it. An empty
// cost becomes null, as does an unknown bit or a type without a grade 1 record.
const act::ActionCost* LevelConstructionPlace::getActionCost(uint32_t action) {
  if (overgrown) return nullptr;
  const act::ActionCost* cost = nullptr;
  if (action == kGroveBit) {
    cost = &GameData::tuning().grove.build;
  } else if (action == kFirstBuildBit << 2 && !statueCost.isEmpty()) {
    cost = &statueCost;
  } else if (const char* type = typeOfBit(action)) {
    const BuildingGameplay* first = GameData::findBuildingGrade(type, 1);
    cost = first ? &first->build : nullptr;
  }
  return cost && !cost->isEmpty() ? cost : nullptr;
}

void LevelConstructionPlace::startAction(uint32_t action) {
  if (action == kGroveBit && !pendingConstruction) {
    pendingConstruction = new LevelGrove(LevelGrid::cellIndex(cell));
  }
  // A grove made just above also comes through here and receives the grove bit itself, while a
  // typed construction below is started with the plain build action.
  if (pendingConstruction) {
    pendingConstruction->startAction(action);
  } else if (const char* type = typeOfBit(action)) {
    auto* made = static_cast<GameLevelObject*>(GameData::createLevelObject("construction", type, cell));
    if (made) {
      pendingConstruction = made;
      pendingConstruction->startAction(act::kActionBuild);
    }
  }
  // Attaches a new construction once; a later start finds the same level and skips this. Level and
  // services are set before onAttachToLevel, because a construction's attach step needs the
  // level's rules.
  if (pendingConstruction && pendingConstruction->level != level) {
    pendingConstruction->level = level;
    pendingConstruction->setLevelServices(levelServices());
    pendingConstruction->onAttachToLevel();
  }
  GameLevelObject::startAction(action);
}

bool LevelConstructionPlace::progressAction(uint32_t action, float dt) {
  if (!pendingConstruction) return GameLevelObject::progressAction(action, dt);
  // The caller names the place's bit, such as 512 for a hut, but a typed construction runs
  // kActionBuild and would not be running that bit. When something else runs, the action is passed
  // on unchanged.
  const uint32_t forwarded =
      pendingConstruction->runningAction == act::kActionBuild ? uint32_t(act::kActionBuild) : action;
  return pendingConstruction->progressAction(forwarded, dt);
}

void LevelConstructionPlace::finishAction() {
  // Taken out first: the base's finish stops the action, which lets a pending
  // construction go.
  GameLevelObject* built = pendingConstruction;
  pendingConstruction = nullptr;
  if (built) built->finishAction();
  GameLevelObject::finishAction();
  markedForRemoval = true;
  if (built) {
    // The successor is set before the place drops its own reference; releasing first could destroy
    // the construction if that was the last one.
    setSuccessor(built);
    built->release();
  }
  postLevelEvent(LevelEvent::constructNewObject(LevelGrid::cellIndex(cell)));
}

// Stopping discards the construction together with its progress, so the next start makes a new
// one.
void LevelConstructionPlace::stopAction() {
  releasePending();
  GameLevelObject::stopAction();
}

void LevelConstructionPlace::update(float dt) {
  // The pending construction is updated instead of the place's base, while the overgrowth, icon
  // and allowed actions below still run.
  if (pendingConstruction) {
    pendingConstruction->update(dt);
  } else {
    GameLevelObject::update(dt);
  }
  if (!overgrown) {
    // Clearing overgrown starts the fade: at 0.75 per second the bushes go from 1 to 0 in about
    // 1.33 seconds. The clamp stops a long frame from taking the value below 0.
    overgrowthAlpha = std::clamp(overgrowthAlpha - dt * kOvergrowthFadeRate, 0.0f, 1.0f);
  }
  if (overgrowthSprite) {
    overgrowthSprite->setAlpha(overgrowthAlpha);
    overgrowthSprite->update(dt);
  }
  if (unreachable && !decoration && blockedIcon) blockedIcon->update(dt);
  // A level that allows nothing is asked again every frame.
  if (allowedActions == 0) allowedActions = computeAllowedActions();
}

void LevelConstructionPlace::setScreenPosition(const Point& point) {
  GameLevelObject::setScreenPosition(point);
  // The bushes and the blocked icon are sprites of this class, so they are moved here; the icon
  // sits at the action button rather than at the object's point.
  if (overgrowthSprite) {
    overgrowthSprite->positionX = point.x;
    overgrowthSprite->positionY = point.y;
  }
  if (blockedIcon) {
    const Point at = getActionButtonPosition();
    blockedIcon->positionX = at.x;
    blockedIcon->positionY = at.y;
  }
}

void LevelConstructionPlace::draw(int32_t layer) {
  if (pendingConstruction) {
    pendingConstruction->drawIfVisible(layer);
    return;
  }
  GameLevelObject::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  if (layer == act::kLayerMain && overgrowthSprite && overgrowthAlpha > 0.0f) {
    // Replaces the alpha set in update, to include the object's own alpha: 0.5 * 1.0 * 255 gives
    // 127. Clamping comes before the cast because a value above 255 would wrap in a uint8_t.
    overgrowthSprite->alpha =
        uint8_t(std::clamp(int32_t(overgrowthAlpha * alpha * 255.0f), 0, 255));
    renderer->drawSprite(*overgrowthSprite);
    if (hoverFade > 0.01f) drawHoverHighlight(overgrowthSprite);
  }
  if (layer == act::kLayerInterface && !decoration && unreachable && !inFog && blockedIcon) {
    renderer->drawSprite(*blockedIcon);
  }
}

}  // namespace orvu
