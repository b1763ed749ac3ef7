#pragma once
// One flag per grid cell; cells outside 0..467 read false and ignore writes.
#include <array>
#include <cstdint>

#include "orvu/data/LevelGrid.h"

namespace orvu {

class CellFlags {
 public:
  bool get(int32_t cell) const { return isCell(cell) && flags_[cell]; }
  void set(int32_t cell, bool value) {
    if (isCell(cell)) flags_[cell] = value;
  }

 private:
  static bool isCell(int32_t cell) { return cell >= 0 && cell < LevelGrid::kCellCount; }
  std::array<bool, LevelGrid::kCellCount> flags_{};
};

}  // namespace orvu
