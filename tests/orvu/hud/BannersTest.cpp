// The level's banners and the fireworks over the recording renderer and sound
// driver: the completion banner's grow, hold, fade and skips for each completion
// time, the start banner around a dialog line, the rockets' launch points, draws
// and relaunches, and the sparks' trails in the rocket's particles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "kavrion/core/Random.h"
#include "orvu/data/GameDataTables.h"
#include "orvu/hud/FireworksShow.h"
#include "orvu/hud/LevelBanners.h"
#include "orvu/objects/LevelServices.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

// NaN compares false with everything, so a check written as time <= 0 would let it through; that
// is why it stands among the completion times.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr const char* kLaunchSound = "sound/firework_1.ogg";

class BannersTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putStripAtlas("localized/level_complette", 1, 64);
    // A copy by value, taken before the next line changes the shared tuning. Tests may write any
    // time into tuning(), since TearDown assigns the whole copy back.
    saved_ = tuning();
    tuning().completeLevelTime = 10.0f;
  }
  void TearDown() override {
    tuning() = saved_;
    UiFixture::TearDown();
  }
  static Tuning& tuning() { return GameDataTables::get().tuning; }

 private:
  Tuning saved_;
};

// fade is the share of the time still to run: it starts at 1 and loses dt / 10 here. The scale
// rises while fade goes from 1 to 0.8, stays at 1 down to 0.1 and then falls to 0. After 0.5 s
// fade is 0.95 and the scale (1 - 0.95) / 0.2 = 0.25; after 9.25 s fade is 0.075 and the scale
// 0.075 / 0.1 = 0.75.
TEST_F(BannersTest, OverTenSecondsTheCompletionBannerGrowsTwoHoldsSevenAndShrinksOne) {
  struct Case {
    float seconds;  // since the start
    float scale;
  };
  const Case cases[] = {
      {0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.5f}, {1.5f, 0.75f},  {2.0f, 1.0f}, {2.5f, 1.0f},
      {5.0f, 1.0f}, {8.5f, 1.0f},  {9.0f, 1.0f}, {9.25f, 0.75f}, {9.5f, 0.5f}, {9.75f, 0.25f},
  };
  for (const Case& c : cases) {
    LevelCompleteBanner banner;
    banner.fade = 1.0f;
    banner.update(c.seconds);
    EXPECT_NEAR(banner.scaleX, c.scale, 1e-4f) << c.seconds << " s";
    EXPECT_NEAR(banner.scaleY, c.scale, 1e-4f) << c.seconds << " s";
    EXPECT_NEAR(banner.alpha, c.scale * 255.0f, 1.0f) << c.seconds << " s";
    renderer().draws.clear();
    banner.draw();
    ASSERT_EQ(renderer().of("sprite").size(), 1u) << c.seconds << " s";
    EXPECT_EQ(renderer().of("sprite")[0].x, 683) << "at the view's centre";
    EXPECT_EQ(renderer().of("sprite")[0].y, 384);
  }
  LevelCompleteBanner banner;
  banner.fade = 1.0f;
  // A little past the end, since it is a fade below 0 that draws nothing: 1 - 10.01 / 10 is
  // -0.001. A fade of exactly 0 still draws a sprite, as a new banner does.
  banner.update(10.01f);
  EXPECT_LT(banner.fade, 0.0f) << "finished after 10 s";
  renderer().draws.clear();
  banner.draw();
  EXPECT_TRUE(renderer().draws.empty());
}

// skip() moves fade forward into its last tenth. While growing it takes half of fade's distance to
// 0.8: after 1 s, (0.9 - 0.8) x 0.5 = 0.05. After 8 s fade is 0.2, still held, and drops to 0.1;
// after 9.5 s it is 0.05, already below 0.1, and stays.
TEST_F(BannersTest, ASkipWhileGrowingGoesToAShortFadeOutWhileHoldingToTheLastTenth) {
  struct Case {
    float before;  // seconds before the skip
    float fade;    // after it
  };
  const Case cases[] = {
      {0.0f, 0.1f},                                  // (1 - 0.8) x 0.5
      {0.5f, 0.075f},                                // (0.95 - 0.8) x 0.5
      {1.0f, 0.05f},  {1.5f, 0.025f}, {2.5f, 0.1f},  // holding: the 1 s fade-out starts
      {8.0f, 0.1f},   {9.5f, 0.05f},                 // already fading: no change
  };
  for (const Case& c : cases) {
    LevelCompleteBanner banner;
    banner.fade = 1.0f;
    banner.update(c.before);
    banner.skip();
    EXPECT_NEAR(banner.fade, c.fade, 1e-5f) << "skipped after " << c.before << " s";
    // fade loses a tenth each second, so ten times its value is the time left: 0.075 lasts 0.75 s.
    // The extra 0.01 s carries it below 0.
    banner.update(c.fade * 10.0f + 0.01f);
    EXPECT_LT(banner.fade, 0.0f) << "ended " << c.fade * 10.0f << " s after the skip";
  }
}

