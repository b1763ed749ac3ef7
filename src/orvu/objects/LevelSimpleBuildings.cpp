// The quest ruins: the repair family, the staged repairs of the dam and the
// wizard statue, and the rock.
#include "orvu/objects/LevelSimpleBuildings.h"

#include <algorithm>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/LevelServices.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::video::Sprite;
using kavrion::video::TextureAtlas;

namespace {

// Turns repair and breaking work into frames. A single value (grade, or work progress) or a count
// of finished stages selects a stage record; chooseFrames() splits it over ground, shadow and
// main, and the factor blends each current frame with its next one. The finishAction() overrides
// work out which action ran before they call LevelBuilding, and change the destroyed state only
// after it. Repair costs are kept as addresses of tuning records, which must outlive the
// buildings.
const Tuning& tuning() { return GameData::tuning(); }

void place(Sprite& sprite, const Point& at) {
  sprite.positionX = at.x;
  sprite.positionY = at.y;
}

// A column of the stage, or the frame kept when the sprite shows none.
int32_t column(const int32_t* frames, int8_t index, int32_t kept) {
  return index >= 0 ? frames[index] : kept;
}

}  // namespace

// --- repair family --------------------------------------------------------------

LevelRepairedRuin::LevelRepairedRuin(int32_t cellIndex, const Point& size, const char* type,
                                     const act::ActionCost& repair, Columns columns)
    : LevelRestoredBuilding(cellIndex, size), columns_(columns) {
  typeName = type;
  repairCost_ = &repair;
}

void LevelRepairedRuin::startAction(uint32_t action) {
  if (action == act::kActionRepair) setGrade(0);
  LevelBuilding::startAction(action);
}

void LevelRepairedRuin::finishAction() {
  // Copied first, so the test after the base call does not depend on what that call leaves in
  // runningAction.
  const uint32_t action = runningAction;
  LevelBuilding::finishAction();
  if (action == act::kActionRepair) setGrade(1);
  setDestroyed(false);
}

void LevelRepairedRuin::chooseFrames() {
  stage_ = stageFor(stageValue());
  // With the barrier's columns {-1, 0, 1} the ground keeps frame 0, the shadow takes frames[0] and
  // the main sprite frames[1].
  groundFrame = column(stage_.frames, columns_.ground, 0);
  shadowFrame = column(stage_.frames, columns_.shadow, 0);
  mainFrame = column(stage_.frames, columns_.main, 0);
  // The fallback is the frame just chosen, so a sprite without a column blends with itself and
  // does not change.
  previousGroundFrame = column(stage_.next, columns_.ground, groundFrame);
  previousShadowFrame = column(stage_.next, columns_.shadow, shadowFrame);
  previousMainFrame = column(stage_.next, columns_.main, mainFrame);
  crossFade = stage_.factor;
  showLayers(stage_);
}

LevelBarrier::LevelBarrier(int32_t cellIndex)
    : LevelRepairedRuin(cellIndex, {2, 2}, "barrier", tuning().barrier.repair, {-1, 0, 1}) {
  setUp("spring/quest_barrier", "spring/quest_barrier_shadow", nullptr, tuning().barrier.ui,
        tuning().barrier.points);
  dustCellShift = kDustCellShift;
}

LevelRoad::LevelRoad(int32_t cellIndex)
    : LevelRepairedRuin(cellIndex, {3, 3}, "road", tuning().road.repair, {-1, -1, 1}) {
  setUp("spring/quest_road", nullptr, nullptr, tuning().road.ui, tuning().road.points);
  collider = false;
}

void LevelRoad::draw(int32_t layer) {
  // The main sprite belongs to the ground pass here, so the main pass is left empty and only the
  // other layers reach the base.
  if (layer == act::kLayerMain) return;
  if (layer == act::kLayerGround) {
    if (mainSprite) drawStaged(*mainSprite, mainFrame, previousMainFrame, crossFade, &colour);
    return;
  }
  LevelRepairedRuin::draw(layer);
}

LevelStatue::LevelStatue(int32_t cellIndex)
    : LevelRepairedRuin(cellIndex, {3, 3}, "statue", tuning().statue.repair, {0, 1, 2}) {
  setUp("spring/quest_statue", "spring/quest_statue_shadow", "spring/quest_statue",
        tuning().statue.ui, tuning().statue.points);
}

