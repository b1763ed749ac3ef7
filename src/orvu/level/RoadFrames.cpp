// Road frames: one pass in cell order, so that a straight piece can continue the
// variant of the piece above it or left of it.
#include "orvu/level/RoadFrames.h"

namespace orvu {
namespace {

enum RoadNeighbour : int32_t { kRoadUp = 1, kRoadRight = 2, kRoadDown = 4, kRoadLeft = 8 };

constexpr int32_t kStraightVariants = 6;
constexpr int32_t kNorthSouthFirst = 133;
constexpr int32_t kEastWestFirst = 143;

// Frame of each mask; the two straight masks give their first variant.
constexpr int32_t kFrameOfMask[16] = {128, 129, 130, 131, 132, 133, 139, 140,
                                      141, 142, 143, 149, 150, 151, 152, 153};

// The variant after the neighbour's one, restarting after the last variant and
// when the neighbour is no straight piece of the same direction.
int32_t nextVariant(int32_t neighbour, int32_t first) {
  const int32_t last = first + kStraightVariants - 1;
  return neighbour >= first && neighbour < last ? neighbour + 1 : first;
}

}  // namespace

CellValues roadFrames(const CellValues& roads) {
  CellValues frames{};
  auto isRoad = [&roads](int32_t column, int32_t row) {
    return LevelGrid::isInside(column, row) && roads[LevelGrid::cellIndex(column, row)] != 0;
  };
  auto frameAt = [&frames](int32_t column, int32_t row) {
    return LevelGrid::isInside(column, row) ? frames[LevelGrid::cellIndex(column, row)] : 0;
  };
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    if (roads[i] == 0) continue;
    const kavrion::Point c = LevelGrid::cellCoords(i);
    int32_t mask = 0;
    if (isRoad(c.x, c.y - 1)) mask |= kRoadUp;
    if (isRoad(c.x + 1, c.y)) mask |= kRoadRight;
    if (isRoad(c.x, c.y + 1)) mask |= kRoadDown;
    if (isRoad(c.x - 1, c.y)) mask |= kRoadLeft;
    if (mask == (kRoadUp | kRoadDown)) {
      frames[i] = nextVariant(frameAt(c.x, c.y - 1), kNorthSouthFirst);
    } else if (mask == (kRoadLeft | kRoadRight)) {
      frames[i] = nextVariant(frameAt(c.x - 1, c.y), kEastWestFirst);
    } else {
      frames[i] = kFrameOfMask[mask];
    }
  }
  return frames;
}

}  // namespace orvu
