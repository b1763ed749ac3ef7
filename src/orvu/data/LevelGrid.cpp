// orvu::LevelGrid: cell indexes and corner points from the constant row table.
#include "orvu/data/LevelGrid.h"

#include <algorithm>
#include <cmath>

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

bool LevelGrid::isInside(int32_t column, int32_t r) {
  const Row* info = row(r);
  // Columns compared in 64 bits: any int32 column is a valid question.
  return info && column >= info->firstColumn &&
         int64_t{column} < int64_t{info->firstColumn} + info->cells;
}

int32_t LevelGrid::cellIndex(int32_t column, int32_t r) {
  if (!isInside(column, r)) return 0;
  const Row& info = kRows[r];
  return info.runningTotal - info.cells + (column - info.firstColumn);
}

kavrion::Point LevelGrid::cellOrigin(int32_t index) {
  if (index < 0 || index >= kCellCount) {
    kavrion::log("%s: cell index %d outside the grid", "orvu::LevelGrid::cellOrigin", index);
    return {};
  }
  int32_t r = 0;
  while (index >= kRows[r].runningTotal) ++r;
  int32_t k = index - (kRows[r].runningTotal - kRows[r].cells);
  return {kRows[r].cornerX + k * kColumnStep.x, kRows[r].cornerY + k * kColumnStep.y};
}

kavrion::Point LevelGrid::cellCoords(int32_t index) {
  if (index < 0 || index >= kCellCount) return {0, kRowCount};
  int32_t r = 0;
  while (index >= kRows[r].cells) index -= kRows[r++].cells;
  return {kRows[r].firstColumn + index, r};
}

int32_t LevelGrid::cellIndexAt(const kavrion::Point& point) {
  // 64 bits: the products of any int32 pixel stay exact.
  const int64_t x = point.x, y = point.y;
  const Row& first = kRows[0];
  // Row 0's upper line at x, then whole row heights (42 pixels at fixed x) below it.
  const int64_t y0 = (kColumnStep.y * x - first.cornerX * (first.cornerY + kColumnStep.y) +
                      first.cornerY * (first.cornerX + kColumnStep.x)) /
                     kColumnStep.x;
  int64_t r = 0;
  int32_t base = 0;
  if (y > y0) {
    r = (y - y0) / kRowHeight + 1;
    if (r >= kRowCount) return kCellCount;
    base = kRows[r - 1].runningTotal;
  }
  const Row& info = kRows[r];
  // The column line through the row's first corner at y, then whole cell widths
  // (72 pixels at fixed y) right of it.
  const int64_t x0 = (info.cornerX * (info.cornerY + kRowStep.y) + kRowStep.x * y -
                      info.cornerY * (info.cornerX + kRowStep.x)) /
                     kRowStep.y;
  if (x <= x0) return base;
  const int64_t index = base + (x - x0) / kCellWidth + 1;
  // Right of the row's last cell is outside, not the next row's first cell.
  return index < info.runningTotal ? static_cast<int32_t>(index) : kCellCount;
}

kavrion::Vector2 LevelGrid::fractionalCoordsAt(const kavrion::Point& point) {
  const int32_t index = cellIndexAt(point);
  const kavrion::Point coords = cellCoords(index);
  if (index >= kCellCount) return {float(coords.x), float(coords.y)};
  const kavrion::Point corner = cellOrigin(index);
  const float dx = float(point.x - corner.x), dy = float(point.y - corner.y);
  // Distance from the corner along an edge that leads away from it (towards
  // corner - step), the projection clamped to the edge.
  auto along = [dx, dy](const kavrion::Point& step, float length) {
    float projected = -(dx * float(step.x) + dy * float(step.y)) / length;
    return std::clamp(projected, 0.0f, length);
  };
  return {float(coords.x) - along(kColumnStep, kColumnLength) / kColumnLength,
          float(coords.y) - along(kRowStep, kRowLength) / kRowLength};
}

kavrion::Point LevelGrid::cellPoint(const kavrion::Point& cell) {
  return cellOrigin(cellIndex(cell));
}

}  // namespace orvu
