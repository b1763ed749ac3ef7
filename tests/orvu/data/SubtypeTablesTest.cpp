// Obstacles, exchangers and decorations: subtype frames, action points by subtype
// with the type's default list, and step and default actions.
#include <gtest/gtest.h>

#include "support/GameDataTestSupport.h"

namespace orvu::test {
namespace {

const char* const kObstacles = R"(
<obstacle name="heap" width="2" height="2" steps="3">
  <subtype spriteframeindex="0"/>
  <subtype spriteframeindex="3"/>
  <subtype spriteframeindex="6"/>
  <actionpoint subtype="0" shift="1 0" animationname="kirka_left"/>
  <actionpoint shift="0 1" animationname="kirka_up"/>
  <actionpoint subtype="0" shift="2 0"/>
  <actionpoint subtype="01" shift="9 9"/>
  <action type="default" time="2"/>
  <action type="destroy" time="3"/>
  <action type="default" time="4"/>
  <action type="Default" time="5"/>
  <action type="default" time="8"/>
</obstacle>
<obstacle name="dry" width="1" height="1">
  <subtype/>
  <action type="default" time="1"/>
</obstacle>
<obstacle name="tagged" width="1" height="1">
  <subtype/>
  <actionpoint subtype="1" shift="1 1"/>
  <actionpoint subtype="2" shift="2 2"/>
</obstacle>
)";

// In chest the produce1 action comes before the default ones, so simply taking the first action
// would give the wrong one.
const char* const kExchangers = R"(
<exchanger name="chest" width="1" height="1">
  <subtype spriteframeindex="0"/>
  <subtype spriteframeindex="1"/>
  <actionpoint subtype="1" shift="1 0"/>
  <actionpoint shift="0 1"/>
  <action type="produce1" time="1"/>
  <action type="default" time="2"><cost food="4"/><drop wood="6"/></action>
  <action type="default" time="3"/>
</exchanger>
<exchanger name="bare" width="1" height="1"/>
)";

// A raw string keeps the backslash in the ground path as written; the loaded descriptor is
// expected to hold a forward slash instead.
const char* const kDecorations = R"(
<decoration name="reeds" width="1" height="1" ground="spring\reeds.tai">
  <subtype groundframeindex="4"/>
  <actionpoint shift="1 1"/>
</decoration>
)";

class SubtypeTablesTest : public GameDataTest {
 protected:
  // The three tables must be in place before load() reads them.
  void SetUp() override {
    GameDataTest::SetUp();
    putDemoData();
    put("obstacles.xml", kObstacles);
    put("exchangers.xml", kExchangers);
    put("decorations.xml", kDecorations);
    GameData::load();
  }
};

TEST_F(SubtypeTablesTest, SubtypeZeroHasItsOwnPointsTheOthersTheDefaultList) {
  const GameData::ActionPoints* zero = GameData::findObstacleActionPoints("heap", 0);
  const GameData::ActionPoints* one = GameData::findObstacleActionPoints("heap", 1);
  const GameData::ActionPoints* two = GameData::findObstacleActionPoints("heap", 2);
  ASSERT_TRUE(zero && one && two);
  // The two points tagged 0, in file order; the untagged kirka_up point written between them is
  // not mixed in.
  ASSERT_EQ(zero->size(), 2u);
  EXPECT_STREQ((*zero)[0].animationName.c_str(), "kirka_left");
  EXPECT_EQ((*zero)[1].shift, (kavrion::Point{2, 0}));
  // Pointers are compared here: subtypes 1 and 2 have no points of their own and share one list
  // instead of holding equal copies.
  EXPECT_EQ(one, two);
  ASSERT_EQ(one->size(), 1u);  // "01" matches no subtype
  EXPECT_STREQ((*one)[0].animationName.c_str(), "kirka_up");
  EXPECT_EQ(GameData::findObstacleActionPoints("heap", 7), one);
  EXPECT_EQ(GameData::findObstacleActionPoints("nothing", 0), nullptr);
}

// The tagged obstacle has one subtype, number 0, and no untagged point. Subtype 0 therefore has
// neither points of its own nor a default list to fall back on, and callers must be ready for null
// even when the type exists.
TEST_F(SubtypeTablesTest, PointsTaggedPastTheSubtypesGiveNoList) {
  EXPECT_EQ(GameData::findObstacleActionPoints("tagged", 0), nullptr);
  EXPECT_EQ(GameData::findObstacleActionPoints("tagged", 1), nullptr);
}

