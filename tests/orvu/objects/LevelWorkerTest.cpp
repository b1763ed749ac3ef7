// The worker driven directly on a walkable level loaded from a small text: looks, parking, jobs through
// walking, work and their end, two workers on one build, standing up first,
// sick wandering around the altar, the fire bucket's first leg, and the glow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelObjectsFixture.h"
#include "support/LevelTestObjects.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::game::strategy::ActionTarget;
using test::actionPoint;
using test::cellOf;
using test::place;
using test::TestObject;
namespace act = kavrion::game::strategy;

// A walkable level loaded from a small text; the objects a test adds in code are
// test objects.
class WorkerOnLevel : public test::LevelObjectsFixture {
 protected:
  // The level must be in play for workers to act normally, and events left over from loading are
  // dropped because the tests read the list by index.
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    ASSERT_TRUE(loadLevel(level, levelText()));
    level.state = kLevelPlaying;
    levelEvents().clear();
  }
  virtual std::string levelText() const { return ""; }

  // Makes an idle worker at a cell and hands it to the level's list as well; the tests never
  // delete it themselves. A test that needs another state sets it afterwards.
  LevelWorker* worker(int32_t column, int32_t row) {
    auto* w = new LevelWorker(cellOf(column, row));
    w->level = &level;
    w->state = kWorkerIdle;
    w->idleTimer = 100.0f;  // no wandering unless a test wants it
    level.workers.push_back(w);
    return w;
  }
  // A job target with one work point per number, east of the object.
  TestObject<GameLevelObject>* target(uint32_t action, float speed, int32_t points = 1) {
    // The object stands at (12, 10) and its work points go down column 13 from row 10: with two
    // points, number 0 is (13, 10) and number 1 is (13, 11). That number is the last argument of
    // the ActionTarget in the tests.
    auto* object = place<TestObject<GameLevelObject>>(level, {12, 10});
    object->level = &level;
    object->costs[action].speed = speed;
    for (int32_t i = 0; i < points; ++i) object->pointsByAction[action].push_back(actionPoint(13, 10 + i, i));
    return object;
  }
  // Moves first and animates second in each step, with no other worker touched. The time is
  // rounded up to whole steps, so run(w, 0.05f) is exactly one step.
  void run(LevelWorker* w, float seconds, float step = 0.05f) {
    for (float t = 0.0f; t < seconds; t += step) {
      w->update(step);
      w->updateAnimation(step);
    }
  }

  Level level;
};

// After a, b and c the next look in turn would be the girl's, so d without it can only come from
// resetLooks.
TEST_F(WorkerOnLevel, LooksAlternateInCreationOrderFromEveryLevelStart) {
  LevelWorker a(0), b(0), c(0);
  EXPECT_FALSE(a.girlLook);
  EXPECT_TRUE(b.girlLook);
  EXPECT_FALSE(c.girlLook);
  EXPECT_EQ(a.state, kWorkerParked);
  LevelWorker::resetLooks();
  LevelWorker d(0);
  EXPECT_FALSE(d.girlLook);
}

TEST_F(WorkerOnLevel, AParkedWorkerStaysWhereItIs) {
  auto* w = worker(8, 10);
  w->state = kWorkerParked;
  run(w, 3.0f);
  EXPECT_EQ(w->state, kWorkerParked);
  EXPECT_EQ(w->cell, cellOf(8, 10));
}

// Both ways of making a worker, the constructor and the level-file element, have to start with the
// same timer.
TEST_F(WorkerOnLevel, ANewWorkerWaitsTheShortestIdleTimeFirst) {
  LevelWorker made(cellOf(8, 10));
  EXPECT_FLOAT_EQ(made.idleTimer, GameData::tuning().stayMinimum);
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("worker");
  node.append_attribute("position") = cellOf(8, 10);
  LevelWorker* read = LevelWorker::createFromXml(node);
  ASSERT_NE(read, nullptr);
  EXPECT_FLOAT_EQ(read->idleTimer, GameData::tuning().stayMinimum);
  delete read;
}

// Nothing but rebuildNavigation happens between parking the workers and the checks, so the release
// and the choice of state take place inside that call.
TEST_F(WorkerOnLevel, AReleasedWorkerChoosesItsAnimation) {
  const struct {
    const char* label;
    bool sick;
    int32_t facingY;
    WorkerState state;  // after the release
    bool headUp;
  } cases[] = {
      {"a sick one sits down", true, 1, kWorkerSeated, true},
      {"one facing up looks ahead, its head no longer raised", false, -1, kWorkerIdle, false},
  };
  auto* hut = place<TestObject<LevelHut>>(level, {10, 12});
  hut->pointsByAction[act::kActionDefault] = {actionPoint(10, 13)};
  std::vector<LevelWorker*> parked;
  for (const auto& c : cases) {
    // The growing list gives each case its own column, 5 and then 6, in row 14.
    LevelWorker* w = worker(5 + int32_t(parked.size()), 14);
    // The helper hands out idle workers, so parking has to be set again here.
    w->state = kWorkerParked;
    w->sick = c.sick;
    w->facingY = c.facingY;
    w->headUp = true;
    parked.push_back(w);
  }
  level.rebuildNavigation();
  for (size_t i = 0; i < parked.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    EXPECT_EQ(parked[i]->state, cases[i].state);
    EXPECT_EQ(parked[i]->headUp, cases[i].headUp);
  }
}

