// The frame: the draw passes over objects that record their layers, the state
// switch, the end sequence, the object pass and the spent list.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelEvent.h"
#include "support/LevelTestObjects.h"

namespace orvu {
namespace {

using kavrion::Point;
using test::TestObject;
namespace act = kavrion::game::strategy;

// Drives a Level built in code, with no level file, by calling update and updateWorld by hand. In
// these tests update starts play, moves the drops and reacts to closed windows, while updateWorld
// moves a completed level on, swaps removed objects and checks the tasks, so it matters which of
// the two comes next. The recorded draws and the level events sit in lists outside the level, and
// SetUp empties both.
std::vector<std::pair<int, int32_t>>& drawn() {
  static std::vector<std::pair<int, int32_t>> calls;
  return calls;
}

// Records (its id, the layer) for every draw.
class Recording : public TestObject<GameLevelObject> {
 public:
  Recording(const Point& cell, int objectId) : TestObject(cell), id(objectId) {}
  void draw(int32_t layer) override { drawn().push_back({id, layer}); }
  int id;
};

class LevelFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    drawn().clear();
    levelEvents().clear();
    level.state = kLevelPlaying;
  }
  void TearDown() override { levelEvents().clear(); }

  // The level takes its own reference in addObject, so the one from new can be released; doing
  // that first would destroy the object. The returned pointer is good while the level keeps the
  // object.
  Recording* add(const Point& cell, int id) {
    auto* object = new Recording(cell, id);
    level.addObject(object);
    object->release();
    return object;
  }

  Level level;
};

TEST_F(LevelFrameTest, PassesDrawLayersInOrderAndObjectsByCell) {
  add(LevelGrid::cellCoords(120), 1);
  add(LevelGrid::cellCoords(40), 2);
  add(LevelGrid::cellCoords(40), 3);
  add(LevelGrid::cellCoords(300), 4);
  level.sortObjects();
  level.draw(15);
  level.draw(112);
  // Passes 4, 8 and 16 walk the list; pass 32 goes cell by cell with layer 16
  // after each cell's layer 8; pass 64 draws the after-effects.
  std::vector<std::pair<int, int32_t>> expected;
  std::vector<int> order;
  for (GameLevelObject* object : level.objects) order.push_back(static_cast<Recording*>(object)->id);
  for (int32_t layer : {2, 1, 4}) {
    for (int id : order) expected.push_back({id, layer});
  }
  // order is by cell: 2 and 3 share cell 40, then 1 on 120 and 4 on 300.
  ASSERT_EQ(order, (std::vector<int>{2, 3, 1, 4}));
  expected.insert(expected.end(), {{2, 8}, {3, 8}, {2, 16}, {3, 16}, {1, 8}, {1, 16}, {4, 8}, {4, 16}});
  for (int id : order) expected.push_back({id, 32});
  EXPECT_EQ(drawn(), expected);
}

TEST_F(LevelFrameTest, HiddenAndTransparentObjectsAreNotDrawn) {
  add({1, 1}, 1)->alpha = 0.0f;
  add({2, 1}, 2)->hidden = true;
  // The mask 127 sets the bits of all seven passes, so the empty list covers every layer.
  level.draw(127);
  EXPECT_TRUE(drawn().empty());
}

TEST_F(LevelFrameTest, TheFirstOrderStartsPlay) {
  level.state = kLevelWaiting;
  level.update(0.02f, {-1000, -1000});
  EXPECT_EQ(level.state, kLevelWaiting);
  auto* object = add({4, 4}, 1);
  // An order in the queue is enough: update leaves the waiting state without any updateWorld call.
  level.pendingActions.emplace_back(object, int32_t(act::kActionDefault), 1);
  level.update(0.02f, {-1000, -1000});
  EXPECT_EQ(level.state, kLevelPlaying);
}

