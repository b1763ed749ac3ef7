// The cell grid: indexes and corners of chosen cells, every row against the
// lattice, and every cell outside the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "orvu/data/LevelGrid.h"

namespace orvu {
namespace {

using kavrion::Point;

// Checks how LevelGrid maps between columns and rows, running cell indexes, corner pixels and
// pixels of the field. Chosen cells pin worked numbers, the row table is compared with the lattice
// formula, and sweeps over cells and pixels show that the mappings agree with each other. The rows
// are ragged: row 0 holds columns 17 to 19, row 1 begins at 14. What lies outside is told in
// different ways: cellIndex gives 0, which is also the first cell, so isInside must be asked too,
// while cellIndexAt gives 468, the cell count.
TEST(LevelGrid, IndexesOfChosenCells) {
  const struct {
    int32_t column, row, index;
    bool inside;
  } cases[] = {
      {17, 0, 0, true},          {19, 0, 2, true},          {20, 0, 0, false},  {16, 0, 0, false},
      {14, 1, 3, true},          {18, 1, 7, true},          {0, 7, 81, true},   {22, 7, 103, true},
      {23, 7, 0, false},         {0, 8, 104, true},         {8, 26, 466, true}, {9, 26, 467, true},
      {10, 26, 0, false},        {0, 0, 0, false},          {5, -1, 0, false},  {8, 27, 0, false},
      {INT32_MAX, 10, 0, false}, {INT32_MIN, 10, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelGrid::isInside(c.column, c.row), c.inside) << c.column << "," << c.row;
    EXPECT_EQ(LevelGrid::cellIndex(c.column, c.row), c.index) << c.column << "," << c.row;
  }
}

TEST(LevelGrid, CornersOfChosenCells) {
  EXPECT_EQ(LevelGrid::cellOrigin(0), (Point{1284, 12}));
  EXPECT_EQ(LevelGrid::cellOrigin(2), (Point{1404, 42}));
  EXPECT_EQ(LevelGrid::cellOrigin(104), (Point{40, 37}));
  EXPECT_EQ(LevelGrid::cellOrigin(7), (Point{1316, 62}));
  EXPECT_EQ(LevelGrid::cellOrigin(467), (Point{76, 802}));
  EXPECT_EQ(LevelGrid::cellPoint(Point{18, 1}), LevelGrid::cellOrigin(7));
}

TEST(LevelGrid, TheRowTableAgreesWithTheLattice) {
  int32_t total = 0;
  for (int32_t r = 0; r < LevelGrid::kRowCount; ++r) {
    const LevelGrid::Row* row = LevelGrid::row(r);
    ASSERT_NE(row, nullptr);
    total += row->cells;
    // The running total includes the row's own cells: row 0 has 3, so its total is 3, which is
    // also the index of row 1's first cell.
    EXPECT_EQ(row->runningTotal, total) << r;
    // Corner of cell (c, r): (264 + 60c - 28r, -243 + 15c + 35r).
    EXPECT_EQ(row->cornerX, 264 + 60 * row->firstColumn - 28 * r) << r;
    EXPECT_EQ(row->cornerY, -243 + 15 * row->firstColumn + 35 * r) << r;
    for (int32_t k = 0; k < row->cells; ++k) {
      int32_t column = row->firstColumn + k;
      int32_t index = LevelGrid::cellIndex(column, r);
      EXPECT_EQ(LevelGrid::cellOrigin(index),
                (Point{264 + 60 * column - 28 * r, -243 + 15 * column + 35 * r}))
          << column << "," << r;
    }
  }
  EXPECT_EQ(total, LevelGrid::kCellCount);
  EXPECT_EQ(LevelGrid::row(-1), nullptr);
  EXPECT_EQ(LevelGrid::row(27), nullptr);
}

TEST(LevelGrid, EveryIndexOnce) {
  std::vector<int> seen(LevelGrid::kCellCount, 0);
  for (int32_t r = -2; r < 30; ++r) {
    for (int32_t c = -2; c < 30; ++c) {
      // Without the isInside test the cells outside, whose cellIndex is 0, would be counted as
      // cell 0.
      if (LevelGrid::isInside(c, r)) ++seen[LevelGrid::cellIndex(c, r)];
    }
  }
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) EXPECT_EQ(seen[i], 1) << i;
}

TEST(LevelGrid, CoordinatesOfIndexes) {
  const struct {
    int32_t index;
    Point coords;
  } cases[] = {
      {0, {17, 0}},   {2, {19, 0}},   {3, {14, 1}},   {7, {18, 1}},         {104, {0, 8}},
      {466, {8, 26}}, {467, {9, 26}}, {468, {0, 27}}, {INT32_MAX, {0, 27}}, {-1, {0, 27}},
  };
  // Indexes outside 0 to 467 give {0, 27}, the start of the row past the last, rather than a real
  // cell.
  for (const auto& c : cases) EXPECT_EQ(LevelGrid::cellCoords(c.index), c.coords) << c.index;
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    EXPECT_EQ(LevelGrid::cellIndex(LevelGrid::cellCoords(i)), i) << i;
  }
}

// The middle of a cell's parallelogram: its corner less half of both steps.
Point cellMiddle(int32_t index) {
  const Point corner = LevelGrid::cellOrigin(index);
  // With steps (60, 15) and (-28, 35) half their sum is (16, 25), so cell 7 with its corner at
  // (1316, 62) has its middle at (1300, 37).
  return {corner.x - (LevelGrid::kColumnStep.x + LevelGrid::kRowStep.x) / 2,
          corner.y - (LevelGrid::kColumnStep.y + LevelGrid::kRowStep.y) / 2};
}

