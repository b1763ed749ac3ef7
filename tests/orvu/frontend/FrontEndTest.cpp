// The front-end pieces the game's frame shows: the pause banner dims the view,
// the message box shows the buttons of its mode, logs its texts and asks the
// program for what Yes stands for, the loading screen's bar, the achievement
// pop-ups' slots and slide, the dialog presenter's tables, and the new-user
// window over the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "kavrion/game/CursorState.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/video/Video.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/frontend/LoadingScreen.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/PauseBanner.h"
#include "support/FakeImages.h"
#include "support/GameSchemes.h"
#include "support/RecordingRequests.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

using Lines = std::vector<std::string>;

// Runs the widgets against a renderer that records its draw calls as text lines or records, so a
// test can check colours and draw order without a picture.
class FrontEndTest : public kavrion::game::test::RendererFixture {
 protected:
  // The base comes first: the schemes are added to the files it has set up, and the widgets built
  // in the test bodies read them from there.
  void SetUp() override {
    RendererFixture::SetUp();
    test::putGameSchemes(files_);
  }
  // Pushes the press alone, without a release. Nothing reacts at once: the event waits until a
  // widget's update looks for it, so a test presses first and updates afterwards.
  static void press(uint32_t key) {
    kavrion::input::keyboard::pushKeyEvent(key, true);
  }
};

TEST_F(FrontEndTest, ThePauseBannerDimsTheViewAsItFadesIn) {
  PauseBanner banner;
  banner.draw();
  EXPECT_EQ(renderer().take(), Lines{}) << "hidden: nothing";
  // At 1.0 the opacity moves by exactly the seconds passed to update, so 0.5 s gives 0.5.
  banner.fade(true, 1.0f);
  banner.update(0.5f);
  EXPECT_FLOAT_EQ(banner.getOpacity(), 0.5f);
  banner.draw();
  Lines drawn = renderer().take();
  ASSERT_FALSE(drawn.empty());
  // The alpha is cut, not rounded: 0.5 x 0.75 x 255 = 95.6 gives 95, which is 5F.
  EXPECT_EQ(drawn[0], "fill 5F000000") << "0.5 x 0.75 of black";
  // The step overshoots on purpose: 0.5 + 1.0 would be 1.5, and the opacity has to stop at 1. The
  // alpha is then 0.75 x 255 = 191, or BF.
  banner.update(1.0f);
  EXPECT_FLOAT_EQ(banner.getOpacity(), 1.0f);
  banner.draw();
  EXPECT_EQ(renderer().take()[0], "fill BF000000") << "at most three quarters black";
  banner.fade(false, 1.0f);
  // Fifty steps of 0.02 add up to 1.0 only roughly in floats. The check against 0 tolerates
  // practically no remainder, so the fade has to end on 0 itself and not close to it.
  for (int i = 0; i < 50; ++i) banner.update(0.02f);
  EXPECT_FLOAT_EQ(banner.getOpacity(), 0.0f) << "nothing of it stays in the volume";
  EXPECT_EQ(banner.findChild("pause_text")->width, 1366) << "its text covers the view";
}