// With a time of 10 an update takes dt / 10 off fade. Without a positive time there is no such
// share, and the first update must bring fade below 0 without a NaN reaching fade or the scale.
TEST_F(BannersTest, ACompletionTimeOfZeroOrLessEndsTheBannerAtOnce) {
  for (float time : {0.0f, -2.0f, kNaN}) {
    tuning().completeLevelTime = time;
    LevelCompleteBanner banner;
    banner.fade = 1.0f;
    banner.update(0.016f);
    EXPECT_LT(banner.fade, 0.0f) << time << ": the level's end need not wait";
    EXPECT_FALSE(std::isnan(banner.fade)) << time;
    EXPECT_FALSE(std::isnan(banner.scaleX)) << time;
    renderer().draws.clear();
    banner.draw();
    EXPECT_TRUE(renderer().draws.empty()) << time;
  }
}

TEST_F(BannersTest, ANewCompletionBannerShowsNothing) {
  LevelCompleteBanner banner;
  EXPECT_EQ(banner.fade, 0.0f);
  banner.draw();
  ASSERT_EQ(renderer().of("sprite").size(), 1u);
  EXPECT_EQ(renderer().of("sprite")[0].alpha, 0u);
  EXPECT_EQ(renderer().of("sprite")[0].scale, 0.0f);
}

TEST_F(BannersTest, TheCompletionPictureOfTheLanguageFolderComesFirst) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nstart_level;Go\n"));  // English
  LevelCompleteBanner fallback;
  ASSERT_NE(fallback.currentImage(), nullptr);
  EXPECT_EQ(fallback.currentImage()->width, 64) << "no English copy: the fallback";
  // Put in place after the first banner has been asked for its picture, so that banner could find
  // nothing but the shared one. The widths, 64 and 48, tell the two apart.
  putStripAtlas("localized/EN/level_complette", 1, 48);
  LevelCompleteBanner english;
  ASSERT_NE(english.currentImage(), nullptr);
  EXPECT_EQ(english.currentImage()->width, 48) << "the English copy";
  EXPECT_EQ(english.pivotX, 24) << "pivot at the frame's centre";
  EXPECT_EQ(english.pivotY, 24);
}

TEST_F(BannersTest, TheStartBannerWaitsForTheDialogLineThenFadesInWhileTheLevelWaits) {
  struct Step {
    float dt;
    int32_t state;
    bool dialog;
    float alpha;  // the banner's fade after the step
  };
  // One banner goes through all the steps, so each starts from the alpha the one before left.
  // While the level waits, alpha gains dt / 0.1 (0.05 s gives 0.5); while it plays, it loses dt /
  // 0.5 (0.25 s takes 0.5). The step with a dt of 0 shows that a dialog line hides the banner
  // without any fade.
  const Step steps[] = {
      {1.0f, kLevelWaiting, true, 0.0f},    // a line on screen: no banner
      {0.05f, kLevelWaiting, false, 0.5f},  // the line closed: it fades in over 0.1 s
      {0.05f, kLevelWaiting, false, 1.0f},
      {0.0f, kLevelWaiting, true, 0.0f},  // a line again: gone at once
      {0.1f, kLevelWaiting, false, 1.0f},
      {0.25f, kLevelPlaying, false, 0.5f},  // the first order: it fades out over 0.5 s
      {0.25f, kLevelPlaying, false, 0.0f},
  };
  LevelStartBanner* banner = new LevelStartBanner();
  EXPECT_FALSE(banner->isVisible()) << "hidden at first";
  for (const Step& step : steps) {
    updateStartBanner(banner, step.dt, step.state, step.dialog);
    EXPECT_NEAR(banner->fadeAlpha, step.alpha, 1e-4f)
        << "state " << step.state << (step.dialog ? " with" : " without") << " a line";
  }
  updateStartBanner(nullptr, 0.1f, kLevelWaiting, false);  // no banner: nothing
  banner->release();
}

class FireworksShowTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    files.replace(kLaunchSound, "sound");
    sound_ = test::RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    // The generator is global: without a new seed the draws would depend on the tests run before.
    kavrion::random::setSeed(1234);
  }
  void TearDown() override {
    test::RecordingSound::stop(sound_);
    UiFixture::TearDown();
  }
  static uint32_t alphaOf(const kavrion::particlesystem::Particle* particle) {
    return particle ? particle->colour >> 24 : 0;
  }
  // The particles of a rocket that show anything.
  static uint32_t visibleParticles(const Fireworks& rocket) {
    uint32_t n = 0;
    for (uint32_t slot = 0; slot < Fireworks::kParticles; ++slot)
      n += alphaOf(rocket.particleAt(slot)) > 0;
    return n;
  }
  test::RecordingSound* sound_ = nullptr;
};

TEST_F(FireworksShowTest, RocketsLaunchOnlyInTheMiddleOfTheView) {
  struct Case {
    int32_t width, height;
    int32_t left, top, right, bottom;  // inclusive
  };
  // A launch point lies in the middle half of each axis: a quarter of the size, rounded down, plus
  // a random offset below the half. For 1366 that is 341 + 0..682, so 341 to 1023; for 768 it is
  // 192 + 0..383, so 192 to 575.
  const Case cases[] = {
      {1366, 768, 341, 192, 1023, 575},
      {800, 600, 200, 150, 599, 449},
  };
  for (const Case& c : cases) {
    renderer().setViewSize(c.width, c.height);
    FireworksShow show;
    show.setActive(true);
    int32_t seenLeft = c.width, seenRight = 0, seenTop = c.height, seenBottom = 0;
    for (int32_t round = 0; round < 40; ++round) {
      show.update(3.0f);
      for (const Fireworks& rocket : show.rockets) {
        seenLeft = std::min(seenLeft, rocket.origin.x);
        seenRight = std::max(seenRight, rocket.origin.x);
        seenTop = std::min(seenTop, rocket.origin.y);
        seenBottom = std::max(seenBottom, rocket.origin.y);
      }
    }
    EXPECT_GE(seenLeft, c.left) << c.width << " x " << c.height;
    EXPECT_LE(seenRight, c.right) << c.width << " x " << c.height;
    EXPECT_GE(seenTop, c.top) << c.width << " x " << c.height;
    EXPECT_LE(seenBottom, c.bottom) << c.width << " x " << c.height;
    EXPECT_GT(seenRight - seenLeft, c.width / 3) << "spread over the middle";
  }
}

