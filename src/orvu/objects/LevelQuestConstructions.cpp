// The quest constructions of single levels: the ceremonial area, the burning hut,
// the quest door, the bridge and the script's bridges.
#include "orvu/objects/LevelQuestConstructions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

// Bridges, the script's bridges and the ceremonial area stand on the level as the
// file says; without a grade they are still to be built.
constexpr uint32_t kUnbuilt = 0;

constexpr int32_t kLayerAfterEffects = 32;  // the level's pass over everything
constexpr uint32_t kStopFireIcon = 158;
constexpr uint32_t kStopFireIconDisabled = 159;
constexpr uint32_t kRepairIcon = 40;
constexpr uint32_t kRepairIconDisabled = 41;
constexpr uint32_t kDoorIcon = 44;
constexpr uint32_t kDoorIconDisabled = 45;
constexpr uint32_t kPrayIcon = 129;
constexpr uint32_t kPrayIconDisabled = 130;
constexpr uint32_t kAreaGlowFrame = 58;  // of "buildings/objects1"
constexpr int32_t kHutFireDrop = 45;     // pixels below the button
constexpr int32_t kCheaperRepairArtefact = 3;
constexpr float kCheaperRepairFactor = 0.9f;
constexpr uint32_t kBridgePoints = 2;
// As shake falls from 1 to 0, this makes 16 full swings sideways and the next factor 24 swings up
// and down.
constexpr float kFirstShakeFactor = 100.53097f;   // 32 pi
constexpr float kSecondShakeFactor = 150.79645f;  // 48 pi

// The grid's first and second cell step, pixels.
constexpr Point kHorizontalStep = {60, 15};
constexpr Point kVerticalStep = {-28, 35};

// A null text merely asks whether the key exists. Without the key the text is left as it was,
// which is why tooltipText empties it first.
bool localised(const std::string& key, kavrion::String* text) {
  if (!kavrion::localization::hasString(key.c_str())) return false;
  if (text) *text = kavrion::localization::getString(key.c_str());
  return true;
}

// An empty text and false without the key.
bool tooltipText(const std::string& key, kavrion::String* text) {
  if (text) *text = kavrion::String();
  return localised(key, text);
}

void stopAndClear(kavrion::particlesystem::Emitter& emitter) {
  emitter.stop();
  emitter.clear();
}

void drawParticles(const kavrion::particlesystem::Emitter& emitter) {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->drawParticles(emitter);
  }
}

void placeEmitter(kavrion::particlesystem::Emitter& emitter, const Point& at) {
  emitter.x = float(at.x);
  emitter.y = float(at.y);
}

void placeButton(act::LevelObjectActionButton* button, const Point& at) {
  if (button) button->setPosition(at);
}

}  // namespace

// Filters before the clamp in the bridge's constructor, which would let a NaN through. An infinite
// value becomes 0 as well, not the upper bound.
float finiteShift(float value) { return std::isfinite(value) ? value : 0.0f; }

// --- the ceremonial area -----------------------------------------------------------

LevelCeremonialArea::LevelCeremonialArea(const char* type, uint32_t gradeValue, bool isDestroyed,
                                         const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      glow(kavrion::video::TextureAtlas::load("buildings/objects1.tai")) {
  glow.setFrame(kAreaGlowFrame);
  glow.blendMode = kavrion::video::kBlendModeAdditive;
  glow.alpha = 0;
  for (auto& emitter : fires) emitter.load(kFireEmitter);
  light.load(kLightEmitter);
  const auto* points = GameData::findBuildingActionPoints(typeName.c_str());
  // Prayer needs two points in a row, starting at kFirstPrayPoint. Without them prayPoints stays
  // empty, and that alone switches the prayer off in offerPrayer and getAvailableActions.
  if (points && points->size() > kFirstPrayPoint + 1) {
    prayPoints.push_back((*points)[kFirstPrayPoint]);
    prayPoints.push_back((*points)[kFirstPrayPoint + 1]);
  } else {
    kavrion::log("%s: type '%s' has %u action points, fewer than %u; no prayer",
                 "orvu::LevelCeremonialArea", typeName.c_str(),
                 points ? uint32_t(points->size()) : 0u, kFirstPrayPoint + 2);
  }
  // Repeated here because a virtual call made in the base constructor can't reach this class's
  // overrides, so the glow, the emitters and the prayer points still have no place.
  setScreenPosition(cellPoint(cell));
  updateActionPoints();
  const uint32_t value = grade;
  // Moves the stored grade off the value, so that setGrade meets a different one: for grade 2 it
  // finds 3 and is asked for 2.
  grade = value + 1;
  setGrade(value);
  offerPrayer();
}

LevelCeremonialArea* LevelCeremonialArea::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelCeremonialArea>(node, kUnbuilt);
}

