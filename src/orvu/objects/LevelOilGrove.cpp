// orvu::LevelOilGrove: the oil grove's rounds of tending and filling, its frames
// and drawing; its gardener's spots, walks and work.
#include "orvu/objects/LevelOilGrove.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/TextureAtlas.h"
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

// Repeats a round with two phases: in tending a worker goes round up to three trees, and in
// ripening the rest of the period runs out. tick() lets production::bankRound say whether a round
// starts, moves the phase on by reading the gardener's state, then steps him. update() advances
// sprites and his animation, whose end and tag events send him to the next tree and shake the one
// he is at. updateGrowth() turns his work fraction and the clock into progress, which sets the oil
// drawn. The grove owns the gardener, and he writes back into its trees through a reference.
constexpr const char* kAtlas = "buildings/objects3";
constexpr const char* kShadowAtlas = "buildings/objects3_shadow";
constexpr int32_t kHornOfPlenty = 10;  // the booster kind that raises the output
constexpr float kWalkBackSpeed = 2.0f;
constexpr float kTendVolume = 0.5f;
// The start equals kTendingShare, so no oil shows before ripening, and at 0.95 it is full a little
// before the round ends.
constexpr float kFillFrom = 0.6f;  // the oil fills between these progresses
constexpr float kFillTo = 0.95f;
// First of three frames in a row: drawOil() adds the jar's index, giving 71 to 73 here and 9 to 11
// for the shadow.
constexpr uint32_t kOilFrame = 71;
constexpr uint32_t kOilShadowFrame = 9;

// The gardener's spots, from the grove's cell.
constexpr Vector2 kStand = {0.75f, 0.1f};
// Offsets are in cells and may leave the home cell: with the grove at column 10, x is 9.8, which
// lies in column 9.
constexpr Vector2 kFirstTree = {-0.2f, -0.6f};
constexpr Vector2 kSecondTree = {0.3f, -0.7f};
constexpr Vector2 kThirdTree = {-0.4f, 0.6f};
constexpr Vector2 kHomePoint = {0.0f, 0.0f};

// Frames by state row: the two building sprites, then the three trees.
constexpr int32_t kFrames[5][production::kStateRows] = {
    {29, 30, 31, 31, 31, 31, 31, 31, 31, 32, 32, 32, 32},
    {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45},
    {46, 47, 48, 48, 48, 48, 48, 49, 50, 51, 52, 52, 53},
    {54, 54, 54, 55, 56, 56, 56, 57, 58, 54, 59, 60, 61},
    {62, 62, 62, 62, 62, 63, 64, 65, 66, 67, 68, 69, 70},
};

Sprite atlasSprite(const char* name, bool shadow) {
  Sprite sprite(kavrion::video::TextureAtlas::load(name));
  if (shadow) sprite.blendMode = kavrion::video::kBlendModeMultiply;
  return sprite;
}

