// Orders and workers on a walkable level: the numbered records, refusals, the
// nearest idle worker, sick workers and the altar, cancelling with its refund,
// a shared job ended by one worker and the statistics of ended jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelMarket.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelOilGrove.h"
#include "orvu/objects/LevelQuarry.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelTemple.h"
#include "orvu/objects/LevelUnit.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "support/LevelTestObjects.h"
#include "support/LogCapture.h"

namespace orvu {
namespace {

using kavrion::Point;
using test::actionPoint;
using test::cellOf;
using test::place;
using test::TestObject;
namespace act = kavrion::game::strategy;

// Each test gets its own playing level with navigation built but no objects or workers. The tests
// place what they need by hand, give orders through the level or straight into its queue, and then
// read worker targets, the stock, the queue and the event list.
class LevelOrdersTest : public ::testing::Test {
 protected:
  // The cell point function, the random seed, the worker looks and the event list are shared
  // outside the level, so they are set anew here; otherwise a result could hang on the tests run
  // before it.
  void SetUp() override {
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    kavrion::random::setSeed(99);
    LevelWorker::resetLooks();
    level.rebuildNavigation();
    level.state = kLevelPlaying;
    levelEvents().clear();
  }
  void TearDown() override { levelEvents().clear(); }

  // The level's list takes the raw pointer and the caller only looks at it. Workers stand in the
  // list in the order of the calls, which the test of equal distances relies on. The idle timer of
  // 100 is far longer than the steps of 0.02 to 0.2 run here.
  LevelWorker* worker(int32_t column, int32_t row, bool sick = false) {
    auto* w = new LevelWorker(cellOf(column, row));
    w->level = &level;
    w->state = kWorkerIdle;
    w->idleTimer = 100.0f;
    w->sick = sick;
    level.workers.push_back(w);
    return w;
  }
  // An object with points numbered 1..count east of it, one a row.
  template <typename T = GameLevelObject>
  TestObject<T>* target(int32_t column, int32_t row, uint32_t action, int32_t count,
                        float speed = 0.5f) {
    // For example, target(10, 10, action, 3) puts points 1, 2 and 3 on the cells (11, 10), (11,
    // 11) and (11, 12). A count of 0 leaves the action without points, so a test can add its own
    // numbers.
    auto* object = place<TestObject<T>>(level, Point{column, row});
    object->level = &level;
    object->costs[action].speed = speed;
    for (int32_t i = 1; i <= count; ++i) {
      object->pointsByAction[action].push_back(actionPoint(column + 1, row + i - 1, i));
    }
    return object;
  }
  std::vector<int32_t> queuedNumbers() const {
    std::vector<int32_t> numbers;
    for (const auto& record : level.pendingActions) numbers.push_back(record.point);
    return numbers;
  }

