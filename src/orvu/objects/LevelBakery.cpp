// orvu::LevelBakery: the bakery's orders, oven points, frames and smoke; its
// baker's walk to the oven and back.
#include "orvu/objects/LevelBakery.h"

#include <cmath>
#include <cstring>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelServices.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::Vector2;
using kavrion::video::Sprite;

namespace {

// The two tables differ only in rows 2, 4, 6 and 8, for example 23 against 24 in row 2. The other
// rows hold 48 in both, so the picture there stays the same whether he bakes or not. Both need
// kRows entries, as one row number indexes them together.
constexpr int32_t kBakingFrames[LevelBakery::kRows] = {48, 48, 23, 48, 30, 48, 37,
                                                       48, 44, 48, 48, 48, 48};
constexpr int32_t kIdleFrames[LevelBakery::kRows] = {48, 48, 24, 48, 31, 48, 38,
                                                     48, 45, 48, 48, 48, 48};
constexpr float kPi = 3.14159265f;
constexpr float kTiny = 1.1920929e-7f;
constexpr int32_t kSmokeLow = 128;
constexpr int32_t kSmokeHigh = 255;
constexpr float kWalkBackSpeed = 2.0f;
constexpr uint32_t kFirstServicePoint = 4;  // of the type's action points
constexpr uint32_t kServicePoints = 2;
constexpr uint32_t kProductionBits = 0x1FF00;  // produce1 .. produce9

const SharedAnimationNames kBakerNames = {"idle_head_up", "idle_head_down", "idle_look_loop",
                                          "idle_down",    "idle_look",      "ask_help",
                                          "final",        "final",          "thanks"};

// True for every one of the nine bits, although only the first kProductionRecords of them can have
// a cost record here.
bool isProduction(uint32_t action) { return (action & kProductionBits) != 0; }

}  // namespace

// Without a level the highest grade counts as 0, which rules out destroy and upgrade and leaves at
// most the repair of a destroyed object. With a highest grade of 3, an intact object of grade 2
// gets destroy and upgrade, one of grade 3 only destroy.
uint32_t serviceConstructionActions(LevelConstruction& object) {
  const LevelServices* owner = object.levelServices();
  const int32_t most = owner ? owner->maximumGradeOf(object.typeName.c_str()) : 0;
  uint32_t actions = most > 0 ? uint32_t(act::kActionDestroy) : 0u;
  if (object.destroyed) {
    actions |= act::kActionRepair;
  } else if (int64_t(object.grade) < most) {
    actions |= act::kActionUpgrade;
  }
  for (uint32_t bit : {act::kActionRepair, act::kActionUpgrade, act::kActionDestroy}) {
    // The qualified call bypasses an override such as the bakery's, so the construction's own cost
    // record decides whether the bit stays.
    if ((actions & bit) && !object.LevelConstruction::getActionCost(bit)) actions &= ~bit;
  }
  return actions;
}

void copyServicePoints(const char* type, std::vector<act::ActionPoint>& out) {
  // Cleared before the lookup, so an unknown type leaves the list empty and not with old points. A
  // type with only five points yields one entry.
  out.clear();
  const auto* points = GameData::findBuildingActionPoints(type);
  if (!points) return;
  for (uint32_t i = kFirstServicePoint; i < kFirstServicePoint + kServicePoints; ++i) {
    if (i < points->size()) out.push_back((*points)[i]);
  }
}

void placeServicePoints(const Point& cell, std::vector<act::ActionPoint>& points) {
  // As the object's own points: a sum past the int32 range wraps.
  const auto sum = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
  // The cell is computed afresh from the shift each time, so repeated calls after moves do not add
  // up.
  for (act::ActionPoint& p : points) p.cell = {sum(cell.x, p.shift.x), sum(cell.y, p.shift.y)};
}

// --- the baker -------------------------------------------------------------