// Seeds the generator, makes the draws a launch is expected to make, then seeds it alike and lets
// the show launch. The values agree only if both draw in the same order, so a draw added to, taken
// from or moved within a launch must be mirrored here.
TEST_F(FireworksShowTest, ALaunchDrawsColourThenYThenXThenTheBurstAndEachSpark) {
  FireworksShow show;
  show.setActive(true);
  for (Fireworks& rocket : show.rockets) rocket.launch({0, 0}, 0);  // pools filled
  // Holds the other rockets back, as their launches would use up draws of the same sequence; the
  // delay of 0 makes rocket 2 launch in an update of no length.
  for (float& delay : show.delays) delay = 100.0f;
  show.delays[2] = 0.0f;
  kavrion::random::setSeed(77);
  const uint32_t colour = kavrion::random::nextInt(5);
  const int32_t y = static_cast<int32_t>(kavrion::random::nextInt(384)) + 192;
  const int32_t x = static_cast<int32_t>(kavrion::random::nextInt(683)) + 341;
  // 0.34906587 is 20 degrees in radians, the step between 18 sparks. The whole burst is turned by
  // at most a quarter step (5 degrees) either way and each spark by another eighth (2.5 degrees),
  // so neighbours stay at least 15 degrees apart.
  const float base = (0.25f - 0.5f * kavrion::random::nextFloat()) * 0.34906587f;
  float speeds[Fireworks::kSparks], angles[Fireworks::kSparks];
  for (int32_t i = 0; i < Fireworks::kSparks; ++i) {
    speeds[i] = 120.0f + 60.0f * kavrion::random::nextFloat();
    angles[i] = base + (static_cast<float>(i) + 0.125f - 0.25f * kavrion::random::nextFloat()) *
                           0.34906587f;
  }
  kavrion::random::setSeed(77);
  // With a dt of 0 the sparks are read just as they were launched, with the whole lifetime of 2 s
  // left.
  show.update(0.0f);
  const Fireworks& rocket = show.rockets[2];
  EXPECT_EQ(rocket.origin.x, x);
  EXPECT_EQ(rocket.origin.y, y);
  EXPECT_EQ(rocket.colour, Fireworks::kColours[colour]);
  for (int32_t i = 0; i < Fireworks::kSparks; ++i) {
    const FireworkSpark& spark = rocket.sparks[i];
    EXPECT_FLOAT_EQ(spark.speed, speeds[i]) << "spark " << i;
    EXPECT_NEAR(spark.directionX, std::sin(angles[i]), 1e-4f) << "spark " << i;
    EXPECT_NEAR(spark.directionY, -std::cos(angles[i]), 1e-4f) << "spark " << i;
    EXPECT_EQ(spark.colour, rocket.colour);
    EXPECT_EQ(spark.lifetime, 2.0f);
  }
  // The direct launches that filled the pools are not in the count: the sound comes with the
  // show's own launch and not from Fireworks::launch().
  EXPECT_EQ(sound_->count(kLaunchSound), 1);
}