  Level level;
  kavrion::test::LogCapture capture;
};

TEST_F(LevelOrdersTest, RecordsTakeConsecutiveUsableNumbers) {
  struct Case {
    int32_t points;
    int32_t blocked;  // the point number on a blocked cell, 0 none
    int32_t workers;
    std::vector<int32_t> numbers;
    bool logged;
  };
  // In the first case the points lie on rows 10 to 13 and number 2, on row 11, is blocked; three
  // workers therefore get 1, 3 and 4. The blocked number is skipped and the others are not
  // renumbered.
  const Case cases[] = {
      {4, 2, 3, {1, 3, 4}, false},
      {4, 0, 2, {1, 2}, false},
      {2, 0, 3, {1, 2}, true},  // fewer usable points than workers
      {1, 1, 1, {}, true},      // none usable
  };
  for (const Case& c : cases) {
    Level& l = level;
    l.pendingActions.clear();
    capture.lines().clear();
    auto* object = target(10, 10, act::kActionDefault, c.points);
    // Number n lies on row 10 + n - 1, so blocking 2 clears the cost of cell (11, 11). A cost of 0
    // makes the cell unusable for an action point.
    if (c.blocked) l.graphA[cellOf(11, 10 + c.blocked - 1)].cost = 0;
    levelEvents().clear();
    EXPECT_EQ(l.queueAction(object, act::kActionDefault, c.workers),
              static_cast<int32_t>(c.numbers.size()));
    EXPECT_EQ(queuedNumbers(), c.numbers) << c.points << " " << c.blocked;
    EXPECT_EQ(capture.contains("usable points"), c.logged);
    // The start event is posted even in the last case, where no record is made. orderAction has to
    // refuse such an order before it gets this far.
    ASSERT_EQ(levelEvents().size(), 1u);
    EXPECT_EQ(levelEvents()[0].code, kEventObjectStartUnitAction);
    EXPECT_STREQ(levelEvents()[0].text.c_str(), "10 10");
    l.pendingActions.clear();
    // Rebuilding gives the blocked cell its cost back, so that the next case starts with open
    // ground.
    l.rebuildNavigation();
  }
}

// reachableActionsMask decides before an order what queueAction would make after it. Both must
// count distinct usable numbers from 1 up: if the mask were looser, an order could be accepted
// with fewer records than workers.
TEST_F(LevelOrdersTest, TheMaskAllowsWhatTheQueueCanServe) {
  const struct {
    std::vector<int32_t> numbers;  // of the points, one a row east of the object
    int32_t workers;
    bool allowed;
    std::vector<int32_t> queued;
  } cases[] = {
      {{0}, 1, false, {}},                               // a point numbered 0 is never queued
      {{0, 1}, 2, false, {1}}, {{1, 1}, 2, false, {1}},  // one number, however many points carry it
      {{1}, 1, true, {1}},     {{0, 2, 1}, 2, true, {1, 2}}, {{3, 1}, 2, true, {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.numbers));
    level.pendingActions.clear();
    auto* object = target(10, 10, act::kActionRepair, 0);
    object->costs[act::kActionRepair].workers = c.workers;
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      object->pointsByAction[act::kActionRepair].push_back(
          actionPoint(11, 10 + int32_t(i), c.numbers[i]));
    }
    const bool allowed = level.reachableActionsMask(object, act::kActionRepair) != 0;
    EXPECT_EQ(allowed, c.allowed);
    // Queued even when the mask says no, to show how far the queue gets: {0, 1} with two workers
    // yields the single record 1. With {0, 2, 1} the records come out as 1 and 2, in order of
    // number and not of the list.
    level.queueAction(object, act::kActionRepair, c.workers);
    EXPECT_EQ(queuedNumbers(), c.queued);
    EXPECT_EQ(allowed, static_cast<int32_t>(c.queued.size()) == c.workers);
  }
  level.pendingActions.clear();
}

// The checks for a record and for usable points come before the payment, so a refusal needs no
// refund. The same order passes once the navigation is rebuilt, which shows that the blocked cell
// alone held it back.
TEST_F(LevelOrdersTest, AnOrderWithoutUsablePointsIsRefusedBeforePaying) {
  auto* object = target(10, 10, act::kActionDefault, 1);
  // The pair is a stock index and an amount: 5 are taken from stock[1], so 9 become 4 when the
  // order is accepted.
  object->costs[act::kActionDefault].cost = {{1, 5}};
  level.graphA[cellOf(11, 10)].cost = 0;
  level.stock[1] = 9;
  EXPECT_FALSE(level.orderAction(object, act::kActionDefault));
  EXPECT_EQ(level.stock[1], 9);
  EXPECT_EQ(object->runningAction, 0u);
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_FALSE(level.orderAction(object, act::kActionRepair));  // no cost record
  level.rebuildNavigation();
  EXPECT_TRUE(level.orderAction(object, act::kActionDefault));
  EXPECT_EQ(level.stock[1], 4);
  EXPECT_EQ(level.spentThisFrame[1], 5);
  EXPECT_EQ(object->runningAction, act::kActionDefault);
  EXPECT_TRUE(level.isObjectBusy(object));
}

// Notes what the level had posted and paid when the order started the action.
class StartWatcher : public TestObject<GameLevelObject> {
 public:
  using TestObject::TestObject;
  void startAction(uint32_t action) override {
    eventsAtStart = static_cast<int32_t>(levelEvents().size());
    TestObject::startAction(action);
  }
  // -1 means the action was never started, which cannot be mistaken for a count of events, 0 or
  // more.
  int32_t eventsAtStart = -1;
};

TEST_F(LevelOrdersTest, AnAcceptedOrderTellsOfItselfOnceAfterPaying) {
  const struct {
    const char* label;
    uint32_t ordered;
    bool pointBlocked;
    bool accepted;
  } cases[] = {
      {"accepted", act::kActionDefault, false, true},
      {"refused: no usable action point", act::kActionDefault, true, false},
      {"refused: no cost record", act::kActionRepair, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Level l;
    l.rebuildNavigation();
    l.state = kLevelPlaying;
    auto* object = place<StartWatcher>(l, Point{10, 10});
    object->level = &l;
    object->costs[act::kActionDefault].cost = {{1, 5}};
    object->pointsByAction[act::kActionDefault] = {actionPoint(11, 10, 1)};
    if (c.pointBlocked) l.graphA[cellOf(11, 10)].cost = 0;
    l.stock[1] = 9;
    levelEvents().clear();
    EXPECT_EQ(l.orderAction(object, c.ordered), c.accepted);
    EXPECT_EQ(l.stock[1], c.accepted ? 4 : 9);
    EXPECT_EQ(object->eventsAtStart, c.accepted ? 0 : -1);  // started before it is told
    // An accepted order posts exactly one event and a refused one none, although queueAction
    // called directly would post one even without a usable point.
    ASSERT_EQ(levelEvents().size(), c.accepted ? 1u : 0u);
    if (c.accepted) {
      EXPECT_EQ(levelEvents()[0].code, kEventObjectStartUnitAction);
      EXPECT_STREQ(levelEvents()[0].text.c_str(), "10 10");
    }
    levelEvents().clear();
  }
}

TEST_F(LevelOrdersTest, AffordableActionsAndWorkerCounts) {
  auto* object = target(10, 10, act::kActionDefault, 1);
  object->costs[act::kActionRepair].cost = {{2, 3}};
  object->costs[act::kActionRepair].workers = 1;
  // The upgrade stays out of both full masks below: its record asks for three workers while two
  // are free, and it has neither cost nor speed.
  object->costs[act::kActionUpgrade].workers = 3;
  object->costs[act::kActionProduce1].workers = 1;
  object->costs[act::kActionProduce1].speed = 0.5f;  // free, yet it takes time: orderable
  worker(2, 2);
  worker(3, 3, true);
  worker(4, 4)->state = kWorkerParked;
  worker(5, 5);
  EXPECT_EQ(level.countSickWorkers(), 1);
  EXPECT_EQ(level.countParkedWorkers(), 1);
  EXPECT_EQ(level.freeWorkerCount(), 2);
  const uint32_t all = 0xFFFFFFFFu;
  EXPECT_EQ(level.affordableActionsMask(object, all), act::kActionDefault | act::kActionProduce1);
  // The repair costs 3 and the stock is now exactly 3: an amount equal to the cost is enough.
  level.stock[2] = 3;
  EXPECT_EQ(level.affordableActionsMask(object, all),
            act::kActionDefault | act::kActionRepair | act::kActionProduce1);
  EXPECT_EQ(level.affordableActionsMask(object, act::kActionRepair), act::kActionRepair);
  EXPECT_EQ(level.affordableActionsMask(nullptr, all), 0u);
}

// One update gives out at most one record to healthy workers. The first call serves the head of
// the queue and the second the order left behind; near is already taken by then, so far gets it.
TEST_F(LevelOrdersTest, TwoOrdersAreServedOneWorldUpdateApart) {
  auto* first = target(10, 4, act::kActionDefault, 1);
  auto* second = target(10, 14, act::kActionDefault, 1);
  LevelWorker* near = worker(12, 5);
  LevelWorker* far = worker(12, 20);
  level.queueAction(first, act::kActionDefault, 1);
  level.queueAction(second, act::kActionDefault, 1);
  level.updateWorkers(0.02f);
  EXPECT_EQ(near->target, first);  // the first order, its nearest worker
  EXPECT_EQ(far->target, nullptr);
  EXPECT_EQ(level.pendingActions.size(), 1u);
  level.updateWorkers(0.02f);
  EXPECT_EQ(far->target, second);
  EXPECT_TRUE(level.pendingActions.empty());
}

// Scenes of idle workers, walls and orders: which worker takes which order.
struct Cell {
  int32_t column, row;
};
struct AssignmentCase {
  const char* label;
  std::vector<Cell> walls;    // blocked ground
  std::vector<Cell> workers;  // in list order
  std::vector<Cell> objects;  // one order each, in queue order; the point east of it
  int32_t frames;
  std::vector<int32_t> served;  // per worker: the object it walks to, -1 none
  size_t waiting;               // records still queued
};

TEST_F(LevelOrdersTest, TheNearestWorkerThatCanReachTakesTheOrder) {
  // Walls around a cell: the four neighbours.
  auto ring = [](int32_t c, int32_t r) {
    // The cell itself stays open and only its four sides are blocked. This closes it off only as
    // long as paths do not slip diagonally between two blocked cells.
    return std::vector<Cell>{{c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r}};
  };
  // In the last case the ring stands around the action point (11, 4), so the first order stays in
  // the queue. The second order's point is (11, 16): the worker at (14, 16) is nearer than the one
  // at (20, 20) and takes it.
  const AssignmentCase cases[] = {
      {"the far worker listed first, the near one second",
       {},
       {{20, 10}, {13, 10}},
       {{10, 10}},
       1,
       {-1, 0},
       0},
      {"the near worker listed first", {}, {{13, 10}, {20, 10}}, {{10, 10}}, 1, {0, -1}, 0},
      {"of three, the nearest", {}, {{3, 3}, {20, 20}, {12, 12}}, {{10, 10}}, 1, {-1, -1, 0}, 0},
      {"a walled-in worker listed first: the one who can reach walks",
       ring(3, 3),
       {{3, 3}, {20, 14}},
       {{10, 10}},
       1,
       {-1, 0},
       0},
      {"an order nobody reaches waits; the one behind it is served",
       ring(11, 4),
       {{14, 16}, {20, 20}},
       {{10, 4}, {10, 16}},
       3,
       {1, -1},
       1},
  };
  for (const AssignmentCase& c : cases) {
    SCOPED_TRACE(c.label);
    Level l;
    for (const Cell& wall : c.walls)
      l.navigationDigits[cellOf(wall.column, wall.row)] = kGroundBlocked;
    // The walls must be in the ground digits before this call, which builds the navigation from
    // them.
    l.rebuildNavigation();
    l.state = kLevelPlaying;
    std::vector<LevelWorker*> placed;
    for (const Cell& cell : c.workers) {
      auto* w = new LevelWorker(cellOf(cell.column, cell.row));
      w->level = &l;
      w->state = kWorkerIdle;
      w->idleTimer = 100.0f;
      l.workers.push_back(w);
      placed.push_back(w);
    }
    std::vector<GameLevelObject*> objects;
    for (const Cell& cell : c.objects) {
      auto* object = place<TestObject<GameLevelObject>>(l, Point{cell.column, cell.row});
      object->level = &l;
      object->costs[act::kActionDefault].speed = 0.01f;
      object->pointsByAction[act::kActionDefault] = {actionPoint(cell.column + 1, cell.row, 1)};
      objects.push_back(object);
      // The order at the ringed point is accepted too: the queue asks whether the point's own cell
      // is usable, and whether somebody can get there is settled only when a worker is chosen.
      ASSERT_EQ(l.queueAction(object, act::kActionDefault, 1), 1);
    }
    capture.lines().clear();
    // Steps of 0.001 are so short that a chosen worker is still walking after three frames; a
    // longer step could bring it to its job and change the state compared below.
    for (int32_t frame = 0; frame < c.frames; ++frame) l.updateWorkers(0.001f);
    for (size_t i = 0; i < placed.size(); ++i) {
      GameLevelObject* expected = c.served[i] < 0 ? nullptr : objects[size_t(c.served[i])];
      EXPECT_EQ(placed[i]->target, expected) << "worker " << i;
      EXPECT_EQ(placed[i]->state, expected ? kWorkerWalkingToJob : kWorkerIdle) << "worker " << i;
    }
    EXPECT_EQ(l.pendingActions.size(), c.waiting);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    levelEvents().clear();
  }
}

// With equal distances the worker earlier in the list keeps the order, so a later one must be
// strictly nearer to win. assignHealthyWorker is called directly to leave the rest of the update
// out of it.
TEST_F(LevelOrdersTest, OfTwoWorkersOnOneCellTheEarlierGoes) {
  auto* object = target(10, 10, act::kActionDefault, 1);
  LevelWorker* a = worker(14, 10);
  LevelWorker* b = worker(14, 10);
  level.queueAction(object, act::kActionDefault, 1);
  level.assignHealthyWorker();
  EXPECT_EQ(a->target, object);
  EXPECT_EQ(b->target, nullptr);
}

// By distance alone the two would swap: the sick worker stands beside the point (11, 14) and the
// healthy one beside (11, 4). One update empties the queue here because a sick and a healthy
// worker can both be sent in it.
TEST_F(LevelOrdersTest, SickWorkersServeOnlyTheAltar) {
  auto* altar = target<LevelAltar>(10, 4, act::kActionDefault, 1);
  auto* other = target(10, 14, act::kActionDefault, 1);
  LevelWorker* sick = worker(12, 15, true);  // nearer the other object
  LevelWorker* healthy = worker(12, 5);      // nearer the altar
  level.queueAction(altar, act::kActionDefault, 1);
  level.queueAction(other, act::kActionDefault, 1);
  level.updateWorkers(0.02f);
  EXPECT_EQ(sick->target, altar);
  EXPECT_EQ(healthy->target, other);
  EXPECT_TRUE(level.pendingActions.empty());
}

TEST_F(LevelOrdersTest, CancelRefundsOnceAndFreesTheWalkers) {
  auto* object = target(10, 10, act::kActionDefault, 3);
  object->costs[act::kActionDefault].cost = {{1, 6}};
  object->costs[act::kActionDefault].workers = 3;
  LevelWorker* walker = worker(14, 10);
  level.stock[1] = 6;
  ASSERT_TRUE(level.orderAction(object, act::kActionDefault));
  level.assignHealthyWorker();
  ASSERT_EQ(walker->state, kWorkerWalkingToJob);
  // Three records were queued and the walker took one. The cancel must deal with the two still
  // waiting and with the worker on its way, yet pay the 6 back once and not for each record.
  ASSERT_EQ(level.pendingActions.size(), 2u);
  levelEvents().clear();
  level.cancelObjectAction(object);
  EXPECT_EQ(level.stock[1], 6);
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(walker->state, kWorkerIdle);
  EXPECT_EQ(walker->target, nullptr);
  EXPECT_EQ(object->runningAction, 0u);
  EXPECT_FALSE(level.isObjectBusy(object));
  level.cancelObjectAction(object);  // nothing left to cancel
  EXPECT_EQ(level.stock[1], 6);
}

TEST_F(LevelOrdersTest, CancelWithoutACostRecordRefundsNothing) {
  auto* object = target(10, 10, act::kActionDefault, 1);
  level.pendingActions.emplace_back(object, int32_t(act::kActionRepair), 1);  // no record
  level.cancelObjectAction(object);
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_TRUE(capture.contains("nothing refunded"));
  for (int32_t amount : level.stock) EXPECT_EQ(amount, 0);
}

TEST_F(LevelOrdersTest, OneWorkerEndsASharedJob) {
  auto* tree = target<LevelTree>(10, 10, act::kActionDefault, 2, 1000.0f);
  LevelWorker* a = worker(11, 10);
  LevelWorker* b = worker(11, 11);
  tree->startAction(act::kActionDefault);
  for (LevelWorker* w : {a, b}) {
    w->setTarget(tree);
    w->action = act::kActionDefault;
    w->state = kWorkerWorking;
  }
  // A third place in the same job that no worker has taken yet; it must go when the job ends, or
  // somebody would be sent to a finished tree.
  level.pendingActions.emplace_back(tree, int32_t(act::kActionDefault), 3);
  level.updateWorkers(0.02f);
  // The worker that ended the job is checked just for no longer working, while the other must be
  // idle and without a target. The tree counts once although two workers were at it.
  EXPECT_NE(a->state, kWorkerWorking);
  EXPECT_EQ(b->state, kWorkerIdle);
  EXPECT_EQ(b->target, nullptr);
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(level.statistics.treesCut, 1);
}

// One worker ends a job on an object of the class; the counter it raises.
template <typename T>
void endJob(Level& level, uint32_t action, const char* obstacleType = nullptr) {
  auto* object = new TestObject<T>(Point{10, 10});
  // The level holds its own reference, so the creator's is released at once and the pointer stays
  // usable while the object is in the level.
  level.addObject(object);
  object->release();
  object->level = &level;
  object->costs[action].speed = 1000.0f;
  if constexpr (std::is_base_of_v<LevelObstacle, T>) {
    if (obstacleType) object->typeName.assign(obstacleType);
  }
  object->startAction(action);
  // Read after startAction, when the started action may have a construction under way; the pointer
  // is null when it has none. At 0.99 the single update below can finish it.
  if constexpr (std::is_base_of_v<LevelConstructionPlace, T>) {
    // What the place builds (the grove here) is all but done.
    if (object->pendingConstruction) object->pendingConstruction->progress = 0.99f;
  }
  auto* w = new LevelWorker(cellOf(11, 10));
  w->level = &level;
  w->setTarget(object);
  w->action = static_cast<int32_t>(action);
  w->state = kWorkerWorking;
  level.workers.push_back(w);
  level.updateWorkers(0.02f);
}

TEST_F(LevelOrdersTest, EndedJobsRaiseTheirCounters) {
  using Counter = int32_t LevelStatistics::*;
  struct Case {
    void (*run)(Level&);
    std::vector<Counter> raised;
  };
  // A place counts as a building for each action here, and some raise a second counter: 5 an
  // arable, 6 a quarry, 7 and 4 a grove, 1 and 8 nothing more. On a plain object action 5 raises
  // the arable alone. A repaired chest counts as a repair and not as opened. Obstacles are told
  // apart by type name, and a rock raises nothing.
  const Case cases[] = {
      {[](Level& l) { endJob<LevelConstructionPlace>(l, act::kActionProduce1); },
       {&LevelStatistics::placeBuildings}},
      {[](Level& l) { endJob<LevelConstructionPlace>(l, act::kActionProduce5); },
       {&LevelStatistics::placeBuildings, &LevelStatistics::arables}},
      {[](Level& l) { endJob<LevelConstructionPlace>(l, act::kActionProduce6); },
       {&LevelStatistics::placeBuildings, &LevelStatistics::quarries}},
      {[](Level& l) { endJob<LevelConstructionPlace>(l, act::kActionProduce7); },
       {&LevelStatistics::placeBuildings, &LevelStatistics::groves}},
      {[](Level& l) { endJob<LevelConstructionPlace>(l, act::kActionProduce4); },
       {&LevelStatistics::placeBuildings, &LevelStatistics::groves}},
      {[](Level& l) { endJob<LevelConstructionPlace>(l, act::kActionProduce8); },
       {&LevelStatistics::placeBuildings}},
      {[](Level& l) { endJob<GameLevelObject>(l, act::kActionProduce5); },
       {&LevelStatistics::arables}},
      {[](Level& l) { endJob<LevelArable>(l, act::kActionRepair); },
       {&LevelStatistics::repairs, &LevelStatistics::arables}},
      {[](Level& l) { endJob<LevelOilGrove>(l, act::kActionRepair); },
       {&LevelStatistics::repairs, &LevelStatistics::groves}},
      {[](Level& l) { endJob<LevelTemple>(l, act::kActionRepair); },
       {&LevelStatistics::repairs, &LevelStatistics::templesRepaired}},
      {[](Level& l) { endJob<LevelMarket>(l, act::kActionProduce1); },
       {&LevelStatistics::marketDeals}},
      {[](Level& l) { endJob<LevelMarket>(l, act::kActionProduce3); },
       {&LevelStatistics::marketDeals}},
      {[](Level& l) { endJob<LevelMarket>(l, act::kActionRepair); }, {&LevelStatistics::repairs}},
      {[](Level& l) { endJob<LevelQuarry>(l, act::kActionRepair); },
       {&LevelStatistics::repairs, &LevelStatistics::quarries}},
      {[](Level& l) { endJob<LevelGrove>(l, act::kActionRepair); },
       {&LevelStatistics::repairs, &LevelStatistics::groves}},
      {[](Level& l) { endJob<LevelBridge>(l, act::kActionRepair); },
       {&LevelStatistics::repairs, &LevelStatistics::bridgesRepaired}},
      {[](Level& l) { endJob<LevelChest>(l, act::kActionDefault); },
       {&LevelStatistics::chestsOpened}},
      {[](Level& l) { endJob<LevelTree>(l, act::kActionDefault); }, {&LevelStatistics::treesCut}},
      {[](Level& l) { endJob<LevelObstacle>(l, act::kActionDefault, "drytreeh"); },
       {&LevelStatistics::treesCut}},
      {[](Level& l) { endJob<LevelObstacle>(l, act::kActionDefault, "drytreev"); },
       {&LevelStatistics::treesCut}},
      {[](Level& l) { endJob<LevelObstacle>(l, act::kActionDefault, "stonedam"); },
       {&LevelStatistics::stoneDams}},
      {[](Level& l) { endJob<LevelObstacle>(l, act::kActionDefault, "rock"); }, {}},
      {[](Level& l) { endJob<LevelLake>(l, act::kActionDefault); }, {&LevelStatistics::lakesUsed}},
      {[](Level& l) { endJob<LevelChest>(l, act::kActionRepair); }, {&LevelStatistics::repairs}},
  };
  // Going through the whole list also catches a counter raised by mistake. One missing from the
  // list would go unchecked.
  const Counter all[] = {&LevelStatistics::placeBuildings, &LevelStatistics::arables,
                         &LevelStatistics::quarries,       &LevelStatistics::groves,
                         &LevelStatistics::marketDeals,    &LevelStatistics::templesRepaired,
                         &LevelStatistics::repairs,        &LevelStatistics::bridgesRepaired,
                         &LevelStatistics::chestsOpened,   &LevelStatistics::treesCut,
                         &LevelStatistics::stoneDams,      &LevelStatistics::lakesUsed};
  int index = 0;
  for (const Case& c : cases) {
    Level l;
    l.rebuildNavigation();
    l.state = kLevelPlaying;
    c.run(l);
    for (Counter counter : all) {
      const bool raised = std::find(c.raised.begin(), c.raised.end(), counter) != c.raised.end();
      EXPECT_EQ(l.statistics.*counter, raised ? 1 : 0) << "case " << index;
    }
    ++index;
    levelEvents().clear();
  }
}

// In 0.2 seconds half a unit a second makes 0.1: 1.8 falls to 1.7 and 1.1 to 1.0. The float
// comparison allows for the rounding of the subtraction.
TEST_F(LevelOrdersTest, SpeedFactorsFallBackHalfAUnitASecond) {
  level.walkSpeedFactor = 1.8f;
  level.workSpeedFactor = 1.1f;
  level.updateWorkers(0.2f);
  EXPECT_FLOAT_EQ(level.walkSpeedFactor, 1.7f);
  EXPECT_FLOAT_EQ(level.workSpeedFactor, 1.0f);
}

}  // namespace
}  // namespace orvu
