#pragma once
// The flood water over a level: the cells it covers and whether it is still
// there. While present, its cells cannot be walked and the objects on them are
// flooded.
#include "orvu/level/CellFlags.h"

namespace orvu {

class LevelWaterLayer {
 public:
  bool isWaterCell(int32_t cell) const { return tiles.get(cell); }

  bool waterPresent = true;
  CellFlags tiles;
};

}  // namespace orvu
