// The tree of love, the water pumps and the lake: repairs in stages, the lever
// that drains the flood, the fishing and the fish that jump.
#include "orvu/objects/LevelWaterObjects.h"

#include <algorithm>
#include <cstdio>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/core/Localization.h"
#include "kavrion/sound/Instance.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::video::Sprite;
using kavrion::video::TextureAtlas;

namespace {

// Runs the level's water objects and the tree on two patterns of repair and a fishing cycle. For
// the tree and the large pump, repair progress picks a stage, and the stage supplies frames and
// one blend factor for the base sprites and each class's extra layers. The small pump adds a lever
// to an ordinary construction, with its own points, sound and pumped flag; pulling it drains the
// level's water. The lake turns its fish count into food, while timers in update chain one jump to
// the next.
constexpr uint32_t kLakeSubtypes = 3;
constexpr uint32_t kLakeMainFrame = 3;  // main frames follow the three ground frames
constexpr int32_t kFood = 0;
constexpr int32_t kLayerAfterEffects = 32;
constexpr const char* kLakeMasks[kLakeSubtypes] = {"spring/lake1_mask.dds", "spring/lake2_mask.dds",
                                                   "spring/lake3_mask.dds"};
constexpr float kCausticsScale = 0.3f;
constexpr float kCausticsTint = 76.0f / 255.0f;
constexpr float kJumpPause = 0.5f;  // at most between two jumps, seconds
constexpr const char* kPlainRings[] = {"rings1", "rings2", "rings3"};
constexpr Point kTreeEmitterOffset = {-45, -280};
constexpr int32_t kTreeQuietSteps = 100;  // of 0.1 s: no particle is left after a stop
constexpr float kQuietStep = 0.1f;

// The small pump's lever.
constexpr uint32_t kLeverDown = 3, kLeverUp = 4;
constexpr const char* kLeverAnimation = "waterpump_lever";
constexpr int32_t kRuinButtonRise = 35;
constexpr float kShownBlend = 0.01f;

// Alpha 0 is the mark for hidden that drawShown tests; the sprite keeps its place and animation
// meanwhile.
void hide(Sprite& sprite) { sprite.alpha = 0; }
void show(Sprite& sprite) { sprite.alpha = 255; }
// Advances a shown sprite; it hides when its animation ends.
void advanceShown(Sprite& sprite, float dt) {
  // A nonzero result alone does not hide the sprite: update must also have left it without an
  // animation.
  if (sprite.update(dt) != 0 && !sprite.animation) hide(sprite);
}
void place(Sprite& sprite, const Point& at) {
  sprite.positionX = at.x;
  sprite.positionY = at.y;
}
void drawShown(const Sprite& sprite) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (renderer && sprite.alpha > 0) renderer->drawSprite(sprite);
}
int32_t randomBetween(uint32_t count, int32_t shift) {
  // The result runs from -shift to count - 1 - shift: a count of 14 with a shift of 7 gives -7 to
  // 6.
  return int32_t(kavrion::random::nextInt(count)) - shift;
}

}  // namespace

// --- restored buildings -------------------------------------------------------

LevelRestoredBuilding::LevelRestoredBuilding(int32_t cellIndex, const Point& size)
    : LevelBuilding(cellIndex, size, 1, false) {}

float LevelRestoredBuilding::stageValue() const {
  // During a repair the stage follows the progress; otherwise a ruin counts as 0 and a standing
  // building as its grade.
  if (running && runningAction == act::kActionRepair) return progress;
  return destroyed ? 0.0f : float(grade);
}

uint32_t LevelRestoredBuilding::getAvailableActions() {
  return destroyed ? uint32_t(act::kActionRepair) : 0u;
}

const act::ActionCost* LevelRestoredBuilding::getActionCost(uint32_t action) {
  return action == act::kActionRepair ? repairCost_ : nullptr;
}

void LevelRestoredBuilding::startAction(uint32_t action) {
  // The grade stays at 0 for the length of the repair; finishAction raises it to 1.
  if (action == act::kActionRepair) grade = 0;
  LevelBuilding::startAction(action);
}

bool LevelRestoredBuilding::progressAction(uint32_t action, float dt) {
  // The look depends on the progress, so it is refreshed on each step of the work and not only
  // when the state changes.
  updateVisualState();
  return LevelBuilding::progressAction(action, dt);
}

