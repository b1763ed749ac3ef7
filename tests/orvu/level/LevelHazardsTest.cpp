// The level's hazards and enemies over test objects, the demo tuning (kick power
// 5) and a recording sound driver: picking and hitting ghosts, the ghost pass,
// the shield, sickness, the level-wide problem, building problems, the fog and
// the soldiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/input/Input.h"
#include "orvu/data/GameData.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelBooster.h"
#include "orvu/level/LevelFog.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"
#include "support/FakeDrivers.h"
#include "support/GameDataTestSupport.h"
#include "support/LevelTestObjects.h"
#include "support/RecordingSound.h"
#include "support/ViewPoint.h"

namespace orvu {
namespace {

using kavrion::Point;
using test::cellOf;
using test::TestObject;
namespace act = kavrion::game::strategy;
namespace input = kavrion::input;

constexpr uint32_t kKick = 5;

// Replaces the first occurrence. If the text is missing the test fails at once and gets the text
// back unchanged, so a changed demo file is reported here and not as an odd number in some later
// check.
std::string replacedOnce(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// Sets up one playing level with edited demo tuning, fake input devices and a sound driver that
// records. Tests push input events, call the level's passes with chosen times and read the results
// from its lists and from the global event list.
class LevelHazardsTest : public test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    putDemoData();
    // A kick of 5 makes the lives easy to follow: a ghost of 8 goes to 3 and then to 0. The edited
    // settings have to be put in place before GameData::load reads them.
    std::string tuning = replacedOnce(test::demoFile("settings.xml"), "user_kick_power=\"2\"",
                                      "user_kick_power=\"5\"");
    tuning = replacedOnce(tuning, "newWorkerSickTimeout=\"25\"", "newWorkerSickTimeout=\"3\"");
    put("settings.xml", tuning);
    ASSERT_TRUE(GameData::load()) << log();
    ASSERT_EQ(GameData::tuning().userKickPower, kKick);
    // The contents do not matter here, since the tests count the sounds by path.
    for (const char* name : {"sound/baton_flash.ogg", "sound/ghost_damage.ogg", "sound/drop.ogg",
                             "sound/problem.ogg", "sound/dialog_close.ogg"}) {
      put(name, "bytes");
    }
    sound = test::RecordingSound::start();
    ASSERT_NE(sound, nullptr);
    input::Settings settings;
    // Only the mouse and the pad are enabled, though a fake driver is set for all four devices.
    settings.devices = input::kMouse | input::kGamePad;
    settings.keyboardDriver = &keyboard;
    settings.mouseDriver = &mouse;
    settings.touchScreenDriver = &touch;
    settings.gamePadDriver = &pad;
    ASSERT_TRUE(input::init(settings));
    // Positions in the engine's level objects come from this function, so it has to be set before
    // a test creates objects.
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    // Random draws, such as the rounds before a building problem, repeat from run to run with a
    // fixed seed.
    kavrion::random::setSeed(7);
    // The event list is global and not part of the level, so events left by an earlier test would
    // upset the counts. TearDown clears it again.
    levelEvents().clear();
    level.state = kLevelPlaying;
  }
  void TearDown() override {
    input::shutdown();
    // The level is a member of the fixture and is destroyed only after TearDown, when input and
    // sound have already been stopped.
    level.state = kLevelDone;
    test::RecordingSound::stop(sound);
    levelEvents().clear();
    GameDataTest::TearDown();
  }

  // A ghost at the cell with the lives and a click radius of 20 pixels.
  LevelGhost* ghost(int32_t cell, uint32_t lives) {
    auto* made = new LevelGhost(cell);
    made->lives = lives;
    made->record.boundRadius = 20.0f;
    made->state = kGhostFlying;
    level.addGhost(made);
    return made;
  }
  // A view point over the ghost's middle.
  Point viewOver(const LevelGhost* g) const {
    const Point origin = level.camera.getViewOrigin();
    return {g->centre().x - origin.x, g->centre().y - origin.y};
  }

