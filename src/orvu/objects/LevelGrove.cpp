// orvu::LevelGrove: the grove's rounds, costs, frames and drawing; its gardener's
// spots, walks and work animations.
#include "orvu/objects/LevelGrove.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ProductionParts.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::Vector2;
using kavrion::video::Sprite;

namespace {

// Runs the grove's repeating rounds and picks the pictures for its grade. Each tick asks bankRound
// whether a round may start; startPhase then sends the gardener from tree to tree, and his state
// tells tick when tending is over and ripening begins. updateGrowth turns his work fraction, then
// the clock, into progress, overlays and fruit, and goes idle once roundPeriod is used up. Build,
// repair, upgrade and destroy drop the round and move the grade to targetGrade. visualGrade
// follows that work, chooseFrames looks it up in a table of bands, and draw cross-fades the frames
// found.
constexpr const char* kAtlas = "spring/grove";
constexpr const char* kShadowAtlas = "spring/grove_shadow";
constexpr int32_t kHornOfPlenty = 10;  // the booster kind that raises the output
constexpr float kWalkBackSpeed = 2.0f;
constexpr float kTendVolume = 0.5f;
// Tending fills progress from 0 to 0.6 and ripening the rest up to 1, so both branches of
// updateGrowth meet at the same value.
constexpr float kTendingShare = 0.6f;  // of the round's progress
// Equals the width of each kBands row whose layers change, such as 0.85 to 1.0. chooseFrames
// divides by it, so a row of another width would not fade evenly from one look to the next.
constexpr float kBandWidth = 0.15f;
// Work with less progress than this, one float epsilon, still shows the grade it started from.
constexpr float kTinyProgress = 1.1920929e-7f;

// The gardener's spots, from the home cell.
constexpr Vector2 kStandDestroyed = {0.5f, 0.5f};
// Low spots serve grades below 4 and High spots grade 4 and up; a spot without either suffix
// serves both.
constexpr Vector2 kStandLow = {-0.2f, 0.6f};
constexpr Vector2 kStandHigh = {0.75f, 0.75f};
constexpr Vector2 kFirstTreeLow = {-0.1f, -0.5f};
constexpr Vector2 kFirstTreeHigh = {0.3f, -0.65f};
constexpr Vector2 kSecondTree = {0.4f, -0.65f};
constexpr Vector2 kThirdTreeLow = {-0.4f, 0.6f};
constexpr Vector2 kThirdTreeHigh = {-0.2f, 0.62f};
constexpr Vector2 kWalkBack = {-0.2f, 0.6f};

// One band of the visual grade: from its lower bound up to the next band's.
// Layers are ground, shadow, main, layer 4, layer 5; trees are from, to, overlay.
struct Band {
  float from;
  int32_t layersFrom[5];
  int32_t layersTo[5];
  // A tree's from and to may differ only in a row whose layers differ too, because chooseFrames
  // decides whether to fade by comparing the layers alone.
  int32_t trees[LevelGrove::kTrees][3];
};

constexpr Band kDestroyedBand = {
    0.0f, {0, 0, 15, 5, 9}, {0, 0, 15, 5, 9}, {{22, 22, 22}, {28, 28, 28}, {33, 33, 33}}};

// Rows must ascend by their lower bound, and the first bound of -1 catches grade 0. Each row
// starts with the frames the row before it ended on, so the picture does not jump at a bound. The
// rows that begin at a whole grade carry other overlay frames for the trees that grade tends: 38
// for the first tree at grade 1, 38 and 40 at grade 2.
constexpr Band kBands[] = {
    {-1.0f, {1, 1, 16, 6, 10}, {1, 1, 16, 6, 10}, {{23, 23, 22}, {29, 29, 28}, {34, 34, 33}}},
    {0.18f, {1, 1, 16, 6, 10}, {2, 2, 17, 6, 10}, {{23, 24, 22}, {29, 29, 28}, {34, 34, 33}}},
    {0.33f, {2, 2, 17, 6, 10}, {2, 2, 17, 6, 10}, {{24, 24, 22}, {29, 29, 28}, {34, 34, 33}}},
    {0.51f, {2, 2, 17, 6, 10}, {2, 3, 18, 7, 10}, {{24, 25, 22}, {29, 29, 28}, {34, 34, 33}}},
    {0.66f, {2, 3, 18, 7, 10}, {2, 3, 18, 7, 10}, {{25, 25, 22}, {29, 29, 28}, {34, 34, 33}}},
    {0.85f, {2, 3, 18, 7, 10}, {3, 4, 19, 8, 11}, {{25, 26, 22}, {29, 29, 28}, {34, 34, 33}}},
    {1.0f, {3, 4, 19, 8, 11}, {3, 4, 19, 8, 11}, {{26, 26, 38}, {29, 29, 28}, {34, 34, 33}}},
    {1.35f, {3, 4, 19, 8, 11}, {3, 5, 19, 8, 12}, {{26, 26, 22}, {29, 30, 28}, {34, 34, 33}}},
    {1.5f, {3, 5, 19, 8, 12}, {3, 5, 19, 8, 12}, {{26, 26, 22}, {30, 30, 28}, {34, 34, 33}}},
    {1.85f, {3, 5, 19, 8, 12}, {3, 6, 19, 8, 12}, {{26, 26, 22}, {30, 31, 28}, {34, 34, 33}}},
    {2.0f, {3, 6, 19, 8, 12}, {3, 6, 19, 8, 12}, {{26, 26, 38}, {31, 31, 40}, {34, 34, 33}}},
    {2.35f, {3, 6, 19, 8, 12}, {3, 7, 19, 8, 13}, {{26, 26, 22}, {31, 31, 28}, {34, 35, 33}}},
    {2.5f, {3, 7, 19, 8, 13}, {3, 7, 19, 8, 13}, {{26, 26, 22}, {31, 31, 28}, {35, 35, 33}}},
    {2.85f, {3, 7, 19, 8, 13}, {3, 8, 19, 8, 13}, {{26, 26, 22}, {31, 31, 28}, {35, 36, 33}}},
    {3.0f, {3, 8, 19, 8, 13}, {3, 8, 19, 8, 13}, {{26, 26, 38}, {31, 31, 40}, {36, 36, 42}}},
    {3.35f, {3, 8, 19, 8, 13}, {4, 9, 20, 8, 14}, {{26, 27, 22}, {31, 32, 28}, {36, 37, 33}}},
    {3.5f, {4, 9, 20, 8, 14}, {4, 9, 20, 8, 14}, {{27, 27, 22}, {32, 32, 28}, {37, 37, 33}}},
    {3.85f, {4, 9, 20, 8, 14}, {4, 10, 21, 8, 14}, {{27, 27, 22}, {32, 32, 28}, {37, 37, 33}}},
    {4.0f, {4, 10, 21, 8, 14}, {4, 10, 21, 8, 14}, {{27, 27, 39}, {32, 32, 41}, {37, 37, 43}}},
};
constexpr uint32_t kBandCount = sizeof kBands / sizeof kBands[0];
// Must stay equal to the lower bound of the last row; chooseFrames also uses it as that row's end.
constexpr float kHighestGrade = 4.0f;  // the table's last band

// The records of a grade: 0 and 1 share the first, 4 and above the last.
uint32_t gradeRecord(uint32_t grade, uint32_t records) {
  // With 4 records, grade 0 gives index 0, grade 3 gives 2 and grade 6 gives 3. The count must be
  // at least 1, or the unsigned subtraction wraps.
  return std::min(grade == 0 ? 0u : grade - 1, records - 1);
}

Sprite groveSprite() { return Sprite(kavrion::video::TextureAtlas::load(kAtlas)); }

// These are the four actions for which startAction sets targetGrade. After another action that
// field is stale, so finishAction asks here before using it.
bool isConstructionWork(uint32_t action) {
  return action == LevelGrove::kBuildAction || action == act::kActionRepair ||
         action == act::kActionUpgrade || action == act::kActionDestroy;
}

}  // namespace