TEST_F(FrontEndTest, TheMessageBoxShowsTheButtonsOfItsModeAndLogsItsTexts) {
  MessageBoxW box;
  box.hide();  // as the game creates it
  // Drops what creating the box logged, so the next takeLines holds the line of setup alone.
  takeLines();
  EXPECT_FALSE(box.isVisible());
  box.setup("Notice", "A profile was reset.", MessageBoxW::kModeOk, nullptr);
  EXPECT_EQ(takeLines(), Lines{"orvu::MessageBoxW::setup: Notice: A profile was reset."});
  EXPECT_EQ(box.getTitle(), "Notice");
  EXPECT_TRUE(box.getOkButton()->isVisible());
  EXPECT_FALSE(box.getYesButton()->isVisible());
  EXPECT_FALSE(box.getNoButton()->isVisible());
  // The argument is the fade's speed per second: after 0.1 s the alpha is 0.4. The box then fills
  // with 0.4 x 0.5 x 255 = 51, which is 33 in hex.
  box.show(4.0f);
  box.update(0.1f, {});
  EXPECT_FLOAT_EQ(box.fadeAlpha, 0.4f);
  box.draw();
  EXPECT_EQ(renderer().take()[0], "fill 33000000") << "half of its 0.4 in black";
  press(kavrion::input::keyboard::kKeyEscape);
  box.update(0.1f, {});
  // The sign of fadeSpeed tells the direction, positive while fading in and negative while fading
  // out, so a dismissal shows at once without waiting for the fade to end.
  EXPECT_GT(box.fadeSpeed, 0.0f) << "a notice is not dismissed with Escape";
  press(kavrion::input::keyboard::kKeyEnter);
  box.update(0.1f, {});
  EXPECT_LT(box.fadeSpeed, 0.0f) << "Enter presses OK: the box fades out";
  EXPECT_FALSE(kavrion::input::keyboard::hasEvent(kavrion::input::keyboard::kKeyEnterPressed))
      << "OK took the key";

  // The same box is set up again, so the buttons of the former mode have to go as well as the new
  // ones appear.
  box.setup("Leave?", "Really?", MessageBoxW::kModeYesNo, nullptr);
  EXPECT_FALSE(box.getOkButton()->isVisible());
  EXPECT_TRUE(box.getYesButton()->isVisible());
  EXPECT_TRUE(box.getNoButton()->isVisible());
  // Turns the fade upward again. Otherwise the speed could still be negative from the OK above,
  // and the check after Escape would prove nothing.
  box.show(4.0f);
  press(kavrion::input::keyboard::kKeyEscape);
  box.update(0.1f, {});
  EXPECT_LT(box.fadeSpeed, 0.0f) << "Escape presses No";
}

TEST_F(FrontEndTest, TheNewUserWindowCoversTheMenuFromTheFirstFrameOfTheScreenFade) {
  // The window as the game's scheme makes it: its panel picture under its parts.
  files_.put("interface/panel.png", kavrion::video::test::imageFile(720, 540));
  // The panel picture is the only sprite source the test needs in the window: it has to be drawn
  // after the dimming and at full alpha.
  files_.replace("interface/schemes/newuser.xml",
                 "<widget class='window'><property type='window' dockArea='15'/>"
                 "<property type='widget' name='newuser' x='0' y='0' width='720' height='540' "
                 "enable='true' opacity='1'/><childs><widget class='image'>"
                 "<property type='image' textureatlas='interface/panel' enablecolor='0xFFFFFFFF'/>"
                 "<property type='widget' name='img_panel' x='0' y='0' enable='true' opacity='1'/>"
                 "</widget></childs></widget>");
  // The buttons use the panel's picture too, so the records of both are sprites and only their
  // place before or after the fill tells them apart.
  files_.replace("interface/schemes/mainmenu.xml", test::mainMenuScheme(100, 400, "interface/panel"));
  MainMenu menu;
  menu.showNewUser();  // as the menu's screen enters, under the black
  ASSERT_TRUE(menu.isNewUserShown());
  // Records made before the first frame would shift the indexes searched below.
  renderer().draws.clear();
  // The screen's fade-in takes 0.25 s: its first frames at the game's longest step,
  // with the pointer on the play button under the panel.
  for (int frame = 0; frame < 3; ++frame) {
    // Three steps of 0.04 s reach 0.12 s, still within the fade of 0.25 s.
    menu.update(0.04f, {150, 120});
    menu.draw();
    const std::vector<kavrion::video::test::DrawRecord>& draws = renderer().draws;
    // An index equal to draws.size() means not found yet. For the calls sprite, sprite, fill,
    // sprite the loop ends with lastButton 1, dimming 2 and panel 3.
    size_t lastButton = 0, dimming = draws.size(), panel = draws.size();
    for (size_t i = 0; i < draws.size(); ++i) {
      if (draws[i].call == "fill" && dimming == draws.size()) dimming = i;
      if (draws[i].call != "sprite") continue;
      // Before the first fill each sprite counts as the menu's; the first sprite after it counts
      // as the panel.
      if (dimming == draws.size()) lastButton = i;
      if (dimming < draws.size() && panel == draws.size()) panel = i;
    }
    EXPECT_GT(lastButton, 0u) << "frame " << frame << ": the menu's buttons drew";
    // These two stop the test when a record was not found, because draws[dimming] and draws[panel]
    // below would then read past the end.
    ASSERT_LT(panel, draws.size()) << "frame " << frame;
    ASSERT_LT(dimming, panel) << "frame " << frame;
    EXPECT_GT(dimming, lastButton) << "frame " << frame << ": a button over the dimming";
    // Half of 255 cut to a whole number is 127, or 7F. It holds from frame 0 on, so the dimming
    // does not fade in with the screen.
    EXPECT_EQ(draws[dimming].colour, 0x7F000000u) << "frame " << frame << ": half black";
    EXPECT_EQ(draws[panel].alpha, 255) << "frame " << frame << ": the menu shows through";
    renderer().draws.clear();
  }
}

