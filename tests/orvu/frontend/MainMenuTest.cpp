// The main menu over the game's schemes in memory: the button layout by the shown
// set (exit above play included), the idle curves, the pad shortcuts, the account
// button, where Play and the other buttons lead, the idle timers, and the scene
// that lives without a level screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kavrion/app/Settings.h"
#include "kavrion/core/Random.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/ui/Button.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/UsersList.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelUnit.h"
#include "support/GameSchemes.h"
#include "support/RecordingRequests.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

using kavrion::ui::test::kPress;
using kavrion::ui::test::kRelease;
using Lines = std::vector<std::string>;

// Seconds in one frame. Expected values below are counted in it, such as 10 frames for 0.2 s.
constexpr float kStep = 0.02f;

// Gives each test the schemes, a font, a few texts, settings, an own profile folder and a recorder
// for what the menu asks of the program. Much of this is global state, so SetUp and TearDown have
// to stay in step.
class MainMenuTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    test::putGameSchemes(files);
    putFont("fonts/candarab32", 95);
    kavrion::video::setFontFolder("fonts");
    // The greeting holds its token twice, so a test can see that only the first is replaced.
    ASSERT_TRUE(
        loadTexts("LANG_ID;EN\nmenu_player_congrat;Ahoy, %USER_NAME%! %USER_NAME%\n"
                  "wnd_exit_hndl;Go ashore?\nwnd_exit_text;Leave the harbour?\n"));
    kavrion::app::settings::create();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the name of the running test, so the profiles of two tests do not mix.
    folder_ = std::string(ORVU_TEST_BINARY_DIR) + "/scratch_menu_" + info->name() + "/";
    // The store is shared by the whole process and may still hold users from before.
    profileStore().clear();
    profileStore().setUsersFolder(folder_.c_str());
    frontendContext().requests = &requests_;
  }
  void TearDown() override {
    // The record's pointers are cleared here because they lead into the test: a message box local
    // to a test body is already gone at this point.
    frontendContext().requests = nullptr;
    frontendContext().messageBox = nullptr;
    profileStore().clear();
    kavrion::app::settings::destroy();
    // The event queue is global too; an event left in it would show up in the next test.
    levelEvents().clear();
    UiFixture::TearDown();
  }
  // One frame of the game's step.
  static void frame(MainMenu& menu, const kavrion::Point& pointer = kavrion::ui::kFarCursor,
                    std::initializer_list<uint32_t> events = {}) {
    // Events reach the menu only in this one step, so a click takes a frame with the press and
    // another with the release.
    step(menu, pointer, events, kStep);
  }
  // Appends a user and makes it the current one; the new user is the last, hence count - 1. The
  // default level of -1 stands for a player who has not begun.
  static void addUser(const char* name, int32_t currentLevel = -1) {
    ASSERT_TRUE(profileStore().addUser());
    UserProfile& user = profileStore().userAt(profileStore().userCount() - 1);
    user.setName(name);
    user.currentLevel = currentLevel;
    profileStore().selectUser(profileStore().userCount() - 1);
  }

  // The menu's own lines since the last call.
  static Lines menuLines() {
    // takeLines empties the whole log, so lines of other classes are dropped for good and a second
    // call returns only what came after the first.
    Lines own;
    for (const std::string& line : takeLines()) {
      if (line.rfind("orvu::MainMenu::", 0) == 0) own.push_back(line);
    }
    return own;
  }

  std::string folder_;
  test::RecordingRequests requests_;
};