TEST_F(WorkerOnLevel, JobsEndWithThanksForBuildingAndRestOtherwise) {
  const struct {
    uint32_t action;
    float idleAfter;  // -1: drawn between the stay limits
  } cases[] = {
      {act::kActionBuild, -1.0f},
      {act::kActionDefault, 1.0f},
  };
  for (const auto& c : cases) {
    // Each case adds its own object and worker; those of the case before stay on the level,
    // finished.
    auto* object = target(c.action, 2.0f);
    auto* w = worker(8, 10);
    ASSERT_TRUE(w->assignJob(ActionTarget(object, int32_t(c.action), 0)));
    object->startAction(c.action);
    EXPECT_EQ(w->state, kWorkerWalkingToJob);
    // One step at a time, at most 10 s, and out as soon as the job is dropped, so the idle timer
    // is read before much of it has run down.
    for (int i = 0; i < 200 && w->target; ++i) run(w, 0.05f);
    EXPECT_EQ(w->state, kWorkerIdle) << c.action;
    EXPECT_EQ(w->target, nullptr);
    EXPECT_EQ(w->cell, cellOf(13, 10));
    // An upper bound and not an equality, since the timer may already be counting; the negative
    // mark skips the case whose time is random.
    if (c.idleAfter >= 0.0f) {
      EXPECT_LE(w->idleTimer, c.idleAfter);
    }
    // At least two, because other events may follow; only the order of start and finish is fixed.
    // The text of the start is the object's cell, 12 10, and not the work cell 13 10 where the
    // worker stands.
    ASSERT_GE(levelEvents().size(), 2u);
    EXPECT_EQ(levelEvents()[0].code, kEventWorkerStartWork);
    EXPECT_STREQ(levelEvents()[0].text.c_str(), "12 10");
    EXPECT_EQ(levelEvents()[1].code, kEventWorkerFinishWork);
    // The next case reads from index 0 again.
    levelEvents().clear();
    EXPECT_FALSE(object->running);
  }
}

// The first two start close to their work points, while the third shares point 1 but begins ten
// columns and nine rows away, so the build ends before it arrives.
TEST_F(WorkerOnLevel, TwoOnOneBuildBothStopWhenItIsDone) {
  auto* object = target(act::kActionBuild, 1.0f, 2);
  auto* first = worker(10, 10);
  auto* second = worker(10, 11);
  auto* late = worker(3, 20);
  object->startAction(act::kActionBuild);
  ASSERT_TRUE(first->assignJob(ActionTarget(object, act::kActionBuild, 0)));
  ASSERT_TRUE(second->assignJob(ActionTarget(object, act::kActionBuild, 1)));
  ASSERT_TRUE(late->assignJob(ActionTarget(object, act::kActionBuild, 1)));
  for (int i = 0; i < 60 && first->state != kWorkerIdle; ++i) {
    // Everyone gets the same step before the loop looks at the first worker again. The others may
    // therefore learn of the end within that step or have counted one step of rest already, which
    // is why the timer below is allowed 0.06 for a step of 0.05.
    for (LevelWorker* w : {first, second, late}) w->update(0.05f);
  }
  EXPECT_EQ(first->state, kWorkerIdle);
  EXPECT_EQ(second->state, kWorkerIdle);
  EXPECT_EQ(second->target, nullptr);
  EXPECT_EQ(late->state, kWorkerIdle);  // rested on its way
  EXPECT_NEAR(late->idleTimer, GameData::tuning().stayAfterRunWithTrolley, 0.06f);
}

TEST_F(WorkerOnLevel, ASeatedWorkerStandsUpBeforeWalking) {
  auto* object = target(act::kActionDefault, 0.1f);
  auto* w = worker(8, 10);
  // The job is accepted and its path planned while the flag is up, but walking waits until
  // updateAnimation clears it; update alone never moves a seated worker.
  w->seated = true;
  ASSERT_TRUE(w->assignJob(ActionTarget(object, act::kActionDefault, 0)));
  const float x = w->x;
  w->update(0.5f);
  EXPECT_FLOAT_EQ(w->x, x);  // no stand-up animation yet played out
  w->updateAnimation(0.1f);  // none in the atlases: it counts as ended, and so stands up
  EXPECT_FALSE(w->seated);
  w->update(0.5f);
  EXPECT_GT(w->x, x);
}

// Two altars from the level file; the first is scenery.
class SickWorkerOnLevel : public WorkerOnLevel {
 protected:
  std::string levelText() const override {
    return "<building type='altar' x='6' y='20' decoration='true'/>"
           "<building type='altar' x='10' y='14'/>";
  }
};