// --- the gardener ---------------------------------------------------------

LevelGroveGardener::LevelGroveGardener(int32_t home, LevelGrove& owner)
    : LevelProductionUnit("gardener", home, {"units/gardener1", "units/gardener2"},
                          {"units/gardener_shadow", "units/gardener_shadow2"}),
      grove(owner),
      homeCell(cell) {
  // Places him by homeCell and by the grove's grade and ruin flag, so homeCell and the grove's
  // base part must already be set up.
  setState(kProductionUnitIdle);
  // Must follow setState, which starts the animation that is moved on by a random part here;
  // groves made together then do not move in step.
  advanceAnimation(kavrion::random::nextFloat());
}

// Being a ruin outweighs the grade, so a destroyed grove of grade 4 still uses the ruin's spot.
Vector2 LevelGroveGardener::standSpot() const {
  if (grove.destroyed) return kStandDestroyed;
  return grove.grade >= 4 ? kStandHigh : kStandLow;
}

void LevelGroveGardener::placeAt(const Vector2& spot) {
  placeAtSpot(LevelGrid::cellCoords(homeCell), spot);
}

// The shared states 0 to 3 cancel a walk at once and put him on his stand spot. The state is
// stored before onAnimationFinished runs because that method chooses the animation by it; the null
// name means that no animation has really ended.
void LevelGroveGardener::setState(int32_t value) {
  if (value >= kProductionUnitIdle && value <= kProductionUnitLevelOver) {
    placeAt(standSpot());
    path.clear();
  }
  state = value;
  onAnimationFinished(nullptr);
}

