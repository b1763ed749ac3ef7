#pragma once
// The level's fog of war: one fogged flag per cell. Fogged cells block walking
// and fogged objects offer no actions.
#include "orvu/level/CellFlags.h"

namespace orvu {

class LevelFog {
 public:
  bool isCellFogged(int32_t cell) const { return cells.get(cell); }

  CellFlags cells;
};

}  // namespace orvu