// A home off the grid falls back to cell 0, so the unit starts with a valid index; the constructor
// then sets his real position through setState().
int32_t homeIndex(const Point& home) {
  return LevelGrid::isInside(home.x, home.y) ? LevelGrid::cellIndex(home) : 0;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// --- the gardener -----------------------------------------------------------

LevelOilGroveGardener::LevelOilGroveGardener(const Point& homeCell, LevelOilGrove& owner)
    : LevelProductionUnit("oil gardener", homeIndex(homeCell),
                          {"units/gardener1", "units/gardener2"},
                          {"units/gardener1_shadow", "units/gardener2_shadow"}),
      grove(owner),
      home(homeCell) {
  // Needs home to be set already: it places him at the stand and picks his first animation. The
  // random advance keeps gardeners made together from moving in step.
  setState(kProductionUnitIdle);
  advanceAnimation(kavrion::random::nextFloat());
}

void LevelOilGroveGardener::setState(int32_t value) { enterState(value, home, kStand); }

// The state holds the number of trees: two trees give 5 + 2 - 1 = 6. It is set before
// pickWalkAnimation(), which reads it. The fraction must be cleared because workFractionOf() keeps
// its last value during walks when there are two or three trees, so the old round's end would show
// as new progress.
void LevelOilGroveGardener::startWork(int32_t trees) {
  walkToSpot(home, kFirstTree, -1, 0);
  state = kOilGardenerWorkOneTree + std::clamp(trees, 1, 3) - 1;
  workFraction = 0.0f;
  pickWalkAnimation();
}

// tick() normally calls this soon after he turns back from the last tree, so the new path starts
// wherever he is and replaces the walk back.
void LevelOilGroveGardener::walkToStand() {
  walkToSpot(home, kStand, 0, -1);
  state = kOilGardenerToStand;
  pickWalkAnimation();
}

// The shift needs the old home, so it comes before the assignment. Position and path move by the
// same difference, and a walk under way goes on from the matching place.
void LevelOilGroveGardener::setHome(const Point& cell) {
  shiftHome(home, cell);
  home = cell;
}

// The walk back loops at speed 2; other walks play once, and onAnimationFinished() picks them
// again while the path still has two points.
void LevelOilGroveGardener::pickWalkAnimation() {
  const bool back = state == kOilGardenerWalkingBack;
  playWalkAnimation(back ? kWalkBackSpeed : 1.0f, back);
}

// The name of the finished animation tells which tree is done, and the state tells how many there
// are. With three trees the chain is action_left, second tree, action_right, third tree,
// action_left2, stand. With two, action_right already leads back to the stand.
void LevelOilGroveGardener::onAnimationFinished(const char* name) {
  if (state <= kProductionUnitLevelOver) {
    playAnimation(chooseSharedAnimation(name), 1.0f, false);
    return;
  }
  // The next idle spell then begins with the head down.
  headUp = false;
  if (path.size() >= 2) {
    pickWalkAnimation();
    return;
  }
  // enterState() passes a null name, so this test has to stand before the string comparisons.
  if (state < kOilGardenerWorkOneTree || state > kOilGardenerWorkThreeTrees || !name) return;
  const bool left = std::strcmp(name, "action_left") == 0;
  const bool right = std::strcmp(name, "action_right") == 0;
  if (!left && !right && std::strcmp(name, "action_left2") != 0) return;
  if (left && state != kOilGardenerWorkOneTree) {
    walkToSpot(home, kSecondTree, 1, 0);
  } else if (right && state == kOilGardenerWorkThreeTrees) {
    // He goes by way of the home point instead of straight across. The last leg, from (0, 0) to
    // (-0.4, 0.6), is mainly downward, and update() answers that with action_left2.
    walkToSpot(home, kThirdTree, 0, 1, &kHomePoint);
  } else {
    walkToSpot(home, kStand, 0, 1);
    state = kOilGardenerWalkingBack;
  }
  pickWalkAnimation();
}

// The index in the table is the tree's index. The timer is set, not added to, so a second tag
// during a shake starts it afresh.
void LevelOilGroveGardener::onAnimationTag(const char* name) {
  static const char* const kShakers[LevelOilGrove::kTrees] = {"action_left", "action_right",
                                                              "action_left2"};
  for (uint32_t i = 0; i < LevelOilGrove::kTrees; ++i) {
    if (std::strcmp(name, kShakers[i]) != 0) continue;
    grove.trees[i].shake = production::kShakeSeconds;
    kavrion::sound::play(kTendSound, kTendVolume, 0.0f, 0.0f);
  }
}

// Outside the three work states the last value stands, so progress does not drop when he turns
// back before the phase changes. State 6 gives 6 - 5 + 1 = 2 parts.
float LevelOilGroveGardener::getWorkFraction() {
  if (state < kOilGardenerWorkOneTree || state > kOilGardenerWorkThreeTrees) return workFraction;
  return workFractionOf(state - kOilGardenerWorkOneTree + 1, "action_left", "action_right",
                        "action_left2");
}

void LevelOilGroveGardener::update(float dt) {
  // Taken before the step and compared with the path after it, so the idle case resets him on the
  // tick his path runs out and not on later ones.
  const bool walking = path.size() >= 2;
  if (walkAlong(kWalkFactor * GameData::tuning().walkSpeed * dt)) pickWalkAnimation();
  const bool ended = path.size() < 2;
  switch (state) {
    case kProductionUnitIdle:
      if (walking && ended) setState(kProductionUnitIdle);
      if (isLevelOver()) setState(kProductionUnitLevelOver);
      break;
    case kOilGardenerWalkingBack:
      if (ended)
        setState(kProductionUnitIdle);
      else
        pickWalkAnimation();
      break;
    case kOilGardenerWorkOneTree:
    case kOilGardenerWorkTwoTrees:
    case kOilGardenerWorkThreeTrees:
      if (ended) {
        const char* work = "action_left2";
        // walkAlong() leaves the direction of the last leg here. Stand to first tree is (-0.95,
        // -0.7), mainly left; first to second is (0.5, -0.1), mainly right. Moving a spot can
        // therefore change which work animation plays. Repeating the call on later ticks is
        // harmless, as playAnimation() ignores a name already playing.
        if (legX == -1 && legY == 0) work = "action_left";
        if (legX == 1 && legY == 0) work = "action_right";
        playAnimation(work, 1.0f, false);
      }
      break;
    case kOilGardenerToStand:
      // He stays in this state until updateGrowth() ends the round and makes him idle.
      if (ended) playAnimation("idle_down", 1.0f, true);
      break;
    default: break;
  }
}

// --- the grove --------------------------------------------------------------

LevelOilGrove::LevelOilGrove(const char* type, uint32_t gradeValue, bool isDestroyed, int32_t sub,
                             const Point& at)
    : LevelSelfWorkedConstruction(type, gradeValue, isDestroyed, sub, at) {
  setUp();
}

LevelOilGrove::LevelOilGrove(const Point& at, const Point& footprint)
    : LevelSelfWorkedConstruction(at, footprint) {
  setUp();
}

// The order matters: chooseFrames() takes tree pivots from the atlas images, rest() uses the
// gardener, and onStateChanged() comes last so that a destroyed grove gets its plea over the idle
// state set by rest().
void LevelOilGrove::setUp() {
  for (production::RowSprite& b : building) b.sprite = atlasSprite(kAtlas, false);
  oil = atlasSprite(kAtlas, false);
  oilShadow = atlasSprite(kShadowAtlas, true);
  for (Tree& tree : trees) tree.look.sprite = atlasSprite(kAtlas, false);
  gardener = new LevelOilGroveGardener(cell, *this);
  chooseFrames();
  rest();
  setCellPosition(cell);
  updateVisualState();
  onStateChanged();
}

LevelOilGrove::~LevelOilGrove() { delete gardener; }

LevelOilGrove* LevelOilGrove::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelOilGrove>(node);
}