void LevelRestoredBuilding::finishAction() {
  // Kept in a local because the base class's finish ends the action, after which runningAction can
  // no longer be relied on.
  const uint32_t action = runningAction;
  LevelBuilding::finishAction();
  if (action == act::kActionRepair) {
    grade = 1;
    destroyed = false;
  }
  // Called once destroyed is false, which is what makes it remove the repair button.
  updateVisualState();
  onStateChanged();
}

void LevelRestoredBuilding::chooseFrames() {
  // Entries 0 and 1 of the stage are the shadow and main frames. The remaining ones go through
  // showLayers to the derived class, which blends them by the same factor so that all layers
  // change together.
  stage_ = stageFor(stageValue());
  shadowFrame = stage_.frames[0], mainFrame = stage_.frames[1];
  previousShadowFrame = stage_.next[0], previousMainFrame = stage_.next[1];
  groundFrame = previousGroundFrame = 0;
  crossFade = stage_.factor;
  showLayers(stage_);
}

void LevelRestoredBuilding::updateVisualState() {
  LevelBuilding::updateVisualState();
  if (decoration || !levelServices()) return;
  // The button exists only while the building is a ruin. If none could be made the pointer stays
  // null and the next call tries again; after the delete it must be null too, since this test and
  // update read it.
  if (destroyed && !actionButton) {
    actionButton = makeObjectActionButton(kRepairIcon, kRepairIconDisabled, act::kActionRepair);
    if (actionButton) actionButton->setPosition(getActionButtonPosition());
  } else if (!destroyed && actionButton) {
    delete actionButton;
    actionButton = nullptr;
  }
}

void LevelRestoredBuilding::update(float dt) {
  // Asked anew on each update, because what the level can afford or allow changes without any
  // change to this building.
  if (actionButton) actionButton->setEnabled(canOrderNow(levelServices(), repairCost_));
  LevelBuilding::update(dt);
}

// --- tree of love -------------------------------------------------------------

LevelTreeOfLove::LevelTreeOfLove(int32_t cellIndex)
    : LevelRestoredBuilding(cellIndex, {3, 3}),
      layers{{Sprite(TextureAtlas::load("spring/love_tree.tai"))},
             {Sprite(TextureAtlas::load("spring/love_tree.tai"))}} {
  typeName = "tree_of_love";
  const auto& tree = GameData::tuning().treeOfLove;
  // This points into the shared tuning and is no copy, so the tuning has to outlive the building.
  repairCost_ = &tree.repair;
  emitter.load(kEmitter);
  setUp("spring/love_tree", "spring/love_tree_shadow", nullptr, tree.ui, tree.points);
}

bool LevelTreeOfLove::saveXML(pugi::xml_node& node) { return LevelBuilding::saveXML(node); }

void LevelTreeOfLove::showLayers(const RepairStage& s) {
  layers[0].show(s.frames[2], s.next[2]);
  layers[1].show(s.frames[3], s.next[3]);
}

bool LevelTreeOfLove::progressAction(uint32_t action, float dt) {
  const bool done = LevelRestoredBuilding::progressAction(action, dt);
  // The base class's step may have ended the repair, so the state is tested again before the
  // emitter is touched.
  if (running && runningAction == act::kActionRepair && action == runningAction) {
    // The upper limit is tested first: a progress beyond both limits would otherwise switch the
    // emitter on again.
    if (progress > kEmitterOff) {
      if (emitter.isActive()) emitter.setActive(false);
    } else if (progress > kEmitterOn && !emitter.isActive()) {
      emitter.setActive(true);
    }
  }
  return done;
}

void LevelTreeOfLove::stopAction() {
  emitter.setActive(false);
  // Runs the emitter 100 * 0.1 = 10 seconds ahead at once, so a broken-off repair leaves nothing
  // in the air. finishAction skips this and lets the last particles fade through update.
  for (int32_t i = 0; i < kTreeQuietSteps; ++i) emitter.update(kQuietStep);
  LevelRestoredBuilding::stopAction();
}

void LevelTreeOfLove::finishAction() {
  emitter.setActive(false);
  LevelRestoredBuilding::finishAction();
}

void LevelTreeOfLove::update(float dt) {
  emitter.update(dt);
  for (StagedLayer& l : layers) l.sprite.update(dt);
  LevelRestoredBuilding::update(dt);
}

