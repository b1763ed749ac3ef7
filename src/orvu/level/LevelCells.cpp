// The per-cell flags of the fog and the water layer.
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelWaterLayer.h"

namespace orvu {
namespace {

bool isCell(int32_t cell) {
  return cell >= 0 && cell < LevelGrid::kCellCount;
}

}  // namespace

bool LevelFog::isCellFogged(int32_t cell) const {
  return isCell(cell) && fogged_[cell];
}

void LevelFog::setCellFogged(int32_t cell, bool fogged) {
  if (isCell(cell)) fogged_[cell] = fogged;
}

bool LevelWaterLayer::isWaterCell(int32_t cell) const {
  return isCell(cell) && tiles_[cell];
}

void LevelWaterLayer::setWaterCell(int32_t cell, bool water) {
  if (isCell(cell)) tiles_[cell] = water;
}

}  // namespace orvu