using test::RecordingRequests;

TEST_F(FrontEndTest, YesAsksTheProgramForWhatTheAskingButtonStandsFor) {
  RecordingRequests requests;
  // The record keeps a plain pointer to this local object, so it has to be reset before the test
  // returns.
  frontendContext().requests = &requests;
  struct Case {
    const char* asker;
    Lines asked;
  };
  // The asker is matched by its widget name, and an unknown name asks for nothing.
  const Case cases[] = {
      {"btn_exit", {"quit"}},
      {"btn_replay", {"replay"}},
      {"btn_map", {"world map"}},
      {"btn_exit_to_menu", {"main menu"}},
      {"btn_deleteuser", {"selected user"}},  // the users go straight to the profiles
      {"btn_unknown", {}},
  };
  for (const Case& c : cases) {
    // The list grows with each request, so it is emptied to compare one asker at a time.
    requests.asked.clear();
    MessageBoxW::answerYes(c.asker);
    EXPECT_EQ(requests.asked, c.asked) << c.asker;
  }
  frontendContext().requests = nullptr;
  MessageBoxW::answerYes("btn_exit");  // no program in the record: nothing to ask
}

TEST_F(FrontEndTest, TheLoadingScreenClampsItsBarAndShowsTheCaption) {
  LoadingScreen screen;
  auto* bar = screen.findPart<kavrion::ui::Progress>("progress");
  ASSERT_NE(bar, nullptr);
  // One value inside the range and one beyond each end: 1.3 is held at 1 and -0.2 at 0, in the
  // screen's own value and in its bar alike.
  for (auto [value, shown] : {std::pair{0.5f, 0.5f}, {1.3f, 1.0f}, {-0.2f, 0.0f}}) {
    screen.setProgress(value);
    EXPECT_FLOAT_EQ(screen.getProgress(), shown) << value;
    EXPECT_FLOAT_EQ(bar->value, shown) << value;
  }
  screen.setCaption("Voyage 1: The quiet pier");
  EXPECT_EQ(screen.getCaption(), "Voyage 1: The quiet pier");
}

