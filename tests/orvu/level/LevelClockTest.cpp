// The score table and the clock's sounds and music volume over frames of dt,
// through a recording sound driver.
#include <gtest/gtest.h>

#include <cmath>

#include "orvu/level/Level.h"
#include "support/GameDataTestSupport.h"
#include "support/RecordingSound.h"

namespace orvu {
namespace {

// Sets a level's fields by hand instead of loading one, then calls the scoring or the clock
// directly. The score test needs no sound. The clock tests share a fixture whose recorder lists
// the sounds as they start, so that counts, volumes and frames can be checked against the
// remaining time.
constexpr const char* kGold = "sound/time_coin_up.ogg";
constexpr const char* kTick = "sound/time_is_up_start.ogg";
constexpr const char* kEnd = "sound/time_is_up_end.ogg";

TEST(LevelScoreTest, GradeAndScoreTable) {
  struct Case {
    float playtime, goldtime, remaining;
    int32_t wood, grade, score;
  };
  // The first row uses 40 of 100 s, a fraction of 0.4 and under 0.5, so it earns 10000 plus 100
  // for each of the 60 s left. Fractions of a point are cut off: 12.345 s gives 1234.
  const Case cases[] = {
      {100.0f, 0.5f, 60.0f, 0, 5, 10000 + 6000},  // 0.4 used: gold
      {100.0f, 0.5f, 50.0f, 0, 2, 2000 + 5000},   // exactly the gold fraction
      {100.0f, 0.2f, 12.345f, 0, 2, 2000 + 1234},
      {100.0f, 0.2f, -3.0f, 0, 2, 2000},           // late: no time points
      {100.0f, 0.2f, 0.0f, 10, 2, 2000 + 30},
      {0.0f, 0.5f, 0.0f, 0, 2, 2000},               // no clock
      {-5.0f, 0.5f, 7.0f, 0, 2, 2000},
  };
  for (const Case& c : cases) {
    Level level;
    level.settings.playtime = c.playtime;
    level.settings.goldtime = c.goldtime;
    level.remainingTime = c.remaining;
    level.stock[1] = c.wood;
    level.computeScore();
    EXPECT_EQ(level.statistics.grade, c.grade) << c.remaining;
    EXPECT_EQ(level.statistics.totalScore, c.score) << c.remaining;
  }
  // Each amount is a different power of ten, so a wrong weight shows up in its own digit of the
  // sum. The 7 in stock[3] must add nothing.
  Level level;
  level.settings.playtime = 100.0f;
  level.remainingTime = -1.0f;
  level.stock[5] = 1, level.stock[2] = 10, level.stock[0] = 100, level.stock[1] = 1000,
  level.stock[4] = 10000, level.stock[3] = 7;
  level.computeScore();
  EXPECT_EQ(level.statistics.totalScore, 2000 + 1 + 20 + 200 + 3000 + 30000);
}

class LevelClockTest : public test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    for (const char* name : {kGold, kTick, kEnd, "music/theme.ogg"}) put(name, "bytes");
    // The recorder has to run before the music is spawned, which makes the music its first entry.
    sound = test::RecordingSound::start();
    ASSERT_NE(sound, nullptr);
    level.music = kavrion::sound::spawnInstance("music/theme.ogg", kavrion::sound::kGroupMusic);
    ASSERT_NE(level.music, nullptr);
    level.state = kLevelPlaying;
  }
  void TearDown() override {
    level.music->release();
    // The level is a fixture member and outlives this call, so it must not keep the released
    // pointer.
    level.music = nullptr;
    test::RecordingSound::stop(sound);
    GameDataTest::TearDown();
  }

  Level level;
  test::RecordingSound* sound = nullptr;
};

TEST_F(LevelClockTest, SoundsAndMusicOverTheLastSeconds) {
  level.settings.playtime = 40.0f;
  level.settings.goldtime = 0.5f;
  level.remainingTime = 40.0f;
  float lastTickVolume = 0.0f;
  size_t seen = 1;  // the music
  int goldFrame = -1;
  for (int frame = 0; frame < 1500; ++frame) {  // 60 s of 0.04 s
    level.updateClock(0.04f);
    // Sounds are looked at in the frame they start, while remainingTime is still the value their
    // volume came from: a tick at 3 s left plays at 0.8.
    for (; seen < sound->sounds.size(); ++seen) {
      const auto& played = sound->sounds[seen];
      if (played.name == kGold) goldFrame = frame;
      if (played.name == kTick) {
        EXPECT_GT(played.instance->volume.load(), lastTickVolume);  // louder each second
        EXPECT_NEAR(played.instance->volume.load(), 1.0f - level.remainingTime / 15.0f, 1e-5f);
        lastTickVolume = played.instance->volume;
      }
    }
    if (level.remainingTime > 15.0f || level.remainingTime < -15.0f) {
      EXPECT_EQ(level.music->volume.load(), 1.0f) << frame;
    } else {
      // The music sinks to silence at zero and rises again once time is overrun: 0.5 at both 7.5
      // and -7.5 s.
      EXPECT_NEAR(level.music->volume.load(), std::fabs(level.remainingTime) / 15.0f, 1e-5f);
    }
  }
  EXPECT_EQ(sound->count(kGold), 1);
  EXPECT_EQ(goldFrame, 499);  // 20 s used after 500 frames of 0.04 s, within float error
  EXPECT_EQ(sound->count(kTick), 15);  // 14.x down to 0.x: one per whole second
  EXPECT_EQ(sound->count(kEnd), 1);
}

TEST_F(LevelClockTest, NoClockNoSounds) {
  level.settings.playtime = 0.0f;
  level.settings.goldtime = 0.5f;
  // Five seconds left would tick and dim the music if the level had a playtime.
  level.remainingTime = 5.0f;
  level.music->volume = 1.0f;
  for (int frame = 0; frame < 500; ++frame) level.updateClock(0.04f);
  EXPECT_EQ(sound->sounds.size(), 1u);
  EXPECT_EQ(level.music->volume.load(), 1.0f);
  EXPECT_EQ(level.remainingTime, 5.0f);
}

}  // namespace
}  // namespace orvu