// Speed counts rounds per second, so 0.02 means 50 seconds. A missing record and a zero, negative,
// infinite or NaN speed all give 0, which callers take as no round.
float LevelOilGrove::roundPeriod() const {
  const float speed = gradeRecord ? gradeRecord->drops[0].speed : 0.0f;
  return speed > 0.0f && std::isfinite(speed) ? 1.0f / speed : 0.0f;
}

void LevelOilGrove::reportRecord() const {
  // tick() can come here again and again, so one message is logged per grove; the flag stays set
  // even if the grade changes later.
  if (reportedNoSpeed_) return;
  reportedNoSpeed_ = true;
  kavrion::log("%s: the drop record of grade %u has no usable speed; the oil grove yields nothing",
               "orvu::LevelOilGrove::getProduction", grade);
}

void LevelOilGrove::getProduction(act::ResourceList& out) const {
  out.entries.clear();
  // A positive period also proves that gradeRecord is set, which the last line relies on.
  if (!(roundPeriod() > 0.0f)) {
    reportRecord();
    return;
  }
  float factor = 1.0f;
  const LevelServices* owner = levelServices();
  // The booster replaces the factor and the problem then multiplies it: a benefit of 1.5 and a
  // round factor of 0.5 give 0.75, so a drop of 10 becomes 7.
  if (owner && owner->hasBoosterActive(kHornOfPlenty)) factor = GameData::tuning().hornBenefit;
  if (problem) factor *= problem->roundFactor;
  out = act::ResourceList::scaled(gradeRecord->drops[0].drop, factor);
}

void LevelOilGrove::rest() {
  gardener->setState(kProductionUnitIdle);
  phase = kIdle;
}

// Each phase clears its own clock. tendingTime must survive into ripening, where updateGrowth()
// takes it off the period. The grade is clamped to a number of trees: 0 becomes 1 and 5 becomes 3.
void LevelOilGrove::startPhase(int32_t value) {
  if (value == kTending) {
    gardener->startWork(int32_t(std::clamp<uint32_t>(grade, 1, kTrees)));
    tendingTime = 0.0f;
  } else if (value == kRipening) {
    gardener->walkToStand();
    ripeningTime = 0.0f;
  } else {
    gardener->setState(kProductionUnitIdle);
  }
  phase = value;
}

