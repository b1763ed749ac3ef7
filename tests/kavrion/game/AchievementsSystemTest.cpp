// The achievements base: the poll table (completion, progress reports, hidden and
// refused entries, values that never fall) and saving and loading the values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/game/AchievementsSystem.h"
#include "support/MemoryTestFile.h"

namespace kavrion::game {
namespace {

// The checkers report the value held in a table indexed by user data.
int32_t g_reported[8] = {};

// The user data indexes the table directly and is not checked, so each entry has to use a value
// from 0 to 7. The other two arguments are ignored.
int32_t reported(int32_t userData, int32_t, int32_t) { return g_reported[userData]; }

// Turns each callback into a line of text, so one comparison checks which callbacks ran, with what
// values and in what order.
class RecordingAchievements : public AchievementsSystem {
 public:
  bool onCompleted(uint32_t index) override {
    events.push_back("completed " + std::to_string(index));
    // A false return refuses the completion. The entry then stays active and is offered again on
    // the next update, as PollTable shows.
    return index != refused;
  }
  // std::to_string writes a float with six decimals, so 3 of 10 is recorded as "0.300000".
  void onProgress(uint32_t index, float progress) override {
    events.push_back("progress " + std::to_string(index) + " " + std::to_string(progress));
  }
  // Swapping empties the record, so each check sees only the callbacks made since the one before.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }

