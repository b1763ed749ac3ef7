// Building types: frame searches by state value, the highest state, collider
// masks, grade rows with their upgrade and drop costs, and work points.
#include <gtest/gtest.h>

#include <string>

#include "orvu/data/BuildingType.h"
#include "support/GameDataTestSupport.h"

namespace orvu::test {
namespace {

BuildingFrame frame(float value, bool destroyed, int32_t substate) {
  BuildingFrame f;
  f.value = value;
  f.destroyed = destroyed;
  f.substate = substate;
  return f;
}

// Substate 0 holds decoys; substate 1 the intact values 0, 1, 2 at indices 2-4
// and a wrecked frame; the search must keep to its flag and substate.
BuildingType threeStates() {
  // The two decoys come first and repeat values 1 and 2, so a search that ignored the substate
  // would return index 0 or 1 where 3 or 4 is right.
  BuildingType type;
  type.frames.push_back(frame(1.0f, false, 0));
  type.frames.push_back(frame(2.0f, false, 0));
  type.frames.push_back(frame(0.0f, false, 1));
  type.frames.push_back(frame(1.0f, false, 1));
  type.frames.push_back(frame(2.0f, false, 1));
  type.frames.push_back(frame(1.0f, true, 1));
  return type;
}

// The return value is the frame with the highest value at or below the asked one, while `shown` is
// the frame to draw. Up to three quarters of the way to the next value both are the same frame;
// past that `shown` moves to the upper frame and `blend` runs from 0 to 1. For 1.8 the fraction is
// 0.8, so blend is (0.8 - 0.75) / 0.25 = 0.2. Below the lowest value, the lowest frame is shown in
// full, and the returned 0 is then not an index into the asked substate.
TEST(BuildingTypeTest, StateFramesSwitchAtThreeQuartersAndBlendOverTheLastQuarter) {
  BuildingType type = threeStates();
  struct Case {
    float value;
    int32_t lower;
    int32_t shown;
    float blend;
  } cases[] = {
      {1.5f, 3, 3, 0.0f},  // value 1, not blended yet
      {1.8f, 3, 4, 0.2f},  // value 2 blending in
      {2.5f, 4, 4, 0.0f},  // nothing above 2
      {1.0f, 3, 3, 0.0f},
      {-0.5f, 0, 2, 1.0f},  // nothing at or below: the lower index is 0
  };
  for (const Case& c : cases) {
    // Both outputs start at a value no case expects, so a search that left one unwritten would
    // fail, even where the expected blend is 0.
    int32_t shown = -7;
    float blend = -7.0f;
    EXPECT_EQ(type.findStateFrame(c.value, false, 1, &shown, &blend), c.lower) << c.value;
    EXPECT_EQ(shown, c.shown) << c.value;
    EXPECT_NEAR(blend, c.blend, 1e-5f) << c.value;
  }
  // Both output pointers may be null. Index 3 holds the same value and substate, so only the
  // destroyed flag leads to 5.
  EXPECT_EQ(type.findStateFrame(1.0f, true, 1, nullptr, nullptr), 5);
}

// One repair runs through two sets of frames: before the switch the wrecked ones are searched,
// from 0.6 on the intact ones. Within each set the three-quarter rule of the state search still
// applies, so at 0.9 the blend is (0.9 - 0.75) / 0.25 = 0.6.
TEST(BuildingTypeTest, RepairFramesSwitchFromWreckedToIntactAtSixTenths) {
  BuildingType type;
  type.frames.push_back(frame(0.0f, false, 0));  // 0
  type.frames.push_back(frame(1.0f, false, 0));  // 1
  type.frames.push_back(frame(1.0f, true, 0));   // 2
  type.frames.push_back(frame(2.0f, true, 0));   // 3
  int32_t shown = -1;
  float blend = -1.0f;
  // 0.3: wrecked frames at 1.3 (between 1 and 2, before the switch).
  EXPECT_EQ(type.findRepairFrame(1.0f, 0, 0.3f, &shown, &blend), 2);
  EXPECT_EQ(shown, 2);
  EXPECT_FLOAT_EQ(blend, 0.0f);
  // 0.6: intact frames at 0.6 (between 0 and 1, before the switch).
  EXPECT_EQ(type.findRepairFrame(1.0f, 0, 0.6f, &shown, &blend), 0);
  EXPECT_EQ(shown, 0);
  // 0.9: intact at 0.9, past three quarters: value 1 blending in.
  EXPECT_EQ(type.findRepairFrame(1.0f, 0, 0.9f, &shown, &blend), 0);
  EXPECT_EQ(shown, 1);
  EXPECT_NEAR(blend, 0.6f, 1e-5f);
}

// With no frames at all the result is -1, unlike the 0 returned when frames exist but all lie
// above the asked value. The outputs are still written, as -1 and 0, so a caller doesn't keep its
// old values.
TEST(BuildingTypeTest, ATypeWithoutFramesFindsNone) {
  BuildingType type;
  int32_t shown = 5;
  float blend = 5.0f;
  EXPECT_EQ(type.findStateFrame(1.0f, false, 0, &shown, &blend), -1);
  EXPECT_EQ(shown, -1);
  EXPECT_EQ(blend, 0.0f);
  // Here only the blend pointer is null: each output can be left out on its own.
  EXPECT_EQ(type.findRepairFrame(1.0f, 0, 0.7f, &shown, nullptr), -1);
  EXPECT_EQ(type.maxStateValue(), 0);
  EXPECT_EQ(type.frameAt(0), nullptr);
}

// The value 2.7 counts as state 2, and the wrecked 5 is passed over. All substates take part. A
// type with only wrecked frames gives 0, but the search doesn't start from 0 as a floor: a lone
// intact frame at -1.5 gives -1.
TEST(BuildingTypeTest, TheHighestStateIgnoresWreckedFrames) {
  BuildingType type;
  type.frames.push_back(frame(2.7f, false, 0));
  type.frames.push_back(frame(5.0f, true, 0));
  type.frames.push_back(frame(1.0f, false, 3));
  EXPECT_EQ(type.maxStateValue(), 2);
  BuildingType wrecked;
  wrecked.frames.push_back(frame(4.0f, true, 0));
  EXPECT_EQ(wrecked.maxStateValue(), 0);
  BuildingType negative;
  negative.frames.push_back(frame(-1.5f, false, 0));
  EXPECT_EQ(negative.maxStateValue(), -1);  // truncated toward zero
}

// The order of the elements matters to the tests: a wrecked frame sits between two grades, a
// second grade 2 follows grade 3, and a <default> separates the two <drop> elements. Moving them
// would leave the tests passing for the wrong reason or failing.
const char* const kBuildings = R"(
<building name="bakery" width="3" height="2" canbeconstructed="true">
  <substate>
    <grade value="0" spriteframeindex="1"/>
    <destroyed value="1" spriteframeindex="9"/>
    <grade value="1" spriteframeindex="2"/>
  </substate>
  <substate>
    <grade value="1" spriteframeindex="5"/>
  </substate>
  <gameplay grade="1">
    <common lives="100" repairspeed="6" startrepairtimeout="7.5"/>
    <build time="2"><cost wood="10"/></build>
    <drop time="4"><drop food="5"/></drop>
    <default/>
    <drop time="8"><drop food="9"/></drop>
  </gameplay>
  <gameplay grade="2">
    <common lives="150"/>
    <build time="4" units="2"><cost wood="20"/></build>
  </gameplay>
  <gameplay grade="3">
    <build time="8"><cost wood="30" rocks="5"/></build>
  </gameplay>
  <gameplay grade="2">
    <common lives="999"/>
  </gameplay>
  <actionpoint shift="0 2"/>
  <actionpoint shiftx="3" shifty="1" priority="2"/>
  <collider y="0" x="011"/>
  <collider y="1" x="1"/>
</building>
<building name="hut" width="2" height="2"/>
)";

class BuildingTablesTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    loadWith("buildings.xml", kBuildings);
  }
};