void LevelCeremonialArea::loadXML(const pugi::xml_node& node) {
  LevelConstruction::loadXML(node);
  // An area that is already scenery has had its prayer and keeps its fog setting.
  if (decoration || !fogFighter) return;
  // The prayer is what lets it clear the fog; until then it holds none back.
  fogFighter = false;
  currentAntiFogRadius = {0, 0};
  if (LevelServices* owner = levelServices()) owner->recomputeFog();
}

// May be called repeatedly: a button that exists is kept. A ruin gets none until its repair ends,
// when finishAction calls this again.
void LevelCeremonialArea::offerPrayer() {
  if (actionButton || decoration || destroyed || praying || prayPoints.empty()) return;
  actionButton = makeObjectActionButton(kPrayIcon, kPrayIconDisabled, act::kActionDefault);
  placeButton(actionButton, getActionButtonPosition());
}

void LevelCeremonialArea::stopEmitters() {
  for (auto& emitter : fires) stopAndClear(emitter);
  stopAndClear(light);
}

uint32_t LevelCeremonialArea::getAvailableActions() {
  uint32_t actions = LevelConstruction::getAvailableActions();
  // Added to the base's actions, not put in their place. A ruin has to be repaired before prayer
  // is possible.
  if (!destroyed && !prayPoints.empty()) actions |= act::kActionDefault;
  return actions;
}

std::vector<act::ActionPoint>& LevelCeremonialArea::getActionPoints(uint32_t action) {
  // Hands out the member itself, so a caller's changes to the list last.
  return action == act::kActionDefault ? prayPoints : actionPoints;
}

void LevelCeremonialArea::clearActionPoints() {
  // With the prayer points gone the area can no longer offer a prayer, until something fills them
  // again.
  prayPoints.clear();
  LevelConstruction::clearActionPoints();
}

uint32_t LevelCeremonialArea::updateActionPoints() {
  placeActionPoints(prayPoints);
  return LevelConstruction::updateActionPoints();
}

void LevelCeremonialArea::startAction(uint32_t action) {
  LevelConstruction::startAction(action);
  // Kept apart from runningAction so that finishAction can tell a prayer from a repair.
  if (action == act::kActionDefault) praying = true;
}

bool LevelCeremonialArea::progressAction(uint32_t action, float dt) {
  // The fires start at a tenth of the prayer and the light at three quarters.
  if (progress >= 0.1f && running && runningAction == act::kActionDefault) {
    for (auto& emitter : fires) {
      if (!emitter.isActive()) emitter.setActive(true);
    }
    if (!light.isActive() && progress >= 0.75f) light.setActive(true);
    if (light.isActive()) {
      const float left = 1.0f - progress;
      // Both ramps stay at their limit until about the last 8 percent, then run down to 0. At
      // progress 0.95 the speed is 450 and the scale 0.7.
      light.maxSpeed = std::clamp(left * 9000.0f, 0.0f, 700.0f);
      light.widthScale = light.heightScale = std::clamp(left * 14.0f, 0.0f, 1.0f);
    }
  }
  return LevelConstruction::progressAction(action, dt);
}