TEST_F(FrontEndTest, PopupsTakeTheFirstFreeSlotAndCountDown) {
  AchievementPopups popups;
  for (const AchievementPopup& popup : popups.popups) EXPECT_FALSE(popup.isBusy());
  // Achievements 10 to 13 fill slots 0 to 3 in order, which puts 12 into slot 2. The calls follow
  // each other without an update, so show itself does not wait for the cooldown.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(popups.show(10 + i)) << i;
  EXPECT_FALSE(popups.show(14)) << "all four are busy";
  EXPECT_FLOAT_EQ(popups.cooldown, 0.5f);
  EXPECT_EQ(popups.popups[2].achievement, 12);
  popups.update(1.0f);
  // A shown pop-up starts at 4.3 s and counts down, so one second leaves 3.3.
  EXPECT_NEAR(popups.popups[0].timer, 3.3f, 1e-5f);
  EXPECT_NEAR(popups.cooldown, -0.5f, 1e-5f) << "the cooldown may go below 0";
  // Together 4.31 s have passed, just over the 4.3 s of a pop-up, and the slots are free again.
  popups.update(3.31f);
  EXPECT_FALSE(popups.popups[3].isBusy()) << "free after 4.3 s";
  EXPECT_TRUE(popups.show(20));
  EXPECT_EQ(popups.popups[0].achievement, 20) << "slot 0 again";
}

TEST_F(FrontEndTest, APopupSlidesInFromAboveAndBackOut) {
  AchievementPopup popup;
  int32_t h = popup.backgroundHeight();
  struct Case {
    float timer;
    int32_t y;
  };
  // A pop-up starts at 4.3 s hidden at -h, rests at h + 75 and ends at 0 s hidden again. The 0
  // given for 0.2 s is not used: that position is computed below.
  for (Case c : {Case{4.3f, -h}, Case{2.0f, h + 75}, Case{0.0f, -h}, Case{0.2f, 0}}) {
    popup.timer = c.timer;
    // The way is 2h + 75 long, and 0.2 s before the end the sine stands at half of its quarter
    // turn. With h = 100 that is 275 x 0.7071 = 194.5, cut to 194, less 100 gives 94. The cut
    // comes before h is subtracted.
    int32_t expected = c.timer == 0.2f ? static_cast<int32_t>((2 * h + 75) * std::sin(0.5f * 1.5707964f)) - h
                                       : c.y;
    EXPECT_EQ(popup.slotY(1), expected) << c.timer;
  }
}

TEST_F(FrontEndTest, TheCursorRecordIsConvertedIntoTheView) {
  kavrion::game::CursorState cursor;
  frontendContext().cursor = &cursor;
  cursor.x = 960;
  cursor.y = 1079;
  // The cursor is in screen pixels and is scaled to the view by axis: 960 x 1366 / 1920 = 683, and
  // 1079 x 768 / 1080 = 767.3, cut to 767.
  kavrion::video::setScreenSize(1920, 1080);
  renderer().setViewSize(1366, 768);
  EXPECT_EQ(cursorViewPosition(), (kavrion::Point{683, 767}));
  renderer().setViewSize(1920, 1080);
  EXPECT_EQ(cursorViewPosition(), (kavrion::Point{960, 1079})) << "the view is the screen";
  // Without a cursor record the position is the default point. This also drops the pointer to the
  // local cursor before it goes.
  frontendContext().cursor = nullptr;
  EXPECT_EQ(cursorViewPosition(), (kavrion::Point{}));
}

TEST(DialogPresenterTables, ConstructionRegistersSpeakersMoodsAndItself) {
  kavrion::game::strategy::DialogSystem dialogs;
  // The constructor alone fills the tables. The presenter is declared after the dialogs it refers
  // to, so it is destroyed before them.
  DialogSystemPresenter presenter(dialogs);
  // The counts are asserted first, since the last names checked sit at index count - 1.
  ASSERT_EQ(dialogs.speakerCount, 17);
  EXPECT_STREQ(dialogs.speakers[0], "leader");
  EXPECT_STREQ(dialogs.speakers[14], "lampman");
  EXPECT_STREQ(dialogs.speakers[16], "giant");
  ASSERT_EQ(dialogs.moodCount, 3);
  EXPECT_STREQ(dialogs.moods[2], "wonder");
  EXPECT_EQ(dialogs.presenter, &presenter);
  EXPECT_FALSE(presenter.isActive());
  EXPECT_TRUE(presenter.isReady());
}

}  // namespace
}  // namespace orvu