// In the file the first substate reads 1, 9, 2; loading moves the wrecked frame 9 behind both
// grades and then appends the next substate's 5. Code that indexes `frames` has to count on this
// order and not on the order of the XML.
TEST_F(BuildingTablesTest, RowsKeepFileOrderAndFramesTheirSubstate) {
  ASSERT_EQ(GameData::buildingTypeCount(), 2u);
  EXPECT_EQ(GameData::buildingTypeAt(1), GameData::findBuildingType("hut"));
  EXPECT_EQ(GameData::buildingTypeAt(2), nullptr);
  // An empty name finds nothing, and names match only in the same case.
  EXPECT_EQ(GameData::findBuildingType(""), nullptr);
  EXPECT_EQ(GameData::findBuildingType("Hut"), nullptr);
  const BuildingType* bakery = GameData::findBuildingType("bakery");
  ASSERT_NE(bakery, nullptr);
  EXPECT_TRUE(bakery->canBeConstructed);
  EXPECT_FALSE(bakery->canBeCrashed);
  // Per substate: the grade frames first, then the wrecked ones.
  ASSERT_EQ(bakery->frames.size(), 4u);
  uint32_t sprites[] = {1, 2, 9, 5};
  int32_t substates[] = {0, 0, 0, 1};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bakery->frames[i].frame.spriteFrame, sprites[i]) << i;
    EXPECT_EQ(bakery->frames[i].substate, substates[i]) << i;
  }
  EXPECT_TRUE(bakery->frames[2].destroyed);
  EXPECT_EQ(bakery->maxStateValue(), 1);
}