// The step pair is the way he faces on arrival. It differs for each of the three trees, and update
// later reads it back to choose the work animation.
void LevelGroveGardener::walkTo(const Vector2& spot, int32_t stepX, int32_t stepY,
                                const Vector2* via) {
  walkToSpot(LevelGrid::cellCoords(homeCell), spot, stepX, stepY, via);
}

// The number of trees is coded in the state: 1 gives state 5, 3 gives state 7. The state is set
// before the walk animation is picked, because pickWalkAnimation looks at it.
void LevelGroveGardener::startWork(int32_t trees) {
  const int32_t count = std::clamp(trees, 1, 3);
  walkTo(grove.grade >= 4 ? kFirstTreeHigh : kFirstTreeLow, 0, -1);
  state = kGardenerWorkOneTree + count - 1;
  workFraction = 0.0f;
  pickWalkAnimation();
}

void LevelGroveGardener::walkToStand() {
  walkTo(standSpot(), 0, -1);
  state = kGardenerToStand;
  pickWalkAnimation();
}

void LevelGroveGardener::setHome(int32_t home) {
  // homeCell still holds the old cell here; storing the new one first would make the shift zero.
  shiftHome(LevelGrid::cellCoords(homeCell), LevelGrid::cellCoords(home));
  homeCell = home;
}

void LevelGroveGardener::pickWalkAnimation() {
  // Walking back is the one state played at double speed; the other walks use normal speed.
  const bool back = state == kGardenerWalkingBack;
  playWalkAnimation(back ? kWalkBackSpeed : 1.0f, back);
}

// Moves a work round on to its next tree. With three trees the endings run action_left,
// action_right, action_left2; with two, action_right already leads back, and with one, action_left
// does. The shared states simply choose their next animation, and a null or unknown name leaves
// the round where it is.
void LevelGroveGardener::onAnimationFinished(const char* name) {
  if (state <= kProductionUnitLevelOver) {
    playAnimation(chooseSharedAnimation(name), 1.0f, false);
    return;
  }
  headUp = false;
  // Two or more path points mean he is still walking, so the walk animation goes on and no tree is
  // counted as done.
  if (path.size() >= 2) {
    pickWalkAnimation();
    return;
  }
  if (state < kGardenerWorkOneTree || state > kGardenerWorkThreeTrees || !name) return;
  const bool left = std::strcmp(name, "action_left") == 0;
  const bool right = std::strcmp(name, "action_right") == 0;
  if (!left && !right && std::strcmp(name, "action_left2") != 0) return;
  if (left && state != kGardenerWorkOneTree) {
    walkTo(kSecondTree, 1, 0);
  } else if (right && state == kGardenerWorkThreeTrees) {
    // From grade 4 the way to the third tree goes round by the stand spot instead of straight.
    if (grove.grade >= 4) {
      walkTo(kThirdTreeHigh, 0, 1, &kStandHigh);
    } else {
      walkTo(kThirdTreeLow, 0, 1);
    }
  } else {
    // Leaving the three work states is the signal by which tick ends the tending phase.
    walkTo(kWalkBack, 0, 1);
    state = kGardenerWalkingBack;
  }
  pickWalkAnimation();
}

// The position of a name in the list is the index of the tree it shakes, so the order must match
// the order in which he visits them. The tag name must not be null.
void LevelGroveGardener::onAnimationTag(const char* name) {
  static const char* const kShakers[LevelGrove::kTrees] = {"action_left", "action_right",
                                                           "action_left2"};
  for (uint32_t i = 0; i < LevelGrove::kTrees; ++i) {
    if (std::strcmp(name, kShakers[i]) != 0) continue;
    grove.trees[i].shake = LevelGrove::kShakeSeconds;
    kavrion::sound::play(LevelGrove::kTendSound, kTendVolume, 0.0f, 0.0f);
  }
}

float LevelGroveGardener::getWorkFraction() {
  // Outside the work states the stored value is returned, which startWork set to 0 for the round.
  if (state < kGardenerWorkOneTree || state > kGardenerWorkThreeTrees) return workFraction;
  return workFractionOf(state - kGardenerWorkOneTree + 1, "action_left", "action_right",
                        "action_left2");
}