TEST_F(SubtypeTablesTest, StepsCountTheDefaultActionsInOrder) {
  const ObstacleType* heap = GameData::findObstacleType("heap");
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->steps, 3u);
  ASSERT_EQ(heap->subtypeCount(), 3u);
  EXPECT_EQ(heap->subtypeFrame(2)->spriteFrame, 6u);
  EXPECT_EQ(heap->subtypeFrame(3), nullptr);
  EXPECT_EQ(heap->subtypeFrame(-1), nullptr);
  // A step's speed is the reciprocal of its time: times 2, 4 and 8 give these values. Had
  // "destroy" counted as a step, the second speed would be 1/3.
  float speeds[] = {0.5f, 0.25f, 0.125f};  // "destroy" and "Default" are no steps
  for (uint32_t n = 1; n <= 3; ++n) {
    const GameData::ActionCost* step = GameData::findObstacleStepAction("heap", n);
    ASSERT_NE(step, nullptr) << n;
    EXPECT_FLOAT_EQ(step->speed, speeds[n - 1]) << n;
  }
  // Steps are numbered from 1, so 0 is as much out of range as 4.
  EXPECT_EQ(GameData::findObstacleStepAction("heap", 4), nullptr);
  EXPECT_EQ(GameData::findObstacleStepAction("heap", 0), nullptr);

  const ObstacleType* dry = GameData::findObstacleType("dry");
  EXPECT_EQ(dry->steps, 1u);
  EXPECT_NE(GameData::findObstacleStepAction("dry", 1), nullptr);
  EXPECT_EQ(GameData::findObstacleStepAction("dry", 2), nullptr);
}

TEST_F(SubtypeTablesTest, AnUnknownActionNameGetsBitZeroAndIsReported) {
  EXPECT_TRUE(logged("obstacles.xml:13: <action> type 'Default' is not an action name")) << log();
}

TEST_F(SubtypeTablesTest, ExchangersOfferTheirFirstDefaultAction) {
  const GameData::ActionCost* action = GameData::findExchangerAction("chest");
  ASSERT_NE(action, nullptr);
  // Time 2 gives 0.5; produce1 would give 1 and the second default action 1/3, so the speed alone
  // tells which one was taken.
  EXPECT_FLOAT_EQ(action->speed, 0.5f);
  EXPECT_EQ(action->cost.getAmount(GameData::resourceKind("food")), 4);
  EXPECT_EQ(action->drop.getAmount(GameData::resourceKind("wood")), 6);
  EXPECT_EQ(GameData::findExchangerAction("bare"), nullptr);
  ASSERT_NE(GameData::findExchangerType("bare"), nullptr);
  EXPECT_EQ(GameData::findExchangerType("bare")->subtypeFrame(0), nullptr);
  const GameData::ActionPoints* one = GameData::findExchangerActionPoints("chest", 1);
  const GameData::ActionPoints* zero = GameData::findExchangerActionPoints("chest", 0);
  ASSERT_TRUE(one && zero);
  EXPECT_EQ((*one)[0].shift, (kavrion::Point{1, 0}));
  EXPECT_EQ((*zero)[0].shift, (kavrion::Point{0, 1}));
  EXPECT_EQ(GameData::findExchangerActionPoints("bare", 0), nullptr);
}

TEST_F(SubtypeTablesTest, DecorationsHaveFramesOnly) {
  const DecorationType* reeds = GameData::findDecorationType("reeds");
  ASSERT_NE(reeds, nullptr);
  EXPECT_STREQ(reeds->descriptor.ground.c_str(), "spring/reeds.tai");
  EXPECT_EQ(reeds->subtypeFrame(0)->groundFrame, 4u);
  // The reeds element has a point in its XML, but neither the obstacle nor the exchanger lookup
  // finds a decoration's name.
  EXPECT_EQ(GameData::findObstacleActionPoints("reeds", 0), nullptr);
  EXPECT_EQ(GameData::findExchangerActionPoints("reeds", 0), nullptr);
}

}  // namespace
}  // namespace orvu::test