void LevelTreeOfLove::setScreenPosition(const Point& point) {
  for (StagedLayer& l : layers) place(l.sprite, point);
  emitter.x = float(point.x + kTreeEmitterOffset.x);
  emitter.y = float(point.y + kTreeEmitterOffset.y);
  LevelRestoredBuilding::setScreenPosition(point);
}

void LevelTreeOfLove::draw(int32_t layer) {
  if (layer != act::kLayerMain) {
    LevelRestoredBuilding::draw(layer);
    if (layer == kLayerAfterEffects) {
      if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
        renderer->drawParticles(emitter);
      }
    }
    return;
  }
  // The main layer does not go to the base class: the tree's own sprite is blended here, with the
  // two extra layers on top by the same factor.
  if (mainSprite) drawStaged(*mainSprite, mainFrame, previousMainFrame, stage_.factor, &colour);
  for (StagedLayer& l : layers) l.draw(stage_.factor);
}

// --- water pump ---------------------------------------------------------------

LevelWaterPump::LevelWaterPump(int32_t cellIndex)
    : LevelRestoredBuilding(cellIndex, {3, 2}),
      layer{Sprite(TextureAtlas::load("spring/water_pump.tai"))},
      shadowLayer{Sprite(TextureAtlas::load("spring/water_pump_shadow.tai"))} {
  typeName = "waterpump";
  const auto& pump = GameData::tuning().waterpump;
  repairCost_ = &pump.repair;
  setUp("spring/water_pump", "spring/water_pump_shadow", nullptr, pump.ui, pump.points);
}

bool LevelWaterPump::saveXML(pugi::xml_node& node) { return LevelBuilding::saveXML(node); }

bool LevelWaterPump::isFootprintCell(const Point& at) const {
  // Of the 3 by 2 cells four count: the whole of row 1 and the middle of row 0. The corners (0, 0)
  // and (2, 0) are left out.
  return at.y == 1 || (at.y == 0 && at.x == 1);
}

void LevelWaterPump::showLayers(const RepairStage& s) {
  layer.show(s.frames[2], s.next[2]);
  shadowLayer.show(s.frames[3], s.next[3]);
}

void LevelWaterPump::update(float dt) {
  layer.sprite.colour = kavrion::video::Color(getTintColor());
  layer.sprite.update(dt);
  shadowLayer.sprite.update(dt);
  LevelRestoredBuilding::update(dt);
}

void LevelWaterPump::setScreenPosition(const Point& point) {
  place(layer.sprite, point);
  place(shadowLayer.sprite, point);
  LevelRestoredBuilding::setScreenPosition(point);
}

void LevelWaterPump::draw(int32_t pass) {
  if (markedForRemoval) return;
  LevelRestoredBuilding::draw(pass);
  // Each extra layer is drawn in the same pass as its base sprite and after it, so the shadow part
  // stays with the shadows.
  if (pass == act::kLayerShadow) shadowLayer.draw(stage_.factor);
  if (pass == act::kLayerMain) {
    const uint32_t tint = getTintColor();
    layer.draw(stage_.factor, &tint);
  }
}

// --- lake ---------------------------------------------------------------------

const FishJump LevelLake::kJumpTable[kJumps] = {
    {"fish11", "rings1", "splash1", {-7, -11}, 0.7f},
    {"fish12", "rings2", "splash2", {-11, -3}, 0.6666667f},
    {"fish13", "rings3", "splash3", {-10, -4}, 0.7f},
    {"fish21", "rings1", "splash1", {26, 2}, 0.5f},
    {"fish22", "rings2", "splash2", {27, 2}, 0.5666667f},
    {"fish22", "rings2", "splash2", {27, 2}, 0.5666667f},
    {"fish31", "rings1", "splash1", {-3, 2}, 0.5f},
    {"fish32", "rings2", "splash2", {-3, 2}, 0.5f},
    {"fish33", "rings3", "splash3", {-3, 2}, 0.5f},
};

