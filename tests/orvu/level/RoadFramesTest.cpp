// Road frames from the road neighbours, and the variants along straight roads.
#include <gtest/gtest.h>

#include <vector>

#include "NavigationTestMaps.h"
#include "orvu/level/RoadFrames.h"

namespace orvu {
namespace {

using test::cellAt;

TEST(RoadFrames, FrameOfEveryNeighbourMask) {
  // A road cell in the middle of the grid with the neighbours of each mask.
  const int32_t column = 12, row = 13;
  const int32_t neighbours[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const int32_t expected[16] = {128, 129, 130, 131, 132, 133, 139, 140,
                                141, 142, 143, 149, 150, 151, 152, 153};
  for (int32_t mask = 0; mask < 16; ++mask) {
    CellValues roads{};
    roads[cellAt(column, row)] = 1;
    for (int32_t k = 0; k < 4; ++k) {
      if (mask & (1 << k)) roads[cellAt(column + neighbours[k][0], row + neighbours[k][1])] = 7;
    }
    EXPECT_EQ(roadFrames(roads)[cellAt(column, row)], expected[mask]) << mask;
  }
}

TEST(RoadFrames, StraightRoadsCycleThroughTheirVariants) {
  CellValues roads{};
  for (int32_t r = 8; r < 18; ++r) roads[cellAt(5, r)] = 1;
  CellValues frames = roadFrames(roads);
  std::vector<int32_t> vertical;
  for (int32_t r = 8; r < 18; ++r) vertical.push_back(frames[cellAt(5, r)]);
  EXPECT_EQ(vertical, (std::vector<int32_t>{132, 133, 134, 135, 136, 137, 138, 133, 134, 129}));

  roads = {};
  for (int32_t c = 2; c < 20; ++c) roads[cellAt(c, 14)] = 1;
  frames = roadFrames(roads);
  EXPECT_EQ(frames[cellAt(2, 14)], 130);   // only a road to the right
  EXPECT_EQ(frames[cellAt(19, 14)], 141);  // only a road to the left
  for (int32_t c = 3; c < 19; ++c) {
    EXPECT_EQ(frames[cellAt(c, 14)], 143 + (c - 3) % 6) << c;
  }
  EXPECT_EQ(frames[cellAt(2, 13)], 0);
}

TEST(RoadFrames, NeighboursOffTheGridAreNoRoad) {
  CellValues roads{};
  roads[0] = 1;                          // (17, 0): no cell above, right or left
  roads[LevelGrid::kCellCount - 1] = 1;  // (9, 26): no cell below
  const CellValues frames = roadFrames(roads);
  EXPECT_EQ(frames[0], 128);
  EXPECT_EQ(frames[LevelGrid::kCellCount - 1], 128);
}

}  // namespace
}  // namespace orvu
