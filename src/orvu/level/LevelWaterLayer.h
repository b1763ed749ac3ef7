#pragma once
// The flood water over a level: the cells it covers and whether it is still
// there. While present, its cells cannot be walked and the objects on them are
// flooded.
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "orvu/level/CellFlags.h"

namespace orvu {

class LevelWaterLayer {
 public:
  bool isWaterCell(int32_t cell) const { return tiles.get(cell); }

  bool waterPresent = true;
  CellFlags tiles;
  // From the level file: the overlay's atlas, its mask and where it is drawn.
  kavrion::String spriteName;
  kavrion::String maskName;
  kavrion::Point translation;
};

}  // namespace orvu