LevelLake::LevelLake(uint32_t sub, const Point& at)
    : GameLevelObject(at, {2, 2}),
      subtype(std::min(sub, kLakeSubtypes - 1)),
      rings(TextureAtlas::load(kAtlas)),
      secondRings(TextureAtlas::load(kAtlas)),
      splash(TextureAtlas::load(kAtlas)),
      secondSplash(TextureAtlas::load(kAtlas)),
      fish(TextureAtlas::load(kAtlas)) {
  mainSprite = makeObjectSprite("spring/lake");
  groundSprite = makeObjectSprite("spring/lake");
  for (Sprite* s : {&rings, &secondRings, &splash, &secondSplash, &fish}) hide(*s);
  nextJump = kavrion::random::nextFloat() * kJumpPause;
  caustics.setMask(TextureAtlas::load(kLakeMasks[subtype]));
  caustics.scale = kCausticsScale;
  caustics.setAlpha(kCausticsTint);  // added light: a dim tint of about 76 in 255
  const auto& lake = GameData::tuning().lake;
  addActionPoints(lake.points.begin(), lake.points.count());
  showerOffset = lake.ui.progressShift;
  buttonOffset = lake.ui.centralPoint;
  // The frames are chosen before the lake is placed, because setScreenPosition measures the ground
  // sprite's current image.
  updateVisualState();
  setCellPosition(cell);
}

LevelLake* LevelLake::createFromXml(const pugi::xml_node& node) {
  auto* lake = new LevelLake(node.attribute("subtype").as_uint(0), {0, 0});
  // Capped at INT32_MAX, so that a huge count in the file cannot turn negative in the signed
  // field.
  lake->fishes = int32_t(std::min(node.attribute("fishes").as_uint(0), uint32_t(INT32_MAX)));
  return lake;
}

bool LevelLake::saveXML(pugi::xml_node& node) {
  node.set_name("lake");
  char text[16];
  std::snprintf(text, sizeof text, "%u", subtype);
  node.append_attribute("subtype") = text;
  std::snprintf(text, sizeof text, "%u", uint32_t(fishes));
  node.append_attribute("fishes") = text;
  return GameLevelObject::saveXML(node);
}

const act::ActionCost* LevelLake::getActionCost(uint32_t /*action*/) {
  return &GameData::tuning().lake.defaultCost;
}

uint32_t LevelLake::getAvailableActions() {
  return fishes > 0 ? uint32_t(act::kActionDefault) : 0u;
}

void LevelLake::finishAction() {
  GameLevelObject::finishAction();
  const act::ResourceList& catchList = GameData::tuning().lake.catchList;
  pendingGain.addList(catchList);
  // An index at or past the list's size means that the catch has no food entry; the fish count
  // cannot be reduced by it then.
  if (catchList.indexOf(kFood) >= catchList.size()) {
    kavrion::log("%s: the catch holds no food; the fish stay %d", "orvu::LevelLake::finishAction",
                 fishes);
    return;
  }
  const int32_t amount = catchList.getAmount(kFood);
  if (fishes >= amount) {
    fishes -= amount;
    return;
  }
  // The full catch has already been added, so the part the lake could not supply is taken back.
  // With 4 fish and a catch of 10, 6 are subtracted, the player gains 4 and the lake is empty.
  pendingGain.subtract({kFood, amount - fishes});
  fishes = 0;
}

void LevelLake::updateVisualState() {
  // Subtype 1 shows main frame 4 over ground frame 1, both from the same atlas.
  if (mainSprite) mainSprite->setFrame(kLakeMainFrame + subtype);
  if (groundSprite) groundSprite->setFrame(subtype);
}

void LevelLake::setScreenPosition(const Point& point) {
  GameLevelObject::setScreenPosition(point);
  // This stands as the centre when there is no ground image; otherwise the middle of the image
  // replaces it below. pickJumpPoint works from this value.
  centre = point;
  // The caustics and their mask cover the ground frame where it is drawn.
  const auto* image = groundSprite ? groundSprite->currentImage() : nullptr;
  if (!image) return;
  caustics.x = point.x + image->offsetX;
  caustics.y = point.y + image->offsetY;
  caustics.width = image->x2 - image->x1;
  caustics.height = image->y2 - image->y1;
  centre = {caustics.x + caustics.width / 2, caustics.y + caustics.height / 2};
}