void LevelGroveGardener::update(float dt) {
  // Taken before walkAlong moves him, while ended is taken after it; both are true only in the
  // tick in which he arrives.
  const bool walking = path.size() >= 2;
  if (walkAlong(kWalkFactor * GameData::tuning().walkSpeed * dt)) pickWalkAnimation();
  const bool ended = path.size() < 2;
  switch (state) {
    case kProductionUnitIdle:
      if (walking && ended) setState(kProductionUnitIdle);
      // After this the state falls to the default case, so the change is made once and not in each
      // tick.
      if (isLevelOver()) setState(kProductionUnitLevelOver);
      break;
    case kGardenerWalkingBack:
      if (ended)
        setState(kProductionUnitIdle);
      else
        pickWalkAnimation();
      break;
    case kGardenerWorkOneTree:
    case kGardenerWorkTwoTrees:
    case kGardenerWorkThreeTrees:
      if (ended) {
        const char* work = "action_left";
        // The facing given to walkTo tells which tree he stands at: 0, -1 is the first and keeps
        // action_left, 1, 0 is the second, and 0, 1 is the third.
        if (legX == 1 && legY == 0)
          work = "action_right";
        else if (legY == 1 || legX == -1)
          work = "action_left2";
        playAnimation(work, 1.0f, false);
      }
      break;
    case kGardenerToStand:
      if (ended) playAnimation(grove.grade >= 4 ? "idle_left" : "idle_right", 1.0f, true);
      break;
    default: break;
  }
}

// --- the grove -------------------------------------------------------------

LevelGrove::LevelGrove(int32_t cellIndex)
    : LevelBuilding(cellIndex, {2, 2}, 1, false),
      layer4{groveSprite()},
      layer5{groveSprite()},
      trees{{groveSprite(), groveSprite()},
            {groveSprite(), groveSprite()},
            {groveSprite(), groveSprite()}},
      fruit(groveSprite()),
      ripeFruit(groveSprite()) {
  typeName = "grove";
  fruit.setFrame(kFruitFrame);
  ripeFruit.setFrame(kFruitFrame + kRipeFruitShift);
  for (Tree& tree : trees) tree.overlay.alpha = 0;
  // Must exist before setUp and setGrade, since rest and updateVisualState use the gardener
  // without a null check.
  gardener = new LevelGroveGardener(LevelGrid::cellIndex(cell), *this);
  const auto& tuning = GameData::tuning().grove;
  setUp(kAtlas, kShadowAtlas, kAtlas, tuning.ui, tuning.points);
  gradeFlags = makeObjectGradeFlags(*this, [](const GameLevelObject& owner) {
    return static_cast<const LevelGrove&>(owner).grade;
  });
  // Loads lives and the repair figures for the grade the base began with. In a constructor the
  // call reaches this class's own setGrade.
  setGrade(grade);
}

LevelGrove::LevelGrove(const Point& at, const Point& /*footprint*/)
    : LevelGrove(LevelGrid::isInside(at.x, at.y) ? LevelGrid::cellIndex(at) : 0) {}

// The gardener keeps a reference to this grove, so he must not outlive it.
LevelGrove::~LevelGrove() { delete gardener; }

bool LevelGrove::saveXML(pugi::xml_node& node) {
  typeName = "grove";
  return LevelBuilding::saveXML(node);
}

const act::ActionCost& LevelGrove::productionRecord() const {
  const auto& tuning = GameData::tuning().grove;
  return tuning.drop[gradeRecord(grade, 4)];
}

float LevelGrove::roundPeriod() const {
  const float speed = productionRecord().speed;
  // A speed of 0.05 gives a round of 20 seconds. Zero, negative, infinite and NaN speeds all give
  // 0, which callers read as no round.
  return speed > 0.0f && std::isfinite(speed) ? 1.0f / speed : 0.0f;
}

void LevelGrove::reportRecord() const {
  // Kept per grove; without the flag tick would log again each time bankRound reports no speed.
  if (reportedNoSpeed_) return;
  reportedNoSpeed_ = true;
  kavrion::log(
      "%s: the production record of grade %u has no usable speed; the grove yields nothing",
      "orvu::LevelGrove::getProduction", grade);
}