void LevelCeremonialArea::stopAction() {
  // Tested before the base call, which may clear the running action; the emitters would then go on
  // after a cancelled prayer.
  if (running && runningAction == act::kActionDefault) {
    praying = false;
    stopEmitters();
  }
  LevelConstruction::stopAction();
}

void LevelCeremonialArea::finishAction() {
  if (praying) {
    praying = false;
    stopEmitters();
    // A finished prayer turns the area into scenery, which also makes the offerPrayer call below
    // return without a new button.
    decoration = true;
    if (fogFighterAttribute) setFogFighterActive(false);
    delete actionButton;
    actionButton = nullptr;
  }
  LevelConstruction::finishAction();
  offerPrayer();
}

void LevelCeremonialArea::update(float dt) {
  LevelConstruction::update(dt);
  float g = 0.0f;
  if (running && runningAction == act::kActionDefault) {
    // Follows progress, not time, so the pulse slows down with the work. At progress 0.1 the ramp
    // gives 0.5 and the sine about 0.3, for an alpha of 203; later it swings between 0.2 and 0.8.
    g = std::clamp(10.0f * progress, 0.0f, 1.0f) * 0.5f + std::sin(15.0f * progress) * 0.3f;
  }
  for (auto& emitter : fires) emitter.update(dt);
  light.update(dt);
  // Clamped before the cast, since converting a float outside the byte's range is undefined.
  glow.alpha = uint8_t(std::clamp(g * 255.0f, 0.0f, 255.0f));
}

void LevelCeremonialArea::setScreenPosition(const Point& point) {
  // The glow and emitters are not known to the base and are set at fixed pixel offsets from the
  // same point.
  LevelConstruction::setScreenPosition(point);
  glow.positionX = point.x;
  glow.positionY = point.y;
  placeEmitter(fires[0], {point.x - 90, point.y - 48});
  placeEmitter(fires[1], {point.x - 3, point.y - 31});
  placeEmitter(light, {point.x - 18, point.y - 130});
}

void LevelCeremonialArea::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelConstruction::draw(layer);
  if (layer == act::kLayerMain) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
      renderer->drawSprite(glow);
    }
    for (const auto& emitter : fires) drawParticles(emitter);
    drawParticles(light);
  }
  // Drawn a second time, so the light also shows over what the main layer put on top of it.
  if (layer == act::kLayerInterface) drawParticles(light);
}

bool LevelCeremonialArea::getTooltip(kavrion::String* text, TooltipResource* /*resource*/,
                                     uint32_t /*action*/) {
  const uint32_t shown = getShownActions();
  std::string key = "tooltip_";
  // Repair is asked first, so its text wins when both actions are shown.
  if (shown & act::kActionRepair) {
    key += "ceremonialarea";
  } else if (shown & act::kActionDefault) {
    key += "ceremonialarea_action";
  }
  return tooltipText(key, text);
}

// --- the burning hut ---------------------------------------------------------------

Level10QuestHut::Level10QuestHut(const char* type, uint32_t gradeValue, bool isDestroyed,
                                 int32_t sub, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, sub, at) {
  applyFireState();
  setScreenPosition(cellPoint(cell));
  updateActionPoints();
  const uint32_t value = grade;
  grade = value + 1;
  setGrade(value);
}

Level10QuestHut* Level10QuestHut::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<Level10QuestHut>(node);
}