LevelBakeryBaker::LevelBakeryBaker(const Point& at, LevelBakery& owner)
    : LevelProductionUnit("baker", LevelGrid::isInside(at.x, at.y) ? LevelGrid::cellIndex(at) : 0,
                          {"units/baker1", "units/baker2"},
                          {"units/baker1_shadow", "units/baker2_shadow"}),
      bakery(owner),
      home(at) {
  sharedNames = &kBakerNames;
  // The state comes first because it picks the animation that the next line moves on by a random
  // amount. Without that, bakers made together would idle in step.
  setState(kProductionUnitIdle);
  advanceAnimation(kavrion::random::nextFloat());
}

void LevelBakeryBaker::setState(int32_t value) { enterState(value, home, kStandSpot); }

// Starts the chain of states: update() plays "start_bake" once the path is used up, and the end of
// that animation moves him on to kBakerBaking. He stays there until takeBread() or setState() is
// called.
void LevelBakeryBaker::startBaking() {
  walkToSpot(home, kOvenSpot, 0, -1);
  state = kBakerToOven;
  headUp = false;
  playWalkAnimation(1.0f, false);
}

void LevelBakeryBaker::takeBread() {
  // A leftover path of two or more points would make onAnimationFinished() play the walk again
  // instead of reacting to the end of "take_bread".
  path.clear();
  state = kBakerTakingBread;
  headUp = false;
  playAnimation("take_bread", 1.0f, false);
}

void LevelBakeryBaker::setHome(const Point& at) {
  // Needs both the old and the new cell, so it has to run before home is overwritten.
  shiftHome(home, at);
  home = at;
}

void LevelBakeryBaker::onAnimationFinished(const char* name) {
  // The states shared by all production units take their next animation from the common choice;
  // only the walking and baking states go on below.
  if (state <= kProductionUnitLevelOver) {
    playAnimation(chooseSharedAnimation(name), 1.0f, false);
    return;
  }
  headUp = false;
  // With two or more points left he is still on his way, so the walk animation that just ended is
  // played again and no state changes.
  if (path.size() >= 2) {
    const bool back = state == kBakerWalkingBack;
    playWalkAnimation(back ? kWalkBackSpeed : 1.0f, back);
    return;
  }
  if (!name) return;
  // State and name must both match: a walk animation may also end in this state, and it must not
  // count as the bread being put in.
  if (state == kBakerToOven && std::strcmp(name, "start_bake") == 0) {
    path.clear();
    state = kBakerBaking;
    playAnimation("idle_up", 1.0f, true);
  } else if (state == kBakerTakingBread && std::strcmp(name, "take_bread") == 0) {
    walkToSpot(home, kStandSpot, 0, 1);
    state = kBakerWalkingBack;
    playWalkAnimation(kWalkBackSpeed, true);
  }
}

void LevelBakeryBaker::update(float dt) {
  updateAnimation(dt);
  // Read after the animation's events, which may have laid or cleared a path, and before
  // walkAlong() uses it up. Together with the later check it tells whether a walk ended in this
  // very step.
  const bool walked = path.size() >= 2;
  if (walkAlong(kWalkFactor * GameData::tuning().walkSpeed * dt)) {
    const bool back = state == kBakerWalkingBack;
    playWalkAnimation(back ? kWalkBackSpeed : 1.0f, back);
  }
  const bool ended = path.size() < 2;
  switch (state) {
    case kProductionUnitIdle:
      // Entered anew only in the step in which a walk ends; doing so every frame would keep
      // restarting the idle state. The level-over check comes second and so has the last word.
      if (walked && ended) setState(kProductionUnitIdle);
      if (isLevelOver()) setState(kProductionUnitLevelOver);
      break;
    case kBakerWalkingBack:
      // Also true when the way back had fewer than two points from the start, so he cannot get
      // stuck in this state.
      if (ended) setState(kProductionUnitIdle);
      break;
    case kBakerToOven:
      // This runs every frame while he stands at the oven; the isPlaying() test keeps the
      // animation from being restarted before it can finish.
      if (ended && !isPlaying("start_bake")) playAnimation("start_bake", 1.0f, false);
      break;
    default: break;
  }
}

