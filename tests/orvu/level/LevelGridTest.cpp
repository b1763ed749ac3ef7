// The cell grid: indexes and corners of chosen cells, every row against the
// lattice, and every cell outside the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "orvu/level/LevelGrid.h"

namespace orvu {
namespace {

using kavrion::Point;

// Cells are numbered row by row, and a row need not start at column 0. Row 0 holds columns 17 to
// 19 as indexes 0 to 2, so row 1, starting at column 14, begins at 3, and (18, 1) is 3 + 4 = 7. A
// cell outside gives index 0, which is also the real cell (17, 0), so callers have to ask isInside
// first.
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

// Index 467 is cell (9, 26), so by the lattice its corner is 264 + 540 - 728 = 76 across and -243
// + 135 + 910 = 802 down.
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
    // The running total includes the row itself, so a row's last index is its running total less
    // one.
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

// The scan goes past the grid on each side, so a wrongly accepted cell shows up as a second count
// of index 0.
TEST(LevelGrid, EveryIndexOnce) {
  std::vector<int> seen(LevelGrid::kCellCount, 0);
  for (int32_t r = -2; r < 30; ++r) {
    for (int32_t c = -2; c < 30; ++c) {
      // The guard matters because cellIndex gives 0 for a cell outside, which would raise the
      // count of the first cell.
      if (LevelGrid::isInside(c, r)) ++seen[LevelGrid::cellIndex(c, r)];
    }
  }
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) EXPECT_EQ(seen[i], 1) << i;
}

std::vector<std::string> g_logged;
void collect(const char* line) { g_logged.push_back(line); }

// A refused index gives the point (0, 0) and exactly one log line, and 468 is the first index past
// the end.
TEST(LevelGrid, CornersOutsideTheGridAreRefused) {
  kavrion::setLogHook(&collect);
  for (int32_t index : {-1, 468, INT32_MAX, INT32_MIN}) {
    g_logged.clear();
    EXPECT_EQ(LevelGrid::cellOrigin(index), (Point{0, 0})) << index;
    ASSERT_EQ(g_logged.size(), 1u) << index;
    EXPECT_NE(g_logged[0].find("orvu::LevelGrid::cellOrigin"), std::string::npos);
  }
  // The hook is global to the process, so it is taken off before other tests log.
  kavrion::setLogHook(nullptr);
}

}  // namespace
}  // namespace orvu