// Brings button and fire in line with firesLeft. Two fires load the emitter at full strength, one
// halves what is loaded, and other counts put it out. Call it once per change: a second call at
// one fire would halve the values again.
void Level10QuestHut::applyFireState() {
  // Makes a button only when there is none, so finishAction deletes the old one first; otherwise
  // the stop-fire icon would stay after the last fire.
  if (!actionButton && !decoration && destroyed) {
    actionButton =
        firesLeft > 0
            ? makeObjectActionButton(kStopFireIcon, kStopFireIconDisabled, act::kActionStopFire)
            : makeObjectActionButton(kRepairIcon, kRepairIconDisabled, act::kActionRepair);
    placeButton(actionButton, getActionButtonPosition());
  }
  if (firesLeft == 2) {
    fire.load(kFireEmitter);
    fire.setActive(true);
    setScreenPosition(cellPoint(cell));
  } else if (firesLeft == 1) {
    fire.startSpeedFrom *= 0.5f;
    fire.startSpeedTo *= 0.5f;
    fire.startRadiusFrom *= 0.5f;
    fire.startRadiusTo *= 0.5f;
  } else {
    stopAndClear(fire);
  }
}

uint32_t Level10QuestHut::getAvailableActions() {
  // Replaces the base's actions while it burns, so a repair can't be chosen until the count is 0.
  if (firesLeft > 0) return act::kActionStopFire;
  return LevelConstruction::getAvailableActions();
}

void Level10QuestHut::finishAction() {
  // Noted before the base call, which may reset it. From two fires the first stop leaves a smaller
  // flame, and the second clears it and brings the repair button.
  const uint32_t action = runningAction;
  LevelConstruction::finishAction();
  if (action == act::kActionStopFire && firesLeft > 0) --firesLeft;
  delete actionButton;
  actionButton = nullptr;
  applyFireState();
}

void Level10QuestHut::setScreenPosition(const Point& point) {
  LevelConstruction::setScreenPosition(point);
  const Point button = getActionButtonPosition();
  // The fire hangs from the button's position, read after the base has moved the construction.
  placeEmitter(fire, {button.x, button.y + kHutFireDrop});
}

void Level10QuestHut::update(float dt) {
  LevelConstruction::update(dt);
  fire.update(dt);
}

void Level10QuestHut::draw(int32_t layer) {
  // Comes before the base, so that what the base draws in this layer lies over the flames.
  if (layer == act::kLayerInterface) drawParticles(fire);
  LevelConstruction::draw(layer);
}

bool Level10QuestHut::getTooltip(kavrion::String* text, TooltipResource* resource,
                                 uint32_t action) {
  if (firesLeft == 0) return LevelConstruction::getTooltip(text, resource, action);
  std::string key = "tooltip_10questhut";
  // The count is part of the key: with two fires left it is "tooltip_10questhut_action_2".
  if (getShownActions() & act::kActionStopFire) key += "_action_" + std::to_string(firesLeft);
  return tooltipText(key, text);
}

// --- the quest door ----------------------------------------------------------------

Level30QuestDoor::Level30QuestDoor(const char* type, uint32_t gradeValue, bool isDestroyed,
                                   int32_t sub, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, sub, at) {
  explosion.load(kExplosionEmitter);
  // Kept inactive after loading; startAction switches it on for the blast.
  explosion.setActive(false);
  if (destroyed && !actionButton) {
    actionButton = makeObjectActionButton(kDoorIcon, kDoorIconDisabled, act::kActionDefault);
  }
  setScreenPosition(cellPoint(cell));
  updateActionPoints();
  const uint32_t value = grade;
  grade = value + 1;
  setGrade(value);
  placeButton(actionButton, getActionButtonPosition());
}

Level30QuestDoor* Level30QuestDoor::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<Level30QuestDoor>(node);
}

uint32_t Level30QuestDoor::getAvailableActions() {
  // Offered whether or not the door is a ruin, and withdrawn for good by the blast.
  return blown ? uint32_t(act::kActionNone) : uint32_t(act::kActionDefault);
}

// The default action is not worked off: once it runs, the level is asked to cancel it. Stopping
// turns the door into scenery, and the blast waits for a separate start with kActionNone.
void Level30QuestDoor::tick(float /*dt*/) {
  LevelServices* owner = levelServices();
  if (owner && running && runningAction == act::kActionDefault) owner->cancelObjectAction(this);
}

