// orvu::LevelGrid: cell indexes and corner points from the constant row table.
#include "orvu/level/LevelGrid.h"

#include "kavrion/core/Log.h"

namespace orvu {
namespace {

// corner x, corner y, cells, running total, first column
constexpr LevelGrid::Row kRows[LevelGrid::kRowCount] = {
    {1284, 12, 3, 3, 17},   {1076, 2, 6, 9, 14},    {928, 7, 9, 18, 12},    {780, 12, 11, 29, 10},
    {572, 2, 15, 44, 7},    {424, 7, 17, 61, 5},    {276, 12, 20, 81, 3},   {68, 2, 23, 104, 0},
    {40, 37, 24, 128, 0},   {12, 72, 24, 152, 0},   {-16, 107, 24, 176, 0}, {16, 157, 24, 200, 1},
    {-12, 192, 24, 224, 1}, {20, 242, 24, 248, 2},  {-8, 277, 24, 272, 2},  {24, 327, 24, 296, 3},
    {-4, 362, 24, 320, 3},  {28, 412, 24, 344, 4},  {0, 447, 24, 368, 4},   {-28, 482, 23, 391, 4},
    {4, 532, 19, 410, 5},   {-24, 567, 17, 427, 5}, {8, 617, 14, 441, 6},   {-20, 652, 11, 452, 6},
    {12, 702, 8, 460, 7},   {-16, 737, 6, 466, 7},  {16, 787, 2, 468, 8},
};

}  // namespace

const LevelGrid::Row* LevelGrid::row(int32_t r) {
  return r >= 0 && r < kRowCount ? &kRows[r] : nullptr;
}

// Row 0 starts at column 17 and has 3 cells, so columns 17 to 19 are inside. A row outside the
// table has no cells.
bool LevelGrid::isInside(int32_t column, int32_t r) {
  const Row* info = row(r);
  // Columns compared in 64 bits: any int32 column is a valid question.
  return info && column >= info->firstColumn &&
         int64_t{column} < int64_t{info->firstColumn} + info->cells;
}

int32_t LevelGrid::cellIndex(int32_t column, int32_t r) {
  // Zero is also the index of a real cell, column 17 of row 0. Callers that must tell the two
  // apart ask isInside first.
  if (!isInside(column, r)) return 0;
  const Row& info = kRows[r];
  // The running total includes the row itself, so taking its cells off gives the row's first
  // index. Column 15 of row 1 gives 9 - 6 + (15 - 14) = 4.
  return info.runningTotal - info.cells + (column - info.firstColumn);
}

kavrion::Point LevelGrid::cellOrigin(int32_t index) {
  if (index < 0 || index >= kCellCount) {
    kavrion::log("%s: cell index %d outside the grid", "orvu::LevelGrid::cellOrigin", index);
    return {};
  }
  // Ends inside the table as long as kCellCount is not above the last running total, 468. Index 4
  // stops at row 1, where k becomes 4 - 3 = 1.
  int32_t r = 0;
  while (index >= kRows[r].runningTotal) ++r;
  int32_t k = index - (kRows[r].runningTotal - kRows[r].cells);
  // The column step has both an x and a y part, since the rows run at a slant.
  return {kRows[r].cornerX + k * kColumnStep.x, kRows[r].cornerY + k * kColumnStep.y};
}

kavrion::Point LevelGrid::cellPoint(const kavrion::Point& cell) {
  return cellOrigin(cellIndex(cell));
}

}  // namespace orvu