  // No test has an entry 99, so nothing is refused unless a test sets another index.
  uint32_t refused = 99;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class AchievementsTest : public ::testing::Test {
 protected:
  // The table is global and outlives a test, so values left by one test would otherwise be polled
  // in the next.
  void SetUp() override {
    for (int32_t& v : g_reported) v = 0;
  }
  AchievementsSystem::Achievement entry(int32_t userData, bool hidden, int32_t target) {
    AchievementsSystem::Achievement a;
    a.init(userData, hidden, target, &reported);
    return a;
  }
};

TEST_F(AchievementsTest, DefaultsAndInit) {
  AchievementsSystem::Achievement a;
  EXPECT_EQ(a.state, AchievementsSystem::kActive);
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(a.checker, nullptr);
  a.value = 4;
  // The value set just before must survive init, which replaces the state, user data, target and
  // checker.
  a.init(3, true, 10, &reported);
  EXPECT_EQ(a.state, AchievementsSystem::kHidden);
  EXPECT_EQ(a.value, 4);  // kept
  EXPECT_EQ(a.userData, 3);
  EXPECT_EQ(a.target, 10);
  EXPECT_FALSE(a.poll());  // the checker reports 0: the value stays
}

TEST_F(AchievementsTest, PollTable) {
  RecordingAchievements system;
  // Entry 0 has target 0 and is complete with a report of 0. Entries 1 and 2 get 3 of 10, the
  // second of them hidden, and entry 3 gets 7 of 5 but is refused.
  system.achievements = {entry(0, false, 0), entry(1, false, 10), entry(2, true, 10),
                         entry(3, false, 5)};
  system.refused = 3;
  g_reported[1] = 3;
  g_reported[2] = 3;
  g_reported[3] = 7;
  system.update(0.1f);
  EXPECT_EQ(system.take(), (Events{"completed 0", "progress 1 0.300000", "completed 3"}));
  EXPECT_EQ(system.achievements[0].state, AchievementsSystem::kCompleted);
  EXPECT_EQ(system.achievements[3].state, AchievementsSystem::kActive);  // refused
  EXPECT_TRUE(system.achievements[2].changed);  // hidden entries are polled, silently

  g_reported[1] = 5;
  system.update(0.1f);
  EXPECT_EQ(system.take(), (Events{"progress 1 0.500000", "completed 3"}));
  // Nothing has risen since the last update, so entry 1 is silent. Only the refused entry 3 is
  // tried again.
  system.update(0.1f);
  EXPECT_EQ(system.take(), (Events{"completed 3"}));

  g_reported[1] = 2;  // a smaller value leaves everything as it is
  // The flag is cleared by hand so that a poll wrongly accepting the smaller value would show up.
  system.achievements[1].changed = false;
  system.update(0.1f);
  EXPECT_EQ(system.take(), (Events{"completed 3"}));
  EXPECT_EQ(system.achievements[1].value, 5);
  EXPECT_FALSE(system.achievements[1].changed);

  // A hidden entry is silent about progress but does announce its completion. Lifting the refusal
  // lets entry 3 complete in the same update.
  g_reported[2] = 10;
  system.refused = 99;
  system.update(0.1f);
  EXPECT_EQ(system.take(), (Events{"completed 2", "completed 3"}));
  EXPECT_EQ(system.achievements[2].state, AchievementsSystem::kCompleted);
  // Going from 5 to 12 passes the target of 10, which gives a completion and no progress report
  // beside it.
  g_reported[1] = 12;
  system.update(0.1f);
  EXPECT_EQ(system.take(), (Events{"completed 1"}));
  system.update(0.1f);
  EXPECT_TRUE(system.take().empty());
}

TEST_F(AchievementsTest, ProgressIsAClampedFraction) {
  AchievementsSystem::Achievement a = entry(0, false, 4);
  EXPECT_EQ(a.getProgress(), 0.0f);
  a.value = 1;
  EXPECT_EQ(a.getProgress(), 0.25f);
  a.value = 9;
  EXPECT_EQ(a.getProgress(), 1.0f);
  a.value = -3;
  EXPECT_EQ(a.getProgress(), 0.0f);
  // The value is still -3 here, so this covers a negative value over a target of zero.
  a.target = 0;
  EXPECT_EQ(a.getProgress(), 0.0f);
}

TEST_F(AchievementsTest, PollKeepsTheBestValue) {
  AchievementsSystem::Achievement a = entry(0, false, 6);
  g_reported[0] = 4;
  EXPECT_FALSE(a.poll());
  EXPECT_TRUE(a.changed);
  g_reported[0] = 6;
  EXPECT_TRUE(a.poll());
  // The state is set by hand because poll() is called directly here. Once completed, the entry
  // ignores the 60 and keeps its 6.
  a.state = AchievementsSystem::kCompleted;
  g_reported[0] = 60;
  EXPECT_FALSE(a.poll());
  EXPECT_EQ(a.value, 6);
}

TEST_F(AchievementsTest, SaveAndLoad) {
  AchievementsSystem::Achievement a = entry(0, false, 10);
  // Four different bytes make the order visible: the lowest, 04, is written first.
  a.value = 0x01020304;
  a.changed = true;
  test::MemoryTestFile out;
  ASSERT_TRUE(a.save(out));
  EXPECT_EQ(out.bytes, std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(AchievementsSystem::Achievement::savedSize(), 4u);
  EXPECT_FALSE(a.changed);

  // The target is 10 in each case. Loading keeps the larger of the stored and the reported value,
  // so 3 against 5 gives 5, and completes the entry when that reaches 10, even a hidden one. An
  // entry already completed takes the stored 3 and ignores the reported 50.
  const struct {
    const char* label;
    int32_t stored;
    int32_t reportedValue;
    int32_t state;
    int32_t value;
    int32_t stateAfter;
  } cases[] = {
      {"stored value", 3, 0, AchievementsSystem::kActive, 3, AchievementsSystem::kActive},
      {"checker higher", 3, 5, AchievementsSystem::kActive, 5, AchievementsSystem::kActive},
      {"reached on load", 3, 10, AchievementsSystem::kActive, 10, AchievementsSystem::kCompleted},
      {"stored reached", 12, 0, AchievementsSystem::kHidden, 12, AchievementsSystem::kCompleted},
      {"completed not asked", 3, 50, AchievementsSystem::kCompleted, 3,
       AchievementsSystem::kCompleted},
  };
  for (const auto& c : cases) {
    AchievementsSystem::Achievement b = entry(0, false, 10);
    b.state = c.state;
    b.changed = true;
    g_reported[0] = c.reportedValue;
    // The bytes are copied in the machine's own order, which matches the saved layout on a
    // little-endian machine.
    test::MemoryTestFile in(std::string(reinterpret_cast<const char*>(&c.stored), 4));
    ASSERT_TRUE(b.load(in)) << c.label;
    EXPECT_EQ(b.value, c.value) << c.label;
    EXPECT_EQ(b.state, c.stateAfter) << c.label;
    EXPECT_FALSE(b.changed) << c.label;
  }

  AchievementsSystem::Achievement c = entry(0, false, 10);
  c.value = 2;
  c.changed = true;
  // Two bytes are too few for the four-byte value. The load fails and the old value stays, but the
  // changed flag is still cleared.
  test::MemoryTestFile shortFile(std::string("\x01\x02", 2));
  EXPECT_FALSE(c.load(shortFile));
  EXPECT_EQ(c.value, 2);
  EXPECT_FALSE(c.changed);
}

}  // namespace
}  // namespace kavrion::game
