// The achievements' rows over a scripted game: every row's target and threshold,
// the screens each rule waits for, tier rows, the replay and no-booster rows,
// rows completing only when their pop-up shows, the timers, the player status,
// and the saved block: a hand-written 288-byte block round-trips byte for byte
// and a stored progress past its target loads completed without a pop-up.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/LevelStatistics.h"
#include "orvu/data/UserProfile.h"

namespace orvu {
namespace {

using Row = kavrion::game::AchievementsSystem;
using S = AchievementStatistics;

// Stands in for the running game behind the achievements. Each query returns a public field, so a
// test moves the player by assigning to them between updates, and accepted pop-ups are noted in
// order. The systems under test are only handed its address, so one instance can serve several of
// them.
class ScriptedGame final : public AchievementSources {
 public:
  Place place() const override { return where; }
  bool isDialogShown() const override { return dialog; }
  int32_t levelState() const override { return state; }
  // Kinds outside 0 to 7 report an empty stock, so a rule asking for another kind cannot read past
  // the array.
  int32_t levelStock(int32_t kind) const override { return kind >= 0 && kind < 8 ? stock[kind] : 0; }
  // A refusal leaves the row uncompleted, to be offered again by a later update. Refused offers
  // are not recorded, so the list holds accepted rows only.
  bool showPopup(int32_t row) override {
    if (!popupsFree) return false;
    shown.push_back(row);
    return true;
  }
  const UserProfile* currentUser() const override { return &user; }

  // The map is the default because the statistic and grade rows are evaluated there; tests of
  // level rows or timers must change it.
  Place where = kWorldMap;
  bool dialog = false;
  int32_t state = 0;
  int32_t stock[8] = {};
  bool popupsFree = true;
  std::vector<int32_t> shown;
  UserProfile user;
};

// Every test gets a fresh game and a fresh system joined in SetUp. The game is declared before the
// system, so it is destroyed after it and the pointer given to setSources stays valid for the
// system's whole life.
class GameAchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override { system_.setSources(&game_); }
  int32_t progress(int32_t row) const { return system_.achievements[size_t(row)].value; }
  // Looks at the state and not at the progress: a row can stand at its target and still be
  // uncompleted while its pop-up is refused.
  bool done(int32_t row) const { return system_.achievements[size_t(row)].state == Row::kCompleted; }
  // Updates until nothing new completes.
  void settle() {
    // Sixty passes outnumber the 54 rows, so this would suffice even if each pass completed a
    // single row. The zero time step adds nothing to the timers.
    for (int i = 0; i < 60; ++i) system_.update(0.0f);
  }

