// The rebuild of both graphs with test objects, and the object flags and worker
// releases that follow it; the reachable-actions mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelStockade.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelTestObjects.h"

namespace orvu {
namespace {

using namespace kavrion::game::strategy;
using test::actionPoint;
using test::cellOf;
using test::place;
using test::TestObject;

// The worker goes straight onto the level's list in the given state. It affects reachability from
// the next rebuildNavigation on, and the returned pointer lets a test change it between rebuilds.
LevelWorker* addWorker(Level& level, int32_t column, int32_t row, int32_t state) {
  auto* worker = new LevelWorker(cellOf(column, row));
  worker->state = state;
  level.workers.push_back(worker);
  return worker;
}

// The entry is erased before the release, so the list never holds a released object, and the
// return follows at once because erase invalidates the iterator. An object that is not on the list
// is left alone and not released. The graphs still show its footprint until the next rebuild.
void removeObject(Level& level, GameLevelObject* object) {
  for (auto it = level.objects.begin(); it != level.objects.end(); ++it) {
    if (*it == object) {
      level.objects.erase(it);
      object->release();
      return;
    }
  }
}

TEST(RebuildNavigation, FootprintsInBothGraphs) {
  Level level;
  level.navigationDigits[cellOf(3, 9)] = kGroundSlow;
  level.roads[cellOf(4, 9)] = 133;
  // The expected cost of the object's cell in each graph, where 0 means blocked. Rows are picked
  // by index further down (0, 4 and 5), so a new row belongs at the end.
  const struct {
    const char* label;
    GameLevelObject* object;
    int32_t cell;
    uint8_t costA, costB;
  } cases[] = {
      {"a bridge walked over", place<TestObject<LevelBridge>>(level, {6, 10}), cellOf(6, 10), 10,
       10},
      {"a stockade", place<TestObject<LevelStockade>>(level, {8, 10}), cellOf(8, 10), 0, 10},
      {"a building", place<TestObject<LevelBuilding>>(level, {10, 10}), cellOf(10, 10), 0, 0},
      {"a construction place", place<TestObject<LevelConstructionPlace>>(level, {12, 10}),
       cellOf(12, 10), 0, 0},
      {"a hut", place<TestObject<LevelHut>>(level, {14, 10}), cellOf(14, 10), 0, 10},
      {"no collider", place<TestObject<LevelHut>>(level, {16, 10}), cellOf(16, 10), 10, 10},
      // Its rows above the lowest int32_t are walked without wrapping round.
      {"a large building off the grid",
       place<TestObject<LevelBuilding>>(level, {5, INT32_MIN}, {3, 2}), cellOf(5, 12), 10, 10},
  };
  // Flags are set after placing but before the rebuild that reads them. The walkable bridge and
  // the hut without a collider both leave the plain cost of 10 in their cells.
  cases[0].object->walkable = true;
  cases[5].object->collider = false;
  // 3 x 2 with a hole at (1, 0): covers (c - j, r - k) but not (c - 1, r).
  auto* large = place<TestObject<LevelBuilding>>(level, {10, 15}, {3, 2});
  // Holes are offsets counted from the object's cell towards lower columns and rows. Here (1, 0)
  // frees (10 - 1, 15 - 0) = (9, 15), and the other five cells of the 3 x 2 footprint are blocked.
  large->holes = {{1, 0}};
  level.rebuildNavigation();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(level.graphA[c.cell].cost, c.costA);
    EXPECT_EQ(level.graphB[c.cell].cost, c.costB);
    EXPECT_EQ(level.graphA[c.cell].distance, c.costA == 0 ? kDistanceBlocked : 0);
    EXPECT_EQ(c.object->level, &level);
  }
  // Slow ground changes both the cost and the walking speed in graph A, while graph B keeps the
  // plain cost for the same cell.
  EXPECT_EQ(level.graphA[cellOf(3, 9)].cost, kCostSlow);
  EXPECT_FLOAT_EQ(level.graphA[cellOf(3, 9)].speedFactor, kSpeedSlow);
  EXPECT_EQ(level.graphB[cellOf(3, 9)].cost, kCostWalkable);
  EXPECT_EQ(level.graphA[cellOf(4, 9)].cost, kCostRoad);
  for (const auto& cell : {kavrion::Point{10, 15}, {8, 15}, {10, 14}, {9, 14}, {8, 14}}) {
    EXPECT_EQ(level.graphA[cellOf(cell.x, cell.y)].cost, 0) << cell.x << "," << cell.y;
    EXPECT_EQ(level.graphB[cellOf(cell.x, cell.y)].cost, 0) << cell.x << "," << cell.y;
  }
  // The first cell is the hole. The second lies just right of the object's own cell, where the
  // footprint does not reach.
  EXPECT_EQ(level.graphA[cellOf(9, 15)].cost, kCostWalkable);
  EXPECT_EQ(level.graphA[cellOf(11, 15)].cost, kCostWalkable);
  // The refresh runs once, when the object joins the level.
  level.rebuildNavigation();
  // The cast relies on row 4 having been placed as a TestObject<LevelHut>. Two rebuilds have run
  // by now, and the count must still be 1.
  EXPECT_EQ(static_cast<TestObject<LevelHut>*>(cases[4].object)->refreshes, 1);
}

// Reachability is measured from the workers' cells, so without a worker even a hut with a free
// action point is unreachable. A decoration is exempt and keeps its flag clear.
TEST(RebuildNavigation, WithoutWorkersEveryObjectIsBlocked) {
  Level level;
  auto* hut = place<TestObject<LevelHut>>(level, {10, 12});
  hut->actionPoints = {actionPoint(10, 13)};
  auto* decoration = place<TestObject<LevelDecoration>>(level, {5, 12});
  decoration->decoration = true;
  decoration->actionPoints = {actionPoint(5, 13)};
  level.rebuildNavigation();
  EXPECT_TRUE(hut->unreachable);
  EXPECT_FALSE(decoration->unreachable);
  // A worker that leaves counts until its time has run out.
  LevelWorker* worker = addWorker(level, 5, 14, kWorkerIdle);
  worker->leaving = true;
  level.rebuildNavigation();
  EXPECT_FALSE(hut->unreachable);
  // The worker stays on the list, so the expired timer alone makes the hut unreachable again.
  worker->leaveTimer = 0.0f;
  level.rebuildNavigation();
  EXPECT_TRUE(hut->unreachable);
}

// Three walls around (10, 13), the action point of a hut at (10, 12) on its fourth side.
std::vector<GameLevelObject*> wallIn(Level& level) {
  std::vector<GameLevelObject*> walls;
  // The order matters to the callers: they remove walls[0], the one at (10, 14), to open the way
  // to the action point.
  for (const auto& cell : {kavrion::Point{10, 14}, {11, 13}, {9, 13}}) {
    walls.push_back(place<TestObject<LevelConstructionPlace>>(level, cell));
  }
  return walls;
}

TEST(RebuildNavigation, AnObjectApproachedOnceItsWallIsGone) {
  Level level;
  auto* hut = place<TestObject<LevelHut>>(level, {10, 12});
  hut->actionPoints = {actionPoint(10, 13)};
  std::vector<GameLevelObject*> walls = wallIn(level);
  addWorker(level, 5, 14, kWorkerIdle);
  // The event list outlives a single test, so it is emptied here for the checks on its contents,
  // and again at the end for the tests that follow.
  levelEvents().clear();
  level.rebuildNavigation();
  EXPECT_TRUE(hut->unreachable);
  EXPECT_TRUE(levelEvents().empty());
  removeObject(level, walls[0]);
  level.rebuildNavigation();
  // The event marks the change from unreachable to reachable. A second rebuild with nothing
  // changed must not raise another, hence exactly one below.
  level.rebuildNavigation();
  EXPECT_FALSE(hut->unreachable);
  ASSERT_EQ(levelEvents().size(), 1u);
  EXPECT_EQ(levelEvents()[0].code, kEventObjectApproached);
  // The text is the column and row of the hut's own cell, not of its action point at (10, 13).
  EXPECT_STREQ(levelEvents()[0].text.c_str(), "10 12");
  levelEvents().clear();
}

// The hut and the bridge each have one free point and share the one at (12, 12) under the stone.
// That covered point is enough to make the hut unreachable although (10, 13) is free, while the
// bridge is not held back by it.
TEST(RebuildNavigation, ActionPointsUnderAnotherColliderBlockConstructions) {
  Level level;
  addWorker(level, 5, 14, kWorkerIdle);
  auto* hut = place<TestObject<LevelHut>>(level, {10, 12});
  hut->actionPoints = {actionPoint(10, 13), actionPoint(12, 12)};
  auto* bridge = place<TestObject<LevelBridge>>(level, {14, 12});
  bridge->actionPoints = {actionPoint(14, 13), actionPoint(12, 12)};
  auto* stone = place<TestObject<LevelConstructionPlace>>(level, {12, 12});
  stone->collider = true;
  stone->walkable = true;  // walked over, but still a collider on the point
  level.rebuildNavigation();
  EXPECT_TRUE(hut->unreachable);
  EXPECT_FALSE(bridge->unreachable);
  levelEvents().clear();
}

TEST(RebuildNavigation, AParkedWorkerLeavesOnceAHutIsReachable) {
  Level level;
  auto* hut = place<TestObject<LevelHut>>(level, {10, 12});
  // Only the default action's point is walled in. The worker has to stay parked through two
  // rebuilds although (10, 11) can be reached, so it is this action's points that decide its
  // release.
  hut->pointsByAction[kActionDefault] = {actionPoint(10, 13)};
  hut->actionPoints = {actionPoint(10, 11)};  // the other actions' points stay reachable
  std::vector<GameLevelObject*> walls = wallIn(level);
  addWorker(level, 5, 14, kWorkerIdle);
  LevelWorker* parked = addWorker(level, 5, 13, kWorkerParked);
  level.rebuildNavigation();
  level.rebuildNavigation();
  EXPECT_EQ(parked->state, kWorkerParked);
  removeObject(level, walls[0]);
  level.rebuildNavigation();
  EXPECT_EQ(parked->state, kWorkerIdle);
  // A released worker idles for a time within the tuning's stay range and has no target yet.
  EXPECT_GE(parked->idleTimer, GameData::tuning().stayMinimum);
  EXPECT_LE(parked->idleTimer, GameData::tuning().stayMaximum);
  EXPECT_EQ(parked->target, nullptr);
  levelEvents().clear();
}

TEST(RebuildNavigation, FoggedAndFloodedObjects) {
  Level level;
  level.fog = new LevelFog(level);
  level.waterLayer = new LevelWaterLayer;
  level.fog->cells.set(cellOf(6, 10), true);
  level.waterLayer->tiles.set(cellOf(8, 10), true);
  auto* inFog = place<TestObject<LevelHut>>(level, {6, 10});
  auto* decoration = place<TestObject<LevelDecoration>>(level, {6, 10});
  decoration->decoration = true;
  // Three objects share the flooded cell, and their placing order matters: the first hut stays
  // visible, while the hut and the decoration placed after it are hidden.
  auto* lowest = place<TestObject<LevelHut>>(level, {8, 10});
  auto* below = place<TestObject<LevelHut>>(level, {8, 10});
  auto* top = place<TestObject<LevelDecoration>>(level, {8, 10});
  top->decoration = true;
  level.rebuildNavigation();
  EXPECT_TRUE(inFog->inFog);
  EXPECT_FALSE(decoration->inFog);
  EXPECT_EQ(level.graphA[cellOf(6, 10)].cost, 0);
  EXPECT_EQ(level.graphA[cellOf(8, 10)].cost, 0);
  EXPECT_TRUE(top->hidden);
  EXPECT_TRUE(below->hidden);
  EXPECT_FALSE(lowest->hidden);
  EXPECT_EQ(top->revealTimer, 0.0f);
  // The tile bit stays set; clearing waterPresent alone is enough to bring the hidden objects
  // back.
  level.waterLayer->waterPresent = false;
  level.fog->cells.set(cellOf(6, 10), false);
  level.rebuildNavigation();
  EXPECT_FALSE(inFog->inFog);
  EXPECT_FALSE(top->hidden);
  EXPECT_FALSE(below->hidden);
  // Coming out of the water starts the reveal timer, which was 0 while the object was hidden.
  EXPECT_EQ(top->revealTimer, 1.0f);
  EXPECT_EQ(lowest->revealTimer, 0.0f);            // never flooded: untouched
  EXPECT_EQ(level.graphA[cellOf(8, 10)].cost, 0);  // the hut still stands there
  EXPECT_EQ(level.graphA[cellOf(6, 10)].cost, 0);
}

// An action passes when the distinct numbers among its usable points reach the workers it costs.
// No worker is placed on this level, so the points' cells and the cost decide the mask.
TEST(ReachableActions, DistinctPointNumbersAgainstTheWorkers) {
  Level level;
  level.navigationDigits[cellOf(9, 11)] = kGroundBlocked;
  level.rebuildNavigation();
  TestObject<LevelHut> hut({10, 12});
  auto cost = [](int32_t workers) {
    ActionCost c;
    c.workers = workers;
    return c;
  };
  hut.costs[kActionDefault] = cost(2);
  // Number 1 appears twice but counts once, and number 3 stands on the blocked cell (9, 11). That
  // leaves 1 and 2: enough for a cost of two workers, too few for the repair's three.
  hut.pointsByAction[kActionDefault] = {actionPoint(8, 10, 1), actionPoint(8, 11, 1),
                                        actionPoint(9, 10, 2), actionPoint(9, 11, 3)};
  hut.costs[kActionRepair] = cost(3);  // the third number's cell is blocked
  hut.pointsByAction[kActionRepair] = hut.pointsByAction[kActionDefault];
  // These two actions get no points of their own. The hut's general point carries the number 0,
  // and the expected mask leaves both out although each costs a single worker.
  hut.costs[kActionBuild] = cost(1);
  hut.costs[kActionStopFire] = cost(1);
  hut.actionPoints = {actionPoint(8, 10, 0)};
  std::vector<ActionPoint> many;
  // Gives the numbers 1 to 13 on the cells (3, 9) to (15, 9). The extra point off the grid adds
  // nothing, so a cost of 13 is met and a cost of 14 is not.
  for (int32_t k = 0; k < 13; ++k) many.push_back(actionPoint(3 + k, 9, k + 1));
  many.push_back(actionPoint(0, 0, 20));  // off the grid
  hut.costs[kActionProduce1] = cost(13);
  hut.pointsByAction[kActionProduce1] = many;
  hut.costs[kActionProduce2] = cost(14);
  hut.pointsByAction[kActionProduce2] = many;
  const uint32_t mask = level.reachableActionsMask(&hut, kActionAll);
  EXPECT_EQ(mask, uint32_t{kActionDefault | kActionProduce1});
  EXPECT_EQ(level.reachableActionsMask(&hut, kActionRepair | kActionBuild), 0u);
  EXPECT_EQ(level.reachableActionsMask(nullptr, kActionAll), 0u);
}

}  // namespace
}  // namespace orvu
