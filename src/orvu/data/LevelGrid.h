#pragma once
// The level's one fixed isometric grid of 468 cells over the 1366 x 768 level
// field. Cells are addressed by (column, row) or by an index 0..467, row by row
// and within a row by column. One column step moves (60, 15) pixels, one row step
// (-28, 35); the corner point of a cell is the lowest point of its parallelogram.
// Stateless functions over one constant row table.
#include <array>
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace orvu {

class LevelGrid {
 public:
  static constexpr int32_t kRowCount = 27;
  static constexpr int32_t kCellCount = 468;
  static constexpr kavrion::Point kColumnStep = {60, 15};
  static constexpr kavrion::Point kRowStep = {-28, 35};
  // Lengths of the two steps, and the distances between neighbouring row lines at
  // a fixed x and neighbouring column lines at a fixed y.
  static constexpr float kColumnLength = 61.846584f;
  static constexpr float kRowLength = 44.82187f;
  static constexpr int32_t kRowHeight = 42;
  static constexpr int32_t kCellWidth = 72;

  struct Row {
    int32_t cornerX;  // corner of the row's first cell
    int32_t cornerY;
    int32_t cells;         // cells in the row
    int32_t runningTotal;  // cells up to and including this row
    int32_t firstColumn;
  };

  LevelGrid() = delete;

  // row in 0..26 and column within the row's cells.
  static bool isInside(int32_t column, int32_t row);
  // The index of an inside cell; 0 (also the first cell's index) for any other.
  static int32_t cellIndex(int32_t column, int32_t row);
  static int32_t cellIndex(const kavrion::Point& cell) { return cellIndex(cell.x, cell.y); }
  // The corner point of the cell; (0, 0), with a diagnostic, for an index outside
  // 0..467.
  static kavrion::Point cellOrigin(int32_t index);
  // (column, row) of an index; (0, 27) for an index outside 0..467.
  static kavrion::Point cellCoords(int32_t index);
  // The index of the cell whose parallelogram holds a level pixel, or kCellCount
  // when the pixel is below the last row or right of its row's last cell. Callers
  // reject pixels outside the 1366 x 768 field first.
  static int32_t cellIndexAt(const kavrion::Point& point);
  // The pixel in fractional cells: the cell's (column, row) less the distances
  // from its corner along the column and row edges, each edge's length a whole
  // cell. (0, 27) when the pixel is in no cell.
  static kavrion::Vector2 fractionalCoordsAt(const kavrion::Point& point);
  // The map point of a cell, cellOrigin of cellIndex: what the engine's level
  // objects and drops are placed by.
  static kavrion::Point cellPoint(const kavrion::Point& cell);
  // Null for a row outside 0..26.
  static const Row* row(int32_t row);
};

// One value per cell, in index order.
using CellValues = std::array<int32_t, LevelGrid::kCellCount>;

}  // namespace orvu
