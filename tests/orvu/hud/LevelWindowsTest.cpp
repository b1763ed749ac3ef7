// The level's game windows and shows in process: the settings menu over the
// settings store and the sound groups, the in-game menu's keys and questions and
// the fireworks show over a recording sound driver.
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

class LevelWindowsTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    test::putGameSchemes(files);
    settings::create();
    settings::set("mus_volume", "0.45");
    settings::set("snd_volume", "0.75");
    settings::set("scr_windowed", "false");
    settings::set("game_cursor", "true");
  }
  void TearDown() override {
    settings::destroy();
    UiFixture::TearDown();
  }
  static void press(uint32_t key) { kavrion::input::keyboard::pushKeyEvent(key, true); }
  static void released(kavrion::ui::Widget& window) {
    window.update(0.1f, kavrion::ui::kFarCursor);
    kavrion::input::update(0.0f);
  }
};

TEST_F(LevelWindowsTest, TheSettingsMenuMovesTheGroupsAndCancelPutsThemBack) {
  SettingsMenu menu;
  menu.showAtOnce(false);
  EXPECT_FALSE(menu.isVisible()) << "created hidden";
  kavrion::sound::setVolume(kGroupMusic, 0.3375f);  // as the game scales 0.45
  menu.open();
  auto* music = menu.findPart<kavrion::ui::Slider>("sld_music");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->getValue(), 0.45f);
  EXPECT_FLOAT_EQ(getVolume(kGroupMusic), 0.45f) << "the group follows the setting, unscaled";
  EXPECT_TRUE(menu.findPart<kavrion::ui::CheckBox>("chk_full_scr")->checked);
  EXPECT_TRUE(menu.findPart<kavrion::ui::CheckBox>("chk_cursor")->checked);
  music->setValue(0.9f);
  EXPECT_FLOAT_EQ(getVolume(kGroupMusic), 0.9f) << "at once";
  press(kavrion::input::keyboard::kKeyEscape);
  released(menu);
  EXPECT_LT(menu.fadeSpeed, 0.0f) << "Escape cancels";
  EXPECT_FLOAT_EQ(getVolume(kGroupMusic), 0.45f);
  EXPECT_FLOAT_EQ(settings::getFloat("mus_volume"), 0.45f) << "the settings are untouched";
}

TEST_F(LevelWindowsTest, SettingsOkStoresTheValuesAndAModeSwitchHidesAtOnce) {
  // The program's side: counts the applications, asks for nothing else.
  struct CountingRequests : GameRequests {
    void showMainMenu() override {}
    void showWorldMap() override {}
    bool startLevel(int32_t) override { return false; }
    bool replayCurrentLevel() override { return false; }
    void quit() override {}
    void applySettings() override { ++applied; }
    int32_t selectedUserIndex() override { return 0; }
    int applied = 0;
  } requests;
  frontendContext().requests = &requests;
  SettingsMenu menu;
  menu.showAtOnce(false);
  struct Case {
    bool fullScreen;
    bool fades;  // else hidden at once
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    menu.open();
    menu.findPart<kavrion::ui::Slider>("sld_sounds")->setValue(0.25f);
    menu.findPart<kavrion::ui::CheckBox>("chk_full_scr")->checked = c.fullScreen;
    menu.findPart<kavrion::ui::CheckBox>("chk_cursor")->checked = false;
    press(kavrion::input::keyboard::kKeyEnter);
    released(menu);
    EXPECT_FLOAT_EQ(settings::getFloat("snd_volume"), 0.25f);
    EXPECT_EQ(settings::getBool("scr_windowed"), !c.fullScreen);
    EXPECT_FALSE(settings::getBool("game_cursor"));
    EXPECT_EQ(c.fades, menu.fadeSpeed < 0.0f) << c.fullScreen;
    EXPECT_EQ(c.fades, menu.fadeAlpha > 0.0f) << c.fullScreen;
  }
  EXPECT_EQ(requests.applied, 2) << "the application applies them each time";
  frontendContext().requests = nullptr;
}

TEST_F(LevelWindowsTest, TheInGameMenuAsksItsQuestionsThroughTheMessageBox) {
  loadTexts("LANG_ID;EN\nwnd_replay_hndl;Again?\nwnd_replay_text;Start over?\n");
  MessageBoxW box;
  box.hide();
  frontendContext().messageBox = &box;
  InGameMenu menu;
  menu.showAtOnce(false);
  menu.open();
  menu.onEvent(kavrion::ui::kEventClick, menu.findChild("btn_replay"));
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.getTitle(), "Again?");
  EXPECT_EQ(box.getMode(), MessageBoxW::kModeYesNo);
  EXPECT_TRUE(menu.isVisible()) << "the menu stays under the question";
  press(kavrion::input::keyboard::kKeyEscape);
  released(menu);
  EXPECT_LT(menu.fadeSpeed, 0.0f) << "Escape closes the menu";
  frontendContext().messageBox = nullptr;
  box.hide();
}

class FireworksTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    files.replace("sound/firework_1.ogg", "sound");
    sound_ = test::RecordingSound::start();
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
  show.update(5.0f);
  EXPECT_EQ(sound_->count("sound/firework_1.ogg"), 0);
  show.setActive(true);
  for (float delay : show.delays) {
    EXPECT_GE(delay, 0.0f);
    EXPECT_LT(delay, 3.0f);
  }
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
  hudContext().fireworks = nullptr;
  EXPECT_FALSE(show.isActive());
}

}  // namespace
}  // namespace orvu