void LevelGrove::getProduction(act::ResourceList& out) const {
  // Cleared first, so a record of no speed leaves the caller an empty list and not its earlier
  // contents.
  out.entries.clear();
  const act::ActionCost& record = productionRecord();
  if (!(roundPeriod() > 0.0f)) {
    reportRecord();
    return;
  }
  float factor = 1.0f;
  const LevelServices* owner = levelServices();
  // The horn sets the factor and a problem then multiplies it: a benefit of 2 with a round factor
  // of 0.5 gives the plain drop. Without level services no booster counts.
  if (owner && owner->hasBoosterActive(kHornOfPlenty)) factor = GameData::tuning().hornBenefit;
  if (problem) factor *= problem->roundFactor;
  out = act::ResourceList::scaled(record.drop, factor);
}

void LevelGrove::setOverlays(float first, float second, float third) {
  // A tree this grade does not tend keeps its overlay hidden.
  const uint32_t tended = std::clamp<uint32_t>(grade, 1, kTrees);
  const float alphas[kTrees] = {first, second, third};
  for (uint32_t i = 0; i < kTrees; ++i) trees[i].overlay.setAlpha(i < tended ? alphas[i] : 0.0f);
}

void LevelGrove::rest() {
  gardener->setState(kProductionUnitIdle);
  setOverlays(0.0f, 0.0f, 0.0f);
  phase = kIdle;
}

// Each working phase resets its own clock, and updateGrowth adds the two together. A value other
// than tending or ripening takes the idle path.
void LevelGrove::startPhase(int32_t value) {
  if (value == kTending) {
    gardener->startWork(int32_t(std::clamp<uint32_t>(grade, 1, kTrees)));
    tendingTime = 0.0f;
  } else if (value == kRipening) {
    gardener->walkToStand();
    ripeningTime = 0.0f;
  } else {
    gardener->setState(kProductionUnitIdle);
    setOverlays(0.0f, 0.0f, 0.0f);
  }
  phase = value;
}

void LevelGrove::updateGrowth(float dt) {
  const bool low = grade < 4;
  uint32_t fruitFrame = kFruitFrame;
  if (phase == kTending) {
    tendingTime += dt;
    const float f = gardener->getWorkFraction();
    // The overlays fill one after another. At f = 0.5 the first is full, the second is at (0.5 -
    // 0.3) / 0.4 = 0.5 and the third is hidden; progress is 0.6 * 0.5 = 0.3.
    if (f < 0.3f) {
      setOverlays(f / 0.3f, 0.0f, 0.0f);
    } else if (f < 0.7f) {
      setOverlays(1.0f, (f - 0.3f) / 0.4f, 0.0f);
    } else {
      setOverlays(1.0f, 1.0f, (f - 0.7f) / 0.3f);
    }
    progress = kTendingShare * f;
    fruit.setAlpha(1.0f);
    ripeFruit.setAlpha(0.0f);
    // At grade 3 and f = 0.5 this adds floor(12 / 3) = 4, giving frame 48. The largest step is 8
    // at grade 3, so unripe fruit stays within frames 44 to 52 and the shift of 9 puts ripe fruit
    // at 53 to 61.
    if (low) fruitFrame += uint32_t(std::floor(std::floor(8.0f * float(grade) * f) / 3.0f));
  } else if (phase == kRipening) {
    ripeningTime += dt;
    const float period = roundPeriod();
    // Ripening takes whatever time tending left of the period. If tending used it all, the round
    // ends on the first ripening step.
    if (tendingTime + ripeningTime >= period) {
      gardener->setState(kProductionUnitIdle);
      setOverlays(0.0f, 0.0f, 0.0f);
      phase = kIdle;
      progress = 1.0f;
      fruit.setAlpha(0.0f);
      ripeFruit.setAlpha(0.0f);
    } else {
      // The check above ensures that the divisor is positive. With a period of 20, 12 seconds of
      // tending and 4 of ripening, x is 0.5 and progress is 0.8.
      const float x = ripeningTime / (period - tendingTime);
      progress = kTendingShare + (1.0f - kTendingShare) * x;
      setOverlays(1.0f - x, 1.0f - x, 1.0f - x);
      fruit.setAlpha(1.0f - x);
      ripeFruit.setAlpha(x);
      // The frame tending reached at f = 1, held while the unripe fruit fades into the ripe.
      if (low) fruitFrame += uint32_t(std::floor(8.0f * float(grade) / 3.0f));
    }
  } else {
    setOverlays(0.0f, 0.0f, 0.0f);
    fruit.setAlpha(0.0f);
    ripeFruit.setAlpha(0.0f);
  }
  const kavrion::video::Color tint(getTintColor());
  fruit.colour = ripeFruit.colour = tint;
  fruit.setFrame(fruitFrame);
  ripeFruit.setFrame(fruitFrame + kRipeFruitShift);
}