Point LevelLake::pickJumpPoint() const {
  // Adding two draws for each axis makes spots near the centre likelier than those at the edge. x
  // spreads over -8 to 6 and y over -14 to 12; for subtype 0 the second y draw shrinks to -2 to 2,
  // which narrows y to -9 to 8.
  const int32_t y1 = randomBetween(14, 7);
  const int32_t x1 = randomBetween(8, 4);
  const int32_t x2 = randomBetween(8, 4);
  int32_t y2 = randomBetween(14, 7);
  if (subtype == 0) y2 /= 3;
  return {centre.x + x1 + x2, centre.y + y1 + y2};
}

void LevelLake::jump() {
  show(rings);
  show(splash);
  // The second pair marks the landing and stays hidden until update sees the flight time run out.
  hide(secondRings);
  hide(secondSplash);
  const Point at = pickJumpPoint();
  place(rings, at);
  place(splash, at);
  if (fishes > 0) {
    const FishJump& j = kJumpTable[kavrion::random::nextInt(kJumps)];
    show(fish);
    place(fish, at);
    rings.playAnimation(j.rings, 1.0f, false);
    // The landing animations are started here but not advanced during the flight, so they still
    // begin at their start when shown.
    secondRings.playAnimation(j.rings, 1.0f, false);
    splash.playAnimation(j.splash, 1.0f, false);
    secondSplash.playAnimation(j.splash, 1.0f, false);
    // The landing is an offset from the take-off point: with {26, 2} the fish comes down 26 pixels
    // to the right and 2 lower.
    place(secondRings, {at.x + j.landing.x, at.y + j.landing.y});
    place(secondSplash, {at.x + j.landing.x, at.y + j.landing.y});
    fish.playAnimation(j.fish, 1.0f, false);
    flightTimer = j.flight;
    kavrion::sound::play(kFishSound, kFishVolume, 0.0f, 0.0f);
  } else {
    // Without fish the flight timer is left alone, so no landing follows and no sound is played.
    rings.playAnimation(kPlainRings[kavrion::random::nextInt(3)], 1.0f, false);
  }
  for (Sprite* s : {&rings, &secondRings, &splash, &secondSplash, &fish}) s->update(0.0f);
}

void LevelLake::update(float dt) {
  // The first rings time the whole cycle: their end draws the pause of up to half a second before
  // the next jump.
  if (rings.update(dt) != 0 && !rings.animation) {
    hide(rings);
    nextJump = kavrion::random::nextFloat() * kJumpPause;
  }
  advanceShown(splash, dt);
  const float before = flightTimer;
  flightTimer -= dt;
  // The timer keeps falling below zero, so comparing it before and after the step catches the
  // landing once and not on each later update.
  if (before > 0.0f && flightTimer <= 0.0f) {
    show(secondRings);
    show(secondSplash);
  }
  if (flightTimer <= 0.0f) {
    advanceShown(secondRings, dt);
    advanceShown(secondSplash, dt);
  }
  advanceShown(fish, dt);
  // Zero means that no jump is waiting. It stays so during a jump, until the end of the rings sets
  // a new pause.
  if (nextJump > 0.0f) {
    nextJump -= dt;
    if (nextJump <= 0.0f) {
      nextJump = 0.0f;
      jump();
    }
  }
  caustics.time += dt;
  GameLevelObject::update(dt);
}

void LevelLake::draw(int32_t layer) {
  if (layer == act::kLayerGround) {
    GameLevelObject::draw(layer);
    caustics.draw();
    // Rings lie on the water, so they are drawn with the ground, over the caustics.
    drawShown(rings);
    drawShown(secondRings);
    return;
  }
  if (layer == act::kLayerShadow) return;
  if (layer == act::kLayerMain) {
    // Fish and splashes come before the lake's main sprite, which covers them wherever the two
    // overlap.
    drawShown(fish);
    drawShown(splash);
    drawShown(secondSplash);
    act::LevelObject::draw(layer);
    drawHoverHighlight(mainSprite);
    return;
  }
  GameLevelObject::draw(layer);
}

// --- small water pump ---------------------------------------------------------