void Level30QuestDoor::becomeScenery() {
  decoration = true;
  // Reached both from stopAction and from the blast. The null pointer makes a second call
  // harmless.
  delete actionButton;
  actionButton = nullptr;
}

void Level30QuestDoor::stopAction() {
  LevelConstruction::stopAction();
  becomeScenery();
}

void Level30QuestDoor::startAction(uint32_t action) {
  LevelConstruction::startAction(action);
  // kActionNone is the signal to blow the door; other actions end with the base's handling.
  if (action != act::kActionNone) return;
  blastDelay = kBlastDelay;
  shake = 1.0f;
  const LevelServices* owner = levelServices();
  // Kept so that the shake can swing around this place and the camera can return to it. Without a
  // level it is 0.
  savedCameraX = owner ? owner->cameraPosition().x : 0.0f;
  explosion.setActive(true);
  for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite}) {
    // Shows the next frame during the delay, until the opening animation takes over in update.
    if (sprite) sprite->setFrame(sprite->getFrame() + 1);
  }
}

void Level30QuestDoor::update(float dt) {
  LevelConstruction::update(dt);
  const float before = blastDelay;
  blastDelay = before - dt;
  // Until the delay is over neither the shake nor the explosion advances, although startAction has
  // already made the emitter active.
  if (blastDelay > 0.0f) return;
  // True in the one update where the delay crosses zero, for example from 0.01 to -0.02, so bang
  // and opening happen once for a blast.
  if (before > 0.0f) {
    for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite}) {
      if (sprite) sprite->playAnimation(kOpenAnimation, 1.0f, false);
    }
    kavrion::sound::play(kBangSound, 1.0f, 0.0f, 0.0f);
    // Blown open, the door is scenery that no task waits for.
    blown = true;
    becomeScenery();
  }
  const float shaking = shake;
  shake -= kShakeFall * dt;
  LevelServices* owner = levelServices();
  if (shake > 0.0f && owner) {
    // The swing shrinks with shake: at 0.5 the cosine is 1 and the sine 0, which puts the camera
    // 0.05 to the side at height 0.5.
    owner->setCameraPosition({savedCameraX + 0.1f * shake * std::cos(kFirstShakeFactor * shake),
                              0.05f * shake * std::sin(kSecondShakeFactor * shake) + 0.5f},
                             false);
  }
  if (shake < 0.5f && explosion.isActive()) stopAndClear(explosion);
  // Handed back once, in the frame the shake runs out.
  if (shaking >= 0.0f && shake < 0.0f && blown && owner) {
    owner->setCameraPosition({std::clamp(savedCameraX, 0.0f, 1.0f), 0.0f}, true);
  }
  explosion.update(dt);
}

void Level30QuestDoor::setScreenPosition(const Point& point) {
  LevelConstruction::setScreenPosition(point);
  placeEmitter(explosion, point);
}

void Level30QuestDoor::draw(int32_t layer) {
  LevelConstruction::draw(layer);
  if (layer == kLayerAfterEffects) drawParticles(explosion);
}

bool Level30QuestDoor::getTooltip(kavrion::String* text, TooltipResource* /*resource*/,
                                  uint32_t /*action*/) {
  std::string key = "tooltip_30questdoor";
  if (getShownActions() & act::kActionDefault) key += "_action";
  return tooltipText(key, text);
}

// --- the bridge --------------------------------------------------------------------

LevelBridge::LevelBridge(const char* type, uint32_t gradeValue, bool isDestroyed, const Point& at,
                         float shiftValue)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      shift(std::clamp(finiteShift(shiftValue), 0.0f, 1.0f)),
      horizontal(std::strcmp(typeName.c_str(), "bridge1_vertical") != 0) {
  // An adjusted repair goes before the grade's own. Speed and workers alone are copied; the price
  // is the bridge's own and comes from the level file.
  const act::ActionCost* repair =
      !adjustedRepair.isEmpty() ? &adjustedRepair : (gradeRecord ? &gradeRecord->repair : nullptr);
  if (repair) {
    ownRepair.speed = repair->speed;
    ownRepair.workers = repair->workers;
  }
  // An intact bridge can be walked on and is no longer a task, so the two flags are kept equal
  // here and in finishAction.
  walkable = decoration = !destroyed;
  placeBridgePoints();
  setScreenPosition(cellPoint(cell));
}

