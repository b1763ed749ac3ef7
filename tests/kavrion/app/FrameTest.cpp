// The frame statistics, the leaderboard facade and local time: portable pieces of
// the application frame.
#include <gtest/gtest.h>

#include <ctime>

#include "kavrion/app/FrameStatistics.h"
#include "kavrion/app/Leaderboard.h"
#include "kavrion/core/Limits.h"
#include "kavrion/os/LocalTime.h"

namespace kavrion {
namespace {

// Feeds hand-filled records to the frame statistics frame by frame, then checks the fixed answers
// of the leaderboard and the conversion between calendar and local time. The statistics are state
// shared by the whole program, so this fixture resets them before and after each test. The records
// live on a test's stack, and a registered one is updated in place by updateFrameStatistics.
class FrameStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { app::resetFrameStatistics(); }
  void TearDown() override { app::resetFrameStatistics(); }
};

TEST_F(FrameStatisticsTest, CounterAdvancesWithoutRecords) {
  for (int i = 0; i < 5; ++i) app::updateFrameStatistics();
  EXPECT_EQ(5u, app::getFrameCounter());
}

TEST_F(FrameStatisticsTest, AveragesAndMaximumRestartEvery128Frames) {
  app::FrameStatistic s;
  ASSERT_TRUE(app::addFrameStatistic(&s));
  for (uint32_t frame = 1; frame <= app::kFrameStatisticPeriod; ++frame) {
    // One peak at frame 10 tells the maximum, the average and the last value apart.
    s.value = frame == 10 ? 100.0f : 2.0f;
    s.extra = float(frame);
    app::updateFrameStatistics();
    // Each update consumes value and extra, which is why the loop fills them again; extraCopy
    // keeps what was consumed.
    EXPECT_EQ(0.0f, s.value);
    EXPECT_EQ(0.0f, s.extra);
    EXPECT_EQ(float(frame), s.extraCopy);
    if (frame == 50) {
      EXPECT_EQ(100.0f, s.maximum);
    }
  }
  // (254 + 100) / 128 = 2.765625.
  EXPECT_FLOAT_EQ((127 * 2.0f + 100.0f) / 128.0f, s.average);
  EXPECT_EQ(2.0f, s.maximum);  // restarted from the last value
  EXPECT_EQ(0.0f, s.sum);
}

TEST_F(FrameStatisticsTest, TableRefusesNullAndOverflow) {
  // One record more than the table holds, for the refused call at the end.
  app::FrameStatistic records[limits::kMaxFrameStatistics + 1];
  EXPECT_FALSE(app::addFrameStatistic(nullptr));
  for (uint32_t i = 0; i < limits::kMaxFrameStatistics; ++i) {
    EXPECT_TRUE(app::addFrameStatistic(&records[i]));
  }
  EXPECT_FALSE(app::addFrameStatistic(&records[limits::kMaxFrameStatistics]));
}

TEST(Leaderboard, IsAnEmptyFacade) {
  leaderboard::clearState();
  EXPECT_TRUE(leaderboard::start());
  EXPECT_FALSE(leaderboard::startOffline());
  EXPECT_FALSE(leaderboard::isAvailable());
  EXPECT_FALSE(leaderboard::hasPending());
  EXPECT_FALSE(leaderboard::isSignedIn());
}

TEST(LocalTime, RoundTripsACalendarTime) {
  // Three days after the epoch, local time is past the epoch in every time zone.
  const std::time_t times[] = {0 + 86400 * 3, 1700000000, 1767225599};
  for (std::time_t t : times) {
    os::LocalTime local;
    ASSERT_TRUE(local.fromCalendarTime(t));
    EXPECT_EQ(t, local.toCalendarTime()) << t;
    EXPECT_LE(local.dayOfWeek, 6);
    EXPECT_GE(local.month, 1);
    EXPECT_LE(local.month, 12);
  }
}

}  // namespace
}  // namespace kavrion