LevelWaterPumpSmall::LevelWaterPumpSmall(const char* type, uint32_t gradeValue, bool isDestroyed,
                                         const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      lever(TextureAtlas::load("buildings/objects2.tai")),
      leverShadow(TextureAtlas::load("buildings/objects2_shadow.tai")) {
  const auto* points = GameData::findBuildingActionPoints(typeName.c_str());
  // The entries at indexes 2 and 3 belong to the lever. With a shorter list leverPoints stays
  // empty, and getAvailableActions then never offers the lever.
  if (points && points->size() >= kLeverPoints) {
    leverPoints.assign(points->begin() + 2, points->begin() + 4);
  } else {
    kavrion::log("%s: type '%s' has %u action points, fewer than %u; no lever",
                 "orvu::LevelWaterPumpSmall", typeName.c_str(),
                 points ? uint32_t(points->size()) : 0u, kLeverPoints);
  }
  // While the base constructor runs, virtual calls do not reach this class's overrides. The
  // placing and the choice of frames are therefore done here, once the lever's sprites and points
  // exist.
  setCellPosition(cell);
  updateActionPoints();
  onStateChanged();
}

LevelWaterPumpSmall::~LevelWaterPumpSmall() { releaseLeverSound(); }

LevelWaterPumpSmall* LevelWaterPumpSmall::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelWaterPumpSmall>(node);
}

void LevelWaterPumpSmall::releaseLeverSound() {
  if (!leverSound) return;
  leverSound->playing = 0;
  leverSound->release();
  // Clearing the pointer makes repeated calls harmless: start, stop, finish and the destructor all
  // come through here.
  leverSound = nullptr;
}

uint32_t LevelWaterPumpSmall::getAvailableActions() {
  uint32_t actions = LevelConstruction::getAvailableActions();
  // The lever works once on a standing pump of grade 1 or higher, and needs both a place for the
  // worker and an orderable cost.
  if (!destroyed && !pumped && grade > 0 && !leverPoints.empty() &&
      getActionCost(act::kActionDefault)) {
    actions |= act::kActionDefault;
  }
  return actions;
}

const act::ActionCost* LevelWaterPumpSmall::getActionCost(uint32_t action) {
  // The lever's record may be free: it takes a worker and time only.
  if (action == act::kActionDefault) {
    return gradeRecord && gradeRecord->defaultCost.isOrderable() ? &gradeRecord->defaultCost
                                                                 : nullptr;
  }
  return LevelConstruction::getActionCost(action);
}

std::vector<act::ActionPoint>& LevelWaterPumpSmall::getActionPoints(uint32_t action) {
  return action == act::kActionDefault ? leverPoints : actionPoints;
}

void LevelWaterPumpSmall::clearActionPoints() {
  leverPoints.clear();
  LevelConstruction::clearActionPoints();
}

uint32_t LevelWaterPumpSmall::updateActionPoints() {
  placeActionPoints(leverPoints);
  // The lever's points are placed too, but the returned value is that of the building's own
  // points.
  return LevelConstruction::updateActionPoints();
}

void LevelWaterPumpSmall::setScreenPosition(const Point& point) {
  place(lever, point);
  place(leverShadow, point);
  LevelConstruction::setScreenPosition(point);
}

bool LevelWaterPumpSmall::getTooltip(kavrion::String* text, TooltipResource* resource,
                                     uint32_t action) {
  if (resource) *resource = TooltipResource();
  const uint32_t offered = getAvailableActions();
  // The text follows what the pump offers now, not the action asked for, and a repair goes before
  // the lever.
  const char* key = (offered & act::kActionRepair)    ? "tooltip_waterpump"
                    : (offered & act::kActionDefault) ? "tooltip_waterpump_action"
                                                      : nullptr;
  (void)action;
  // Emptied before the test, so that a caller who gets false is not left with an earlier text.
  if (text) *text = kavrion::String();
  if (!key || !kavrion::localization::hasString(key)) return false;
  if (text) *text = kavrion::localization::getString(key);
  return true;
}