LevelBridge* LevelBridge::createFromXml(const pugi::xml_node& node) {
  const ConstructionAttributes a = ConstructionAttributes::read(node, kUnbuilt);
  if (!isKnownType(a.type, "orvu::LevelBridge::createFromXml")) return nullptr;
  auto* bridge =
      new LevelBridge(a.type, a.grade, a.destroyed, {0, 0}, node.attribute("shift").as_float(0.0f));
  if (const pugi::xml_node price = node.child("cost")) {
    // Emptied first, so that the file's amounts stand alone. With the artefact worn, a price of 10
    // becomes 9.
    bridge->ownRepair.cost = {};
    GameData::readResourceAmounts(price, bridge->ownRepair.cost);
    if (isArtefactEquipped(kCheaperRepairArtefact)) {
      bridge->ownRepair.cost.multiply(kCheaperRepairFactor);
    }
  }
  LevelConstruction::createFromXml(node, bridge);
  return bridge;
}

void LevelBridge::placeBridgePoints() {
  // Makes the call repeatable; the points would otherwise pile up.
  clearActionPoints();
  const auto* points = GameData::findBuildingActionPoints(typeName.c_str());
  const uint32_t have = points ? uint32_t(points->size()) : 0u;
  if (have < kBridgePoints) {
    kavrion::log("%s: type '%s' has %u action points, fewer than %u; those taken",
                 "orvu::LevelBridge", typeName.c_str(), have, kBridgePoints);
  }
  act::ActionPoint moved[kBridgePoints];
  const uint32_t count = std::min(have, kBridgePoints);
  for (uint32_t i = 0; i < count; ++i) {
    // Works on a copy, since the table belongs to the type and is shared. A shift of 0.25 takes a
    // point at 0.5 to 0.25, along x for a horizontal bridge and along y for a vertical one.
    moved[i] = (*points)[i];
    (horizontal ? moved[i].inTileShift.x : moved[i].inTileShift.y) -= shift;
  }
  addActionPoints(moved, count);
}

const act::ActionCost* LevelBridge::getActionCost(uint32_t action) {
  if (action == act::kActionRepair) return &ownRepair;
  return LevelConstruction::getActionCost(action);
}

void LevelBridge::finishAction() {
  LevelConstruction::finishAction();
  walkable = decoration = !destroyed;
  // Comes after walkable is set, or the new navigation would still treat the bridge as broken.
  if (LevelServices* owner = levelServices()) owner->rebuildNavigation();
}

void LevelBridge::setScreenPosition(const Point& point) {
  // The shift is a fraction of one cell step, taken backwards and cut to whole pixels. At 0.5 a
  // horizontal bridge moves 30 left and 7 up, a vertical one 14 right and 17 up.
  const Point step = horizontal ? kHorizontalStep : kVerticalStep;
  LevelConstruction::setScreenPosition(
      {point.x - int32_t(float(step.x) * shift), point.y - int32_t(float(step.y) * shift)});
}

void LevelBridge::draw(int32_t layer) {
  // The main part is held back and drawn at the start of the interface pass, which puts the bridge
  // over the objects of the main layer.
  if (layer == act::kLayerMain) return;
  if (layer == act::kLayerInterface) {
    LevelConstruction::draw(act::kLayerMain);
    LevelConstruction::draw(act::kLayerInterface);
    return;
  }
  LevelConstruction::draw(layer);
  if (layer == act::kLayerGround && groundSprite) drawHoverHighlight(groundSprite);
}

