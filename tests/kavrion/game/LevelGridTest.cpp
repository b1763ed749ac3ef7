// The generic level's grid: map points and cells of the corner cells, points
// off the grid, and the digit tables of the level file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/game/strategy/LevelGrid.h"
#include "support/LogCapture.h"

namespace kavrion::game::strategy {
namespace {

// One corner of the 103 x 123 grid. The figures follow one linear map: a column adds (60, 15) and
// a row adds (-28, 35), so a cell's middle lies (16, 25) from its corner, as in (731, -826) to
// (747, -801).
struct CornerCase {
  Point cell;
  Point corner;  // its map point
  Point centre;  // the map point of its middle
};

TEST(LevelGridTest, CornerCellsMapBothWays) {
  const CornerCase cases[] = {
      {{0, 0}, {731, -826}, {747, -801}},
      {{102, 0}, {6851, 704}, {6867, 729}},
      {{0, 122}, {-2685, 3444}, {-2669, 3469}},
      {{102, 122}, {3435, 4974}, {3451, 4999}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    EXPECT_EQ(gridCellPoint(c.cell), c.corner);
    Vector2 middle = gridPointOf(Vector2{c.cell.x + 0.5f, c.cell.y + 0.5f});
    EXPECT_FLOAT_EQ(middle.x, static_cast<float>(c.centre.x));
    EXPECT_FLOAT_EQ(middle.y, static_cast<float>(c.centre.y));
    // Starts off the grid, so a lookup that reports success without storing a cell fails the
    // comparison below.
    Point found{-1, -1};
    ASSERT_TRUE(gridCellAt(c.centre, found));
    EXPECT_EQ(found, c.cell);
    // The inverse map divides, so the whole cell numbers come back with a small rounding error.
    Vector2 f = gridFractionalCell(c.corner);
    EXPECT_NEAR(f.x, static_cast<float>(c.cell.x), 1e-4f);
    EXPECT_NEAR(f.y, static_cast<float>(c.cell.y), 1e-4f);
  }
}

TEST(LevelGridTest, PointsOffTheGridHaveNoCell) {
  const Point outside[] = {
      {730, -826},        // just left of cell (0, 0)'s corner
      {0, 0},             // above the first column
      {6867 + 60, 729},   // right of the last column
      {3451, 4999 + 40},  // below the last row
      {INT32_MIN, INT32_MIN},
      {INT32_MAX, INT32_MAX},
  };
  // The first two points lie at columns of about -0.01 and -0.98, so rounding toward zero would
  // wrongly put both in column 0. The extreme values leave no room for 32-bit differences from the
  // grid's origin.
  for (const Point& p : outside) {
    // A failed lookup must leave the caller's cell untouched.
    Point cell{7, 7};
    EXPECT_FALSE(gridCellAt(p, cell)) << p.x << "," << p.y;
    EXPECT_EQ(cell, (Point{7, 7}));
  }
  EXPECT_FALSE(isInsideGrid(Point{-1, 0}));
  EXPECT_FALSE(isInsideGrid(Point{103, 0}));
  EXPECT_FALSE(isInsideGrid(Point{0, 123}));
}

TEST(LevelGridTest, DigitTables) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<uint8_t> head;  // the first cells
    int32_t digits;             // non-zero cells expected in all
    size_t lines;
  };
  // One digit more than the table holds; the surplus costs one log line and the table keeps its
  // size.
  std::string full(kLevelCellCount + 1, '3');
  const Case cases[] = {
      {"short", "0123", {0, 1, 2, 3, 0}, 3, 0},
      {"one digit too many", full, {3, 3}, kLevelCellCount, 1},
      {"CR/LF, blanks and tabs", "1\r\n2 3\t4\n", {1, 2, 3, 4, 0}, 4, 0},
      {"a letter ends it", "12x3", {1, 2, 0, 0}, 2, 1},
      {"empty", "", {0, 0}, 0, 0},
  };
  kavrion::test::LogCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> cells;
    // The table always comes out at full size here: cells the text does not reach are 0, as the
    // trailing 0 in several heads shows.
    readDigitTable(c.text.c_str(), "navigation", cells);
    ASSERT_EQ(cells.size(), static_cast<size_t>(kLevelCellCount));
    for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(cells[i], c.head[i]) << i;
    int32_t nonZero = 0;
    for (uint8_t v : cells) nonZero += v != 0;
    EXPECT_EQ(nonZero, c.digits);
    // Taken once per case, so the count covers this table's lines alone.
    std::vector<std::string> lines = kavrion::test::LogCapture::take();
    ASSERT_EQ(lines.size(), c.lines);
    if (!lines.empty()) {
      EXPECT_EQ(lines[0].rfind("kavrion::game::strategy::readDigitTable: <navigation>", 0), 0u)
          << lines[0];
    }
  }
  std::vector<uint8_t> cells;
  // Null text gives a full table of zeros, which is what makes the indexed writes below valid.
  readDigitTable(nullptr, "roads", cells);
  EXPECT_EQ(writeDigitTable(cells), std::string(kLevelCellCount, '0'));
  cells[0] = 7;
  cells[kLevelCellCount - 1] = 12;  // modulo 10
  std::string text = writeDigitTable(cells);
  EXPECT_EQ(text.size(), static_cast<size_t>(kLevelCellCount));
  EXPECT_EQ(text.front(), '7');
  EXPECT_EQ(text.back(), '2');
}

}  // namespace
}  // namespace kavrion::game::strategy
