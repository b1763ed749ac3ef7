#pragma once
// The generic level's cell grid: 103 columns x 123 rows laid out as a rhombic
// lattice on the map, the conversions between cells and level pixels, and the
// digit strings in which the level file stores one small number per cell.
#include <cstdint>
#include <string>
#include <vector>

#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {

constexpr int32_t kLevelColumns = 103;
constexpr int32_t kLevelRows = 123;
constexpr int32_t kLevelCellCount = kLevelColumns * kLevelRows;  // 12669

// The map point of cell (0, 0)'s corner and the two cell axes on the map.
constexpr int32_t kGridOriginX = 731;
constexpr int32_t kGridOriginY = -826;
constexpr int32_t kColumnAxisX = 60, kColumnAxisY = 15;
constexpr int32_t kRowAxisX = -28, kRowAxisY = 35;

bool isInsideGrid(const Point& cell);
// row x 103 + column; the caller checks isInsideGrid first.
inline int32_t cellIndex(const Point& cell) { return cell.y * kLevelColumns + cell.x; }

// The map point of a cell's corner (wrapping for cells far outside, which only
// malformed files give).
Point gridCellPoint(const Point& cell);
// The map point of a fractional cell (column + x, row + y), same lattice.
Vector2 gridPointOf(const Vector2& cell);
// The fractional cell under a level point.
Vector2 gridFractionalCell(const Point& point);
// The cell under a level point; false (and cell untouched) outside the grid.
bool gridCellAt(const Point& point, Point& cell);

// Reads up to 12669 digits into cells (sized to 12669, missing cells 0). Blanks
// and line breaks are skipped; digits past the 12669th are ignored and any other
// character ends the table, each with one diagnostic naming the element.
void readDigitTable(const char* text, const char* element, std::vector<uint8_t>& cells);
// One digit per cell, each value taken modulo 10.
std::string writeDigitTable(const std::vector<uint8_t>& cells);

}  // namespace kavrion::game::strategy