void LevelGrove::tick(float dt) {
  if (unreachable || decoration) return;
  // Set before bankRound, which is handed the gardener.
  gardener->level = levelServices();
  // A ruin or a grove under work starts no round; neither does a record of no speed.
  const production::RoundStart round = production::bankRound(*this, dt, phase == kIdle, *gardener);
  // Read after bankRound, so a change of state made there is seen.
  const int32_t unit = gardener->state;
  if (round == production::RoundStart::kNoSpeed) {
    reportRecord();
  } else if (round == production::RoundStart::kStart) {
    // Idle counts as finished too: updateVisualState can put him back at his stand in the middle
    // of tending. A round that has just started cannot also begin to ripen in the same tick.
    startPhase(kTending);
  } else if (phase == kTending && (unit == kProductionUnitIdle || unit == kGardenerWalkingBack)) {
    gardener->walkToStand();
    ripeningTime = 0.0f;
    phase = kRipening;
  }
  // Runs after the phase is settled, so a walk ordered above starts in this tick. He stands still
  // while work is under way.
  if (!running && !decoration) gardener->update(dt);
  LevelBuilding::tick(dt);
}

void LevelGrove::update(float dt) {
  const kavrion::video::Color tint(getTintColor());
  for (Tree& tree : trees) {
    tree.sprite.colour = tree.overlay.colour = tint;
    production::advanceShake(tree.sprite, tree.shake, dt);
    tree.sprite.update(dt);
    tree.overlay.update(dt);
  }
  layer4.sprite.colour = layer5.sprite.colour = tint;
  layer4.sprite.update(dt);
  layer5.sprite.update(dt);
  if (!running && !decoration) {
    // tick returns early for an unreachable grove, whose gardener is still animated here, so his
    // level is refreshed in both places.
    gardener->level = levelServices();
    gardener->updateAnimation(dt);
  }
  LevelBuilding::update(dt);
}

const act::ActionCost* LevelGrove::getActionCost(uint32_t action) {
  const auto& tuning = GameData::tuning().grove;
  if (action == act::kActionRepair) return &tuning.repair;
  if (action == act::kActionDestroy) {
    // The first destroy record is for a ruin and the next four are for the grades: grade 3 uses
    // index 3, grade 4 and above index 4.
    return destroyed ? &tuning.destroy[0] : &tuning.destroy[1 + gradeRecord(grade, 4)];
  }
  if (action == kBuildAction) return &tuning.build;
  // Upgrade is also the fallback for an action not named above. Grade 1 takes index 0; grade 3 and
  // above take index 2.
  return &tuning.upgrade[gradeRecord(grade, 3)];
}

uint32_t LevelGrove::getAvailableActions() {
  // An idle grove whose problem has no rounds left offers nothing while that problem is appearing
  // or active.
  if (phase == kIdle && problem && problem->roundsLeft <= 0 &&
      (problem->state == kProblemAppearing || problem->state == kProblemActive)) {
    return 0;
  }
  const LevelServices* owner = levelServices();
  // Without level services the maximum is 0, so a whole grove offers nothing and a ruin offers
  // repair alone.
  const int32_t most = owner ? owner->groveMaximumGrade() : 0;
  const uint32_t destroy = most > 0 ? uint32_t(act::kActionDestroy) : 0u;
  if (destroyed) return act::kActionRepair | destroy;
  // Compared as 64-bit signed numbers, so a negative maximum is not turned into a huge unsigned
  // one.
  if (int64_t(grade) >= most) return destroy;
  return act::kActionUpgrade | act::kActionDestroy;
}

void LevelGrove::startAction(uint32_t action) {
  phase = kIdle;
  gardener->setState(kProductionUnitIdle);
  if (action == kBuildAction) {
    setGrade(0);
    targetGrade = 1;
  } else if (action == act::kActionRepair) {
    // The grade must be saved before setGrade(0) wipes it. The repair then grows the picture from
    // 0 back to this grade, and stopAction restores it from here.
    targetGrade = grade;
    setGrade(0);
  } else if (action == act::kActionUpgrade) {
    targetGrade = grade + 1;
  } else if (action == act::kActionDestroy) {
    targetGrade = 0;
  }
  LevelBuilding::startAction(action);
}

bool LevelGrove::progressAction(uint32_t action, float dt) {
  // Runs before progress is raised, so the frames show the state at the end of the previous step.
  updateVisualState();
  // True when nothing is running; an action other than the running one gets false and leaves
  // progress alone.
  if (!running) return true;
  if (action != runningAction) return false;
  // A record without a positive speed counts as none, so the work still ends.
  const float speed = runningCost && runningCost->speed > 0.0f ? runningCost->speed : 1.0f;
  progress += dt * speed;
  return progress >= 1.0f;
}

