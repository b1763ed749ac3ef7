#pragma once
// The level's fog of war: one fogged flag per cell. Fogged cells block walking
// and fogged objects offer no actions.
#include <array>
#include <cstdint>

#include "orvu/level/LevelGrid.h"

namespace orvu {

class LevelFog {
 public:
  // False for a cell outside 0..467.
  bool isCellFogged(int32_t cell) const;
  void setCellFogged(int32_t cell, bool fogged);

 private:
  std::array<bool, LevelGrid::kCellCount> fogged_{};
};

}  // namespace orvu
