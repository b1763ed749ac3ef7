#pragma once
// The flood water over a level: the cells it covers and whether it is still
// there. While present, its cells cannot be walked and the objects on them are
// flooded.
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "orvu/level/CellFlags.h"

namespace orvu {

class Level;

class LevelWaterLayer {
 public:
  bool isWaterCell(int32_t cell) const { return tiles.get(cell); }
  // Drains the flood of the level that owns the layer: its cells become walkable
  // (the navigation is rebuilt) and the overlay fades out. Nothing without water.
  void pumpOut(Level& owner);

  bool waterPresent = true;
  float fade = 0.0f;  // 1 while the overlay fades out after a pump-out
  CellFlags tiles;
  // From the level file: the overlay's atlas, its mask and where it is drawn.
  kavrion::String spriteName;
  kavrion::String maskName;
  kavrion::Point translation;
};

}  // namespace orvu