  ScriptedGame game_;
  AchievementsSystem system_;
};

TEST_F(GameAchievementsTest, TheTableGivesEveryRowItsIndexTargetAndVisibility) {
  const int32_t targets[54] = {
      1,   30000, 30000, 40000, 100000, 200000, 200000, 200000, 200000, 250000,  // 0-9
      10,  10,    10,    10,    40,     300,    10000,  5000,   3000,   5000,    // 10-19
      5000, 100,  100,   100,   100,    20,     400,    250,    250,    250,     // 20-29
      100, 100,   200,   50,    150,    300,    50,     100,    200,    50,      // 30-39
      50,  100,   3600,  72,    30,     1,      38,     10,     10,     10,      // 40-49
      10,  40,    24,    48};
  ASSERT_EQ(system_.achievements.size(), 54u);
  for (int32_t i = 0; i < 54; ++i) {
    const Row::Achievement& row = system_.achievements[size_t(i)];
    EXPECT_EQ(row.target, targets[i]) << "row " << i;
    EXPECT_EQ(row.userData, i);
    EXPECT_NE(row.checker, nullptr) << "row " << i;
    // Rows 42 to 46 start hidden, the other 49 active. Row 53 depends on this split, since it
    // counts only visible rows.
    EXPECT_EQ(row.state, i >= 42 && i <= 46 ? Row::kHidden : Row::kActive) << "row " << i;
  }
}

// Each statistic row at the raw counter it completes at, and one below: the
// score rows and the tier rows subtract their group's earlier targets, so the
// thresholds are cumulative.
TEST_F(GameAchievementsTest, StatisticRowsCompleteAtTheirCumulativeThresholds) {
  struct Case {
    int32_t row;
    // A pointer to member lets one loop set whichever counter the case names.
    int32_t S::*counter;
    int32_t threshold;
  };
  // Each threshold is the sum of the group's targets up to that row: row 3 needs 30000 + 30000 +
  // 40000 = 100000, and row 32 needs 100 + 100 + 200 = 400 trees.
  const Case cases[] = {
      {1, &S::totalScore, 30000},        {2, &S::totalScore, 60000},
      {3, &S::totalScore, 100000},       {4, &S::totalScore, 200000},
      {5, &S::totalScore, 400000},       {6, &S::totalScore, 600000},
      {7, &S::totalScore, 800000},       {8, &S::totalScore, 1000000},
      {9, &S::totalScore, 1250000},      {15, &S::placeBuildings, 300},
      {21, &S::arables, 100},            {22, &S::quarries, 100},
      {23, &S::groves, 100},             {24, &S::marketDeals, 100},
      {25, &S::templesRepaired, 20},     {26, &S::workersAtEnd, 400},
      {27, &S::ghostsBanished, 250},     {28, &S::ghostsBanished, 500},
      {29, &S::ghostsBanished, 750},     {30, &S::treesCut, 100},
      {31, &S::treesCut, 200},           {32, &S::treesCut, 400},
      {33, &S::stoneDams, 50},           {34, &S::stoneDams, 200},
      {35, &S::stoneDams, 500},          {36, &S::lakesUsed, 50},
      {37, &S::lakesUsed, 150},          {38, &S::lakesUsed, 350},
      {39, &S::chestsOpened, 50},        {40, &S::bridgesRepaired, 50},
      {41, &S::repairs, 100},
  };
  for (const Case& c : cases) {
    for (int32_t below : {1, 0}) {
      // A fresh system for each value, because progress never falls and a completed row stays
      // completed, which would carry over from one case to the next.
      AchievementsSystem system;
      system.setSources(&game_);
      system.statistics.*c.counter = c.threshold - below;
      // At 1250000 all nine score rows reach their targets; twelve passes cover them even at one
      // completion per pass.
      for (int i = 0; i < 12; ++i) system.update(0.0f);
      EXPECT_EQ(system.achievements[size_t(c.row)].state == Row::kCompleted, below == 0)
          << "row " << c.row << " at " << c.threshold - below;
    }
  }
}

TEST_F(GameAchievementsTest, AScoreOfOneBelowTheSecondThresholdFillsRowOneAndAlmostRowTwo) {
  // Row 1 takes the first 30000 and row 2 the remaining 29999, one short of its own 30000.
  system_.statistics.totalScore = 59999;
  system_.update(0.0f);
  EXPECT_EQ(progress(1), 30000);
  EXPECT_EQ(progress(2), 29999);
  EXPECT_TRUE(done(1));
  EXPECT_FALSE(done(2));
  system_.statistics.totalScore = 60000;
  system_.update(0.0f);
  EXPECT_TRUE(done(2));
  EXPECT_EQ(progress(3), 0) << "the third row starts at 60000";
}

TEST_F(GameAchievementsTest, ATierRowBelowItsGroupsEarlierTargetsKeepsItsStoredProgress) {
  uint8_t block[AchievementsSystem::kBlockBytes] = {};
  // Rows are stored as four little-endian bytes each, so 40 fits in the lowest byte of row 31 and
  // the other three stay zero.
  block[4 * 31] = 40;  // row 31 stored at 40
  // The load has to come before the counter is set, because it replaces the statistics with those
  // of the block.
  system_.load(block);
  system_.statistics.treesCut = 120;  // 20 past row 30's target: below row 31's 40
  system_.update(0.0f);
  EXPECT_EQ(progress(30), 100);
  EXPECT_EQ(progress(31), 40) << "progress never decreases";
  // Now 150 - 100 = 50 exceeds the stored 40, so the row moves again.
  system_.statistics.treesCut = 150;
  system_.update(0.0f);
  EXPECT_EQ(progress(31), 50);
}

TEST_F(GameAchievementsTest, EachRuleWaitsForItsScreen) {
  game_.user.grade[0] = 2;
  // Twice row 16's target, so the expected 10000 also shows that progress is capped at the target.
  game_.stock[0] = 20000;
  game_.state = AchievementSources::kLevelPlaying;
  struct Case {
    AchievementSources::Place where;
    bool mapRows, levelRows;
  };
  // Only the place differs between the cases; grade, stock, level state and counters would satisfy
  // the rules everywhere, so a zero can come only from the screen.
  for (const Case& c : {Case{AchievementSources::kElsewhere, false, false},
                        Case{AchievementSources::kLevel, false, true},
                        Case{AchievementSources::kWorldMap, true, false}}) {
    AchievementsSystem system;
    system.setSources(&game_);
    // Row 42 drops the fraction: 7.9 seconds count as 7. The update passes no time, so the timer
    // itself does not move.
    system.playTimer = 7.9f;
    system.statistics.totalScore = 40000;
    game_.where = c.where;
    system.update(0.0f);
    EXPECT_EQ(system.achievements[0].value, c.mapRows ? 1 : 0) << c.where;
    EXPECT_EQ(system.achievements[1].value, c.mapRows ? 30000 : 0) << c.where;
    EXPECT_EQ(system.achievements[16].value, c.levelRows ? 10000 : 0) << c.where;
    EXPECT_EQ(system.achievements[42].value, c.levelRows ? 7 : 0) << "whole seconds, " << c.where;
  }
}

TEST_F(GameAchievementsTest, RowZeroCountsGradeOneAndWaitsWhileADialogShows) {
  // Grade 1 is enough for row 0 but not for row 10, which is why the same profile is checked
  // against both.
  game_.user.grade[0] = 1;
  game_.dialog = true;
  system_.update(0.0f);
  EXPECT_FALSE(done(0)) << "the map's dialog holds row 0";
  EXPECT_EQ(progress(10), 0) << "grade 1 is not a completed level for row 10";
  game_.dialog = false;
  system_.update(0.0f);
  EXPECT_TRUE(done(0));
  EXPECT_EQ(game_.shown, std::vector<int32_t>{0});
}

TEST_F(GameAchievementsTest, GradeRowsCountTheirLevelsAtTheirGrade) {
  // Forty levels in all, which is row 14's target, with ten of them at grade 5.
  for (int32_t level = 0; level < 40; ++level) game_.user.grade[level] = level < 10 ? 5 : 2;
  // Levels 41 to 78 are 38 levels, exactly row 46's target. Level 40 is left at its default grade.
  for (int32_t level = 41; level <= 78; ++level) game_.user.grade[level] = 2;
  settle();
  for (int32_t row : {10, 11, 12, 13, 14, 46, 47}) EXPECT_TRUE(done(row)) << row;
  EXPECT_EQ(progress(48), 0);
  EXPECT_EQ(progress(51), 10) << "levels 0-9 are perfect";
  EXPECT_FALSE(done(51));
}

TEST_F(GameAchievementsTest, ARowCompletesOnlyWhenItsPopupShowsLowestIndexFirst) {
  system_.statistics.placeBuildings = 300;
  system_.statistics.arables = 100;
  // With pop-ups refused, both rows reach their targets but neither may complete.
  game_.popupsFree = false;
  system_.update(0.0f);
  EXPECT_FALSE(done(15));
  EXPECT_EQ(progress(15), 300) << "the progress is kept while the pop-up waits";
  game_.popupsFree = true;
  // One update is enough for both waiting rows; the recorded order shows that the lower index is
  // offered first.
  system_.update(0.0f);
  EXPECT_TRUE(done(15));
  EXPECT_TRUE(done(21));
  EXPECT_EQ(game_.shown, (std::vector<int32_t>{15, 21}));
  system_.update(0.0f);
  EXPECT_EQ(game_.shown.size(), 2u) << "a completed row is not offered again";
}

TEST_F(GameAchievementsTest, WithoutTheGameNothingIsEvaluatedOrCompleted) {
  system_.setSources(nullptr);
  // Above every score threshold, so the progress would be full if the rules ran at all.
  system_.statistics.totalScore = 2000000;
  system_.update(1.0f);
  EXPECT_EQ(progress(1), 0);
  // Asked directly as well, since a completion needs a pop-up and without sources there is nothing
  // to show one.
  EXPECT_FALSE(system_.onCompleted(1));
}

TEST_F(GameAchievementsTest, TheReplayRowWantsTheSameLevelAgainWithABetterScore) {
  struct Play {
    int32_t level, score;
  };
  struct Case {
    const char* name;
    std::vector<Play> plays;
    bool completes;
  };
  // The comparison is with the play just before: in the second case level 6 comes between, so the
  // later 200 on level 5 has no earlier play to beat. A previous score of zero does not count as
  // one to beat either.
  const Case cases[] = {
      {"5 then 5 better", {{5, 100}, {5, 200}}, true},
      {"5, 6, then 5 better", {{5, 100}, {6, 50}, {5, 200}}, false},
      {"5 then 5 worse", {{5, 200}, {5, 100}}, false},
      {"5 at 0 then 5 better", {{5, 0}, {5, 100}}, false},
      {"once", {{5, 100}}, false},
  };
  for (const Case& c : cases) {
    AchievementsSystem system;
    system.setSources(&game_);
    for (const Play& play : c.plays) {
      LevelStatistics result;
      result.totalScore = play.score;
      system.addLevelStatistics(play.level, result);
    }
    system.update(0.0f);
    EXPECT_EQ(system.achievements[45].state == Row::kCompleted, c.completes) << c.name;
  }
}

TEST_F(GameAchievementsTest, TheNoBoosterRowSkipsItsEightLevels) {
  // The bits of these eight levels do not count towards row 43, which leaves 80 - 8 = 72 levels,
  // exactly its target. A change to this list must go with a change to that target.
  for (int32_t level : {10, 26, 38, 40, 46, 75, 77, 79}) {
    LevelStatistics result;
    system_.addLevelStatistics(level, result);
  }
  system_.update(0.0f);
  EXPECT_EQ(progress(43), 0) << "the skipped indexes count nothing";
  // Goes over all 80 indexes, the skipped ones included, so reaching the target needs every other
  // level to count.
  for (int32_t level = 0; level < 80; ++level) {
    LevelStatistics result;
    system_.addLevelStatistics(level, result);
  }
  system_.update(0.0f);
  EXPECT_TRUE(done(43)) << "72 levels";
}

TEST_F(GameAchievementsTest, AddingALevelSkipsWhatIsNotAboveZeroAndABoostedLevelsBit) {
  LevelStatistics result;
  result.totalScore = 500;
  result.repairs = 3;
  result.treesCut = -4;
  result.boosterUsed = true;
  // Set directly to show that the negative result below leaves it at 9. Writing a counter this way
  // does not make the system dirty; adding a level does.
  system_.statistics.treesCut = 9;
  ASSERT_FALSE(system_.isDirty());
  system_.addLevelStatistics(12, result);
  EXPECT_TRUE(system_.isDirty());
  EXPECT_EQ(system_.statistics.totalScore, 500);
  EXPECT_EQ(system_.statistics.repairs, 3);
  EXPECT_EQ(system_.statistics.treesCut, 9);
  EXPECT_FALSE(system_.statistics.isNoBoosterLevel(12)) << "played with a booster";
  result.boosterUsed = false;
  // Counters add up over repeated plays, so the score becomes 500 + 500. The boosted play before
  // does not keep the level from earning its bit now.
  system_.addLevelStatistics(12, result);
  EXPECT_EQ(system_.statistics.totalScore, 1000);
  EXPECT_TRUE(system_.statistics.isNoBoosterLevel(12));
  // Level 12 falls in byte 12 / 8 = 1 at bit 12 % 8 = 4, and 1 << 4 is 0x10.
  EXPECT_EQ(system_.statistics.noBoosterLevels[1], 0x10);
}

// Index 80 and beyond have no bit: neither the 80 bits nor the reserved bytes
// after them change.
TEST_F(GameAchievementsTest, AnIndexOfEightyOrMoreSetsNoBit) {
  // The patterns have clear bits where a stray write would land: index 81 would be bit 1 of the
  // first reserved byte and turn 0xA5 into 0xA7, index 88 bit 0 of the second and turn 0x5A into
  // 0x5B.
  system_.statistics.reserved[0] = 0xA5;
  system_.statistics.reserved[1] = 0x5A;
  for (int32_t level : {80, 81, 87, 88, 95, 1000, -1}) {
    LevelStatistics result;
    result.totalScore = 1;
    system_.addLevelStatistics(level, result);
  }
  for (uint8_t byte : system_.statistics.noBoosterLevels) EXPECT_EQ(byte, 0);
  EXPECT_EQ(system_.statistics.reserved[0], 0xA5);
  EXPECT_EQ(system_.statistics.reserved[1], 0x5A);
  // Seven indexes with a score of 1 each, the negative one included.
  EXPECT_EQ(system_.statistics.totalScore, 7) << "the counters are still added";
}

TEST_F(GameAchievementsTest, RowFiftyThreeWantsEveryVisibleRowWhateverTheHiddenOnes) {
  for (int32_t i = 0; i < 53; ++i) {
    // Completes the 53 - 5 = 48 visible rows, row 53's whole target, and leaves the hidden ones
    // open.
    if (i < 42 || i > 46) system_.achievements[size_t(i)].state = Row::kCompleted;
  }
  system_.update(0.0f);
  EXPECT_TRUE(done(53));
  EXPECT_FALSE(done(42));
  AchievementsSystem missing;
  missing.setSources(&game_);
  // Here the hidden rows are completed too, yet they add nothing: 52 - 5 = 47, one short of 48.
  for (int32_t i = 0; i < 52; ++i) missing.achievements[size_t(i)].state = Row::kCompleted;
  missing.update(0.0f);
  EXPECT_EQ(missing.achievements[53].value, 47) << "row 52 missing";
}

TEST_F(GameAchievementsTest, TheTimersFollowTheLevelsStateAndItsDialog) {
  struct Step {
    AchievementSources::Place where;
    int32_t state;
    bool dialog;
    // The values expected after the step, not inputs. The steps share one system and build on each
    // other, so their order matters.
    float wait, play;
  };
  // The wait timer grows only while the level waits without a dialog, and a dialog then zeroes it.
  // Playing holds its value, dialog or not, while state 3 or leaving the level clears it. The play
  // timer grows while playing, even under a dialog, and otherwise keeps its value, also across the
  // map.
  const Step steps[] = {
      {AchievementSources::kLevel, AchievementSources::kLevelWaiting, false, 1, 0},
      {AchievementSources::kLevel, AchievementSources::kLevelWaiting, false, 2, 0},
      {AchievementSources::kLevel, AchievementSources::kLevelWaiting, true, 0, 0},
      {AchievementSources::kLevel, AchievementSources::kLevelWaiting, false, 1, 0},
      {AchievementSources::kLevel, AchievementSources::kLevelPlaying, false, 1, 1},
      {AchievementSources::kLevel, AchievementSources::kLevelPlaying, true, 1, 2},
      {AchievementSources::kLevel, 3, false, 0, 2},
      {AchievementSources::kLevel, AchievementSources::kLevelPlaying, false, 0, 3},
      {AchievementSources::kWorldMap, AchievementSources::kLevelWaiting, false, 0, 3},
      {AchievementSources::kLevel, AchievementSources::kLevelPlaying, false, 0, 4},
  };
  int n = 0;
  for (const Step& s : steps) {
    game_.where = s.where;
    game_.state = s.state;
    game_.dialog = s.dialog;
    system_.update(1.0f);
    EXPECT_FLOAT_EQ(system_.waitTimer, s.wait) << "step " << n;
    EXPECT_FLOAT_EQ(system_.playTimer, s.play) << "step " << n;
    ++n;
  }
  uint8_t block[AchievementsSystem::kBlockBytes] = {};
  system_.load(block);
  EXPECT_FLOAT_EQ(system_.playTimer, 0.0f) << "only a load resets the play timer";
}

TEST_F(GameAchievementsTest, TheStatusCountsLeadingCompletedRows) {
  struct Case {
    std::vector<int32_t> completed;
    int32_t status, nextScore;
  };
  // The status is the number of completed rows before the first open one, at most 10: rows 0, 1, 2
  // and 4 give 3, because row 3 is open. The next score is then that row's cumulative threshold,
  // 100000, and it is 0 while row 0 is open.
  const Case cases[] = {
      {{}, 0, 0},
      {{0}, 1, 30000},
      {{1, 2, 3}, 0, 0},
      {{0, 1, 2, 4}, 3, 100000},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 9, 1250000},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 1250000},
  };
  for (const Case& c : cases) {
    // No sources are set: the status is read from the row states alone.
    AchievementsSystem system;
    for (int32_t row : c.completed) system.achievements[size_t(row)].state = Row::kCompleted;
    EXPECT_EQ(system.statusLevel(), c.status) << c.status;
    // At status 10 there is no further score row to reach, so the next score is not compared.
    if (c.status < 10) {
      EXPECT_EQ(system.nextStatusScore(), c.nextScore) << c.status;
    }
  }
}