// Tending progress follows work done, not time, up to 0.6. Ripening spreads the other 0.4 over
// what is left of the period: with a period of 100 s and 30 s of tending, 35 s of ripening give
// 0.6 + 0.4 * 35 / 70 = 0.8.
void LevelOilGrove::updateGrowth(float dt) {
  if (phase == kTending) {
    tendingTime += dt;
    progress = kTendingShare * gardener->getWorkFraction();
  } else if (phase == kRipening) {
    ripeningTime += dt;
    const float period = roundPeriod();
    // If tending used up the whole period, ripening ends at its first step. Past this test period
    // - tendingTime is positive, so the division below has no zero divisor.
    if (ripeningTime + tendingTime >= period) {
      gardener->setState(kProductionUnitIdle);
      phase = kIdle;
      progress = 1.0f;
    } else {
      progress =
          std::min(kTendingShare + (1.0f - kTendingShare) * ripeningTime / (period - tendingTime),
                   production::kRunningProgressCap);
    }
  }
}

// The jars fill one after another. Progress 0.775 gives d = 0.5: at grade 2 the first jar is full
// and the second empty, at grade 3 the levels are 1, 0.51 and 0. Other grades leave all three at
// 0.
void LevelOilGrove::oilLevels(float levels[3]) const {
  levels[0] = levels[1] = levels[2] = 0.0f;
  if (running) return;
  const float p = progress;
  float d = 0.0f;
  if (p >= kFillTo) {
    d = 1.0f;
  } else if (p >= kFillFrom) {
    d = (p - kFillFrom) / (kFillTo - kFillFrom);
  }
  if (grade == 1) {
    levels[0] = d;
  } else if (grade == 2) {
    levels[0] = clamp01(2.0f * d);
    levels[1] = clamp01(2.0f * (d - 0.5f));
  } else if (grade == 3) {
    levels[0] = clamp01(3.0f * d);
    levels[1] = clamp01(3.0f * (d - 0.33f));
    levels[2] = clamp01(3.0f * (d - 0.66f));
  }
}

void LevelOilGrove::tick(float dt) {
  if (unreachable || decoration) return;
  gardener->level = levelServices();
  // A record of no speed starts no round.
  const production::RoundStart round = production::bankRound(*this, dt, phase == kIdle, *gardener);
  // Read after bankRound(), which is handed the gardener. The phase changes before he is stepped,
  // so he sets off in the same tick.
  const int32_t unit = gardener->state;
  if (round == production::RoundStart::kNoSpeed) {
    reportRecord();
  } else if (round == production::RoundStart::kStart) {
    startPhase(kTending);
  } else if (phase == kTending &&
             (unit == kProductionUnitIdle || unit == kOilGardenerWalkingBack)) {
    startPhase(kRipening);
  }
  if (!running && !decoration) gardener->update(dt);
  LevelSelfWorkedConstruction::tick(dt);
}

void LevelOilGrove::update(float dt) {
  const kavrion::video::Color tint(getTintColor());
  const uint8_t alpha = mainSprite ? mainSprite->alpha : 255;
  for (production::RowSprite& b : building) {
    b.sprite.colour = tint;
    b.sprite.alpha = alpha;
  }
  oil.colour = tint;
  oil.update(dt);
  oilShadow.update(dt);
  for (Tree& tree : trees) {
    tree.look.sprite.colour = tint;
    production::advanceShake(tree.look.sprite, tree.shake, dt);
    tree.look.sprite.update(dt);
  }
  if (!running && !decoration) {
    // Needed here as well as in tick(), which returns early for an unreachable grove, while the
    // plea animation chosen below asks the level. A shake set by a tag here first moves its tree
    // in the next update, since the trees were advanced above.
    gardener->level = levelServices();
    gardener->updateAnimation(dt);
  }
  LevelSelfWorkedConstruction::update(dt);
}

// Drops the round under way; after the action a new one has to start from kIdle.
void LevelOilGrove::startAction(uint32_t action) {
  phase = kIdle;
  gardener->setState(kProductionUnitIdle);
  LevelSelfWorkedConstruction::startAction(action);
}