TEST_F(SickWorkerOnLevel, SickWorkersWanderAroundTheFirstUsableAltarAtSickSpeed) {
  // The level keeps its objects in cell order: the usable altar comes first there.
  LevelAltar* altar = find<LevelAltar>(level);
  // These guard the setup: if the order of the objects changed, the test could otherwise pass
  // around the wrong altar.
  ASSERT_NE(find<LevelAltar>(level, 1), nullptr);
  ASSERT_TRUE(find<LevelAltar>(level, 1)->decoration);
  ASSERT_EQ(altar->cell, (Point{10, 14}));
  auto* w = worker(8, 10);
  // Must come before the worker falls sick, as it settles whether the altar can be reached.
  level.rebuildNavigation();  // the altar is reachable from the worker
  ASSERT_FALSE(altar->unreachable);
  w->setSick(true);
  EXPECT_TRUE(w->state == kWorkerIdle || w->state == kWorkerSeated);
  EXPECT_FLOAT_EQ(level.askHelpCooldown, 5.0f);
  int wanders = 0;
  for (int trial = 0; trial < 20; ++trial) {
    // Puts the worker back to standing idle with its waiting time over and no path. The update
    // with zero seconds then plans a walk without using up any of it, so the path is still whole
    // when measured.
    w->idleTimer = -1.0f;
    w->seated = false;
    w->state = kWorkerIdle;
    w->path.clear();
    w->update(0.0f);
    // No real walk came of this trial, for instance when the goal is where the worker stands.
    // Goals are random, so the test asks only for more than 10 walks out of 20.
    if (w->path.size() < 2) continue;
    ++wanders;
    EXPECT_EQ(w->state, kWorkerWandering);
    // Paths are stored from the goal back to the unit, so the front waypoint is the destination.
    // With the altar at (10, 14) it must lie in columns 7 to 12 and rows 11 to 16.
    const Point goal = LevelGrid::cellCoords(w->path.waypoints.front().cell);
    EXPECT_GE(goal.x - altar->cell.x, -3);
    EXPECT_LE(goal.x - altar->cell.x, 2);
    EXPECT_GE(goal.y - altar->cell.y, -3);
    EXPECT_LE(goal.y - altar->cell.y, 2);
    const float before = w->path.length();
    w->update(0.2f);
    // With a single waypoint left the worker has arrived, and the way covered may be shorter than
    // speed times time.
    if (w->path.size() >= 2) {
      EXPECT_NEAR(before - w->path.length(), GameData::tuning().sickSpeed * 0.2f, 0.01f);
    }
  }
  EXPECT_GT(wanders, 10);
}

// The work point is (13, 10), yet the first path ends at (13, 8): the worker is sent for water
// before it goes to the fire.
TEST_F(WorkerOnLevel, StopFireFetchesWaterFirst) {
  auto* object = target(act::kActionStopFire, 1.0f);
  auto* w = worker(8, 10);
  ASSERT_TRUE(w->assignJob(ActionTarget(object, act::kActionStopFire, 0)));
  EXPECT_EQ(w->waterPhase, 1);
  EXPECT_EQ(w->path.waypoints.front().cell, cellOf(13, 8));
}

// Nothing is assigned to the worker, so the fade has to run from the idle state alone, and 1.1 s
// must outlast the leave timer.
TEST_F(WorkerOnLevel, ALeavingWorkerFadesOutWhileIdle) {
  auto* w = worker(8, 10);
  w->leaving = true;
  run(w, 1.1f);
  EXPECT_LE(w->leaveTimer, 0.0f);
  EXPECT_FALSE(w->isPresent());
  EXPECT_EQ(w->sprite->alpha, 0);
}

// The level is over only after the worker has been made, so the change must be noticed by a single
// update.
TEST_F(WorkerOnLevel, AWonLevelMakesIdleWorkersCelebrate) {
  auto* w = worker(8, 10);
  level.state = kLevelCompleted;
  w->update(0.1f);
  EXPECT_EQ(w->state, kWorkerLevelOver);
  EXPECT_EQ(w->facingY, 1);
}

class WorkerDraw : public kavrion::game::test::RendererFixture {};

TEST_F(WorkerDraw, TheSicknessGlowIsAPurpleCopy) {
  LevelWorker w(cellOf(8, 10));
  // take empties the record, so each count below covers just the draw before it; this first call
  // throws away what came earlier.
  renderer().take();
  w.draw(false);
  EXPECT_EQ(renderer().take().size(), 1u);
  w.glow = 1.0f;
  w.draw(false);
  const std::vector<std::string> lines = renderer().take();
  // The glow comes second, on top of the normal picture.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(" FF5C00F5 63 32"), std::string::npos) << lines[1];
  // The copy is made with the worker's own sprite, so its blend mode has to be back at 0 or the
  // next plain draw would be blended too.
  EXPECT_EQ(w.sprite->blendMode, 0);
  // The glow is still 1 here; passing true is what leaves the copy out.
  w.draw(true);
  EXPECT_EQ(renderer().take().size(), 1u);
}

}  // namespace
}  // namespace orvu
