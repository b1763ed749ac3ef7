// A level played from the first click to the end without drawing: a hut, two
// parked workers and a tree; the wood task met by the tree's drops.
#include <gtest/gtest.h>

#include "LevelTestObjects.h"
#include "ViewPoint.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/app/GameData.h"
#include "orvu/app/GameDataTestSupport.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelEvent.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelUnit.h"
#include "support/FakeDrivers.h"

namespace orvu {
namespace {

using kavrion::Point;
using test::actionPoint;
using test::cellOf;
using test::TestObject;
namespace act = kavrion::game::strategy;
namespace input = kavrion::input;

class Tree : public TestObject<LevelTree> {
 public:
  using TestObject<LevelTree>::TestObject;
  uint32_t getAvailableActions() override { return running ? 0u : uint32_t{act::kActionDefault}; }
};

class LevelScenarioTest : public test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    putDemoData();
    ASSERT_TRUE(GameData::load()) << log();
    input::Settings settings;
    settings.devices = input::kMouse;
    settings.mouseDriver = &mouse_;
    ASSERT_TRUE(input::init(settings));
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    kavrion::random::setSeed(7);
    LevelWorker::resetLooks();
    levelEvents().clear();
  }
  void TearDown() override {
    input::shutdown();
    levelEvents().clear();
    GameDataTest::TearDown();
  }

  input::FakeMouse mouse_;
};

TEST_F(LevelScenarioTest, FromTheClickToTheEnd) {
  int destroyedWorkers = 0;
  {
    Level level;
    level.settings.playtime = 300.0f;
    level.settings.goldtime = 0.5f;
    level.remainingTime = 300.0f;
    level.tasks[0].code = kTaskCollect | 1;  // wood
    level.tasks[0].target = 6;

    auto* hut = new TestObject<LevelHut>(Point{8, 13});
    hut->pointsByAction[act::kActionDefault].push_back(actionPoint(9, 13, 1));
    hut->pointsByAction[act::kActionDefault].back().shift = {1, 0};
    hut->actionPoints = hut->pointsByAction[act::kActionDefault];
    level.addObject(hut);
    hut->release();
    auto* tree = new Tree(Point{10, 10});
    tree->costs[act::kActionDefault].speed = 0.5f;
    tree->costs[act::kActionDefault].drop = {{1, 6}};
    tree->pointsByAction[act::kActionDefault].push_back(actionPoint(11, 10, 1));
    tree->pointsByAction[act::kActionDefault].back().shift = {1, 0};
    tree->actionPoints = tree->pointsByAction[act::kActionDefault];
    level.addObject(tree);
    tree->release();
    LevelWorker* near = new LevelWorker(cellOf(12, 11));
    LevelWorker* far = new LevelWorker(cellOf(6, 16));
    for (LevelWorker* w : {near, far}) level.addWorker(w);
    ASSERT_EQ(near->state, kWorkerParked);

    level.rebuildNavigation();  // the workers can reach the hut: released
    EXPECT_NE(near->state, kWorkerParked);
    EXPECT_NE(far->state, kWorkerParked);
    level.rebuildNavigation();  // what the released workers reach
    EXPECT_FALSE(tree->unreachable);
    level.state = kLevelWaiting;

    const Point away{-5000, -5000};
    input::mouse::pushButtonEvent(0, input::mouse::kReleased);
    level.update(0.04f, test::viewPointOver(level, tree->cell));
    input::update(0.04f);
    EXPECT_EQ(tree->runningAction, act::kActionDefault);  // no menu: ordered at once
    EXPECT_EQ(level.pendingActions.size(), 1u);
    EXPECT_EQ(level.state, kLevelWaiting);
    level.update(0.04f, away);
    EXPECT_EQ(level.state, kLevelPlaying);  // the first order starts the clock
    level.updateWorld(0.04f);
    EXPECT_EQ(near->target, tree);
    EXPECT_EQ(far->target, nullptr);

    bool sawCompleted = false;
    int frames = 0;
    for (; frames < 10000 && level.state != kLevelStatistics; ++frames) {
      level.update(0.04f, away);
      if (level.state != kLevelWaiting && level.state != kLevelDone) level.updateWorld(0.04f);
      input::update(0.04f);
      if (level.state == kLevelCompleted && !sawCompleted) {
        sawCompleted = true;
        EXPECT_EQ(level.statistics.treesCut, 1);
        level.bannerFade = -1.0f;  // the banner has shown
      }
    }
    EXPECT_TRUE(sawCompleted);
    ASSERT_EQ(level.state, kLevelStatistics);
    EXPECT_GE(level.stock[1], 6);  // the tree's cut adds its own wood to the action's
    EXPECT_TRUE(level.drops.empty());
    EXPECT_LT(level.remainingTime, 300.0f);
    EXPECT_EQ(level.statistics.grade, 5);
    EXPECT_EQ(level.statistics.totalScore,
              10000 + int32_t(level.remainingTime * 100.0f) + level.stock[1] * 3);
    level.statisticsWindowShown = false;
    level.update(0.04f, away);
    EXPECT_EQ(level.state, kLevelDone);
    destroyedWorkers = static_cast<int>(level.workers.size());
  }
  EXPECT_EQ(destroyedWorkers, 2);  // the level's end released them with the rest
}

}  // namespace
}  // namespace orvu