void LevelOilGrove::finishAction() {
  // Read first, because the base call ends the action. Thanks comes after rest(), which would
  // otherwise put him back to idle.
  const uint32_t action = runningAction;
  LevelSelfWorkedConstruction::finishAction();
  rest();
  if (action == act::kActionBuild || action == act::kActionRepair ||
      action == act::kActionUpgrade) {
    gardener->setState(kProductionUnitThanks);
  }
}

void LevelOilGrove::chooseFrames() {
  const production::StateRows rows = production::stateRowsOf(*this);
  production::RowSprite* sprites[5] = {&building[0], &building[1], &trees[0].look, &trees[1].look,
                                       &trees[2].look};
  for (uint32_t i = 0; i < 5; ++i) {
    sprites[i]->current = kFrames[i][rows.current];
    sprites[i]->other = kFrames[i][rows.other];
    sprites[i]->sprite.setFrame(uint32_t(sprites[i]->current));
  }
  // New frames can have other image sizes, so the trees are anchored again, from the position the
  // building already has.
  anchorTrees({building[0].sprite.positionX, building[0].sprite.positionY});
}

void LevelOilGrove::anchorTrees(const Point& point) {
  // A tree swings about the foot of its trunk: the pivot is its image's bottom
  // middle, and the sprite stands there.
  for (Tree& tree : trees) {
    Sprite& s = tree.look.sprite;
    const kavrion::video::TextureAtlasImage* image = s.currentImage();
    // An image 20 wide and 40 high at offset (10, 5) gives the pivot (20, 45). Position and pivot
    // shift by the same amount, so an unturned tree appears where its frame puts it. Without an
    // image both are 0.
    const int32_t pivotX = image ? image->offsetX + (image->x2 - image->x1) / 2 : 0;
    const int32_t pivotY = image ? image->offsetY + (image->y2 - image->y1) : 0;
    tree.anchor = {pivotX, pivotY};
    s.pivotX = pivotX;
    s.pivotY = pivotY;
    s.positionX = point.x + pivotX;
    s.positionY = point.y + pivotY;
  }
}

void LevelOilGrove::updateVisualState() {
  LevelSelfWorkedConstruction::updateVisualState();
  // The base constructor asks before the grove's own parts exist.
  if (gardener) chooseFrames();
}

void LevelOilGrove::onStateChanged() {
  if (!gardener) return;
  chooseFrames();
  // During an action the gardener is left alone; finishAction() gives him his next state.
  if (running) return;
  gardener->setState(destroyed || unreachable ? kProductionUnitAskingHelp : kProductionUnitIdle);
}

void LevelOilGrove::setScreenPosition(const Point& point) {
  for (Sprite* s : {&building[0].sprite, &building[1].sprite, &oil, &oilShadow}) {
    s->positionX = point.x;
    s->positionY = point.y;
  }
  anchorTrees(point);
  // The cell must be up to date by now, as he is moved by its difference from his old home.
  if (gardener) gardener->setHome(cell);
  LevelSelfWorkedConstruction::setScreenPosition(point);
}

// One sprite serves all three jars, with frame and opacity set again before each draw, so a jar's
// oil fades in with its level.
void LevelOilGrove::drawOil(Sprite& sprite, uint32_t firstFrame) {
  float levels[3];
  oilLevels(levels);
  const uint8_t alpha = mainSprite ? mainSprite->alpha : 255;
  for (uint32_t i = 0; i < 3; ++i) {
    if (!(levels[i] > 0.0f)) continue;
    sprite.setFrame(firstFrame + i);
    sprite.alpha = construction::scaledAlpha(alpha, levels[i]);
    construction::drawSprite(&sprite);
  }
}

void LevelOilGrove::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelSelfWorkedConstruction::draw(layer);
  if (layer == act::kLayerShadow) {
    if (gardenerShown()) gardener->draw(true);
    drawOil(oilShadow, kOilShadowFrame);
    return;
  }
  if (layer != act::kLayerMain) return;
  // Drawn from back to front: the gardener passes before the first two trees and behind the third,
  // and the oil lies on top of the building.
  production::drawRowSprite(*this, trees[0].look);
  production::drawRowSprite(*this, trees[1].look);
  if (gardenerShown()) gardener->draw(false);
  production::drawRowSprite(*this, trees[2].look);
  production::drawRowSprite(*this, building[1]);
  production::drawRowSprite(*this, building[0]);
  drawOil(oil, kOilFrame);
}

}  // namespace orvu