void LevelGrove::stopAction() {
  // A repair is the one action that lowers a standing grade at its start, so stopping it must put
  // the grade back. This comes before the base call because it still needs the running action.
  if (running && runningAction == act::kActionRepair) setGrade(targetGrade);
  LevelBuilding::stopAction();
}

void LevelGrove::finishAction() {
  // Copied first, so the checks below do not depend on what the base call leaves in runningAction.
  const uint32_t action = runningAction;
  LevelBuilding::finishAction();
  if (isConstructionWork(action)) setGrade(targetGrade);
  setDestroyed(false);
  // Follows the new grade and the cleared ruin flag, since both decide the gardener's stand spot.
  // The thanks must come after it, or rest would set him idle again.
  rest();
  if (isConstructionWork(action) && action != act::kActionDestroy) {
    gardener->setState(kProductionUnitThanks);
  }
}

void LevelGrove::setGrade(uint32_t value) {
  // Grade 0 takes the first record, so a grove being built or repaired has the lives of grade 1.
  const GroveGradeTuning& record = GameData::tuning().grove.grades[gradeRecord(value, 4)];
  lives = record.lives;
  startRepairTimeout = record.startRepairTimeout;
  repairSpeed = record.repairSpeed;
  LevelBuilding::setGrade(value);
}

void LevelGrove::onStateChanged() {
  if (!decoration && !destroyed && !running && grade >= 1) rest();
}

// From grade 4 the reported cell lies one column to the left: a grove at 5, 7 reports 4, 7.
Point LevelGrove::getCellPosition() const { return grade >= 4 ? Point{cell.x - 1, cell.y} : cell; }

float LevelGrove::visualGrade() const {
  const float g = float(grade);
  const bool growing = runningAction == kBuildAction || runningAction == act::kActionRepair ||
                       runningAction == act::kActionUpgrade;
  const bool tearing = runningAction == act::kActionDestroy && !destroyed;
  if (running && (growing || tearing)) {
    // An upgrade from 2 to 3 at progress 0.5 gives 2.5. Destroying a ruin does not count as
    // tearing, so it stays at 0.
    if (progress < kTinyProgress) return g;
    if (progress >= 1.0f) return float(targetGrade);
    return g + (float(targetGrade) - g) * progress;
  }
  return destroyed ? 0.0f : g;
}

void LevelGrove::chooseFrames() {
  const float w = visualGrade();
  const Band* band = &kBands[0];
  float end = kBands[1].from;
  // A ruin under repair keeps its ruined look until the visual grade passes 0.18, then joins the
  // ordinary rows.
  if (destroyed && w <= kBands[1].from) {
    band = &kDestroyedBand;
  } else {
    uint32_t row = 0;
    while (row + 1 < kBandCount && w >= kBands[row + 1].from) ++row;
    if (w > kHighestGrade) {
      // Levels may allow more grades than the pictures have: the last one shows.
      static bool reported = false;
      // The flag is static, so the message appears once for all groves together.
      if (!reported) {
        reported = true;
        kavrion::log("%s: grade %g is past the grove's pictures; drawn as grade 4",
                     "orvu::LevelGrove::chooseFrames", double(w));
      }
    }
    band = &kBands[row];
    end = row + 1 < kBandCount ? kBands[row + 1].from : kHighestGrade;
  }
  const bool blending = std::memcmp(band->layersFrom, band->layersTo, sizeof band->layersTo) != 0;
  // The share of the old look. At w = 0.9 the row runs to 1.0, so the factor is 0.1 / 0.15, about
  // 0.67, and crossFade is about 0.33. A row without change gives 1 and no fade.
  const float factor = blending ? std::clamp((end - w) / kBandWidth, 0.0f, 1.0f) : 1.0f;
  // The base draws its previous frames at 1 - crossFade under its current ones.
  previousGroundFrame = band->layersFrom[0];
  previousShadowFrame = band->layersFrom[1];
  previousMainFrame = band->layersFrom[2];
  groundFrame = band->layersTo[0];
  shadowFrame = band->layersTo[1];
  mainFrame = band->layersTo[2];
  crossFade = 1.0f - factor;
  layer4.from = band->layersFrom[3];
  layer4.to = band->layersTo[3];
  layer5.from = band->layersFrom[4];
  layer5.to = band->layersTo[4];
  for (uint32_t i = 0; i < kTrees; ++i) {
    trees[i].from = band->trees[i][0];
    trees[i].to = band->trees[i][1];
    trees[i].overlay.setFrame(uint32_t(band->trees[i][2]));
  }
  blendFactor_ = factor;
}