TEST_F(FireworksShowTest, EachRocketLaunchesAgainEveryThreeSecondsWithItsSound) {
  struct Case {
    float seconds;
    uint32_t launches[FireworksShow::kRockets];  // delays 0.25, 0.5, 1, 1.5, 2, 2.75
  };
  // A rocket launches when its delay runs out and every 3 s after that. The one with 0.25 goes at
  // 0.25, 3.25 and 6.25 s, the one with 2.75 at 2.75, 5.75 and 8.75 s, so both have two launches
  // at 6 s and three at 9 s.
  const Case cases[] = {
      {0.0f, {0, 0, 0, 0, 0, 0}},  {0.25f, {1, 0, 0, 0, 0, 0}}, {2.75f, {1, 1, 1, 1, 1, 1}},
      {3.25f, {2, 1, 1, 1, 1, 1}}, {6.0f, {2, 2, 2, 2, 2, 2}},  {9.0f, {3, 3, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    FireworksShow show;
    show.setActive(true);
    const float delays[] = {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 2.75f};
    for (int32_t i = 0; i < FireworksShow::kRockets; ++i) show.delays[i] = delays[i];
    sound_->forget();
    // Quarters add up exactly in a float, so the loop takes exactly 13 steps for 3.25 s. A step
    // such as 0.1 could give one more or less.
    for (float t = 0.0f; t < c.seconds; t += 0.25f) show.update(0.25f);
    uint32_t total = 0;
    for (int32_t i = 0; i < FireworksShow::kRockets; ++i) {
      EXPECT_EQ(show.rockets[i].launches, c.launches[i]) << "rocket " << i << " at " << c.seconds;
      total += c.launches[i];
    }
    EXPECT_EQ(sound_->count(kLaunchSound), static_cast<int>(total)) << "each launch with its sound";
  }
}

TEST_F(FireworksShowTest, SparksGoTwoSecondsAfterTheLaunchAndTheirTrailsASecondLater) {
  struct Case {
    float seconds;  // after the launch
    bool heads;     // the sparks' heads show
    bool trails;    // some trail point shows
  };
  const Case cases[] = {
      {0.0625f, true, true}, {1.0f, true, true},   {1.9375f, true, true},
      {2.0f, false, true},   {2.25f, false, true}, {3.0f, false, false},
  };
  for (const Case& c : cases) {
    Fireworks rocket;
    rocket.launch({683, 384}, Fireworks::kColours[1]);
    for (float t = 0.0f; t < c.seconds; t += 0.0625f) rocket.update(0.0625f);
    uint32_t heads = 0, trails = 0;
    for (int32_t s = 0; s < Fireworks::kSparks; ++s) {
      // Slots are laid out with the trails first, kTrailPoints for each spark in turn, and one
      // head per spark from kTrailSlots on.
      heads += alphaOf(rocket.particleAt(Fireworks::kTrailSlots + s)) > 0;
      uint32_t points = 0;
      for (int32_t i = 0; i < FireworkSpark::kTrailPoints; ++i) {
        points += alphaOf(rocket.particleAt(FireworkSpark::kTrailPoints * s + i)) > 0;
      }
      EXPECT_LE(points, 31u);
      trails += points;
    }
    EXPECT_EQ(heads, c.heads ? 18u : 0u) << c.seconds << " s";
    EXPECT_EQ(trails > 0, c.trails) << c.seconds << " s: " << trails << " points";
    EXPECT_EQ(visibleParticles(rocket), heads + trails) << "nothing past the sparks' slots";
  }
}

TEST_F(FireworksShowTest, EveryTrailPointAndHeadHasAParticleOfItsOwn) {
  Fireworks rocket;
  rocket.launch({500, 300}, Fireworks::kColours[3]);
  for (int32_t i = 0; i < 12; ++i) rocket.update(0.125f);
  std::set<const kavrion::particlesystem::Particle*> used;
  for (int32_t s = 0; s < Fireworks::kSparks; ++s) {
    const FireworkSpark& spark = rocket.sparks[s];
    for (int32_t i = 0; i < FireworkSpark::kTrailPoints; ++i) {
      const kavrion::particlesystem::Particle* p =
          rocket.particleAt(FireworkSpark::kTrailPoints * s + i);
      ASSERT_NE(p, nullptr);
      // insert() reports false for an address already in the set, which means that two points
      // share a particle and one overwrites the other. Points that no longer show are entered too,
      // before the check that skips them, so the total below covers them as well.
      EXPECT_TRUE(used.insert(p).second) << "spark " << s << " point " << i;
      if (spark.trailAlpha[i] <= 0.0f) continue;
      EXPECT_EQ(p->x, static_cast<float>(spark.trail[i].x)) << "spark " << s << " point " << i;
      EXPECT_EQ(p->y, static_cast<float>(spark.trail[i].y)) << "spark " << s << " point " << i;
      EXPECT_EQ(p->colour & 0xFFFFFFu, Fireworks::kColours[3] & 0xFFFFFFu);
      EXPECT_EQ(p->size, 32.0f);
    }
    const kavrion::particlesystem::Particle* head = rocket.particleAt(Fireworks::kTrailSlots + s);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(used.insert(head).second) << "head " << s;
    EXPECT_EQ(head->x, spark.x);
    EXPECT_EQ(head->y, spark.y);
    EXPECT_EQ(head->colour, 0x9FFFFFFFu) << "white, three quarters through its life";
  }
  EXPECT_EQ(used.size(), 576u);
  // Sparks apart: one 20 degrees from the next, all flying out of the burst point.
  for (int32_t s = 0; s < Fireworks::kSparks; ++s) {
    const float dx = rocket.sparks[s].x - 500.0f, dy = rocket.sparks[s].y - 300.0f;
    EXPECT_GT(std::hypot(dx, dy), 100.0f) << "spark " << s;
  }
}

TEST_F(FireworksShowTest, SwitchedOffTheShowClearsEveryRocket) {
  FireworksShow show;
  show.setActive(true);
  for (float& delay : show.delays) delay = 0.0f;
  show.update(0.0f);
  // The first update launches the rockets; this one gives their sparks time to move and leave
  // trails, so that there is something to clear.
  show.update(0.5f);
  for (const Fireworks& rocket : show.rockets) EXPECT_GT(visibleParticles(rocket), 0u);
  show.setActive(false);
  for (const Fireworks& rocket : show.rockets) {
    EXPECT_EQ(visibleParticles(rocket), 0u);
    for (const FireworkSpark& spark : rocket.sparks) {
      EXPECT_FALSE(spark.isAlive());
      EXPECT_EQ(spark.trail[0].x, FireworkSpark::kFarAway);
    }
  }
  sound_->forget();
  show.update(10.0f);
  EXPECT_EQ(sound_->count(kLaunchSound), 0) << "inactive: nothing launches";
}

}  // namespace
}  // namespace orvu