// The upgrade of a grade is filled from the <build> of the grade above it, so a change to one
// build cost also changes the upgrade below. Grade 1 takes time 4 and units 2 from grade 2, giving
// 1 / (4 * 2) = 0.125 with 2 workers; grade 2 takes time 8 from grade 3, giving 1 / 8. The highest
// grade has no next row and keeps an empty cost, speed 0 and one worker.
TEST_F(BuildingTablesTest, EachGradeUpgradesAtTheNextGradesBuildCost) {
  const BuildingGameplay* one = GameData::findBuildingGrade("bakery", 1);
  const BuildingGameplay* two = GameData::findBuildingGrade("bakery", 2);
  const BuildingGameplay* three = GameData::findBuildingGrade("bakery", 3);
  ASSERT_TRUE(one && two && three);
  EXPECT_EQ(one->upgrade.cost, two->build.cost);
  EXPECT_FLOAT_EQ(one->upgrade.speed, 0.125f);
  EXPECT_EQ(one->upgrade.workers, 2);
  EXPECT_EQ(two->upgrade.cost, three->build.cost);
  EXPECT_FLOAT_EQ(two->upgrade.speed, 0.125f);
  EXPECT_TRUE(isResourceListEmpty(three->upgrade.cost));
  EXPECT_EQ(three->upgrade.speed, 0.0f);
  EXPECT_EQ(three->upgrade.workers, 1);
  EXPECT_EQ(GameData::findBuildingGrade("bakery", 4), nullptr);
  EXPECT_EQ(GameData::findBuildingGrade("hut", 1), nullptr);
}

// The later grade 2 row has 999 lives; the lookup stops at the earlier one with 150.
TEST_F(BuildingTablesTest, ARepeatedGradeFindsTheFirst) {
  EXPECT_EQ(GameData::findBuildingGrade("bakery", 2)->lives, 150u);
}

// The first <drop> has time 4 and so speed 1 / 4, the second time 8 and so 1 / 8. The slots after
// them keep speed 0 and no entries.
TEST_F(BuildingTablesTest, TwoDropChildrenLeaveTheOtherDropsDefault) {
  const BuildingGameplay* one = GameData::findBuildingGrade("bakery", 1);
  EXPECT_EQ(one->lives, 100u);
  EXPECT_EQ(one->repairSpeed, 6u);
  EXPECT_FLOAT_EQ(one->startRepairTimeout, 7.5f);
  EXPECT_FLOAT_EQ(one->drops[0].speed, 0.25f);
  EXPECT_EQ(one->drops[0].drop.getAmount(0), 5);
  EXPECT_FLOAT_EQ(one->drops[1].speed, 0.125f);  // the next "drop" sibling
  EXPECT_EQ(one->drops[1].drop.getAmount(0), 9);
  for (uint32_t i = 2; i < BuildingGameplay::kDropCount; ++i) {
    EXPECT_EQ(one->drops[i].speed, 0.0f) << i;
    EXPECT_TRUE(one->drops[i].drop.entries.empty()) << i;
  }
  // An element without attributes counts as time 1 and units 1, hence speed 1. Speed 0 therefore
  // marks an element that was absent.
  EXPECT_FLOAT_EQ(one->defaultCost.speed, 1.0f);  // present without attributes
  EXPECT_EQ(one->repair.speed, 0.0f);              // absent
}

// Column x of row y is bit y * width + (width - 1 - x). A row text shorter than the width leaves
// its remaining columns clear: "1" in row 1 sets 3 + 2 = 5 and leaves 4 and 3 at 0. A bit past the
// mask reads as false, and a type without <collider> rows has no mask.
TEST_F(BuildingTablesTest, ColliderRowsRunFromTheRightEdge) {
  const BuildingType* bakery = GameData::findBuildingType("bakery");
  ASSERT_EQ(bakery->colliderMask.size(), 6u);
  // "011" on width 3 clears bit 2 and sets bits 1 and 0; "1" in row 1 sets bit 5.
  bool expected[] = {true, true, false, false, false, true};
  for (uint32_t bit = 0; bit < 6; ++bit) EXPECT_EQ(bakery->colliderBit(bit), expected[bit]) << bit;
  EXPECT_FALSE(bakery->colliderBit(6));
  EXPECT_FALSE(GameData::findBuildingType("hut")->hasColliderMask());
}

// The first point gives its shift as a pair and the second as two attributes; both end up in the
// same field. A type without points yields null and not an empty list, so callers must check
// before they iterate.
TEST_F(BuildingTablesTest, WorkPointsArePerTypeInFileOrder) {
  const GameData::ActionPoints* points = GameData::findBuildingActionPoints("bakery");
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->size(), 2u);
  EXPECT_EQ((*points)[0].shift, (kavrion::Point{0, 2}));
  EXPECT_EQ((*points)[1].shift, (kavrion::Point{3, 1}));
  EXPECT_EQ((*points)[1].priority, 2);
  EXPECT_EQ(GameData::findBuildingActionPoints("hut"), nullptr);
}

// Row positions carry meaning: the loader expects the name 'orvu' at row 2. This table ends after
// rows 0 and 1, which is enough for the report, yet the two rows stay loaded, as the other tests
// show.
TEST_F(BuildingTablesTest, RowsOutOfOrderAreReported) {
  EXPECT_TRUE(logged("buildings.xml:1: row 2 is not 'orvu'")) << log();
}

}  // namespace
}  // namespace orvu::test
