// LevelGrid: the cell lattice of the generic level and its digit tables.
#include "kavrion/game/strategy/LevelGrid.h"

#include <cmath>

#include "kavrion/core/Log.h"

namespace kavrion::game::strategy {
namespace {

// The determinant of the two axes: the inverse's common denominator.
constexpr int64_t kAxisDeterminant =
    int64_t{kColumnAxisX} * kRowAxisY - int64_t{kRowAxisX} * kColumnAxisY;  // 2520

// Division in C++ truncates towards zero, so the quotient is lowered by one when there is a
// remainder and the signs differ: -1 / 2520 becomes -1, not 0. Without this, points just outside
// the low edges would count as column or row 0.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool isInsideGrid(const Point& cell) {
  return cell.x >= 0 && cell.x < kLevelColumns && cell.y >= 0 && cell.y < kLevelRows;
}

// Computes in uint32_t, where wrapping is defined, and converts back at the end. Cell (1, 1) gives
// x = 731 + 60 - 28 = 763 and y = -826 + 15 + 35 = -776.
Point gridCellPoint(const Point& cell) {
  auto c = static_cast<uint32_t>(cell.x), r = static_cast<uint32_t>(cell.y);
  auto x = static_cast<uint32_t>(kGridOriginX) + static_cast<uint32_t>(kColumnAxisX) * c +
           static_cast<uint32_t>(kRowAxisX) * r;
  auto y = static_cast<uint32_t>(kGridOriginY) + static_cast<uint32_t>(kColumnAxisY) * c +
           static_cast<uint32_t>(kRowAxisY) * r;
  return Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

Vector2 gridPointOf(const Vector2& cell) {
  return Vector2{kGridOriginX + kColumnAxisX * cell.x + kRowAxisX * cell.y,
                 kGridOriginY + kColumnAxisY * cell.x + kRowAxisY * cell.y};
}

// Inverts the two axes by Cramer's rule. Point (763, -776) has dx = 32 and dy = 50, so the column
// is (35 * 32 + 28 * 50) / 2520 = 1 and the row is (60 * 50 - 15 * 32) / 2520 = 1.
Vector2 gridFractionalCell(const Point& point) {
  double dx = static_cast<double>(point.x) - kGridOriginX;
  double dy = static_cast<double>(point.y) - kGridOriginY;
  double d = static_cast<double>(kAxisDeterminant);
  return Vector2{static_cast<float>((kRowAxisY * dx - kRowAxisX * dy) / d),
                 static_cast<float>((kColumnAxisX * dy - kColumnAxisY * dx) / d)};
}

// The same inverse in whole numbers, so a point exactly on a cell border is not subject to
// rounding. The 64-bit type is needed because an int32 coordinate times an axis component can
// exceed 32 bits.
bool gridCellAt(const Point& point, Point& cell) {
  int64_t dx = int64_t{point.x} - kGridOriginX;
  int64_t dy = int64_t{point.y} - kGridOriginY;
  int64_t c = floorDiv(kRowAxisY * dx - kRowAxisX * dy, kAxisDeterminant);
  int64_t r = floorDiv(kColumnAxisX * dy - kColumnAxisY * dx, kAxisDeterminant);
  if (c < 0 || c >= kLevelColumns || r < 0 || r >= kLevelRows) return false;
  cell = Point{static_cast<int32_t>(c), static_cast<int32_t>(r)};
  return true;
}

void readDigitTable(const char* text, const char* element, std::vector<uint8_t>& cells) {
  constexpr const char* kName = "kavrion::game::strategy::readDigitTable";
  // Zeroing the full table first is what lets each early return below leave a complete table.
  cells.assign(kLevelCellCount, 0);
  int32_t count = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    char ch = *p;
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
    if (ch < '0' || ch > '9') {
      kavrion::log("%s: <%s> holds the character 0x%02X after %d digits; the rest is ignored",
                   kName, element, static_cast<unsigned>(static_cast<unsigned char>(ch)), count);
      return;
    }
    // Tested only after blanks are skipped, so trailing line breaks behind a full table raise no
    // message. It also keeps the write below inside the vector.
    if (count == kLevelCellCount) {
      kavrion::log("%s: <%s> holds more than %d digits; the rest is ignored", kName, element,
                   kLevelCellCount);
      return;
    }
    cells[count++] = static_cast<uint8_t>(ch - '0');
  }
}

std::string writeDigitTable(const std::vector<uint8_t>& cells) {
  std::string text(kLevelCellCount, '0');
  // A shorter vector leaves '0' in the remaining places, and entries past the cell count are
  // dropped. Only values 0 to 9 survive a round trip: 12 is written as '2'.
  for (int32_t i = 0; i < kLevelCellCount && i < static_cast<int32_t>(cells.size()); ++i)
    text[i] = static_cast<char>('0' + cells[i] % 10);
  return text;
}

}  // namespace kavrion::game::strategy
