// The generic level's cell tables: road shapes, the path search with its
// walk-back, terrain factors and the fog over a loaded text-map level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "LevelTestSupport.h"

namespace kavrion::game::strategy {
namespace {

using test::LevelFixture;
using test::levelFromMap;
using test::TestLevelObject;

class LevelNavigationTest : public LevelFixture {
 protected:
  // An object far off in the blocked part of the grid with one point on the cell.
  static TestLevelObject* pointAt(const Point& goal, int32_t priority = 1) {
    auto* object = new TestLevelObject(Point{90, 110});
    object->clearActionPoints();
    ActionPoint p;
    p.shift = Point{goal.x - 90, goal.y - 110};
    p.priority = priority;
    p.inTileShift = Vector2{0.5f, 0.5f};
    object->addActionPoints(&p, 1);
    return object;
  }
};

TEST_F(LevelNavigationTest, RoadShapesFromTheFourNeighbours) {
  Level level(nullptr, 0);
  struct Road {
    Point cell;
    uint8_t before;
    uint8_t frame;  // drawn frame: value - 1
  };
  const Road roads[] = {
      // a cross
      {{5, 5}, 1, 15},
      {{5, 4}, 1, 4},
      {{6, 5}, 1, 8},
      {{5, 6}, 1, 1},
      {{4, 5}, 1, 2},
      // a line
      {{0, 10}, 1, 2},
      {{1, 10}, 1, 10},
      {{2, 10}, 1, 8},
      // the edges: no neighbour beyond them, none wrapping round to the next row
      {{102, 0}, 1, 0},
      {{0, 1}, 1, 0},
      {{0, 121}, 1, 4},
      {{0, 122}, 1, 1},
      {{102, 122}, 1, 0},
      // a second style keeps its sixteen
      {{50, 50}, 17, 16},
  };
  for (const Road& r : roads) level.roads[cellIndex(r.cell)] = r.before;
  level.updateRoads();
  for (const Road& r : roads) {
    EXPECT_EQ(level.roads[cellIndex(r.cell)] - 1, r.frame) << r.cell.x << "," << r.cell.y;
  }
  level.updateRoads();  // shapes stay
  EXPECT_EQ(level.roads[cellIndex(Point{5, 5})], 16);
}

TEST_F(LevelNavigationTest, PathSearch) {
  struct Case {
    const char* label;
    std::vector<std::string> map;
    std::vector<Point> starts;
    Point goal;
    size_t index;             // the start reached; starts.size() for none
    std::vector<Point> path;  // exact cells from the goal back, when given
    size_t length;            // else the path's length
  };
  const Case cases[] = {
      {"straight", {"......"}, {{0, 0}}, {4, 0}, 0, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}, 4},
      {"around a wall", {"..#..", "..#..", "....."}, {{0, 0}}, {4, 0}, 0, {}, 8},
      {"over terrain",
       {"2345.", "#####"},
       {{0, 0}},
       {4, 0},
       0,
       {{4, 0}, {3, 0}, {2, 0}, {1, 0}},
       4},
      {"walled in", {"...#.", "...##"}, {{0, 0}}, {4, 0}, 1, {}, 0},
      {"on the point", {"....."}, {{2, 0}}, {2, 0}, 0, {{2, 0}}, 1},
      {"the nearer of two", {"......"}, {{0, 0}, {5, 0}}, {3, 0}, 1, {{3, 0}, {4, 0}}, 2},
      {"a blocked start", {"#...."}, {{0, 0}}, {3, 0}, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Level level(kFactors, 2);
    ASSERT_TRUE(loadText(level, levelFromMap(c.map)));
    TestLevelObject* object = pointAt(c.goal);
    level.addObject(object);
    object->release();
    level.rebuildNavigation();
    std::vector<Point> path;
    const ActionPoint* reached = nullptr;
    size_t index = level.findPath(c.starts, object, kActionDefault, 1, &path, &reached);
    EXPECT_EQ(index, c.index);
    if (!c.path.empty()) {
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_EQ(path.size(), c.length);
    }
    if (index == c.starts.size()) continue;
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->cell, c.goal);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), c.goal);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      EXPECT_EQ(std::abs(path[i].x - path[i + 1].x) + std::abs(path[i].y - path[i + 1].y), 1);
      EXPECT_TRUE(level.isPassable(path[i]));
    }
  }
}

TEST_F(LevelNavigationTest, PrioritiesAndFootprints) {
  Level level(kFactors, 2);
  ASSERT_TRUE(loadText(level, levelFromMap({".....", ".....", "....."})));
  auto* object = new TestLevelObject(Point{2, 1});  // points (3, 1) 1, (2, 2) 2, (1, 1) 3
  level.addObject(object);
  object->release();
  level.rebuildNavigation();
  EXPECT_FALSE(level.isPassable(Point{2, 1}));  // its footprint
  std::vector<Point> path;
  EXPECT_EQ(level.findPath({{4, 2}}, object, kActionDefault, 3, &path, nullptr), 0u);
  EXPECT_EQ(path.front(), (Point{1, 1}));
  // Points 1 and 2 lie two cells away: the goal reached last in the sweep wins.
  EXPECT_EQ(level.findPath({{4, 2}}, object, kActionDefault, 0, &path, nullptr), 0u);
  EXPECT_EQ(path.front(), (Point{2, 2}));
  object->walkable = true;
  level.rebuildNavigation();
  EXPECT_TRUE(level.isPassable(Point{2, 1}));
  // With no unit every object is out of reach.
  EXPECT_TRUE(object->unreachable);
}