LevelStatue2::LevelStatue2(int32_t cellIndex)
    : LevelRepairedRuin(cellIndex, {3, 3}, "statue2", tuning().statue2.repair, {0, 1, 2}) {
  setUp("spring/quest_statue2", "spring/quest_statue_shadow2", "spring/quest_statue2",
        tuning().statue2.ui, tuning().statue2.points);
}

LevelRam::LevelRam(int32_t cellIndex)
    : LevelRepairedRuin(cellIndex, {2, 2}, "ram", tuning().ram.repair, {-1, 0, 1}),
      second{Sprite(TextureAtlas::load(kAtlas))},
      third{Sprite(TextureAtlas::load(kAtlas))} {
  setUp("spring/quest_ram", "spring/quest_ram_shadow", nullptr, tuning().ram.ui,
        tuning().ram.points);
}

void LevelRam::showLayers(const RepairStage& s) {
  // Columns 0 and 1 are the ram's shadow and main sprite, so the extra layers take 2 and 3.
  second.show(s.frames[2], s.next[2]);
  third.show(s.frames[3], s.next[3]);
}

void LevelRam::update(float dt) {
  second.sprite.update(dt);
  third.sprite.update(dt);
  LevelRepairedRuin::update(dt);
}

void LevelRam::setScreenPosition(const Point& point) {
  place(second.sprite, point);
  place(third.sprite, point);
  LevelRepairedRuin::setScreenPosition(point);
}

void LevelRam::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelRepairedRuin::draw(layer);
  if (layer != act::kLayerMain) return;
  const uint32_t tint = getTintColor();
  third.draw(crossFade, &tint);
  second.draw(crossFade, &tint);
}

// --- staged repairs -------------------------------------------------------------

LevelStagedRuin::LevelStagedRuin(int32_t cellIndex, const Point& size, const char* type,
                                 const act::ActionCost (&repairs)[kStages])
    : LevelRestoredBuilding(cellIndex, size), repairs_(repairs) {
  typeName = type;
  repairCost_ = &repairs[0];
}

const act::ActionCost* LevelStagedRuin::getActionCost(uint32_t action) {
  if (action != act::kActionRepair || stage < 0 || stage >= kStages) return nullptr;
  return &repairs_[stage];
}

// Goes straight to LevelBuilding, so any override in LevelRestoredBuilding is passed over;
// progressAction() and finishAction() do the same.
void LevelStagedRuin::startAction(uint32_t action) { LevelBuilding::startAction(action); }

bool LevelStagedRuin::progressAction(uint32_t action, float dt) {
  return LevelBuilding::progressAction(action, dt);
}

void LevelStagedRuin::finishAction() {
  const bool repaired = runningAction == act::kActionRepair;
  // Counted before the base call, which therefore runs with the new stage. The third repair takes
  // it from 2 to 3 and goes on to the lines below; the first two return.
  if (repaired) ++stage;
  LevelBuilding::finishAction();
  if (!repaired || stage < kStages) return;
  setGrade(1);
  setDestroyed(false);
  // Last, because setDestroyed(false) has to clear the collider before the walking graphs are
  // built from the objects.
  if (LevelServices* owner = levelServices()) owner->rebuildNavigation();
}

void LevelStagedRuin::update(float dt) {
  // Refreshed ahead of the base update, so that one works with the current stage's price.
  repairCost_ = getActionCost(act::kActionRepair);
  LevelRestoredBuilding::update(dt);
}

void LevelStagedRuin::setDestroyed(bool flag) {
  destroyed = flag;
  // Goes to 0 for an intact building too, so destroyed, not stage, tells a repaired one. Both are
  // set before the refresh because the picture depends on them.
  stage = 0;
  updateVisualState();
  onStateChanged();
  collider = flag;
}

void LevelStagedRuin::chooseFrames() {
  stage_ = stagePicture();
  // Current and previous frames are equal, so a stage switches at once, without a blend.
  groundFrame = previousGroundFrame = stage_.frames[0];
  shadowFrame = previousShadowFrame = stage_.frames[1];
  mainFrame = previousMainFrame = stage_.frames[2];
  crossFade = 1.0f;
}