TEST_F(MainMenuTest, TheShownButtonsSpreadOverThePlayToExitDistance) {
  // Each bit of bits shows one row, bit 0 being the first. 47 is 101111 in binary: row 4 is hidden
  // and the others show.
  struct Case {
    const char* label;
    int playY, exitY;
    uint32_t bits;
    std::vector<int> y;  // of the rows in table order; -1 hidden
  };
  // The step is the distance from play to exit divided by the number of shown buttons, so the last
  // one ends a step short of the exit's place in the scheme. For 47 that is 300 / 5 = 60 and exit
  // lands at 340. With exit above, (100 - 400) / 6 = -50 and the rows climb from 400 to 150.
  const Case cases[] = {
      // Without more games: five steps of a fifth of 300.
      {"47", 100, 400, 47, {100, 160, 220, 280, -1, 340}},
      // All six: a sixth of it, so exit moves up by 50.
      {"63", 100, 400, 63, {100, 150, 200, 250, 300, 350}},
      // Exit placed above play: they spread upward and stay on the screen.
      {"exit above play", 400, 100, 63, {400, 350, 300, 250, 200, 150}},
      {"play alone", 100, 400, 1, {100, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The scheme has to be in place before the menu is built, which takes its play and exit places
    // from it.
    files.replace("interface/schemes/mainmenu.xml", test::mainMenuScheme(c.playY, c.exitY));
    MainMenu menu;
    menu.layoutButtons(c.bits);
    for (int32_t row = 0; row < MainMenu::kRows; ++row) {
      kavrion::ui::Widget* button = menu.button(row);
      ASSERT_NE(button, nullptr) << row;
      EXPECT_TRUE(button->name.equals(MainMenu::kButtons[row].button)) << row;
      // A hidden row takes up no step, and its position is not checked.
      if (c.y[row] < 0) {
        EXPECT_FALSE(button->isVisible()) << row;
        continue;
      }
      EXPECT_TRUE(button->isVisible()) << row;
      EXPECT_EQ(button->x, 100) << row;
      EXPECT_EQ(button->y, c.y[row]) << row;
    }
  }
}

TEST_F(MainMenuTest, TheIdleCurves) {
  // Expected poses at progress p, from 0 to 1. The spear's values stand in the order face, spear0,
  // spear1, spear2.
  struct Case {
    float p;
    EyesPose blink, glance;
    SpearPose spear;
  };
  const float s25 = std::sin(0.25f * 3.1415927f);
  // The curves follow sin(p x pi). Three times that sine drives the spear: 0.469 at p = 0.05 and
  // 0.927 at p = 0.1, one on each side of the 0.5 where the crossfade changes pictures.
  const float a05 = std::sin(0.05f * 3.1415927f) * 3.0f;  // below 0.5
  const float a10 = std::sin(0.1f * 3.1415927f) * 3.0f;   // between 0.5 and 1
  // Below 0.5 spear0 gives way to spear1, above it spear1 to spear2, and the three add up to 1: at
  // p = 0.1 they are 0, 0.146 and 0.854. The blink starts only above a sine of 0.2 and is capped:
  // at p = 0.5, (1 - 0.2) / 0.6 = 1.33 becomes 1.
  const Case cases[] = {
      {0.0f, {0, 0}, {0, 0}, {0, 1, 0, 0}},
      {0.05f, {0, 0}, {std::sin(0.05f * 3.1415927f) * 4.0f, 0}, {a05, 1 - 2 * a05, 2 * a05, 0}},
      {0.1f,
       {0, (std::sin(0.1f * 3.1415927f) - 0.2f) / 0.6f},
       {1, 0},
       {a10, 0, 2 - 2 * a10, 2 * a10 - 1}},
      {0.25f, {0, (s25 - 0.2f) / 0.6f}, {1, 0}, {1, 0, 0, 1}},
      {0.5f, {0, 1}, {1, 0}, {1, 0, 0, 1}},
      // sin(pi) comes out just below 0: the rest pose again.
      {1.0f, {0, 0}, {0, 0}, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    const EyesPose blink = blinkCurve(c.p), glance = glanceCurve(c.p);
    const SpearPose spear = spearCurve(c.p);
    EXPECT_NEAR(blink.first, c.blink.first, 1e-5f);
    EXPECT_NEAR(blink.second, c.blink.second, 1e-5f);
    EXPECT_NEAR(glance.first, c.glance.first, 1e-5f);
    EXPECT_NEAR(glance.second, c.glance.second, 1e-5f);
    EXPECT_NEAR(spear.face, c.spear.face, 1e-5f);
    EXPECT_NEAR(spear.spear0, c.spear.spear0, 1e-5f);
    EXPECT_NEAR(spear.spear1, c.spear.spear1, 1e-5f);
    EXPECT_NEAR(spear.spear2, c.spear.spear2, 1e-5f);
  }
}

TEST_F(MainMenuTest, ThePadPressesPlayAndExit) {
  // With a level of 2 play leads straight to the map, without the intro.
  addUser("Mira", 2);
  MessageBoxW box;
  box.startHidden();
  frontendContext().messageBox = &box;
  MainMenu menu;
  struct Case {
    uint32_t button;
    Lines asked;
    bool asksToLeave;
  };
  // The menu's constants are whole event codes, the button plus the kind of event. pushEvent takes
  // the two apart, so the kind is subtracted here.
  const Case cases[] = {
      {MainMenu::kPadPlay - kavrion::input::gamepad::kButtonPressed, {"world map"}, false},
      {MainMenu::kPadExit - kavrion::input::gamepad::kButtonPressed, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    requests_.asked.clear();
    // Hidden again for each case, so a visible box can only come from this press.
    box.startHidden();
    kavrion::input::gamepad::pushEvent(0, c.button, kavrion::input::gamepad::kButtonPressed);
    frame(menu);
    EXPECT_EQ(requests_.asked, c.asked);
    EXPECT_EQ(box.isVisible(), c.asksToLeave);
    // Exit asks nothing of the program yet; it only opens the question, which the checks below
    // look at.
    if (!c.asksToLeave) continue;
    EXPECT_EQ(box.getTitle(), "Go ashore?");
    EXPECT_EQ(box.getText(), "Leave the harbour?");
    EXPECT_EQ(box.getMode(), MessageBoxW::kModeYesNo);
    ASSERT_NE(box.getListener(), nullptr);
    EXPECT_TRUE(box.getListener()->name.equals("btn_exit")) << "Yes answers for the exit button";
  }
  // Answers by the name the listener carries. Nothing was recorded since the exit press, so the
  // quit comes from this answer alone.
  MessageBoxW::answerYes("btn_exit");
  EXPECT_EQ(requests_.asked, Lines{"quit"});
}

TEST_F(MainMenuTest, TheAccountButtonGreetsTheUserAndStepsBackForTheUsersWindows) {
  addUser("Mira");
  MainMenu menu;
  kavrion::ui::Widget* account = menu.accountButton;
  ASSERT_NE(account, nullptr);
  frame(menu);
  EXPECT_TRUE(account->enable);
  EXPECT_TRUE(account->isVisible());
  EXPECT_EQ(menu.greeting, "Ahoy, Mira! %USER_NAME%") << "the first token only";

  // The button follows the list by polling in the menu's update, so each change here needs a frame
  // before it shows.
  menu.getUsersList()->open();
  frame(menu);
  EXPECT_FALSE(account->enable) << "disabled while the users list shows";
  menu.getUsersList()->showAtOnce(false);
  frame(menu);
  EXPECT_TRUE(account->enable);

  // The profile is changed behind the menu's back, which has to notice the new name by itself.
  profileStore().currentUser().setName("");
  frame(menu);
  EXPECT_FALSE(account->isVisible()) << "no name, no greeting";
  // The menu must take note of the empty name too. If it only remembered the last name it greeted,
  // Mira would look unchanged and the button would stay hidden.
  profileStore().currentUser().setName("Mira");
  frame(menu);
  EXPECT_TRUE(account->isVisible()) << "the same name given again is greeted again";
  profileStore().currentUser().setName("Tovo");
  frame(menu);
  EXPECT_EQ(menu.greeting, "Ahoy, Tovo! %USER_NAME%") << "the next update greets the new name";
}

TEST_F(MainMenuTest, AClickOnTheAccountButtonOpensTheUsersListAtTheNextUpdate) {
  addUser("Mira");
  files.replace("interface/schemes/mainmenu.xml", test::mainMenuScheme(100, 400, "interface/knob"));
  // The picture gives the buttons 100 x 40 pixels; the pointer needs such an area to hit.
  putAtlas("interface/knob", 100, 40, "");
  MainMenu menu;
  // A frame with the pointer resting on the button goes before the press and the release.
  frame(menu, {40, 30});
  frame(menu, {40, 30}, {kPress});
  frame(menu, {40, 30}, {kRelease});
  // The click raises the flag and the same update clears it again while opening the list, which
  // also disables the button within that frame.
  EXPECT_FALSE(menu.usersListRequested) << "the update that saw the click handled it";
  EXPECT_TRUE(menu.getUsersList()->isVisible());
  EXPECT_FALSE(menu.accountButton->enable);
}

TEST_F(MainMenuTest, AHighlightRisesUnderThePointerToHalfAndFallsAway) {
  files.replace("interface/schemes/mainmenu.xml", test::mainMenuScheme(100, 400, "interface/knob"));
  putAtlas("interface/knob", 100, 40, "");
  MainMenu menu;
  // Rows 0 and 5 are play and exit, the two ends of the button table.
  kavrion::ui::Widget* play = menu.highlight(0);
  kavrion::ui::Widget* exit = menu.highlight(5);
  ASSERT_NE(play, nullptr);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(menu.button(0), play->getParent()) << "the button is the highlight's parent";
  // The pointer lies inside play, which covers 100 to 200 across and 100 to 140 down. The
  // highlight gains one per second, so ten frames give 0.2.
  for (int i = 0; i < 10; ++i) frame(menu, {150, 120});
  EXPECT_NEAR(play->opacity, 10 * kStep, 1e-5f);
  EXPECT_FLOAT_EQ(exit->opacity, 0.0f);
  // Fifty frames in all would reach 1.0, so the value has to be held at the maximum.
  for (int i = 0; i < 40; ++i) frame(menu, {150, 120});
  EXPECT_FLOAT_EQ(play->opacity, MainMenu::kHighlightMax);
  menu.button(0)->enable = false;
  // Setting enable changes only the field; updateState is called after it so that the button's
  // state follows before the next frame.
  menu.button(0)->updateState();
  frame(menu, {150, 120});
  // The pointer has not moved: the highlight falls by one step because of the disabled button
  // alone.
  EXPECT_NEAR(play->opacity, MainMenu::kHighlightMax - kStep, 1e-5f) << "a disabled button dims";
  menu.button(0)->enable = true;
  menu.button(0)->updateState();
  // Falling from the maximum takes fewer than 40 frames, so the rest of them check that the
  // opacity stops at 0.
  for (int i = 0; i < 40; ++i) frame(menu, {900, 700});
  EXPECT_FLOAT_EQ(play->opacity, 0.0f);
}

TEST_F(MainMenuTest, WhereTheButtonsLead) {
  struct Case {
    const char* button;
    int32_t currentLevel;
    bool metaScreens;
    Lines asked;
    Lines logged;
  };
  // For play the intro needs both a level of -1 and a program with the meta screens; if either is
  // lacking, it leads to the world map.
  const Case cases[] = {
      // A new player sees the intro comics first; a player on the way, the map.
      {"btn_play", -1, true, {"comics 0"}, {"orvu::MainMenu::onEvent: play: the intro comics"}},
      {"btn_play", -1, false, {"world map"}, {"orvu::MainMenu::onEvent: play: to the world map"}},
      {"btn_play", 4, true, {"world map"}, {"orvu::MainMenu::onEvent: play: to the world map"}},
      {"btn_achivements", 0, true, {"achievements"}, {}},
      {"btn_achivements",
       0,
       false,
       {},
       {"orvu::MainMenu::onEvent: the program has no achievements screen; the button does "
        "nothing"}},
      {"btn_autors", 0, true, {"credits"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.currentLevel));
    profileStore().clear();
    addUser("Mira", c.currentLevel);
    // A new menu for each case, since a menu reports the missing screen only once.
    MainMenu menu;
    requests_.metaScreens = c.metaScreens;
    requests_.asked.clear();
    // Drops the lines logged while the menu was built.
    takeLines();
    kavrion::ui::Widget* sender = menu.findChild(c.button);
    ASSERT_NE(sender, nullptr);
    // The event is handed over directly, so neither the pointer nor the button's size matters
    // here.
    menu.onEvent(kavrion::ui::kEventClick, sender);
    EXPECT_EQ(requests_.asked, c.asked);
    EXPECT_EQ(menuLines(), c.logged);
    // The second click shows which lines repeat. The log was emptied by the check before, so the
    // count below belongs to this click alone.
    menu.onEvent(kavrion::ui::kEventClick, sender);
    const bool again = c.metaScreens || std::string(c.button) == "btn_play";
    EXPECT_EQ(menuLines().size(), again ? c.logged.size() : 0u) << "a missing screen: once";
  }
}

TEST_F(MainMenuTest, TheIdleTimersLieBetweenFourAndSixSeconds) {
  // The seeds include 0 and the largest value, where a range computed from random bits would most
  // likely slip over its end.
  for (uint32_t seed : {0u, 1u, 77u, 0x7FFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    kavrion::random::setSeed(seed);
    MainMenu menu;
    for (float timer : {menu.eyesTimer, menu.spearTimer, menu.miruTimer}) {
      EXPECT_GE(timer, 4.0f);
      EXPECT_LT(timer, 6.0f);
    }
    // Run the eyes to the end of one animation: a new timer is drawn.
    const float before = menu.eyesTimer;
    // A timer under 6 s runs out within 300 frames of 0.02 s. The limits of 1000 and 2000 only
    // keep a broken timer from looping forever.
    int frames = 0;
    while (menu.eyesProgress == 0.0f && frames < 1000) frame(menu), ++frames;
    ASSERT_LT(frames, 1000) << "the eyes started within their timer";
    // One step is allowed for, as the frame that starts the animation may also have used up the
    // last of the timer.
    EXPECT_GE(frames * kStep, 4.0f - kStep);
    while (menu.eyesProgress > 0.0f && frames < 2000) frame(menu), ++frames;
    ASSERT_LT(frames, 2000) << "and ended";
    // The new timer may already have lost one step in the frame that drew it.
    EXPECT_GE(menu.eyesTimer, 4.0f - kStep);
    EXPECT_LT(menu.eyesTimer, 6.0f);
    // A timer that had merely counted on would stand near before minus the elapsed time; lying
    // above that shows it was drawn anew.
    EXPECT_GT(menu.eyesTimer, before - static_cast<float>(frames) * kStep);
    EXPECT_LE(menu.eyesMode, 1);
  }
}

TEST_F(MainMenuTest, TheSpearRestsVisibleAndTheEyesHidden) {
  MainMenu menu;
  // One frame is far less than the shortest timer of 4 s, so no idle animation has begun and the
  // rest pose is what shows.
  frame(menu);
  EXPECT_FLOAT_EQ(menu.spear0->opacity, 1.0f);
  for (kavrion::ui::Widget* hidden : {menu.spear1, menu.spear2, menu.evilFace, menu.eyes1,
                                      menu.eyes2, menu.miruEyes050, menu.miruEyes100}) {
    ASSERT_NE(hidden, nullptr);
    EXPECT_FLOAT_EQ(hidden->opacity, 0.0f) << hidden->name.c_str();
  }
}

TEST_F(MainMenuTest, TheSceneLivesWithoutALevelScreen) {
  // A level with a single worker is enough to see that the scene loads and that its units are tied
  // to it.
  files.replace("levels/mainmenu.xml",
                "<level name='mainmenu'><units><worker position='200'/></units></level>");
  MainMenu menu;
  Level* scene = menu.getScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->workers.size(), 1u);
  EXPECT_EQ(scene->workers[0]->level, scene) << "its worker reaches its own level";
  // The queue is shared with real levels. The menu's update has to empty it, or events would
  // gather for as long as the menu is open.
  postLevelEvent(kEventLevelStart, "");
  frame(menu);
  EXPECT_TRUE(levelEvents().empty()) << "nobody reads the scene's events: they do not pile up";
}

TEST_F(MainMenuTest, AMissingSceneLeavesAnEmptyOneAndTheMenuRuns) {
  // Clears the log before the menu is built, because the scene is loaded in its constructor. No
  // scene file was put into the files here.
  takeLines();
  MainMenu menu;
  const Lines logged = takeLines();
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "orvu::MainMenu::loadScene: the scene 'levels/mainmenu.xml' did not load; "
                      "the menu shows without it"),
            logged.end());
  // The scene is still an object, only without content, so update and draw need no special case
  // for a failed load.
  ASSERT_NE(menu.getScene(), nullptr);
  EXPECT_TRUE(menu.getScene()->objects.empty());
  frame(menu);
  // No check follows: the test passes when a frame and a draw of the whole tree get through with
  // the empty scene.
  drawTree(menu);
}

}  // namespace
}  // namespace orvu