bool inField(const Point& p) { return p.x >= 0 && p.x < 1366 && p.y >= 0 && p.y < 768; }

TEST(LevelGrid, CellAtChosenPixels) {
  const struct {
    Point pixel;
    int32_t index;
  } cases[] = {
      {{1300, 37}, 7},
      {{1284, 12}, 0},  // a corner belongs to its own cell
      {{1268, -13}, 0},
      // Below the last row and right of a row's last cell: outside.
      {{104, 767}, 468},
      {{1365, 451}, 468},
      {{608, 767}, 468},
      {{1112, 767}, 468},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelGrid::cellIndexAt(c.pixel), c.index) << c.pixel.x << "," << c.pixel.y;
  }
}

TEST(LevelGrid, EveryPixelOfTheFieldIsACellOrOutside) {
  std::vector<int32_t> hits(LevelGrid::kCellCount + 1, 0);
  for (int32_t y = 0; y < 768; ++y) {
    for (int32_t x = 0; x < 1366; ++x) {
      const int32_t index = LevelGrid::cellIndexAt({x, y});
      // These two stop the test before a bad index writes outside hits, whose extra last slot
      // counts the pixels in no cell.
      ASSERT_GE(index, 0) << x << "," << y;
      ASSERT_LE(index, LevelGrid::kCellCount) << x << "," << y;
      ++hits[index];
      if (index == LevelGrid::kCellCount) continue;
      // The pixel lies in the cell's parallelogram: its fractional coordinates are
      // within a whole cell of the cell's own.
      const kavrion::Vector2 f = LevelGrid::fractionalCoordsAt({x, y});
      const Point c = LevelGrid::cellCoords(index);
      // The corner is the cell's highest coordinate, so fractions run down from it by at most one.
      // Both ends are allowed, which lets pixels on an edge pass.
      ASSERT_GE(f.x, float(c.x) - 1.0f) << x << "," << y;
      ASSERT_LE(f.x, float(c.x)) << x << "," << y;
      ASSERT_GE(f.y, float(c.y) - 1.0f) << x << "," << y;
      ASSERT_LE(f.y, float(c.y)) << x << "," << y;
    }
  }
  int32_t middlesInField = 0;
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    const Point middle = cellMiddle(i);
    if (!inField(middle)) continue;
    ++middlesInField;
    EXPECT_EQ(LevelGrid::cellIndexAt(middle), i) << i;
    // The middle is one of the pixels swept above, so its cell must have been hit.
    EXPECT_GT(hits[i], 0) << i;
  }
  // Keeps the loop from passing with most middles skipped.
  EXPECT_GT(middlesInField, 400);
}

TEST(LevelGrid, FractionalCoordinates) {
  // Both at cell 7, (18, 1), whose corner is (1316, 62): the middle, and a pixel on
  // the row edge half a column step from the corner.
  EXPECT_EQ(LevelGrid::cellIndexAt({1300, 37}), 7);
  kavrion::Vector2 f = LevelGrid::fractionalCoordsAt({1300, 37});
  // The pixel is (16, 25) short of the corner. The product with the column step is 1335; divided
  // twice by the step's length, 3825 in all, it gives 0.349, so f.x is about 17.651. The steps are
  // not at right angles, so the middle does not read one half.
  EXPECT_NEAR(f.x, 18.0f - (16 * 60 + 25 * 15) / 61.846584f / 61.846584f, 1e-4f);
  EXPECT_NEAR(f.y, 1.0f - (-16 * 28 + 25 * 35) / 44.82187f / 44.82187f, 1e-4f);
  EXPECT_EQ(LevelGrid::cellIndexAt({1286, 53}), 7);
  f = LevelGrid::fractionalCoordsAt({1286, 53});
  EXPECT_NEAR(f.x, 18.0f - (30 * 60 + 9 * 15) / 61.846584f / 61.846584f, 1e-4f);
  // Here the offset is (30, 9) and its product with the row step is -840 + 315 = -525, which
  // unlimited would give about 1.26; the result is held at the cell's own row.
  EXPECT_FLOAT_EQ(f.y, 1.0f);  // the projection falls before the corner
  // A pixel in no cell reads no row past the table.
  f = LevelGrid::fractionalCoordsAt({104, 767});
  EXPECT_EQ(f.x, 0.0f);
  EXPECT_EQ(f.y, 27.0f);
  f = LevelGrid::fractionalCoordsAt({5000, 5000});
  EXPECT_EQ(f.y, 27.0f);
}

std::vector<std::string> g_logged;
void collect(const char* line) { g_logged.push_back(line); }

TEST(LevelGrid, CornersOutsideTheGridAreRefused) {
  kavrion::setLogHook(&collect);
  for (int32_t index : {-1, 468, INT32_MAX, INT32_MIN}) {
    // Emptied for each index, so the size check proves one line per refused call.
    g_logged.clear();
    EXPECT_EQ(LevelGrid::cellOrigin(index), (Point{0, 0})) << index;
    ASSERT_EQ(g_logged.size(), 1u) << index;
    EXPECT_NE(g_logged[0].find("orvu::LevelGrid::cellOrigin"), std::string::npos);
  }
  kavrion::setLogHook(nullptr);
}

}  // namespace
}  // namespace orvu
