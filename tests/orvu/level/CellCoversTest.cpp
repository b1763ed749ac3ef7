// The covers of every cell worked out in one pass over the object list, against
// the lookups that search the list from the top for each cell: generated object
// sets with large footprints, anchor offsets, objects off the grid, stacked
// objects and one object listed twice.
#include <gtest/gtest.h>

#include <cstdint>

#include "NavigationTestMaps.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelConstruction.h"
#include "support/LevelTestObjects.h"

namespace orvu {
namespace {

using test::place;
using test::TestObject;

// The topmost collider covering the cell other than the excluded one, by the
// list as objectAtCellExcept searches it.
GameLevelObject* topCollider(const Level& level, int32_t cell, const GameLevelObject* excluded) {
  for (auto it = level.objects.rbegin(); it != level.objects.rend(); ++it) {
    if (*it != excluded && (*it)->collider && Level::covers(*it, cell)) return *it;
  }
  return nullptr;
}

void fill(Level& level, uint32_t seed) {
  test::MapRandom random{seed};
  const int32_t count = 1 + static_cast<int32_t>(random.next(60));
  for (int32_t k = 0; k < count; ++k) {
    // Columns and rows a little past the grid on every side.
    const kavrion::Point cell = {static_cast<int32_t>(random.next(28)) - 2,
                                 static_cast<int32_t>(random.next(31)) - 2};
    const kavrion::Point footprint = {1 + static_cast<int32_t>(random.next(3)),
                                      1 + static_cast<int32_t>(random.next(3))};
    auto* object = place<TestObject<LevelHut>>(level, cell, footprint);
    object->collider = random.next(3) != 0;
    if (random.next(5) == 0) object->dustCellShift = static_cast<int32_t>(random.next(61)) - 30;
    if (random.next(10) == 0) level.addObject(object);  // listed twice
  }
  // A stack on one cell.
  for (int32_t k = 0; k < 3; ++k) place<TestObject<LevelHut>>(level, {12, 12})->collider = k != 1;
}

TEST(CellCovers, EveryCellAgreesWithTheLookupsFromTheTop) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Level level;
    fill(level, seed);
    Level::CellCovers all, colliders;
    level.coversByCell(all, false);
    level.coversByCell(colliders, true);
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      GameLevelObject* top = level.objectAtCellExcept(cell, nullptr);
      ASSERT_EQ(all[cell].top, top) << "seed " << seed << ", cell " << cell;
      ASSERT_EQ(all[cell].below, top ? level.objectAtCellExcept(cell, top) : nullptr)
          << "seed " << seed << ", cell " << cell;
      GameLevelObject* topOfColliders = topCollider(level, cell, nullptr);
      ASSERT_EQ(colliders[cell].top, topOfColliders) << "seed " << seed << ", cell " << cell;
      ASSERT_EQ(colliders[cell].below,
                topOfColliders ? topCollider(level, cell, topOfColliders) : nullptr)
          << "seed " << seed << ", cell " << cell;
    }
  }
}

TEST(CellCovers, AnEmptyListAndAReusedTable) {
  Level level;
  Level::CellCovers covers;
  auto* object = place<TestObject<LevelHut>>(level, {12, 12});
  level.coversByCell(covers, false);
  EXPECT_EQ(covers[test::cellOf(12, 12)].top, object);
  level.objects.back()->release();
  level.objects.clear();
  level.coversByCell(covers, false);
  for (const Level::CellCover& cover : covers) {
    EXPECT_EQ(cover.top, nullptr);
    EXPECT_EQ(cover.below, nullptr);
  }
}

}  // namespace
}  // namespace orvu