void LevelWaterPumpSmall::onStateChanged() {
  LevelConstruction::onStateChanged();
  // The lever is down on a ruin or an unfinished pump, up on a whole one.
  const auto leverOf = [this](const BuildingFrame* frame) {
    // Without a frame the destroyed flag decides. With one, a value of 0.5 gives frame 3, the
    // lever down, and a value of 1 on a frame that is no ruin gives frame 4.
    if (!frame) return int32_t(destroyed ? kLeverDown : kLeverUp);
    return int32_t(frame->destroyed || frame->value < 1.0f ? kLeverDown : kLeverUp);
  };
  const BuildingFrame* current = nullptr;
  if (buildingType) {
    // A running repair picks its frame by progress, any other state by grade and damage alone.
    const int32_t index = running && runningAction == act::kActionRepair
                              ? buildingType->findRepairFrame(float(grade), substate, progress,
                                                              nullptr, nullptr)
                              : buildingType->findStateFrame(float(grade), destroyed, substate,
                                                             nullptr, nullptr);
    current = buildingType->frameAt(index);
  }
  leverFrame = leverOf(current);
  // Without a partner both frames are equal, which draw takes as nothing to blend.
  leverNext = blendPartner ? leverOf(blendPartner) : leverFrame;
  // A lever in motion keeps its animation; setting a frame here would break into the swing.
  if (!lever.animation) lever.setFrame(uint32_t(leverFrame));
  if (!leverShadow.animation) leverShadow.setFrame(uint32_t(leverFrame));
  if (buildingType) {
    // A ruin's button stands higher, over its rubble.
    const Point central = buildingType->descriptor.centralPoint;
    buttonOffset = destroyed ? Point{central.x, central.y - kRuinButtonRise} : central;
  }
}

void LevelWaterPumpSmall::startAction(uint32_t action) {
  LevelConstruction::startAction(action);
  if (action != act::kActionDefault) return;
  // Set at the start, so the lever is no longer on offer while it is being worked; stopAction
  // takes it back if the work is broken off.
  pumped = true;
  lever.playAnimation(kLeverAnimation, 1.0f, true);
  leverShadow.playAnimation(kLeverAnimation, 1.0f, true);
  // A sound left from an earlier start is given up first, since the assignment below would lose
  // the only pointer to it.
  releaseLeverSound();
  leverSound = kavrion::sound::spawnInstance(kLeverSound, kavrion::sound::kGroupEffects);
  if (leverSound) leverSound->volume = kLeverVolume;
}

bool LevelWaterPumpSmall::progressAction(uint32_t action, float dt) {
  if (action == act::kActionDefault) {
    lever.update(dt);
    leverShadow.update(dt);
  }
  return LevelConstruction::progressAction(action, dt);
}

void LevelWaterPumpSmall::update(float dt) {
  const bool levering = running && runningAction == act::kActionDefault;
  // During the lever action progressAction advances these sprites; moving them here as well would
  // make the swing too fast.
  if (!levering) {
    lever.update(dt);
    leverShadow.update(dt);
  }
  // The sound waits for the first progress, not the mere start of the action, and is started again
  // if it ends while the lever is still worked.
  if (levering && progress > 0.0f && leverSound && !leverSound->playing) {
    leverSound->play(false, 0.0f);
  }
  // This repeats on each update from kPumpedAt until the action ends, so pumpOutWater has to bear
  // being called several times.
  if (levering && progress >= kPumpedAt) {
    if (LevelServices* owner = levelServices()) owner->pumpOutWater();
  }
  LevelConstruction::update(dt);
}

void LevelWaterPumpSmall::stopAction() {
  releaseLeverSound();
  // Tested before the base class's stop, while the running action is still known. Stopping a
  // repair leaves the flag as it is.
  if (running && runningAction == act::kActionDefault) pumped = false;
  LevelConstruction::stopAction();
}

void LevelWaterPumpSmall::finishAction() {
  releaseLeverSound();
  // The base class's finish comes back through stopAction, which would clear the flag as if the
  // work had been broken off, so its value is kept here. After a finished repair it is false and
  // the pump does not become a decoration.
  const bool done = pumped;
  if (done) decoration = true;
  LevelConstruction::finishAction();
  pumped = done;  // the finish stops the action, which is no stop of the lever
}

void LevelWaterPumpSmall::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelConstruction::draw(layer);
  Sprite* sprite = layer == act::kLayerShadow ? &leverShadow
                   : layer == act::kLayerMain ? &lever
                                              : nullptr;
  if (!sprite) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // Two frames are mixed only when they differ, the factor is at least 0.01 and no swing is
  // playing. In other cases the sprite is drawn as it stands.
  if (leverFrame != leverNext && blendFactor >= kShownBlend && !sprite->animation) {
    drawBlended(sprite, uint32_t(leverFrame), uint32_t(leverNext));
    return;
  }
  renderer->drawSprite(*sprite);
  if (sprite == &lever) drawHoverHighlight(sprite);
}

}  // namespace orvu