TEST_F(LevelNavigationTest, TerrainSpeedFactors) {
  Level level(kFactors, 2);
  ASSERT_TRUE(loadText(level, levelFromMap({".2349"})));
  const float expected[] = {1.0f, 0.5f, 2.0f, 1.0f, 1.0f};  // bytes 0, 1, 2, 3 and 8
  for (int32_t c = 0; c < 5; ++c)
    EXPECT_FLOAT_EQ(level.speedFactorAt(Point{c, 0}), expected[c]) << c;
  EXPECT_EQ(level.terrain[cellIndex(Point{1, 0})], 1);
  EXPECT_EQ(level.terrain[cellIndex(Point{4, 0})], 8);
  EXPECT_FLOAT_EQ(level.speedFactorAt(Point{-5, 0}), 1.0f);
}

TEST_F(LevelNavigationTest, FogWithOneFighter) {
  Level level(nullptr, 0);
  ASSERT_TRUE(loadText(level, levelFromMap({"."})));
  auto* fighter = new TestLevelObject(Point{20, 30});
  fighter->rect = CellRect{18, 28, 22, 31};
  level.addObject(fighter);
  fighter->release();
  level.refreshFog();
  for (int32_t r = 26; r <= 33; ++r) {
    for (int32_t c = 16; c <= 24; ++c) {
      bool inside = c >= 18 && c <= 22 && r >= 28 && r <= 31;
      EXPECT_EQ(level.isFogged(Point{c, r}), !inside) << c << "," << r;
    }
  }
  // Vertex alphas: clear near the fighter's cell, full far off, graded between,
  // each by the vertex's own point between cells.
  int clear = 0, graded = 0, full = 0, between = 0;
  for (int32_t i = 0; i < level.fogLatticeRows(); ++i) {
    for (int32_t j = 0; j < level.fogLatticeColumns(); ++j) {
      Vector2 f = gridFractionalCell(Point{j * Level::kFogLattice, i * Level::kFogLattice});
      float dx = f.x - 20.0f, dy = f.y - 30.0f;
      float d = (dx * dx + dy * dy) / 100.0f;
      uint8_t alpha = level.fogVertexAlpha(j, i);
      if (d <= 0.7f) {
        EXPECT_EQ(alpha, 0) << j << "," << i;
        ++clear;
      } else if (d >= 1.0f) {
        EXPECT_EQ(alpha, 255) << j << "," << i;
        ++full;
      } else {
        float t = (d - 0.7f) * 3.4f;
        EXPECT_EQ(alpha, static_cast<uint8_t>((t < 1.0f ? t : 1.0f) * 255.0f)) << j << "," << i;
        ++graded;
        if (f.x != std::floor(f.x) || f.y != std::floor(f.y)) ++between;
      }
    }
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(graded, 0);
  EXPECT_GT(between, 0);
  EXPECT_GT(full, 0);
  // 1366 x 768 pixels: one tile of 58 x 33 vertices.
  EXPECT_EQ(level.fogLatticeColumns(), 58);
  EXPECT_EQ(level.fogLatticeRows(), 33);
}

TEST_F(LevelNavigationTest, OnlySixteenFightersThinTheFog) {
  Level level(nullptr, 0);
  ASSERT_TRUE(loadText(level, levelFromMap({"."})));
  std::vector<TestLevelObject*> fighters;
  for (int32_t n = 0; n < 17; ++n) {
    // Each clears its own cell; the sixteen first lie on row 100, far from the 17th.
    Point cell = n < 16 ? Point{n * 6, 100} : Point{20, 30};
    auto* f = new TestLevelObject(cell);
    f->rect = CellRect{cell.x, cell.y, cell.x, cell.y};
    level.addObject(f);
    f->release();
    fighters.push_back(f);
  }
  level.refreshFog();
  EXPECT_FALSE(level.isFogged(Point{20, 30}));
  EXPECT_FALSE(level.isFogged(Point{0, 100}));
  EXPECT_TRUE(level.isFogged(Point{21, 30}));
  // The vertex nearest the 17th's cell stays fully fogged.
  Point corner = gridCellPoint(Point{20, 30});
  int32_t j = (corner.x + Level::kFogLattice / 2) / Level::kFogLattice;
  int32_t i = (corner.y + Level::kFogLattice / 2) / Level::kFogLattice;
  EXPECT_EQ(level.fogVertexAlpha(j, i), 255);
  // Without the first sixteen it thins.
  for (int32_t n = 0; n < 16; ++n) fighters[n]->fogFighter = false;
  level.refreshFog();
  EXPECT_EQ(level.fogVertexAlpha(j, i), 0);
}

}  // namespace
}  // namespace kavrion::game::strategy