bool LevelBridge::saveXML(pugi::xml_node& node) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(shift));
  node.append_attribute("shift") = text;
  // The cost is written only when an amount is not zero, so a bridge without a price is saved
  // without the element.
  const bool priced = std::any_of(ownRepair.cost.entries.begin(), ownRepair.cost.entries.end(),
                                  [](const auto& entry) { return entry.amount != 0; });
  if (priced) GameData::writeResourceAmounts(ownRepair.cost, node.append_child("cost"));
  return LevelConstruction::saveXML(node);
}

// --- the script's bridges ----------------------------------------------------------

LevelQuestBridge::LevelQuestBridge(const char* type, uint32_t gradeValue, bool isDestroyed,
                                   const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      horizontal(std::strcmp(typeName.c_str(), "quest_bridge1_vertical") != 0) {
  splash.load(kSplashEmitter);
  splash.setActive(false);
  // Scenery from the start, so it is no task; it stays undrawn until the script starts it.
  decoration = true;
  setScreenPosition(cellPoint(cell));
}

LevelQuestBridge* LevelQuestBridge::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelQuestBridge>(node, kUnbuilt);
}

void LevelQuestBridge::startAction(uint32_t /*action*/) {
  // Whatever the action, a start places the bridge; later starts do nothing, so the splash and
  // fade are not repeated.
  if (placed) return;
  placed = walkable = true;
  if (LevelServices* owner = levelServices()) owner->rebuildNavigation();
  splash.setActive(true);
  // Applies the fade at once, so the bridge isn't drawn at its old opacity before the next update.
  update(0.0f);
}

void LevelQuestBridge::update(float dt) {
  if (placed) {
    splash.update(dt);
    fadeTime += dt;
    // Fully visible after half a second; at 0.25 s the alpha is 0.5. Set before the base update so
    // that it can count in the same frame.
    alpha = std::clamp(2.0f * fadeTime, 0.0f, 1.0f);
  }
  LevelConstruction::update(dt);
}

void LevelQuestBridge::setScreenPosition(const Point& point) {
  LevelConstruction::setScreenPosition(point);
  const kavrion::video::TextureAtlasImage* image =
      groundSprite ? groundSprite->currentImage() : nullptr;
  if (!image) {
    placeEmitter(splash, point);
    return;
  }
  // The middle of the ground image: with the sprite at 300, a pivot of 40 and a width of 120 the
  // splash sits at 320. The base has to place the sprite first.
  placeEmitter(splash, {groundSprite->positionX - groundSprite->pivotX + image->width / 2,
                        groundSprite->positionY - groundSprite->pivotY + image->height / 2});
}

void LevelQuestBridge::draw(int32_t layer) {
  if (!placed) return;
  LevelConstruction::draw(layer);
  if (layer == act::kLayerGround) drawParticles(splash);
}

Level26QuestBridge::Level26QuestBridge(const char* type, uint32_t gradeValue, bool isDestroyed,
                                       int32_t sub, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, sub, at) {
  decoration = true;
}

Level26QuestBridge* Level26QuestBridge::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<Level26QuestBridge>(node, kUnbuilt);
}

void Level26QuestBridge::startAction(uint32_t /*action*/) {
  if (placed) return;
  if (groundSprite) {
    // The substate picks the animation: substate 2 plays the type's name followed by "_2".
    const std::string name = std::string(typeName.c_str()) + "_" + std::to_string(substate);
    if (!groundSprite->playAnimation(name.c_str(), 1.0f, false)) {
      // A missing animation is only logged. The bridge is still placed and walkable, so the level
      // can go on.
      kavrion::log("%s: no animation '%s'", "orvu::Level26QuestBridge", name.c_str());
    }
  }
  placed = walkable = true;
  if (LevelServices* owner = levelServices()) owner->rebuildNavigation();
  update(0.0f);
}

void Level26QuestBridge::draw(int32_t layer) {
  if (placed) LevelConstruction::draw(layer);
}

}  // namespace orvu