// The block as a profile holds it, written out by hand: 54 little-endian rows,
// the fifteen counters, the 80 bits and the two reserved bytes, all patterned.
std::vector<uint8_t> handWrittenBlock() {
  std::vector<uint8_t> block;
  auto put = [&block](uint32_t v) {
    // Shifting the bytes out lowest first gives little-endian order whatever the machine's own
    // order is.
    for (int b = 0; b < 4; ++b) block.push_back(uint8_t(v >> (8 * b)));
  };
  // Different bytes in each row reveal swapped rows or byte orders. The values lie far beyond
  // every target, so the round trip also shows that saving does not cut progress down to the
  // target.
  for (uint32_t row = 0; row < 54; ++row) put(0x04030201u + row * 0x00010101u);
  for (uint32_t counter = 0; counter < 15; ++counter) put(0x11223344u + counter * 0x01010101u);
  // The first byte, 0x81, has only bits 0 and 7 set, so levels 0 and 7 are marked and level 1 is
  // not.
  for (uint8_t byte : {0x81, 0x42, 0x24, 0x18, 0xFF, 0x00, 0x7E, 0xC3, 0x3C, 0xA5}) block.push_back(byte);
  block.push_back(0xDE);
  block.push_back(0xAD);
  return block;
}

TEST_F(GameAchievementsTest, AHandWrittenBlockRoundTripsByteForByte) {
  const std::vector<uint8_t> block = handWrittenBlock();
  ASSERT_EQ(block.size(), 288u);
  game_.where = AchievementSources::kElsewhere;  // as when a user becomes current
  system_.load(block.data());
  EXPECT_FALSE(system_.isDirty());
  EXPECT_EQ(system_.statistics.totalScore, 0x11223344);
  // The last of the fifteen counters, so a counter missing or out of place before it would show
  // here.
  EXPECT_EQ(system_.statistics.repairs, int32_t(0x11223344u + 14 * 0x01010101u));
  EXPECT_TRUE(system_.statistics.isNoBoosterLevel(0));
  EXPECT_TRUE(system_.statistics.isNoBoosterLevel(7));
  EXPECT_FALSE(system_.statistics.isNoBoosterLevel(1));
  EXPECT_EQ(system_.statistics.reserved[0], 0xDE);
  EXPECT_EQ(progress(53), int32_t(0x04030201u + 53u * 0x00010101u));
  // Larger than the block and filled with a marker, so that a write past the end changes a byte
  // the test can see.
  std::vector<uint8_t> saved(512, 0xEE);
  system_.save(saved.data());
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 288), block);
  EXPECT_EQ(saved[288], 0xEE) << "nothing past the 288 bytes";
}