LevelQuestDam::LevelQuestDam(int32_t cellIndex)
    : LevelStagedRuin(cellIndex, {1, 1}, "quest_dam", tuning().questDam.repair) {
  setUp(nullptr, "buildings/quest_objects1_shadow", "buildings/quest_objects1",
        tuning().questDam.ui, tuning().questDam.points);
}

// stage counts finished repairs, so 2 means the third is running. The test precedes the base
// update, which may end the action, and holds on every update from 95 % on; the level ignores
// repeated calls.
void LevelQuestDam::update(float dt) {
  // The water goes once: the level drains a flood that is still there only.
  if (running && runningAction == act::kActionRepair && stage >= kStages - 1 &&
      progress >= kPumpedAt) {
    if (LevelServices* owner = levelServices()) owner->pumpOutWater();
  }
  LevelStagedRuin::update(dt);
}

LevelQuestWizardStatue::LevelQuestWizardStatue(int32_t cellIndex)
    : LevelStagedRuin(cellIndex, {3, 3}, "quest_wizard_statue", tuning().questWizardStatue.repair) {
  setUp("buildings/quest_objects2", "buildings/quest_objects1_shadow", "buildings/quest_objects2",
        tuning().questWizardStatue.ui, tuning().questWizardStatue.points);
}

// --- rock -----------------------------------------------------------------------

LevelRock::LevelRock(int32_t cellIndex)
    : LevelBuilding(cellIndex, {1, 1}, 1, false), idle(TextureAtlas::load(kAtlas)) {
  typeName = "rock";
  idle.setFrame(kIdleFrame);
  setUp("spring/quest_rock", "spring/quest_rock_shadow", nullptr, tuning().rock.ui,
        tuning().rock.points);
}

const act::ActionCost* LevelRock::getActionCost(uint32_t action) {
  return action == act::kActionDefault ? &tuning().rock.destroy : nullptr;
}

uint32_t LevelRock::getAvailableActions() { return destroyed ? 0u : uint32_t(act::kActionDefault); }

bool LevelRock::progressAction(uint32_t action, float dt) {
  // Ahead of the base call, so the look is refreshed from the progress the previous step left.
  updateVisualState();
  return LevelBuilding::progressAction(action, dt);
}

void LevelRock::finishAction() {
  const uint32_t action = runningAction;
  LevelBuilding::finishAction();
  if (action != act::kActionDefault) return;
  setDestroyed(true);
  pendingGain.add({kToken, 1}, false);
}

void LevelRock::update(float dt) {
  LevelBuilding::update(dt);
  if (destroyed) return;
  idle.update(dt);
  idleTimer -= dt;
  if (idleTimer <= 0.0f) {
    // The timer starts at 0, so a standing rock idles on its first update; a draw of 0.4 then
    // gives 6 seconds.
    idleTimer = kIdlePause + kIdleSpread * kavrion::random::nextFloat();
    idle.playAnimation(kIdleAnimation, 1.0f, false);
  }
}

void LevelRock::setScreenPosition(const Point& point) {
  LevelBuilding::setScreenPosition(point);
  place(idle, point);
}

void LevelRock::draw(int32_t layer) {
  LevelBuilding::draw(layer);
  if (layer != act::kLayerMain || destroyed) return;
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer())
    renderer->drawSprite(idle);
}

void LevelRock::chooseFrames() {
  float v = destroyed ? 0.0f : float(grade);
  // Breaking runs the value down: with grade 1 and progress 0.25 it is 0.75, and the destroyed
  // rock shows 0.
  if (!destroyed && running && runningAction == act::kActionDefault) v = (1.0f - progress) * v;
  const RepairStage stage = rockStage(v);
  // Here column 0 is the shadow and column 1 the main sprite; the ground has none and stays at 0.
  shadowFrame = stage.frames[0], mainFrame = stage.frames[1];
  previousShadowFrame = stage.next[0], previousMainFrame = stage.next[1];
  groundFrame = previousGroundFrame = 0;
  crossFade = stage.factor;
}

}  // namespace orvu