  Level level;
  test::RecordingSound* sound = nullptr;
  input::FakeKeyboard keyboard;
  input::FakeMouse mouse;
  input::FakeTouch touch;
  input::FakePad pad;
};

// With a kick of 5, ghosts with 1 to 5 lives fall to one click and come first, the strongest of
// them winning: of 5 and 2 the one with 5 is picked. If none falls to one click the weakest is
// picked, 6 before 8. Equal lives go to the first in the list, and a ghost with no lives loses to
// a living one.
TEST_F(LevelHazardsTest, ThePointerPicksTheGhostOneKickBanishesElseTheWeakest) {
  struct Case {
    uint32_t first, second;
    int picked;  // 0 the first, 1 the second
  };
  const Case cases[] = {
      {3, 8, 0}, {8, 3, 1}, {6, 8, 0}, {8, 6, 1}, {5, 2, 0},
      {2, 5, 1}, {4, 4, 0}, {9, 9, 0}, {0, 7, 1}, {7, 0, 0},
  };
  for (const Case& c : cases) {
    LevelGhost* a = ghost(cellOf(10, 10), c.first);
    LevelGhost* b = ghost(cellOf(10, 10), c.second);
    // The two share one exact position, so the point lies within both radii and the lives alone
    // decide.
    b->x = a->x, b->y = a->y;
    const LevelGhost* want = c.picked == 0 ? a : b;
    EXPECT_EQ(level.ghostAt(a->centre()), want) << c.first << " and " << c.second;
    // The list is emptied by hand, without a ghost pass, so that each case sees its own two
    // ghosts.
    for (LevelGhost* g : level.ghosts) delete g;
    level.ghosts.clear();
  }
  // Faint ghosts that are not flying or attacking cannot be picked.
  LevelGhost* faint = ghost(cellOf(10, 10), 3);
  // In this state a ghost needs a fade of at least 0.5 to be picked, so 0.4 is refused and 0.5
  // accepted.
  faint->state = kGhostChoosing;
  faint->fade = 0.4f;
  EXPECT_EQ(level.ghostAt(faint->centre()), nullptr);
  faint->fade = 0.5f;
  EXPECT_EQ(level.ghostAt(faint->centre()), faint);
  // One pixel beyond the click radius of 20.
  EXPECT_EQ(level.ghostAt({faint->centre().x + 21, faint->centre().y}), nullptr);
}

// The first click takes 8 lives to 3. The second takes the remaining 3 with a kick of 5, and the
// count stops at 0 because lives are unsigned and must not wrap round.
TEST_F(LevelHazardsTest, AClickHitsTheGhostSlowsItAndTheLastLifeLeavesMana) {
  LevelGhost* g = ghost(cellOf(12, 12), 8);
  EXPECT_EQ(level.cursorKindAt(viewOver(g)), 2);
  input::mouse::pushButtonEvent(0, input::mouse::kPressed);
  // The cursor over a ghost changes from kind 2 to kind 3 while the button is held.
  EXPECT_EQ(level.cursorKindAt(viewOver(g)), 3);
  // The press is cleared so that the release pushed next is the one event the click handler sees.
  input::mouse::reset();
  input::mouse::pushButtonEvent(0, input::mouse::kReleased);
  level.handlePointer(viewOver(g), Level::kPointerTakesDrops | Level::kPointerActs);
  EXPECT_EQ(g->lives, 3u);
  // A hit that leaves lives slows the ghost to 0.7, and the hit that takes the last life sets the
  // factor back to 1.
  EXPECT_FLOAT_EQ(g->speedFactor, 0.7f);
  EXPECT_EQ(sound->count("sound/baton_flash.ogg"), 1);
  EXPECT_TRUE(level.drops.empty());
  // The ghost used up the release, so nothing handled later in the frame can act on the same
  // click.
  EXPECT_FALSE(input::mouse::hasEvent(input::mouse::kReleased));
  input::gamepad::pushEvent(0, 0, 0);  // the pad's click
  level.handlePointer(viewOver(g), Level::kPointerActs);
  EXPECT_EQ(g->lives, 0u);
  EXPECT_EQ(g->state, kGhostDying);
  EXPECT_FLOAT_EQ(g->speedFactor, 1.0f);
  EXPECT_EQ(level.statistics.ghostsBanished, 1);
  ASSERT_EQ(level.drops.size(), 1u);
  EXPECT_EQ(level.drops[0]->resource.kind, 5);
  EXPECT_EQ(level.drops[0]->resource.amount, int32_t(GameData::tuning().normalGhost.mana));
  EXPECT_EQ(sound->count("sound/ghost_damage.ogg"), 1);
  // A dead ghost, while still bright, can be clicked, but takes nothing more.
  EXPECT_FALSE(level.hitGhost(g->centre()));  // faint: fade 0.125
  // Raising the fade over 0.5 makes the dead ghost clickable again. The click is then taken and
  // its sound plays, but the statistics must not count the ghost twice.
  g->fade = 0.6f;
  EXPECT_TRUE(level.hitGhost(g->centre()));
  EXPECT_EQ(level.statistics.ghostsBanished, 1);
  EXPECT_EQ(sound->count("sound/baton_flash.ogg"), 2);
  // Its death played (here it has no animation), it fades out and is removed.
  for (int i = 0; i < 100 && !level.ghosts.empty(); ++i) level.updateWorld(0.04f);
  EXPECT_TRUE(level.ghosts.empty());
  EXPECT_EQ(level.ghostsDestroyed, 1);
}

TEST_F(LevelHazardsTest, TheGhostPassRemovesFadedGhostsAndCountsTheBanished) {
  auto* place = new GhostSpawnPlace();
  level.addObject(place);
  place->release();
  place->spawned = 2;
  LevelGhost* banished = ghost(cellOf(5, 5), 0);
  // This ghost is leaving, not dying, yet it counts as destroyed: its lives decide that, not its
  // state.
  banished->state = kGhostLeaving;
  banished->fade = 0.0f;
  banished->spawnPlace = place;
  LevelGhost* left = ghost(cellOf(6, 5), 4);
  left->state = kGhostLeaving;
  left->fade = 0.01f;
  left->spawnPlace = place;
  LevelGhost* flying = ghost(cellOf(7, 5), 4);
  flying->state = kGhostAttacking;
  // A step of no time still runs the removal, so the ghost whose fade is already 0 goes, while the
  // one at 0.01 stays.
  level.updateWorld(0.0f);
  EXPECT_EQ(level.ghostsDestroyed, 1);
  EXPECT_EQ(level.ghosts.size(), 2u);
  // The fade falls by 2 x 0.04 = 0.08, more than the 0.01 left. The step of no time after it gives
  // the pass one more turn to remove the ghost.
  level.updateWorld(0.04f);  // fades out at 2 a second
  level.updateWorld(0.0f);
  EXPECT_EQ(level.ghosts, (std::vector<LevelGhost*>{flying}));
  EXPECT_EQ(level.ghostsDestroyed, 1);  // it left with lives
  // The count started at 2. The banished ghost kept its share and the one that left gave its share
  // back, which leaves 1.
  EXPECT_EQ(place->spawned, 1u);        // and freed its place in the count
  // A spawn place that goes leaves no ghost pointing at it.
  flying->spawnPlace = place;
  place->markedForRemoval = true;
  level.updateWorld(0.0f);
  EXPECT_EQ(flying->spawnPlace, nullptr);
}

// The shield spares ghosts younger than the tuned time and ghosts that are slowed. The old ghost
// loses all 9 lives at once, where a kick would take 5.
TEST_F(LevelHazardsTest, TheShieldTakesEveryLifeOfOldGhostsAtFullSpeed) {
  const Tuning& tuning = GameData::tuning();
  LevelGhost* old = ghost(cellOf(5, 5), 9);
  old->age = tuning.shieldGhostLiveTime + 0.5f;
  LevelGhost* young = ghost(cellOf(6, 5), 9);
  LevelGhost* slowed = ghost(cellOf(7, 5), 9);
  slowed->age = old->age;
  slowed->speedFactor = 0.5f;
  level.stock[kBoosterShield] = 1;
  level.boosters[0].setKind(kBoosterShield);
  level.boosters[0].activate();
  // The booster acts in the update, not in activate, and an update of no time is enough.
  level.updateBoosters(0.0f);
  EXPECT_EQ(old->lives, 0u);
  EXPECT_EQ(old->state, kGhostDying);
  EXPECT_EQ(young->lives, 9u);
  EXPECT_EQ(slowed->lives, 9u);
  EXPECT_EQ(level.statistics.ghostsBanished, 0);  // only clicks count there
}

TEST_F(LevelHazardsTest, SicknessWaitsForIdleWorkersAndKeepsEnoughFree) {
  level.settings.unitsSick = true;
  std::vector<LevelWorker*> made;
  for (int i = 0; i < 3; ++i) {
    auto* w = new LevelWorker(cellOf(4 + i, 8));
    // The workers go into the list directly and not through addWorker, so the level pointer and
    // the state have to be set by hand.
    w->level = &level;
    w->state = kWorkerIdle;
    w->idleTimer = 100.0f;
    level.workers.push_back(w);
    made.push_back(w);
  }
  made[0]->state = kWorkerWalkingToJob;  // busy: the next idle one falls sick
  // The fixture's timeout is 3 seconds, so 2 seconds is too early.
  level.updateSickness(2.0f);
  EXPECT_EQ(level.countSickWorkers(), 0);
  // The timer reaches 3.5 and passes 3, and the first idle worker in the list falls sick. The
  // timer goes back to 0 and does not carry the extra 0.5.
  level.updateSickness(1.5f);
  EXPECT_FALSE(made[0]->sick);
  EXPECT_TRUE(made[1]->sick);
  EXPECT_FLOAT_EQ(level.sicknessTimer, 0.0f);
  // Two free workers left with a minimum of two: nobody, the timer restarts.
  made[0]->state = kWorkerIdle;
  // Another sick worker would leave one free, below the minimum of two, so the time is spent
  // without effect.
  level.updateSickness(3.5f);
  EXPECT_EQ(level.countSickWorkers(), 1);
  EXPECT_FLOAT_EQ(level.sicknessTimer, 0.0f);
  // Without an idle healthy worker the timer keeps its value.
  auto* fourth = new LevelWorker(cellOf(9, 8));
  fourth->level = &level;
  fourth->state = kWorkerWorking;
  level.workers.push_back(fourth);
  made[0]->state = kWorkerWorking;
  made[2]->state = kWorkerWorking;
  // Three workers are busy and the fourth is already sick, so there is nobody to choose, and the
  // timer stays at 3.5, past the timeout.
  level.updateSickness(3.5f);
  EXPECT_FLOAT_EQ(level.sicknessTimer, 3.5f);
}

// Drought spares the quarry, while flood and freezing hit all three production kinds. The hut gets
// no problem in any case.
TEST_F(LevelHazardsTest, TheLevelProblemHitsItsProductionKinds) {
  struct Case {
    BuildingProblemKind problem;
    bool grove, quarry, field;
  };
  const Case cases[] = {{kProblemFlood, true, true, true},
                        {kProblemDrought, true, false, true},
                        {kProblemFreezing, true, true, true},
                        {kProblemNone, false, false, false},
                        {BuildingProblemKind(4), false, false, false}};
  for (const Case& c : cases) {
    Level fresh;
    // The objects get their problem as they are placed, so the setting has to come first, and each
    // case needs a fresh level.
    fresh.settings.problem = c.problem;
    auto* grove = test::place<TestObject<LevelGrove>>(fresh, {3, 3});
    auto* quarry = test::place<TestObject<LevelQuarry>>(fresh, {5, 3});
    auto* field = test::place<TestObject<LevelArable>>(fresh, {7, 3});
    auto* hut = test::place<TestObject<LevelHut>>(fresh, {9, 3});
    EXPECT_EQ(grove->problem != nullptr, c.grove) << c.problem;
    EXPECT_EQ(quarry->problem != nullptr, c.quarry) << c.problem;
    EXPECT_EQ(field->problem != nullptr, c.field) << c.problem;
    EXPECT_EQ(buildingProblemOf(hut), nullptr);
    if (grove->problem) {
      EXPECT_EQ(grove->problem->kind, c.problem);
    }
  }
}

TEST_F(LevelHazardsTest, ABuildingProblemComesUpWaitsAndIsFixed) {
  const ProblemTuning& flood = GameData::tuning().flood;
  LevelBuildingProblem problem(kProblemFlood);
  // The tuned colour gets full opacity whatever its top byte holds.
  EXPECT_EQ(problem.colour, flood.color | 0xFF000000u);
  // The wait is drawn between the tuned bounds, with one round added to each.
  EXPECT_GE(problem.roundsLeft, int32_t(flood.minRounds) + 1);
  EXPECT_LE(problem.roundsLeft, int32_t(flood.maxRounds) + 1);
  while (problem.checkRound()) problem.takeRoundFactor();
  // checkRound answers true while rounds are left. The false that ends the loop is also the call
  // that starts the problem, which can be fixed from then on, before it is fully up.
  EXPECT_EQ(problem.state, kProblemAppearing);
  EXPECT_TRUE(problem.isFixable());
  problem.update(1.0f);
  EXPECT_NE(problem.tint, 0xFFFFFFFFu);  // pulsing in
  // At 1.0 second the problem is still appearing, and at 1.6 it is active with its tint settled on
  // the full colour.
  problem.update(0.6f);
  EXPECT_EQ(problem.state, kProblemActive);
  EXPECT_EQ(problem.tint, problem.colour);
  EXPECT_EQ(sound->count("sound/problem.ogg"), 1);
  // Not clicked in time: the fix runs all the same, with the penalty.
  problem.update(problem.time + 0.01f);
  EXPECT_EQ(problem.state, kProblemFixing);
  EXPECT_FALSE(problem.isFixable());
  // The penalty is stored for the next round and does not touch the present one.
  EXPECT_FLOAT_EQ(problem.nextFactor, problem.penalty);
  // The fix takes 2 seconds: 1.99 is just short, and the 0.02 after it goes over.
  problem.update(1.99f);
  EXPECT_EQ(problem.state, kProblemFixing);
  problem.update(0.02f);
  EXPECT_EQ(problem.state, kProblemIdle);
  EXPECT_EQ(problem.tint, 0xFFFFFFFFu);
  ASSERT_TRUE(problem.checkRound());
  // Taking the factor moves it into the round and puts the next one back to 1, so one missed
  // problem costs one round.
  problem.takeRoundFactor();
  EXPECT_FLOAT_EQ(problem.roundFactor, problem.penalty);
  EXPECT_FLOAT_EQ(problem.nextFactor, 1.0f);

  // A kind without tuning gets a white tint and a factor of 1, which change nothing when
  // multiplied in.
  LevelBuildingProblem none(BuildingProblemKind(7));
  EXPECT_EQ(none.colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(none.penalty, 1.0f);
}

TEST_F(LevelHazardsTest, AClickOnABuildingWithItsProblemUpStartsTheFix) {
  auto* w = new LevelWorker(cellOf(14, 10));
  w->level = &level;
  w->state = kWorkerIdle;
  level.workers.push_back(w);
  level.rebuildNavigation();
  auto* grove = test::place<TestObject<LevelGrove>>(level, {10, 10});
  grove->level = &level;
  grove->setProblem(new LevelBuildingProblem(kProblemDrought));
  const Point view = test::viewPointOver(level, grove->cell);
  EXPECT_EQ(level.cursorKindAt(view), 0);  // no action, no problem up
  // With no rounds left, the next checkRound brings the problem up at once and saves the test from
  // playing the rounds.
  grove->problem->roundsLeft = 0;
  grove->problem->checkRound();
  EXPECT_EQ(level.cursorKindAt(view), 1);
  input::mouse::pushButtonEvent(0, input::mouse::kReleased);
  level.handlePointer(view, Level::kPointerTakesDrops | Level::kPointerActs);
  EXPECT_EQ(grove->problem->state, kProblemFixing);
  // A click in time earns the encouragement factor for the next round, where a problem left alone
  // earns the penalty.
  EXPECT_FLOAT_EQ(grove->problem->nextFactor, grove->problem->encouragement);
  EXPECT_EQ(sound->count("sound/dialog_close.ogg"), 1);
}

// An active fog fighter with a round anti-fog area, on the level.
GameLevelObject* addFighter(Level& level, const Point& cell, int32_t radius) {
  auto* object = test::place<TestObject<GameLevelObject>>(level, cell);
  object->fogFighter = true;
  object->antiFogRadius = object->currentAntiFogRadius = {radius, radius};
  return object;
}

TEST_F(LevelHazardsTest, TheFogClearsAroundActiveFightersOnly) {
  LevelFog fog(level);
  fog.opacity = 0.5f;
  fog.recompute();
  for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) ASSERT_TRUE(fog.isCellFogged(cell));
  // Far from all fighters the distance term is capped at 1, which gives (1 - 0.2) x 1.2 = 0.96.
  // With an opacity of 0.5 the alpha is 122.4, cut to 122.
  const uint8_t far = uint8_t(int32_t(0.96f * 0.5f * 255.0f));
  EXPECT_EQ(fog.vertexAlpha(0, 0), far);
  EXPECT_EQ(fog.vertexAlpha(57, 32), far);

  auto* fighter = addFighter(level, {10, 12}, 3);
  auto* idle = addFighter(level, {3, 4}, 2);
  idle->fogFighter = false;
  fog.recompute();
  EXPECT_FALSE(fog.isCellFogged(cellOf(10, 12)));
  // Two columns from the fighter lies within the radius of 3, while three columns away is already
  // fogged.
  EXPECT_FALSE(fog.isCellFogged(cellOf(12, 12)));
  EXPECT_TRUE(fog.isCellFogged(cellOf(13, 12)));  // outside the rectangle
  EXPECT_TRUE(fog.isCellFogged(cellOf(13, 15)));  // a corner: outside the ellipse
  EXPECT_TRUE(fog.isCellFogged(cellOf(3, 4)));    // not active
  const kavrion::Point at = LevelGrid::cellPoint(fighter->cell);
  EXPECT_LT(fog.vertexAlpha(uint32_t(at.x / 24), uint32_t(at.y / 24)), far);
  // Every vertex thins by its own point between cells, not by its cell's corner.
  int32_t between = 0;
  for (uint32_t row = 0; row < LevelFog::kRows; ++row) {
    for (uint32_t column = 0; column < LevelFog::kColumns; ++column) {
      // The vertices lie on a pixel lattice that does not match the cells, so each gets a
      // fractional column and row.
      const kavrion::Vector2 f = LevelGrid::fractionalCoordsAt(
          {int32_t(column) * LevelFog::kVertexStep, int32_t(row) * LevelFog::kVertexStep});
      const float dx = (f.x - 10.0f) * 1.0625f, dy = (f.y - 12.0f) * 1.0625f;
      // This repeats the fog's own sum for a radius of 3. At column 12, row 12, dx is 2.125 and d
      // about 0.502, so the thinning is about 0.362 and the alpha 46. Up to d = 0.2 the fog is
      // fully clear.
      const float d = std::min(1.0f, dx * dx / 9.0f + dy * dy / 9.0f);
      const float thinning = std::clamp((d - 0.2f) * 1.2f, 0.0f, 1.0f);
      const uint8_t expected = uint8_t(std::clamp(int32_t(thinning * 0.5f * 255.0f), 0, 255));
      EXPECT_EQ(fog.vertexAlpha(column, row), expected) << column << "," << row;
      if (d > 0.2f && d < 1.0f && (f.x != std::floor(f.x) || f.y != std::floor(f.y))) ++between;
    }
  }
  // Checks that the loop met vertices on the sloping rim at fractional positions, without which it
  // could not tell them from cell corners.
  EXPECT_GT(between, 4);

  // Fighters past the 64th still clear their cells.
  Level crowded;
  LevelFog many(crowded);
  std::vector<Point> cells;
  // The fighters stand two rows and three columns apart with a radius of 1, so no fighter clears
  // another's cell and the last six have to be handled themselves.
  for (int32_t row = 1; row < 26 && cells.size() < 70; row += 2) {
    for (int32_t column = 0; column < 30 && cells.size() < 70; column += 3) {
      if (LevelGrid::isInside(column, row)) cells.push_back({column, row});
    }
  }
  ASSERT_EQ(cells.size(), 70u);
  for (const Point& cell : cells) addFighter(crowded, cell, 1);
  many.recompute();
  for (const Point& cell : cells) EXPECT_FALSE(many.isCellFogged(LevelGrid::cellIndex(cell)));
}

TEST_F(LevelHazardsTest, TheFogScrollsItsTextureToTheLeft) {
  LevelFog fog(level);
  fog.scroll(50.0f);
  // The texture moves a hundredth of its width a second, so 50 seconds give -0.5.
  EXPECT_FLOAT_EQ(fog.offsetU, -0.5f);
  fog.scroll(60.0f);
  // 110 seconds would give -1.1. The whole turn is dropped, which keeps the offset small however
  // long the level runs.
  EXPECT_NEAR(fog.offsetU, -0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(fog.offsetV, 0.0f);
}

TEST_F(LevelHazardsTest, ASoldierWaitsRunsAndReportsItsArrival) {
  level.rebuildNavigation();
  auto* soldier = new LevelSoldier(cellOf(6, 10));
  level.addSoldier(soldier);
  soldier->runTo(cellOf(9, 10), 2.0f);
  // The soldier was told to wait 2 seconds, so after 1.6 it must still be on its first cell.
  for (int i = 0; i < 40; ++i) level.updateUnits(0.04f);  // 1.6 s
  EXPECT_EQ(soldier->cell, cellOf(6, 10));
  EXPECT_TRUE(levelEvents().empty());
  // Stops at the first event, with a limit of 8 seconds, so that a soldier who never arrives fails
  // the next check.
  for (int i = 0; i < 200 && levelEvents().empty(); ++i) level.updateUnits(0.04f);
  ASSERT_EQ(levelEvents().size(), 1u);
  EXPECT_EQ(levelEvents()[0].code, kEventSoldierFinishMoving);
  // The event names the column and row reached, not the cell index.
  EXPECT_STREQ(levelEvents()[0].text.c_str(), "9 10");
  EXPECT_EQ(soldier->soldierState, kSoldierIdle);
  // To its own cell: idle at once, nothing posted.
  levelEvents().clear();
  soldier->walkWithBomb(soldier->cell, 0.0f);
  level.updateUnits(0.04f);
  EXPECT_EQ(soldier->soldierState, kSoldierIdle);
  EXPECT_TRUE(levelEvents().empty());
  // A custom animation that does not play ends at the next update.
  soldier->playCustomAnimation("wave");
  level.updateUnits(0.04f);
  // The finish event comes although nothing played, so code waiting for it is not left hanging. It
  // carries the cell where the soldier stands.
  ASSERT_EQ(levelEvents().size(), 1u);
  EXPECT_EQ(levelEvents()[0].code, kEventSoldierFinishAnimation);
  EXPECT_STREQ(levelEvents()[0].text.c_str(), "9 10");
}

// The unit at 20 waits 0.6 seconds. Its timer also runs in passes that remove another unit,
// falling to 0.35 and 0.1 before it runs out in the third. The unit at 40 is ready from the start
// but goes in the second pass, since the one at 10 took the first.
TEST_F(LevelHazardsTest, TheUnitPassRemovesOneFinishedUnitAFrameOnceItsTimerRunsOut) {
  struct Unit {
    int32_t cell;
    bool finished;
    float removalTimer;  // seconds
  };
  const Unit made[] = {{10, true, 0.0f}, {20, true, 0.6f}, {30, false, 0.0f}, {40, true, 0.0f}};
  for (const Unit& u : made) {
    auto* soldier = new LevelSoldier(u.cell);
    soldier->finished = u.finished;
    soldier->removalTimer = u.removalTimer;
    level.addSoldier(soldier);
  }
  // The cells of the units left after each pass of a quarter of a second.
  const std::vector<int32_t> left[] = {
      {20, 30, 40},  // the first one out goes, one a frame
      {20, 30},      // the unit at 20 still has 0.1 s to wait
      {30},
      {30},  // an unfinished unit stays
  };
  for (const std::vector<int32_t>& cells : left) {
    level.updateUnits(0.25f);
    std::vector<int32_t> now;
    for (const LevelUnit* unit : level.units) now.push_back(unit->cell);
    EXPECT_EQ(now, cells);
  }
}

}  // namespace
}  // namespace orvu