void LevelGrove::updateVisualState() {
  LevelBuilding::updateVisualState();
  layer4.sprite.setFrame(uint32_t(layer4.to));
  layer5.sprite.setFrame(uint32_t(layer5.to));
  for (Tree& tree : trees) tree.sprite.setFrame(uint32_t(tree.to));
  // During work the gardener is not shown, so his state is left alone until it ends.
  if (!running) {
    gardener->setState(destroyed || unreachable ? kProductionUnitAskingHelp : kProductionUnitIdle);
  }
}

void LevelGrove::drawBlended(Sprite& sprite, int32_t from, int32_t to, bool tinted) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // Kept because the sprite is used again for later draws; its alpha, colour and current frame are
  // put back after a blend.
  const uint8_t alphaBefore = sprite.alpha;
  const kavrion::video::Color colourBefore = sprite.colour;
  if (from == to) {
    sprite.setFrame(uint32_t(to));
    renderer->drawSprite(sprite);
    return;
  }
  if (tinted) sprite.colour = kavrion::video::Color(getTintColor());
  // The new look under the old one, which fades out as the grade rises.
  sprite.setFrame(uint32_t(to));
  // The two shares add up to 1: with a factor of 0.67 the new frame gets 0.33 of the sprite's own
  // alpha and the old one 0.67.
  sprite.alpha = construction::scaledAlpha(alphaBefore, 1.0f - blendFactor_);
  renderer->drawSprite(sprite);
  sprite.setFrame(uint32_t(from));
  sprite.alpha = construction::scaledAlpha(alphaBefore, blendFactor_);
  renderer->drawSprite(sprite);
  sprite.setFrame(uint32_t(to));
  sprite.alpha = alphaBefore;
  sprite.colour = colourBefore;
}

void LevelGrove::drawTree(Tree& tree) {
  drawBlended(tree.sprite, tree.from, tree.to, false);
  // A band has a single overlay frame per tree, so none is drawn while the tree itself is between
  // two frames.
  if (tree.from == tree.to) construction::drawSprite(&tree.overlay);
}

void LevelGrove::draw(int32_t layer) {
  if (markedForRemoval) return;
  const bool high = grade >= 4;  // a grove past grade 4 draws as grade 4
  if (layer == act::kLayerShadow) {
    if (gardenerShown()) gardener->draw(true);
    LevelBuilding::draw(layer);
    return;
  }
  if (layer != act::kLayerMain) {
    LevelBuilding::draw(layer);
    return;
  }
  drawBlended(layer4.sprite, layer4.from, layer4.to, true);
  drawTree(trees[0]);
  drawTree(trees[1]);
  // With the grove at row 7, a gardener at 6.35 floors to 6 and is behind. From grade 4 this
  // decides whether he is drawn before or after the building; lower grades draw him after the
  // trees either way, so he appears once in each case.
  const bool behind = int32_t(std::floor(gardener->y)) < cell.y;
  if (high) {
    if (gardenerShown() && behind) gardener->draw(false);
    LevelBuilding::draw(layer);
  }
  drawTree(trees[2]);
  if (gardenerShown() && (!high || !behind)) gardener->draw(false);
  drawBlended(layer5.sprite, layer5.from, layer5.to, false);
  if (!high) {
    // Below grade 4 the building is drawn over the trees and the gardener, and the fruit goes on
    // top of it.
    LevelBuilding::draw(layer);
    if (!decoration && !running && !destroyed) {
      construction::drawSprite(&fruit);
      construction::drawSprite(&ripeFruit);
    }
  }
}

void LevelGrove::setScreenPosition(const Point& point) {
  for (Sprite* sprite : {&layer4.sprite, &layer5.sprite, &fruit, &ripeFruit}) {
    sprite->positionX = point.x;
    sprite->positionY = point.y;
    sprite->setFrame(sprite->getFrame());
  }
  for (Tree& tree : trees) {
    for (Sprite* sprite : {&tree.sprite, &tree.overlay}) {
      sprite->positionX = point.x;
      sprite->positionY = point.y;
      sprite->setFrame(sprite->getFrame());
    }
  }
  // cellIndex is asked only for a cell on the grid; off it the gardener keeps his last home.
  if (gardener && LevelGrid::isInside(cell.x, cell.y))
    gardener->setHome(LevelGrid::cellIndex(cell));
  LevelBuilding::setScreenPosition(point);
}

}  // namespace orvu