TEST_F(LevelFrameTest, TheEndWaitsForTheBannerAndTheDrops) {
  level.settings.playtime = 100.0f;
  level.settings.goldtime = 0.5f;
  level.remainingTime = 80.0f;
  level.completeLevel();
  EXPECT_EQ(level.state, kLevelCompleted);
  EXPECT_TRUE(level.fireworksActive);
  EXPECT_FLOAT_EQ(level.statistics.timeUsed, 20.0f);
  auto* drop = new act::LevelDrop({3, 3}, {1, 2}, nullptr, 0.0f);
  level.addDrop(drop);
  drop->release();
  // A negative fade means the banner is over, so from here it is the drop that holds the level
  // back.
  level.bannerFade = -0.5f;
  level.updateWorld(0.02f);
  EXPECT_EQ(level.state, kLevelCompleted);  // a drop is still out
  // The drop leaves the list through update; 200 steps of 0.04 give it 8 seconds, and the limit
  // ends the loop if it stays.
  for (int i = 0; i < 200 && !level.drops.empty(); ++i) level.update(0.04f, {-1000, -1000});
  ASSERT_TRUE(level.drops.empty());
  level.updateWorld(0.02f);
  EXPECT_EQ(level.state, kLevelStatistics);
  EXPECT_EQ(level.statistics.grade, 5);
  // With 80 seconds still on the clock this makes 10000 + 8000 + 6 = 18006.
  EXPECT_EQ(level.statistics.totalScore, 10000 + int32_t(level.remainingTime * 100) + 2 * 3);
  EXPECT_TRUE(level.statisticsWindowShown);
  level.statisticsWindowShown = false;
  level.update(0.02f, {-1000, -1000});
  EXPECT_EQ(level.state, kLevelDone);
  EXPECT_FALSE(level.fireworksActive);
}

TEST_F(LevelFrameTest, AnUnownedArtefactOpensItsWindowFirst) {
  level.state = kLevelCompleted;
  // Artefacts start at entry 16 of the stock, so entry 23 is artefact 7, the number newArtefact
  // holds.
  level.stock[16 + 7] = 1;
  level.updateWorld(0.02f);
  EXPECT_EQ(level.state, kLevelNewArtefact);
  EXPECT_EQ(level.newArtefact, 7);
  level.newArtefactWindowShown = false;
  level.update(0.02f, {-1000, -1000});
  EXPECT_EQ(level.state, kLevelStatistics);
  EXPECT_TRUE(level.statisticsWindowShown);
}

TEST_F(LevelFrameTest, ARemovedObjectLeavesEveryHolder) {
  ObjectContextMenu menu;
  LevelInputRoute route;
  route.menu = &menu;
  route.connect(&level);
  auto* keep = add({1, 1}, 1);
  auto* gone = add({3, 3}, 2);
  auto* next = new Recording({3, 3}, 3);
  gone->setSuccessor(next);
  next->release();
  level.lockObject(gone);
  menu.open(gone);
  level.hoveredObject = gone;
  level.pendingActions.emplace_back(gone, int32_t(act::kActionDefault), 1);
  // The mark alone removes nothing; the next updateWorld clears the object from the list, the
  // locks, the menu, the hover and the queued orders, where a pointer left behind could outlive
  // it.
  gone->markedForRemoval = true;
  level.updateWorld(0.02f);
  EXPECT_EQ(level.objects, (std::vector<GameLevelObject*>{keep, next}));
  EXPECT_TRUE(level.lockedObjects.empty());
  EXPECT_EQ(menu.object, nullptr);
  EXPECT_EQ(level.hoveredObject, nullptr);
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(next->level, &level);
  ASSERT_FALSE(levelEvents().empty());
  EXPECT_EQ(levelEvents().front().code, kEventAllPlacesBuilt);
}

TEST_F(LevelFrameTest, SpendingDuringADialogReachesTheNextCheck) {
  act::DialogSystem dialogs;
  DialogSystemPresenter presenter(dialogs);
  presenter.showLine(0, 0, "key", "text");
  levelContext().dialogs = &dialogs;
  level.tasks[0].code = kTaskUse | 1;
  // The target is far above the 4 spent, so the task stays unmet and its progress shows the plain
  // amount.
  level.tasks[0].target = 100;
  level.spendResources({{1, 4}});
  level.updateWorld(0.02f);
  // While a line is on show the tasks are not checked, so the amount spent has to be kept instead
  // of being cleared with the frame.
  EXPECT_EQ(level.spentThisFrame[1], 4);
  presenter.close();
  level.updateWorld(0.02f);
  // The context outlives this test while dialogs is a local object, so the pointer is cleared
  // before it can dangle.
  levelContext().dialogs = nullptr;
  EXPECT_EQ(level.tasks[0].progress, 4);
  EXPECT_EQ(level.spentThisFrame[1], 0);
}

}  // namespace
}  // namespace orvu