// --- the bakery ------------------------------------------------------------

LevelBakery::LevelBakery(const char* type, uint32_t gradeValue, bool isDestroyed, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      bakingSprite(kavrion::video::TextureAtlas::load("buildings/objects1")),
      idleSprite(kavrion::video::TextureAtlas::load("buildings/objects1")) {
  smoke.load(kSmokeEffect);
  smoke.setActive(true);
  // The baker must exist before onStateChanged() below, which returns at once without him.
  // Likewise the service points are copied before updateActionPoints(), which gives them their
  // cells.
  baker = new LevelBakeryBaker(cell, *this);
  copyServicePoints(typeName.c_str(), productionPoints);
  setCellPosition(cell);
  updateActionPoints();
  updateVisualState();
  onStateChanged();
}

LevelBakery::LevelBakery(const Point& at, const Point& /*footprint*/)
    : LevelBakery("bakery", 1, false, at) {}

LevelBakery::~LevelBakery() { delete baker; }

LevelBakery* LevelBakery::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelBakery>(node, 1);
}

int32_t LevelBakery::smokePeak(float p) {
  // Progress 0 gives 128, 1/6 gives a sine of 0.5 and 191 after truncation, and 0.5 gives 255. At
  // 1 the rounded pi makes the sine slightly negative, which the first test turns into 128.
  const float g = std::sin(kPi * p);
  if (g < kTiny) return kSmokeLow;
  if (g >= 1.0f) return kSmokeHigh;
  return int32_t(float(kSmokeLow) + float(kSmokeHigh - kSmokeLow) * g);
}

// Production is offered only by an intact bakery with a grade record and no order running.
uint32_t LevelBakery::getAvailableActions() {
  uint32_t actions = serviceConstructionActions(*this);
  if (destroyed || running || !gradeRecord) return actions;
  for (uint32_t i = 0; i < kProductionRecords; ++i) {
    const act::ActionCost& record = gradeRecord->drops[i];
    // An empty record ends the list, so a filled one behind it is not offered. An unusable speed
    // skips just its own record.
    if (record.isEmpty()) break;
    if (construction::hasUsableSpeed(record.speed, typeName.c_str())) {
      actions |= uint32_t(act::kActionProduce1) << i;
    }
  }
  return actions;
}

// The action must be exactly one production bit; a mask of several matches no record here. The
// pointer leads into the grade record and is not the caller's to free. No grade record or an empty
// entry falls through to the construction's costs.
const act::ActionCost* LevelBakery::getActionCost(uint32_t action) {
  for (uint32_t i = 0; i < kProductionRecords && gradeRecord; ++i) {
    if (action == uint32_t(act::kActionProduce1) << i && !gradeRecord->drops[i].isEmpty()) {
      return &gradeRecord->drops[i];
    }
  }
  return LevelConstruction::getActionCost(action);
}

std::vector<act::ActionPoint>& LevelBakery::getActionPoints(uint32_t action) {
  return isProduction(action) ? productionPoints : LevelConstruction::getActionPoints(action);
}

void LevelBakery::clearActionPoints() {
  productionPoints.clear();
  LevelConstruction::clearActionPoints();
}

uint32_t LevelBakery::updateActionPoints() {
  placeServicePoints(cell, productionPoints);
  return LevelConstruction::updateActionPoints();
}

