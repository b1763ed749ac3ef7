// The level's shows in process: the fireworks show over a recording sound driver
// (the level's windows are tested from the packed schemes, PackedWindowsTest).
#include <gtest/gtest.h>

#include <string>

#include "kavrion/app/Settings.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/Slider.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/hud/FireworksShow.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/level/Level.h"
#include "support/GameSchemes.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

namespace settings = kavrion::app::settings;
using kavrion::sound::getVolume;
using kavrion::sound::kGroupEffects;
using kavrion::sound::kGroupMusic;

class FireworksTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    files.replace("sound/firework_1.ogg", "sound");
    sound_ = test::RecordingSound::start();
    // A fatal failure in SetUp keeps the test body from running, so the tests use sound_ without a
    // null check of their own.
    ASSERT_NE(sound_, nullptr);
  }
  void TearDown() override {
    test::RecordingSound::stop(sound_);
    UiFixture::TearDown();
  }
  test::RecordingSound* sound_ = nullptr;
};

TEST_F(FireworksTest, InactiveItLaunchesNothingActiveEveryRocketWithinThreeSeconds) {
  FireworksShow show;
  EXPECT_FALSE(show.isActive());
  for (const Fireworks& rocket : show.rockets) EXPECT_FALSE(rocket.isActive());
  // Five seconds outlast the longest delay, which is under 3 s, so the silence comes from the show
  // being inactive and not from a launch still to come.
  show.update(5.0f);
  EXPECT_EQ(sound_->count("sound/firework_1.ogg"), 0);
  show.setActive(true);
  for (float delay : show.delays) {
    EXPECT_GE(delay, 0.0f);
    EXPECT_LT(delay, 3.0f);
  }
  // One step as long as the delays' upper bound brings all six launches due together, and each
  // rocket still launches once: a delay of 0.5 s leaves 2.5 s over, which neither starts a second
  // launch nor shortens the next wait of 3 s.
  show.update(3.0f);
  EXPECT_EQ(sound_->count("sound/firework_1.ogg"), 6) << "each launch with its sound";
  for (const Fireworks& rocket : show.rockets) {
    EXPECT_EQ(rocket.launches, 1u);
    EXPECT_GE(rocket.origin.x, 341);
    EXPECT_LE(rocket.origin.x, 1023);
    EXPECT_GE(rocket.origin.y, 192);
    EXPECT_LE(rocket.origin.y, 575);
    EXPECT_FLOAT_EQ(show.delays[&rocket - show.rockets], 3.0f) << "again in 3 s";
  }
  show.setActive(false);
  for (const Fireworks& rocket : show.rockets) EXPECT_FALSE(rocket.isActive());
}

TEST_F(FireworksTest, ALevelStartStopsTheShow) {
  FireworksShow show;
  show.setActive(true);
  hudContext().fireworks = &show;
  {
    Level level;
    LevelInputRoute route;  // the level tells the interface of the start
    route.connect(&level);
    level.startPlay();
  }
  // The context holds a bare pointer to a show on this stack, so it is cleared before the show is
  // destroyed; the level and its route are already gone with the inner block.
  hudContext().fireworks = nullptr;
  EXPECT_FALSE(show.isActive());
}

}  // namespace
}  // namespace orvu
