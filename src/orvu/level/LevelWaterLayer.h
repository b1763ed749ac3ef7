#pragma once
// The flood water over a level: the cells it covers, and whether it is still
// there. While present, its cells cannot be walked and the objects on them are
// flooded.
#include <array>
#include <cstdint>

#include "orvu/level/LevelGrid.h"

namespace orvu {

class LevelWaterLayer {
 public:
  // False for a cell outside 0..467.
  bool isWaterCell(int32_t cell) const;
  void setWaterCell(int32_t cell, bool water);

  bool waterPresent = true;

 private:
  std::array<bool, LevelGrid::kCellCount> tiles_{};
};

}  // namespace orvu
