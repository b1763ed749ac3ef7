#pragma once
// The level's fog of war: one fogged flag per cell. Fogged cells block walking
// and fogged objects offer no actions.
#include "orvu/level/CellFlags.h"

namespace orvu {

class LevelFog {
 public:
  bool isCellFogged(int32_t cell) const { return cells.get(cell); }

  CellFlags cells;
  // From the level file's settings.
  float opacity = 1.0f;
  uint32_t colour = 0xFFFFFFu;
};

}  // namespace orvu