bool LevelBakery::progressAction(uint32_t action, float dt) {
  // The cast relies on the controller kept under kControllerAlpha being of that class. The peak
  // follows the progress on every call, whatever the action.
  if (auto* alphaControl = static_cast<kavrion::particlesystem::ParticleControllerAlpha*>(
          smoke.findController(kavrion::particlesystem::kControllerAlpha))) {
    alphaControl->peak = uint32_t(smokePeak(progress));
  }
  if (isBusyConstructing() || !running || action != runningAction) {
    return LevelConstruction::progressAction(action, dt);
  }
  const float speed = runningCost ? runningCost->speed : 0.0f;
  // The share of progress at which the bread comes out. A speed of 0.1 gives 1 - 3.6 * 0.1 = 0.64.
  // From about 0.28 upwards the result is not positive, and the baker never sets out for the oven.
  const float breadOut = 1.0f - kTakeBreadSeconds * speed;
  // Once the bread is out he does not bake again in the same order.
  if ((baker->state == kProductionUnitIdle || baker->state == kProductionUnitAskingHelp) &&
      progress > 0.0f && progress < breadOut) {
    baker->startBaking();
  }
  // If he is still walking when this point is passed, the condition holds as soon as he reaches
  // kBakerBaking, so he takes the bread out then.
  if (baker->state == kBakerBaking && progress >= breadOut) baker->takeBread();
  return LevelConstruction::progressAction(action, dt);
}

void LevelBakery::finishAction() {
  // Copied first, because the base call ends the action and the choice of thanks or idle still
  // needs it.
  const uint32_t action = runningAction;
  LevelConstruction::finishAction();
  const bool thanks = action == act::kActionBuild || action == act::kActionRepair ||
                      action == act::kActionUpgrade;
  baker->setState(thanks ? kProductionUnitThanks : kProductionUnitIdle);
}

void LevelBakery::onStateChanged() {
  // The construction asks before the bakery's own parts are made.
  if (!baker) return;
  const int32_t found =
      buildingType ? buildingType->findStateFrame(getDisplayedGrade(), destroyed, substate,
                                                  nullptr, nullptr)
                   : 0;
  // The found frame indexes tables of kRows entries, so it is brought into their range first.
  const int32_t row = construction::clampTableRow(typeName.c_str(), found, kRows);
  bakingSprite.setFrame(uint32_t(kBakingFrames[row]));
  idleSprite.setFrame(uint32_t(kIdleFrames[row]));
  const bool emits = !decoration && !unreachable && !destroyed && !isBusyConstructing();
  if (emits != smoke.isActive()) smoke.setActive(emits);
  // While an order runs the baker is left alone, as setting his state here would break off his
  // walk or his baking.
  if (!running) {
    baker->setState(destroyed || unreachable ? kProductionUnitAskingHelp : kProductionUnitIdle);
  }
}

void LevelBakery::update(float dt) {
  bakingSprite.update(dt);
  idleSprite.update(dt);
  smoke.update(dt);
  // During building work and for decorations he stands still; the sprites and the smoke go on.
  if (!isBusyConstructing() && !decoration) {
    baker->level = levelServices();
    baker->update(dt);
  }
  LevelConstruction::update(dt);
}

void LevelBakery::setScreenPosition(const Point& point) {
  // Both pictures move together, since draw() switches between them without placing them again.
  for (Sprite* sprite : {&bakingSprite, &idleSprite}) {
    sprite->positionX = point.x;
    sprite->positionY = point.y;
  }
  // A cell off the grid (a malformed level) leaves him where he is.
  if (baker && LevelGrid::isInside(cell.x, cell.y)) baker->setHome(cell);
  // A screen point of (100, 200) puts the smoke at (57, 76).
  smoke.x = float(point.x + kSmokeOffset.x);
  smoke.y = float(point.y + kSmokeOffset.y);
  LevelConstruction::setScreenPosition(point);
}

void LevelBakery::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelConstruction::draw(layer);
  if (isBusyConstructing()) return;
  if (layer == act::kLayerMain) {
    // The baking picture shows only in kBakerBaking, not on the way to the oven or while the bread
    // is taken out.
    construction::drawSprite(baker->state == kBakerBaking ? &bakingSprite : &idleSprite);
    if (!decoration) baker->draw(false);
  } else if (layer == act::kLayerInterface) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
      renderer->drawParticles(smoke);
    }
  } else if (layer == act::kLayerShadow && !decoration) {
    baker->draw(true);
  }
}

}  // namespace orvu
