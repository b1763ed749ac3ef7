#pragma once
// Road tiles chosen from a cell's road neighbours. Each road cell gets a frame
// number 128..153 (the road atlas shows frame number - 128) from the mask of its
// road neighbours up (1), right (2), down (4) and left (8); straight pieces cycle
// through six variants along the road so that long roads do not repeat one tile.
#include <cstdint>

#include "orvu/data/LevelGrid.h"

namespace orvu {

constexpr int32_t kFirstRoadFrame = 128;

// From per-cell road digits (non-zero: a road) to per-cell frame numbers (0: no
// road).
CellValues roadFrames(const CellValues& roads);

}  // namespace orvu
