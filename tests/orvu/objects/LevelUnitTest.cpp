// Units stand at the middle of their cell, hold their job's object by a counted
// reference and drop job and path when they return to idle.
#include <gtest/gtest.h>

#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {
namespace {

class Target : public GameLevelObject {
 public:
  Target() : GameLevelObject({8, 10}, {1, 1}) {}
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t) override { return nullptr; }
  uint32_t getAvailableActions() override { return 0; }
};

TEST(LevelUnit, StandsAtTheMiddleOfItsCell) {
  const struct {
    int32_t cell;
    int32_t expectedCell;
    float x, y;
  } cases[] = {
      {LevelGrid::cellIndex(8, 10), LevelGrid::cellIndex(8, 10), 8.5f, 10.5f},
      {467, 467, 9.5f, 26.5f},
      {468, 0, 17.5f, 0.5f},  // off the grid: the first cell, not row 27
      {-5, 0, 17.5f, 0.5f},
  };
  for (const auto& c : cases) {
    LevelWorker worker(c.cell);
    EXPECT_EQ(worker.cell, c.expectedCell) << c.cell;
    EXPECT_FLOAT_EQ(worker.x, c.x) << c.cell;
    EXPECT_FLOAT_EQ(worker.y, c.y) << c.cell;
    EXPECT_EQ(worker.facingY, 1);
    EXPECT_EQ(worker.state, kWorkerParked);
  }
}

TEST(LevelUnit, TheTargetIsCountedAndIdleDropsTheJob) {
  auto* target = new Target;
  {
    LevelWorker worker(0);
    worker.setTarget(target);
    EXPECT_EQ(target->refCount(), 2);
    worker.setTarget(target);
    EXPECT_EQ(target->refCount(), 2);
    worker.action = 4;
    worker.path.waypoints.push_back({});
    worker.resetToIdle(1.5f);
    EXPECT_EQ(worker.state, kWorkerIdle);
    EXPECT_FLOAT_EQ(worker.idleTimer, 1.5f);
    EXPECT_EQ(worker.target, nullptr);
    EXPECT_EQ(worker.action, 0);
    EXPECT_TRUE(worker.path.waypoints.empty());
    EXPECT_EQ(target->refCount(), 1);
    worker.setTarget(target);
  }
  EXPECT_EQ(target->refCount(), 1);  // the unit released it when it went
  target->release();
}

TEST(LevelUnit, PresentWorkers) {
  LevelWorker worker(0);
  EXPECT_FALSE(worker.isPresent());  // parked
  worker.state = kWorkerWorking;
  EXPECT_TRUE(worker.isPresent());
  worker.leaving = true;
  EXPECT_TRUE(worker.isPresent());
  worker.leaveTimer = 0.0f;
  EXPECT_FALSE(worker.isPresent());
}

}  // namespace
}  // namespace orvu
