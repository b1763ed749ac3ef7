#pragma once
// Where to put the pointer in the view to be over a grid cell of the level.
#include "kavrion/core/Geometry.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"

namespace orvu::test {

// A view point whose level point lies in the cell; (0, 0) when none near its
// corner does.
inline kavrion::Point viewPointOver(const Level& level, const kavrion::Point& cell) {
  const kavrion::Point origin = level.camera.getViewOrigin();
  const kavrion::Point corner = LevelGrid::cellPoint(cell);
  for (int32_t dy = -40; dy <= 40; ++dy) {
    for (int32_t dx = -60; dx <= 60; ++dx) {
      const kavrion::Point p{corner.x + dx, corner.y + dy};
      if (LevelGrid::cellIndexAt(p) == LevelGrid::cellIndex(cell)) {
        return {p.x - origin.x, p.y - origin.y};
      }
    }
  }
  return {};
}

}  // namespace orvu::test
