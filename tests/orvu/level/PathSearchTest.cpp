// The level's path queries on hand-made maps: one table of cases, each a few
// cells of ground and road, the start cells and the action points.
#include <gtest/gtest.h>

#include <vector>

#include "orvu/level/Level.h"
#include "support/LevelTestObjects.h"

namespace orvu {
namespace {

using test::actionPoint;
using test::cellOf;

struct Cell {
  int32_t column, row;
};
struct Ground {
  // The digit may lie outside the navigation table: the last case puts a 7 on (6, 10) and expects
  // the goal there not to be found.
  int32_t column, row, digit;
};
struct Point3 {
  int32_t column, row, number;
};

// The result is the index in starts of the cell the path grew from, or starts.size() when no goal
// is reached. Starts off the grid keep their place in that count: with {-1, kCellCount, (5, 10)}
// the one usable start has index 2, so the result is 2.
struct PathCase {
  const char* label;
  std::vector<Ground> ground;  // every other cell walkable
  std::vector<Cell> roads;
  std::vector<int32_t> starts;  // cell indexes
  std::vector<Point3> points;
  int32_t pointNumber;
  int32_t result;
  std::vector<Cell> path;  // checked when the search succeeds
};

// Costs decide these paths, not cell counts. In the road case the straight way from (5, 10) to (8,
// 10) enters three plain cells, while the expected path enters four road cells and one plain one,
// so four road cells may cost no more than two plain ones. A change of the costs can change the
// expected paths.
const std::vector<PathCase>& pathCases() {
  static const std::vector<PathCase> cases = {
      {"a road is taken over a shorter plain route",
       {},
       {{5, 11}, {6, 11}, {7, 11}, {8, 11}},
       {cellOf(5, 10)},
       {{8, 10, 0}},
       0,
       0,
       {{8, 10}, {8, 11}, {7, 11}, {6, 11}, {5, 11}}},
      {"slow ground is walked around, the first link winning ties",
       {{5, 13, 2}, {6, 13, 2}, {7, 13, 2}},
       {},
       {cellOf(4, 13)},
       {{8, 13, 0}},
       0,
       0,
       {{8, 13}, {8, 12}, {7, 12}, {6, 12}, {5, 12}, {4, 12}}},
      {"the goal comes first and the start is left out",
       {},
       {},
       {cellOf(5, 10)},
       {{7, 10, 0}},
       0,
       0,
       {{7, 10}, {6, 10}}},
      {"two goals in one sweep: the one from the higher-index node",
       {},
       {},
       {cellOf(5, 12), cellOf(15, 12)},
       {{5, 11, 0}, {15, 11, 0}},
       0,
       1,
       {{15, 11}}},
      {"two goals from one node: the later link",
       {},
       {},
       {cellOf(10, 12)},
       {{10, 11, 0}, {10, 13, 0}},
       0,
       0,
       {{10, 13}}},
      {"a start on a goal point is the whole path",
       {},
       {},
       {cellOf(5, 10), cellOf(6, 10)},
       {{9, 9, 0}, {6, 10, 0}},
       0,
       1,
       {{6, 10}}},
      {"a goal of cost 0 is ignored",
       {{7, 10, 1}},
       {},
       {cellOf(5, 10)},
       {{7, 10, 0}, {5, 8, 0}},
       0,
       0,
       {{5, 8}, {5, 9}}},
      {"not found: the number of start cells",
       {{11, 11, 1}, {12, 12, 1}, {11, 13, 1}, {10, 12, 1}},
       {},
       {cellOf(5, 10), cellOf(6, 10), cellOf(7, 10)},
       {{11, 12, 0}},
       0,
       3,
       {}},
      {"no action points: the number of start cells", {}, {}, {cellOf(5, 10)}, {}, 0, 1, {}},
      {"no start cells: 0", {}, {}, {}, {{5, 10, 0}}, 0, 0, {}},
      {"the point number chooses the points",
       {},
       {},
       {cellOf(5, 10)},
       {{6, 10, 1}, {8, 10, 2}},
       2,
       0,
       {{8, 10}, {7, 10}, {6, 10}}},
      {"a point off the grid is no goal, not the first cell",
       {},
       {},
       {cellOf(17, 0)},
       {{0, 0, 0}, {30, 5, 0}},
       0,
       1,
       {}},
      {"a start off the grid is no start",
       {},
       {},
       {-1, LevelGrid::kCellCount, cellOf(5, 10)},
       {{7, 10, 0}},
       0,
       2,
       {{7, 10}, {6, 10}}},
      {"a navigation digit outside the table is blocked ground",
       {{6, 10, 7}},
       {},
       {cellOf(5, 10)},
       {{6, 10, 0}},
       0,
       1,
       {}},
  };
  return cases;
}

TEST(PathSearch, HandMadeMaps) {
  for (const PathCase& c : pathCases()) {
    SCOPED_TRACE(c.label);
    Level level;
    for (const Ground& g : c.ground) level.navigationDigits[cellOf(g.column, g.row)] = g.digit;
    for (const Cell& r : c.roads) level.roads[cellOf(r.column, r.row)] = 133;
    // The graph is derived from the digits and roads, so the rebuild has to come after both loops
    // and before the search.
    level.rebuildNavigation();
    std::vector<kavrion::game::strategy::ActionPoint> points;
    for (const Point3& p : c.points) points.push_back(actionPoint(p.column, p.row, p.number));
    // No cell has index -7, so the comparison below also shows that the search replaces what the
    // vector held instead of appending to it.
    std::vector<int32_t> path = {-7};
    const int32_t result = level.findPath(c.starts, points, c.pointNumber, &path, true);
    EXPECT_EQ(result, c.result);
    // Without a path a success is 0; the level's graph is left as it was.
    const int32_t notFound = static_cast<int32_t>(c.starts.size());
    // A start that lies on a goal keeps its index even without a path: start 1 at (6, 10) with the
    // path {(6, 10)} gives 1 again, while start 1 at (15, 12) with the path {(15, 11)} gives 0.
    // The test against notFound comes first because a failed search returns starts.size(), which
    // must not index starts.
    const bool startOnGoal = c.path.size() == 1 && result < notFound &&
                             c.starts[result] == cellOf(c.path[0].column, c.path[0].row);
    EXPECT_EQ(level.findPath(c.starts, points, c.pointNumber, nullptr, true),
              result == notFound || startOnGoal ? result : 0);
    if (c.path.empty()) continue;
    std::vector<int32_t> expected;
    for (const Cell& cell : c.path) expected.push_back(cellOf(cell.column, cell.row));
    EXPECT_EQ(path, expected);
    // Searches share the level's graph, so no distance of this one may remain in a node that can
    // be entered.
    for (const NavigationNode& node : level.graphA) {
      EXPECT_TRUE(node.distance == 0 || node.distance == kDistanceBlocked);
    }
  }
}

TEST(PathSearch, OneStartAndOneCell) {
  Level level;
  // The blocked cell lies between (5, 10) and (7, 10), so the first search has to go round it. It
  // then serves as the goal that graph A refuses and graph B accepts.
  level.navigationDigits[cellOf(6, 10)] = kGroundBlocked;
  level.rebuildNavigation();
  std::vector<int32_t> path;
  EXPECT_TRUE(level.findPathToCell(cellOf(5, 10), cellOf(7, 10), &path));
  // Stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), cellOf(7, 10));
  EXPECT_FALSE(level.findPathToCell(cellOf(5, 10), cellOf(6, 10), &path));
  // kCellCount is one past the last cell index.
  EXPECT_FALSE(level.findPathToCell(cellOf(5, 10), LevelGrid::kCellCount, &path));
  EXPECT_TRUE(level.findPathToActionPoints(cellOf(5, 10), {actionPoint(5, 12)}, 0, &path, true));
  EXPECT_EQ(path, (std::vector<int32_t>{cellOf(5, 12), cellOf(5, 11)}));
  EXPECT_FALSE(level.findPathToActionPoints(cellOf(5, 10), {actionPoint(6, 10)}, 0, &path, true));
  // Graph B knows no terrain.
  EXPECT_TRUE(level.findPathToActionPoints(cellOf(5, 10), {actionPoint(6, 10)}, 0, &path, false));
}

}  // namespace
}  // namespace orvu