TEST_F(GameAchievementsTest, ProgressAtOrPastItsTargetLoadsCompletedWithoutAPopup) {
  std::vector<uint8_t> block(288, 0);
  auto put = [&block](int32_t row, uint32_t v) {
    for (int b = 0; b < 4; ++b) block[size_t(4 * row + b)] = uint8_t(v >> (8 * b));
  };
  put(0, 1);
  put(15, 5000);  // past 300
  put(42, 3600);  // a hidden row at its target
  put(16, 9999);  // one below
  game_.where = AchievementSources::kElsewhere;  // a user becomes current off the map
  // Completed beforehand while its stored progress is zero, to show that nothing of the earlier
  // user's rows survives the load.
  system_.achievements[21].state = Row::kCompleted;
  system_.load(block.data());
  EXPECT_TRUE(done(0));
  EXPECT_TRUE(done(15));
  EXPECT_TRUE(done(42));
  EXPECT_FALSE(done(16));
  EXPECT_FALSE(done(21)) << "a load starts from the table";
  EXPECT_EQ(progress(15), 5000) << "kept as stored";
  EXPECT_TRUE(game_.shown.empty()) << "no pop-up on load";
  EXPECT_FALSE(system_.isDirty());
  game_.where = AchievementSources::kWorldMap;
  // Back on the map, where rows are offered, the rows that loaded as completed must still stay
  // silent.
  system_.update(0.0f);
  EXPECT_TRUE(game_.shown.empty()) << "a completed row is not offered again";
}

TEST_F(GameAchievementsTest, ARisenRowIsDirtyUntilTheNextSave) {
  uint8_t block[AchievementsSystem::kBlockBytes] = {};
  EXPECT_FALSE(system_.isDirty()) << "a rebuilt table has nothing to save";
  // The direct write alone marks nothing; it is row 21 rising to 5 in the update that makes the
  // system dirty.
  system_.statistics.arables = 5;
  system_.update(0.0f);
  EXPECT_TRUE(system_.isDirty());
  system_.save(block);
  EXPECT_FALSE(system_.isDirty());
  // The counter still gives 5, and only a rise counts as a change, so an idle game does not ask to
  // be saved on every update.
  system_.update(0.0f);
  EXPECT_FALSE(system_.isDirty()) << "the same progress again";
}

}  // namespace
}  // namespace orvu
