// The level's lists in draw order, the lookups that search them from the top, the
// construction counter, the adding of workers, soldiers and ghosts, and the locks.
#include <gtest/gtest.h>

#include <vector>

#include "kavrion/core/Polygon.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"
#include "support/GameDataTestSupport.h"
#include "support/LevelTestObjects.h"

namespace orvu {
namespace {

using test::actionPoint;
using test::cellOf;
using test::place;
using test::TestObject;

// Objects of one cell keep the order of placing, and a lookup answers with the last, which is
// drawn on top. Leaving that one out gives the one beneath it.
TEST(LevelLists, TheTopmostObjectOnACell) {
  Level level;
  auto* earlier = place<TestObject<LevelHut>>(level, {8, 10});
  auto* later = place<TestObject<LevelHut>>(level, {8, 10});
  EXPECT_EQ(level.objectAtCellExcept(cellOf(8, 10), nullptr), later);
  EXPECT_EQ(level.objectAtCellExcept(cellOf(8, 10), later), earlier);
  EXPECT_EQ(level.objectAtCell(cellOf(8, 10)), later);
  EXPECT_EQ(level.objectAtCell(cellOf(9, 10)), nullptr);

  // A 2 x 2 object covers its cell and the cells up and left of it; with an anchor
  // offset it counts them from the shifted cell.
  auto* large = place<TestObject<LevelHut>>(level, {12, 12}, {2, 2});
  for (const auto& cell : {kavrion::Point{12, 12}, {11, 12}, {12, 11}, {11, 11}}) {
    EXPECT_EQ(level.objectAtCellExcept(cellOf(cell.x, cell.y), nullptr), large);
    EXPECT_EQ(level.objectAtCell(cellOf(cell.x, cell.y)), large);
  }
  EXPECT_EQ(level.objectAtCellExcept(cellOf(13, 12), nullptr), nullptr);
  // The shift is added to the cell index, so 1 moves the anchor one column to the right, and the
  // object now covers columns 12 and 13.
  large->dustCellShift = 1;  // anchored at (13, 12)
  EXPECT_TRUE(Level::covers(large, cellOf(13, 12)));
  EXPECT_TRUE(Level::covers(large, cellOf(12, 11)));
  EXPECT_FALSE(Level::covers(large, cellOf(11, 11)));
  EXPECT_EQ(level.objectAtCell(cellOf(11, 11)), large);  // its own cell, not the anchor
  // A shift this large takes the anchor past the last cell, and then the object covers nothing,
  // not even the cell it stands on.
  large->dustCellShift = 10000;
  EXPECT_FALSE(Level::covers(large, cellOf(12, 12)));

  // An object off the grid covers nothing, not the first cell.
  auto* offGrid = place<TestObject<LevelHut>>(level, {0, 0});
  // A cell off the grid has index 0, the same as the first real cell, so the index alone cannot
  // tell the two apart.
  EXPECT_FALSE(Level::covers(offGrid, 0));
  EXPECT_EQ(level.objectAtCell(0), nullptr);
}

// The tall hut stands in another cell, but its polygon reaches over the pixel and wins. Once the
// polygon is moved away, the lookup falls back to the hut that owns the cell.
TEST(LevelLists, APolygonHitBeatsTheCellsOwner) {
  Level level;
  const kavrion::Point pixel = {1300, 37};  // in cell (18, 1)
  auto* owner = place<TestObject<LevelHut>>(level, {18, 1});
  auto* tall = place<TestObject<LevelHut>>(level, {17, 5});
  tall->boundPolygon = new kavrion::Polygon;
  tall->boundPolygon->setPoints({{1280, 20}, {1320, 20}, {1320, 60}, {1280, 60}});
  EXPECT_EQ(level.objectAtPoint(pixel), tall);
  // This point is below the polygon, and no object stands in a cell there.
  EXPECT_EQ(level.objectAtPoint({1300, 100}), nullptr);
  tall->boundPolygon->setPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(level.objectAtPoint(pixel), owner);
  EXPECT_EQ(level.objectAtPoint({-1, 37}), nullptr);
  EXPECT_EQ(level.objectAtPoint({1366, 37}), nullptr);
  EXPECT_EQ(level.objectAtPoint({104, 767}), nullptr);  // the field's corner is in no cell
}

TEST(LevelLists, ObjectsInDrawOrder) {
  Level level;
  auto* far = place<TestObject<LevelDecoration>>(level, {8, 10});
  far->shift = {0.5f, 0.5f};
  auto* hutB = place<TestObject<LevelHut>>(level, {9, 10});
  auto* near = place<TestObject<LevelDecoration>>(level, {8, 10});
  near->shift = {0.1f, -0.2f};
  auto* hutA = place<TestObject<LevelHut>>(level, {7, 10});
  auto* hutC = place<TestObject<LevelHut>>(level, {9, 10});
  level.sortObjects();
  // The columns decide first here, and on one cell the shift does, so near comes before far though
  // it was placed later. The two huts on (9, 10) tie and keep the order in which they were placed.
  EXPECT_EQ(level.objects, (std::vector<GameLevelObject*>{hutA, near, far, hutB, hutC}));
  // In order already: left as it is.
  level.sortObjects();
  EXPECT_EQ(level.objects[3], hutB);
}

TEST(LevelLists, UnitsInDrawOrder) {
  Level level;
  auto* a = new LevelSoldier(cellOf(8, 10));
  auto* b = new LevelSoldier(cellOf(8, 10));
  b->x -= 0.3f;  // nearer the origin on the same cell
  auto* c = new LevelSoldier(cellOf(7, 10));
  auto* d = new LevelSoldier(cellOf(8, 10));  // the same key as a
  for (LevelSoldier* s : {a, b, c, d}) level.addSoldier(s);
  // addSoldier puts each unit at its place in the draw order, with no separate sort. Of equal
  // units the one added first stays first, so a is before d.
  EXPECT_EQ(level.units, (std::vector<LevelUnit*>{c, b, a, d}));
  EXPECT_EQ(a->level, &level);
  // Three units stand on this cell and the first in the list is returned, where the object lookups
  // return the last.
  EXPECT_EQ(level.findUnitAt(8, 10), b);
  EXPECT_EQ(level.findUnitAt(0, 0), nullptr);

  auto* g1 = new LevelGhost(cellOf(9, 10));
  auto* g2 = new LevelGhost(cellOf(3, 10));
  level.addGhost(g1);
  level.addGhost(g2);
  // Ghosts are kept in draw order in the same way, so the one added second comes first.
  EXPECT_EQ(level.ghosts, (std::vector<LevelGhost*>{g2, g1}));
  EXPECT_EQ(g1->level, &level);
}

// While the level loads, an added worker stays parked. In the waiting state addWorker releases it
// and it is idle at once. In both states it gets the level pointer and its place in the draw
// order.
TEST(LevelLists, AddingWorkersReleasesParkedOnesOnlyInPlay) {
  for (int32_t state : {kLevelLoading, kLevelWaiting}) {
    SCOPED_TRACE(state);
    Level level;
    level.state = state;
    auto* hut = place<TestObject<LevelHut>>(level, {10, 12});
    hut->actionPoints = {actionPoint(10, 13)};
    auto* free = new LevelWorker(cellOf(3, 13));
    free->state = kWorkerIdle;
    level.workers.push_back(free);
    level.rebuildNavigation();
    auto* parked = new LevelWorker(cellOf(5, 13));
    level.addWorker(parked);
    EXPECT_EQ(parked->level, &level);
    EXPECT_EQ(parked->state, state == kLevelLoading ? kWorkerParked : kWorkerIdle);
    auto* second = new LevelWorker(cellOf(4, 12));
    level.addWorker(second);
    // The worker in row 12 comes before the two in row 13, which are ordered by column.
    EXPECT_EQ(level.workers, (std::vector<LevelWorker*>{second, free, parked}));
  }
}

TEST(LevelLists, CountingConstructions) {
  Level level;
  auto construction = [&level](const char* name, uint32_t grade, bool destroyed, bool decoration) {
    auto* c = place<TestObject<LevelHut>>(level, {8, 10});
    c->typeName = name;
    c->grade = grade;
    c->destroyed = destroyed;
    c->decoration = decoration;
  };
  construction("hut", 1, false, false);
  construction("hut", 2, false, false);
  construction("hut", 3, true, false);
  construction("hut", 2, false, true);
  construction("bakery", 3, false, false);
  place<TestObject<LevelDecoration>>(level, {8, 10});
  // Each flag widens the count: two plain huts, three with the destroyed one or with the
  // decoration, four with both. The minimum grade is inclusive, so 2 leaves one plain hut. An
  // empty or null name counts nothing.
  const struct {
    const char* name;
    uint32_t minimumGrade;
    bool destroyed, decorations;
    int32_t count;
  } cases[] = {
      {"hut", 0, false, false, 2},    {"hut", 2, false, false, 1},  {"hut", 0, true, false, 3},
      {"hut", 0, false, true, 3},     {"hut", 0, true, true, 4},    {"hut", 4, true, true, 0},
      {"bakery", 1, false, false, 1}, {"market", 0, true, true, 0}, {"", 0, true, true, 0},
      {nullptr, 0, true, true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(level.countConstructions(c.name, c.minimumGrade, c.destroyed, c.decorations), c.count)
        << (c.name ? c.name : "null") << " " << c.minimumGrade << c.destroyed << c.decorations;
  }
  level.settings.maximumGrades = {3, 2};
  // The level has grades, but none of these names leads to a row of them, and the answer is then
  // 0.
  EXPECT_EQ(level.settings.maximumGradeOf(nullptr), 0);
  EXPECT_EQ(level.settings.maximumGradeOf(""), 0);
  EXPECT_EQ(level.settings.maximumGradeOf("no such building"), 0);
}

// The level's maximum grades follow the building-type table's rows.
class MaximumGrades : public test::GameDataTest {};

TEST_F(MaximumGrades, ByTheRowOfTheTypesName) {
  putDemoData();
  ASSERT_TRUE(GameData::load());
  const uint32_t types = GameData::buildingTypeCount();
  // At least two types are needed, one with an entry and the last without.
  ASSERT_GE(types, 2u);
  LevelSettings settings;
  // Row i is allowed grade i + 1, so each row has its own number and a lookup in the wrong row
  // shows up.
  for (uint32_t i = 0; i + 1 < types; ++i) settings.maximumGrades.push_back(int32_t(i) + 1);
  for (uint32_t i = 0; i < types; ++i) {
    const char* name = GameData::buildingTypeAt(i)->descriptor.name.c_str();
    // The last row has no entry: the level allows it no grade.
    EXPECT_EQ(settings.maximumGradeOf(name), i + 1 < types ? int32_t(i) + 1 : 0) << name;
  }
  EXPECT_EQ(settings.maximumGradeOf("no such building"), 0);
}

TEST(LevelLists, TheLockList) {
  Level level;
  auto* a = place<TestObject<LevelHut>>(level, {8, 10});
  auto* b = place<TestObject<LevelHut>>(level, {9, 10});
  auto* scenery = place<TestObject<LevelDecoration>>(level, {10, 10});
  // Locking all objects passes over those marked as decoration.
  scenery->decoration = true;
  level.lockObject(a);
  level.lockObject(a);
  level.lockObject(nullptr);
  // The second lock of the same object and the null one add nothing, so a single unlock is enough
  // to free it.
  EXPECT_EQ(level.lockedObjects, (std::vector<GameLevelObject*>{a}));
  EXPECT_TRUE(level.isLocked(a));
  EXPECT_FALSE(level.isLocked(b));
  // Unlocking an object that is not locked does nothing and leaves the others locked.
  level.unlockObject(b);
  EXPECT_EQ(level.lockedObjects.size(), 1u);
  level.lockAllObjects();
  // The hut locked earlier is not entered a second time.
  EXPECT_EQ(level.lockedObjects, (std::vector<GameLevelObject*>{a, b}));
  EXPECT_FALSE(level.isLocked(scenery));
  level.unlockObject(a);
  EXPECT_EQ(level.lockedObjects, (std::vector<GameLevelObject*>{b}));
  level.unlockAllObjects();
  EXPECT_TRUE(level.lockedObjects.empty());
  // Grown in steps of 32.
  level.lockObject(a);
  EXPECT_GE(level.lockedObjects.capacity(), 32u);
}

}  // namespace
}  // namespace orvu
