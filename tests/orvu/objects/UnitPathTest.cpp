// Unit paths: the waypoint steps, the corner cut, walking along them, and the
// plans to a cell and to an action point on a loaded level's graph.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kavrion/game/strategy/ActionPoint.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelObjectsFixture.h"

namespace orvu {
namespace {

using kavrion::game::strategy::ActionPoint;

// The default step of 7 cannot come from a path, whose steps are -1, 0 or 1, so a 7 found later
// proves that the step was left alone. The cell is 0 throughout.
Waypoint at(float x, float y, int32_t stepX = 7, int32_t stepY = 7) {
  return {0, x, y, stepX, stepY};
}

TEST(FastSquareRoot, CloseToTheExactRootAndZeroForNoLength) {
  for (float v : {1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 4.0f, 10.0f, 123.456f, 1e6f, 3e7f}) {
    // The allowed error grows with the root: about 0.000001 for 1e-6, but about 5.5 for 3e7, whose
    // root is near 5477.
    EXPECT_NEAR(fastSquareRoot(v), std::sqrt(v), std::sqrt(v) * 1e-3f) << v;
  }
  EXPECT_FLOAT_EQ(fastSquareRoot(4.0f), 2.0f);
  EXPECT_EQ(fastSquareRoot(0.0f), 0.0f);
  EXPECT_EQ(fastSquareRoot(-3.0f), 0.0f);
  // Not-a-number fails every ordered comparison, so a guard that only asks whether the value is
  // zero or less would let it through.
  EXPECT_EQ(fastSquareRoot(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// A path is built from the goal backwards, so a unit walks from the pushed waypoint to the one
// before it. The step is the sign of that way along its longer axis: from (7, 5.5) to (5, 5) it is
// -2 across and -0.5 down, hence (-1, 0). Equal distances go to the vertical.
TEST(UnitPath, PushFacesTheWaypointWalkedNext) {
  const struct {
    float x, y;  // the pushed waypoint; the one before it stands at (5, 5)
    int32_t stepX, stepY;
  } cases[] = {
      {3.0f, 5.0f, 1, 0},   // walks right
      {7.0f, 5.5f, -1, 0},  // walks left
      {5.0f, 8.0f, 0, -1},  // walks up
      {4.0f, 4.0f, 0, 1},   // diagonal: vertical
      {6.0f, 6.0f, 0, -1},
      {5.0f, 5.0f, 0, 1},   // no distance: down (sign of 0 is +1)
  };
  for (const auto& c : cases) {
    UnitPath path;
    path.push(at(5.0f, 5.0f));
    EXPECT_EQ(path.waypoints[0].stepX, 7);  // the first one is taken unchanged
    path.push(at(c.x, c.y));
    EXPECT_EQ(path.waypoints[1].stepX, c.stepX) << c.x << "," << c.y;
    EXPECT_EQ(path.waypoints[1].stepY, c.stepY) << c.x << "," << c.y;
  }
}

// The second cell is one column to the right of the first, and walking goes from last to first, so
// its step points left.
TEST(UnitPath, AppendCellsPushesTheirMiddles) {
  UnitPath path;
  path.appendCells({LevelGrid::cellIndex(8, 10), LevelGrid::cellIndex(9, 10)});
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path.waypoints[1].cell, LevelGrid::cellIndex(9, 10));
  EXPECT_FLOAT_EQ(path.waypoints[1].x, 9.5f);
  EXPECT_FLOAT_EQ(path.waypoints[1].y, 10.5f);
  EXPECT_EQ(path.waypoints[1].stepX, -1);
}

// Only the second waypoint is ever in question: it stays if it lies on the line between its
// neighbours. At (3, 3.05) it misses the diagonal by just 0.05 in y and is dropped already.
TEST(UnitPath, CornerCutKeepsOnlyStraightLines) {
  const struct {
    Waypoint w1;
    size_t left;
  } cases[] = {
      {at(3.0f, 1.0f), 2u},   // a corner: dropped
      {at(2.0f, 2.0f), 3u},   // on the line from w2 to w0: kept
      {at(1.5f, 1.5f), 3u},
      {at(3.0f, 3.05f), 2u},  // just off the line
  };
  for (const auto& c : cases) {
    UnitPath path;
    // Filled in directly, as push would rewrite the steps.
    path.waypoints = {at(3.0f, 3.0f), c.w1, at(1.0f, 1.0f)};
    path.cutCorner();
    EXPECT_EQ(path.size(), c.left) << c.w1.x << "," << c.w1.y;
    EXPECT_FLOAT_EQ(path.waypoints.front().x, 3.0f);
  }
  // With two waypoints there is nothing between the ends, and both must survive.
  UnitPath two;
  two.waypoints = {at(3.0f, 3.0f), at(1.0f, 1.0f)};
  two.cutCorner();
  EXPECT_EQ(two.size(), 2u);
}

// The unit stands at the back and the goal at the front. The walk is one cell right and one cell
// down; a move of 1.5 uses 1.0 to reach (1.5, 0.5), drops the start and spends 0.5 on the next
// leg, ending at (1.5, 1.0) with the step (0, 1). Landing exactly on a waypoint leaves that
// waypoint's own step.
TEST(UnitPath, AdvanceWalksDropsPassedWaypointsAndKeepsTheLast) {
  const struct {
    float d;
    size_t left;
    float x, y;
    int32_t stepX, stepY;
  } cases[] = {
      {0.0f, 3u, 0.5f, 0.5f, 7, 7},  // no move: the step stays
      {0.5f, 3u, 1.0f, 0.5f, 1, 0},
      {1.0f, 2u, 1.5f, 0.5f, 7, 7},  // exactly on a waypoint: it becomes the last
      {1.5f, 2u, 1.5f, 1.0f, 0, 1},
      {2.0f, 1u, 1.5f, 1.5f, 7, 7},
      {50.0f, 1u, 1.5f, 1.5f, 7, 7},  // the destination stays
  };
  for (const auto& c : cases) {
    UnitPath path;
    path.waypoints = {at(1.5f, 1.5f), at(1.5f, 0.5f), at(0.5f, 0.5f)};
    path.advance(c.d);
    ASSERT_EQ(path.size(), c.left) << c.d;
    const Waypoint& last = path.waypoints.back();
    EXPECT_NEAR(last.x, c.x, 1e-4f) << c.d;
    EXPECT_NEAR(last.y, c.y, 1e-4f) << c.d;
    EXPECT_EQ(last.stepX, c.stepX) << c.d;
    EXPECT_EQ(last.stepY, c.stepY) << c.d;
  }
  UnitPath path;
  // Four up and then a 3-4-5 diagonal make 9; the loose tolerance leaves room for an approximate
  // root.
  path.waypoints = {at(4.0f, 4.0f), at(1.0f, 0.0f), at(1.0f, 4.0f)};
  EXPECT_NEAR(path.length(), 9.0f, 1e-2f);
  UnitPath same;  // waypoints on one spot are passed even by a move of 0
  // Of the three waypoints on (1, 1) two are dropped and one stays as the unit's place, with the
  // goal in front. Legs without length must not stall a walk or set a direction.
  same.waypoints = {at(1.0f, 3.0f), at(1.0f, 1.0f), at(1.0f, 1.0f), at(1.0f, 1.0f)};
  same.advance(0.0f);
  EXPECT_EQ(same.size(), 2u);
  EXPECT_EQ(same.waypoints.back().stepX, 7);
}

// A level whose whole ground is walkable, loaded from a small text with a rock
// heap on it.
class UnitWalk : public test::LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    ASSERT_TRUE(loadLevel(level, "<obstacle type='rockheap' x='14' y='16'/>"));
  }

  Level level;
};

// Uses the points the level file's own obstacle offers, so loading, planning and walking are
// checked together.
TEST_F(UnitWalk, PathToTheActionPointsOfALoadedObstacle) {
  auto* heap = find<LevelObstacle>(level);
  ASSERT_NE(heap, nullptr);
  const std::vector<ActionPoint>& points = heap->getActionPoints(1);
  ASSERT_FALSE(points.empty());
  LevelUnit unit(LevelGrid::cellIndex(8, 10));
  unit.level = &level;
  // On success this points into the list handed in, so that list has to outlive it.
  const ActionPoint* reached = nullptr;
  ASSERT_TRUE(unit.pathToActionPoint(points, 0, &reached, true));
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(unit.path.waypoints.front().cell, LevelGrid::cellIndex(reached->cell));
  // Stops when only the destination is left, since advance never drops that one; the 200 steps
  // only keep a stuck walk from looping for ever.
  for (int i = 0; i < 200 && unit.path.size() > 1; ++i) unit.advance(0.3f);
  EXPECT_EQ(unit.cell, LevelGrid::cellIndex(reached->cell));
}

// A walk to where the unit already stands still succeeds with a path that is not empty, so callers
// may read its front waypoint.
TEST_F(UnitWalk, PathToItsOwnCellEndsWhereItStarts) {
  LevelUnit unit(LevelGrid::cellIndex(8, 10));
  unit.level = &level;
  ASSERT_TRUE(unit.pathToCell(unit.cell));
  ASSERT_FALSE(unit.path.empty());
  for (const Waypoint& w : unit.path.waypoints) {
    EXPECT_EQ(w.cell, unit.cell);
    // Cutting off the fraction turns a position into its column or row: 8.5 gives 8.
    EXPECT_EQ(int32_t(w.x), 8);
    EXPECT_EQ(int32_t(w.y), 10);
  }
}

TEST_F(UnitWalk, PathToACellRunsFromTheUnitToTheMiddleOfTheGoal) {
  LevelUnit unit(LevelGrid::cellIndex(5, 10));
  unit.level = &level;
  const int32_t goal = LevelGrid::cellIndex(9, 10);
  ASSERT_TRUE(unit.pathToCell(goal));
  const Waypoint& front = unit.path.waypoints.front();
  EXPECT_EQ(front.cell, goal);
  EXPECT_FLOAT_EQ(front.x, 9.5f);
  EXPECT_EQ(front.stepX, 1);  // the goal less the cell before it
  EXPECT_EQ(front.stepY, 0);
  EXPECT_FLOAT_EQ(unit.path.waypoints.back().x, 5.5f);
  EXPECT_NEAR(unit.path.length(), 4.0f, 1e-3f);

  // The way of 4 cells needs 14 steps of 0.3, well under the limit.
  for (int i = 0; i < 100 && unit.path.size() > 1; ++i) unit.advance(0.3f);
  EXPECT_EQ(unit.path.size(), 1u);
  EXPECT_EQ(unit.cell, goal);
  EXPECT_FLOAT_EQ(unit.x, 9.5f);

  unit.path.clear();
  // The cell count is one past the last valid index. The path is emptied first, so that anything
  // left behind by the failed plan would be seen.
  EXPECT_FALSE(unit.pathToCell(LevelGrid::kCellCount));
  EXPECT_TRUE(unit.path.empty());  // unchanged
  LevelUnit alone(0);
  EXPECT_FALSE(alone.pathToCell(5));  // no level
}

// The end is the cell plus the shift inside it, (9 + 0.25, 12 + 0.8), and the step there is the
// point's own direction, left, although the unit comes walking from the left.
TEST_F(UnitWalk, PathToAnActionPointEndsOnItsSpotWithItsFacing) {
  LevelUnit unit(LevelGrid::cellIndex(5, 12));
  unit.level = &level;
  ActionPoint far;
  far.cell = {12, 3};
  far.priority = 2;
  ActionPoint point;
  point.cell = {9, 12};
  point.inTileShift = {0.25f, 0.8f};
  point.direction = {-1, 0};
  point.animationName = "kirka_left";
  point.priority = 1;
  const std::vector<ActionPoint> points = {far, point};
  const ActionPoint* reached = nullptr;
  ASSERT_TRUE(unit.pathToActionPoint(points, 1, &reached, true));
  ASSERT_EQ(reached, &points[1]);
  const Waypoint& front = unit.path.waypoints.front();
  EXPECT_FLOAT_EQ(front.x, 9.25f);
  EXPECT_FLOAT_EQ(front.y, 12.8f);
  EXPECT_EQ(front.stepX, -1);
  EXPECT_EQ(front.stepY, 0);
  // The middle of the point's cell is off the straight line: cut.
  ASSERT_GE(unit.path.size(), 2u);
  // Kept, that middle would take the unit past the spot to x = 9.5 and then back to 9.25.
  EXPECT_FALSE(unit.path.waypoints[1].x == 9.5f && unit.path.waypoints[1].y == 12.5f);

  // A plan that fails, for a point that cannot be reached or for an empty list, has to leave the
  // walk in progress as it was.
  const std::vector<Waypoint> before = unit.path.waypoints;
  ActionPoint walledIn;
  walledIn.cell = {30, 30};
  EXPECT_FALSE(unit.pathToActionPoint({walledIn}, 0, &reached, true));
  EXPECT_FALSE(unit.pathToActionPoint({}, 0, &reached, true));
  EXPECT_EQ(unit.path.size(), before.size());
}

// The position does move off the grid, from 0.5 to -0.5, and the facing follows it, but the cell
// keeps its last valid index, so code that looks things up by cell never gets a bad one.
TEST_F(UnitWalk, AWaypointOffTheGridKeepsTheLastCell) {
  LevelUnit unit(LevelGrid::cellIndex(0, 5));
  unit.path.waypoints = {at(-3.5f, 5.5f), at(0.5f, 5.5f)};
  unit.advance(1.0f);
  EXPECT_FLOAT_EQ(unit.x, -0.5f);
  EXPECT_EQ(unit.cell, LevelGrid::cellIndex(0, 5));
  EXPECT_EQ(unit.facingX, -1);
}

// The corner is the cell's far edge on both axes. From the middle the offset in x is -30 + 14 =
// -16; moved back by half a cell in column and row it doubles to -60 + 28 = -32.
TEST(LevelUnitScreen, TheMiddleOfTheCellIsHalfAStepFromItsCorner) {
  LevelUnit unit(LevelGrid::cellIndex(8, 10));
  const kavrion::Point corner = LevelGrid::cellOrigin(unit.cell);
  const kavrion::Point p = unit.screenPosition();
  EXPECT_EQ(p.x, corner.x - 30 + 14);
  EXPECT_EQ(p.y, corner.y - 7 - 17);
  // Only the position is changed and not the cell, which shows that the screen point follows x and
  // y.
  unit.x = 8.0f;  // the cell's column edge: a whole column step
  unit.y = 10.0f;
  EXPECT_EQ(unit.screenPosition().x, corner.x - 60 + 28);
}

}  // namespace
}  // namespace orvu
