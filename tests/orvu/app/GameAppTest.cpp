// The game application's frame in process, without window, device or packages:
// the screen change through the fade, the frame of a minimised window, the
// master volume under the pause banner and the fade, the level loaded in steps,
// the refused level indexes, a comics that fails to load, the chapters' comics after
// their levels, Alt+Enter, the order
// the singletons are made and unmade in, the message box's answers, the users
// windows and the menu music.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/app/Settings.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/game/SplashShower.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/sound/Sound.h"
#include "orvu/app/GameApp.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/LoadingScreen.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/NewUser.h"
#include "orvu/frontend/PauseBanner.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/frontend/UsersList.h"
#include "orvu/hud/AdvancedResourcesShower.h"
#include "orvu/hud/BoostersTimerShower.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/MainBar.h"
#include "orvu/hud/MainBarResourceMonitor.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/SelectionMarker.h"
#include "orvu/hud/TaskPanel.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelUnit.h"
#include "support/FakeDrivers.h"
#include "support/FolderFixture.h"
#include "support/GameSchemes.h"
#include "support/LevelTestObjects.h"
#include "support/MemoryProvider.h"
#include "support/RecordingSound.h"
#include "support/ViewPoint.h"

namespace orvu {
namespace {

namespace settings = kavrion::app::settings;

// A frame of 0.02 s moves a fade of 4 per second by 0.08, so black clears in 13 frames and the
// helpers' cap of 200 frames is 4 s of game time.
constexpr float kStep = 0.02f;

// A loader that reads its file in four steps; it fails at the step numbered
// failingStep (from 0) unless that is kNoFailure.
class SteppedLevel : public Level {
 public:
  // The steps count up from 0, so -1 equals none of them and no load fails.
  static constexpr int kNoFailure = -1;
  bool loadByIterations(const char*, void** document, float& progress) override {
    // The counter moves on even when the step fails. A failing step returns before it touches
    // progress or document, so both keep what the last good step left: after failing at step 2,
    // progress is 0.4 and the document is still set.
    if (steps++ == failingStep) return false;
    // Four calls give 0.1, 0.4, 0.7 and 1.0. A progress of 0 marks the first call, so the caller
    // must start from 0 and hand the same variable back each time.
    progress = progress == 0.0f ? 0.1f : progress + 0.3f;
    *document = &token;
    // The last step clamps the sum to exactly 1 and clears the document, so a finished load leaves
    // nothing to release.
    if (progress >= 1.0f) {
      progress = 1.0f;
      *document = nullptr;
    }
    return true;
  }
  void releaseLoadDocument(void** document) override {
    // Only a release that still holds the token counts. A second release finds the pointer already
    // cleared and adds nothing, which lets the tests tell one release from two.
    if (*document == &token) ++released;
    *document = nullptr;
  }
  int steps = 0;
  // Only the address is used, as a non-null document pointer; the value is never read.
  static int token;
  static int released;
  // Static, because the application makes the level itself through makeLevel and a test has to
  // choose the failure before that instance exists. The value outlives a test, so SetUp puts it
  // back.
  static int failingStep;
};
int SteppedLevel::token = 0;
int SteppedLevel::released = 0;
int SteppedLevel::failingStep = SteppedLevel::kNoFailure;

// The game application with the test's loader, telling the singletons it makes
// and unmakes to a list while one is given.
class TestApp : public GameApp {
 public:
  // Each load gets a new instance, so its step counter starts at 0 again.
  Level* makeLevel() override { return new SteppedLevel(); }
  void onSingleton(const char* singleton, bool created) override {
    // The sign tells making from unmaking, as in "+tooltip" and "-tooltip". Most tests leave the
    // list null and record nothing.
    if (singletons) singletons->push_back((created ? "+" : "-") + std::string(singleton));
  }
  std::vector<std::string>* singletons = nullptr;
};

// Runs a whole game around each test: settings, keyboard, in-memory files and a window object are
// set up before initGame and taken down after destroyGame. Tests drive it by frames and read the
// global contexts, so whatever they change there has to be undone or rebuilt before the next test.
class GameAppTest : public kavrion::testing::FolderFixture {
 protected:
  void SetUp() override {
    // The base goes first because initGame below needs its folder_.
    FolderFixture::SetUp();
    app_ = std::make_unique<TestApp>();
    settings::create();
    app_->setDefaultSettings();
    kavrion::input::Settings input;
    input.devices = kavrion::input::kKeyboard;
    input.keyboardDriver = &keyboard_;
    kavrion::input::init(input);
    kavrion::filesystem::addProvider(&files_);
    // The one level file makes index 0 the only valid level, and the one comics file makes 2 the
    // only number with a comics. Tests that need more put the files in themselves.
    files_.put("levels/lvl01.xml", "<level/>");
    files_.put("comics/lvl02.xml", "<comics/>");
    test::putGameSchemes(files_);
    window_ = new kavrion::game::Window(kDesignWidth, kDesignHeight);
    window_->onActivate(true);
    // The window is activated and published in the context before initGame, so the game starts
    // with an active main window.
    ctx().mainWindow = window_;
    SteppedLevel::failingStep = SteppedLevel::kNoFailure;
    app_->initGame((folder_ + "/").c_str());
  }
  void TearDown() override {
    // The game goes first, while the window, files, input and settings it was started with still
    // exist. The rest follows roughly in reverse of SetUp.
    app_->destroyGame();
    // Cleared before the delete, so that the global context never points at a destroyed window.
    ctx().mainWindow = nullptr;
    delete window_;
    kavrion::filesystem::removeProvider(&files_);
    kavrion::input::shutdown();
    settings::destroy();
    app_.reset();
  }

  static GameContext& ctx() { return gameContext(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app_->updateGame(kStep);
  }
  // Frames until the current screen is the given one (at most 200).
  void reach(int32_t screen) {
    // The cap makes a screen that never arrives fail the assertion below instead of hanging. A
    // fatal assertion in a helper leaves only the helper, so the calling test still runs on after
    // such a failure.
    for (int i = 0; i < 200 && ctx().currentScreen != screen; ++i) app_->updateGame(kStep);
    ASSERT_EQ(ctx().currentScreen, screen);
  }
  // Frames until the fade has cleared.
  void cleared() {
    // Reaching a screen happens at black, so a test that needs a steady picture calls this after
    // reach.
    for (int i = 0; i < 200 && ctx().fade->alpha > 0.0f; ++i) app_->updateGame(kStep);
    ASSERT_FLOAT_EQ(ctx().fade->alpha, 0.0f);
  }

  std::unique_ptr<TestApp> app_;
  kavrion::game::Window* window_ = nullptr;
  kavrion::test::MemoryProvider files_;
  kavrion::input::FakeKeyboard keyboard_;
};

TEST_F(GameAppTest, TheFirstFrameBuildsWhileBlackThenClears) {
  // initGame only requests the splash under a black fade; the screen itself is built by the first
  // updateGame.
  EXPECT_EQ(ctx().currentScreen, kScreenNone);
  EXPECT_EQ(ctx().requestedScreen, kScreenSplash);
  EXPECT_FLOAT_EQ(ctx().fade->alpha, 1.0f);
  app_->updateGame(kStep);
  EXPECT_EQ(ctx().currentScreen, kScreenSplash) << "built in the first frame";
  EXPECT_NE(frontendContext().splash, nullptr);
  EXPECT_NE(frontendContext().mainMenu, nullptr);
  // A negative speed clears and a positive one darkens, both at 4 per second.
  EXPECT_FLOAT_EQ(ctx().fade->speed, -4.0f);
  // No logos in this content: the splash finishes and the main menu follows.
  reach(kScreenMainMenu);
  EXPECT_EQ(frontendContext().splash, nullptr);
  EXPECT_TRUE(frontendContext().mainMenu->isNewUserShown()) << "no user had a name";
  EXPECT_FALSE(profileStore().hasNoNamedUser()) << "user 0 got the account name";
}

// A users folder that is a file: the save the menu's first frames make fails, and
// the player is told once, in the message box and only on a screen that shows it,
// that progress cannot be saved there; a minute of frames and a second failure
// run tell nothing more. Without the texts the English fallback names the folder.
TEST_F(GameAppTest, AFailedSaveIsToldOnceInTheMessageBox) {
  // A plain file in the folder's place makes writing below it fail on any platform, without
  // changing access rights.
  std::filesystem::remove_all(path("users"));
  writeFile("users", "not a folder");
  MessageBoxW* box = frontendContext().messageBox;
  app_->tellSaveFailure();
  EXPECT_FALSE(box->isVisible()) << "nothing failed yet";
  // The report is asked for after every frame, so that one coming too early, on the splash, is
  // caught at the frame where it appears.
  for (int i = 0; i < 200 && ctx().currentScreen != kScreenMainMenu; ++i) {
    app_->updateGame(kStep);
    app_->tellSaveFailure();
    EXPECT_FALSE(box->isVisible()) << "the splash shows no box";
  }
  ASSERT_EQ(ctx().currentScreen, kScreenMainMenu);
  // The save is attempted in the menu's first frames, so the failing flag can be relied on only
  // after them.
  frames(2);
  ASSERT_TRUE(profileStore().isSaveFailing());
  app_->tellSaveFailure();
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->getMode(), MessageBoxW::kModeOk);
  EXPECT_STREQ(box->getTitle().c_str(), "Notice");
  EXPECT_EQ(
      std::string(box->getText().c_str()),
      "Your progress cannot be saved: the game cannot write to the folder\n" + folder_ + "/users/");
  // Hidden again, so that a visible box later can only mean a second report.
  box->hide();
  // 3000 frames of 0.02 s are 60 s. The save keeps failing meanwhile, and the report must stay
  // silent throughout.
  for (int i = 0; i < 3000; ++i) {
    app_->updateGame(kStep);
    app_->tellSaveFailure();
  }
  EXPECT_FALSE(box->isVisible()) << "told again";
  // A save that works ends the run; the next failure is logged again, but the
  // player was told already.
  std::filesystem::remove(path("users"));
  std::filesystem::create_directories(path("users"));
  profileStore().saveProfiles(true);
  // Checked so that the failure forced below starts a new run of failures and isn't a continuation
  // of the first.
  ASSERT_FALSE(profileStore().isSaveFailing());
  std::filesystem::remove_all(path("users"));
  writeFile("users", "not a folder");
  profileStore().saveProfiles(true);
  ASSERT_TRUE(profileStore().isSaveFailing());
  app_->tellSaveFailure();
  EXPECT_FALSE(box->isVisible()) << "told twice in a run";
}

TEST_F(GameAppTest, TwoRequestsInOneFadeOutBuildTheLast) {
  reach(kScreenMainMenu);
  // Starts from alpha 0, so the few frames below cannot reach black and build the first request.
  cleared();
  app_->showWorldMap();
  app_->updateGame(kStep);
  EXPECT_FLOAT_EQ(ctx().fade->speed, 4.0f);
  // Three frames darken by about 3 × 0.08 = 0.24, far from black, so the first request is still
  // open when the second replaces it. The screen is built from whatever request stands when the
  // fade is black.
  frames(3);
  EXPECT_EQ(ctx().currentScreen, kScreenMainMenu) << "the old screen shows under the fade";
  app_->showCredits();
  reach(kScreenCredits);
  EXPECT_EQ(ctx().requestedScreen, kScreenCredits);
}

TEST_F(GameAppTest, ARequestWhileClearingTurnsTheFadeAround) {
  reach(kScreenMainMenu);
  frames(5);  // clearing from black at 4 per second
  // The alpha must lie strictly between 0 and 1; at either end a turned fade could not be told
  // from one that starts afresh.
  float reached = ctx().fade->alpha;
  ASSERT_GT(reached, 0.0f);
  ASSERT_LT(reached, 1.0f);
  app_->showAchievements();
  app_->updateGame(kStep);
  EXPECT_FLOAT_EQ(ctx().fade->speed, 4.0f);
  app_->updateGame(kStep);
  // The frame that sees the request still clears by 0.08 and then turns the speed; the next one
  // darkens by 0.08. The two cancel out, so the alpha is back at the value reached and has not
  // jumped to 0 or 1.
  EXPECT_NEAR(ctx().fade->alpha, reached - 4.0f * kStep + 4.0f * kStep, 1e-5f)
      << "darkens again from the alpha reached";
  reach(kScreenAchievements);
}

TEST_F(GameAppTest, AMinimisedFrameAdvancesNothingAndThePauseBannerSilences) {
  reach(kScreenMainMenu);
  frames(5);
  float alpha = ctx().fade->alpha;
  // The first argument marks the window as minimised. The request below is then only stored:
  // neither the fade nor the screen moves while frames go on.
  window_->onSize(true, false);
  app_->showCredits();
  frames(10);
  EXPECT_FLOAT_EQ(ctx().fade->alpha, alpha) << "the fade stands";
  EXPECT_EQ(ctx().currentScreen, kScreenMainMenu);
  // The banner is the exception that still advances: ten frames of 0.02 s bring it to 0.2.
  float pause = frontendContext().pauseBanner->getOpacity();
  EXPECT_NEAR(pause, 10 * kStep, 1e-5f) << "fades in over 1 s";
  // The two silencers multiply. With the banner at 0.2 and, say, a fade alpha of 0.5, the volume
  // is 0.8 × 0.5 = 0.4.
  EXPECT_NEAR(kavrion::sound::getVolume(kavrion::sound::kMaster), (1.0f - pause) * (1.0f - alpha),
              1e-5f);
  window_->onSize(false, false);
  // 60 frames are 1.2 s, more than the banner needs to go from 0.2 back to nothing.
  frames(60);
  EXPECT_FLOAT_EQ(frontendContext().pauseBanner->getOpacity(), 0.0f);
}

TEST_F(GameAppTest, TheMasterVolumeFollowsTheFade) {
  reach(kScreenMainMenu);
  // Only a few frames, so that the fade is still partly dark and the volume is compared at a value
  // between silence and full.
  frames(3);
  EXPECT_NEAR(kavrion::sound::getVolume(kavrion::sound::kMaster), 1.0f - ctx().fade->alpha, 1e-5f);
}

TEST_F(GameAppTest, ALevelLoadsInStepsToNinetyPercentThenTheInterfaceMakesItWhole) {
  reach(kScreenMainMenu);
  EXPECT_FALSE(app_->startLevel(1)) << "one level file: index 1 is past the list";
  EXPECT_FALSE(app_->startLevel(-1));
  ASSERT_TRUE(app_->startLevel(0));
  // startLevel stores the index in the user's profile, which is where a replay later finds the
  // level.
  EXPECT_EQ(profileStore().currentUser().currentLevel, 0);
  reach(kScreenLoading);
  std::vector<float> progress;
  // The loop ends when loading is over and another screen is requested, before the fade away from
  // the loading screen.
  for (int i = 0; i < 200 && ctx().requestedScreen == kScreenLoading; ++i) {
    float before = frontendContext().loadingScreen->getProgress();
    app_->updateGame(kStep);
    float after = frontendContext().loadingScreen->getProgress();
    // Frames that don't move the bar are left out, so the list holds one entry for each real step,
    // however many frames pass between them.
    if (after != before) progress.push_back(after);
  }
  // The loader's 0.1, 0.4, 0.7 and 1.0 are scaled by 0.9, giving 0.09, 0.36, 0.63 and 0.9. The
  // fifth entry is the level interface, which fills the remaining tenth.
  ASSERT_EQ(progress.size(), 5u);
  EXPECT_NEAR(progress[0], 0.09f, 1e-5f);
  EXPECT_NEAR(progress[1], 0.36f, 1e-5f);
  EXPECT_NEAR(progress[2], 0.63f, 1e-5f);
  EXPECT_NEAR(progress[3], 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(progress[4], 1.0f);
  reach(kScreenLevel);
  ASSERT_NE(levelContext().level, nullptr);
  EXPECT_EQ(levelContext().level->state, kLevelWaiting);
}

// The bar keeps the progress of the last good step while the fade darkens.
TEST_F(GameAppTest, ALoaderFailureKeepsTheBarAndRequestsTheWorldMap) {
  // The bar shows 0.9 of the loader's progress. A failure at step 2 comes after 0.1 and 0.4, so
  // the bar stands at 0.36; a failure at step 0 leaves it empty.
  struct Case {
    const char* label;
    int failingStep;
    float bar;
  } cases[] = {
      {"the first step fails", 0, 0.0f},
      {"the third step fails", 2, 0.36f},
  };
  reach(kScreenMainMenu);
  for (const Case& c : cases) {
    SteppedLevel::failingStep = c.failingStep;
    // The count is static and is carried over from the previous case unless it is cleared here.
    SteppedLevel::released = 0;
    ASSERT_TRUE(app_->startLevel(0)) << c.label;
    reach(kScreenLoading);
    for (int i = 0; i < 200 && ctx().requestedScreen == kScreenLoading; ++i) {
      app_->updateGame(kStep);
    }
    ASSERT_EQ(ctx().requestedScreen, kScreenWorldMap) << c.label;
    // Starting at the opposite ends makes the first reading set both. If lowest and highest then
    // equal the expected bar, it stood still for the whole fade.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200 && ctx().currentScreen == kScreenLoading; ++i) {
      lowest = std::min(lowest, frontendContext().loadingScreen->getProgress());
      highest = std::max(highest, frontendContext().loadingScreen->getProgress());
      app_->updateGame(kStep);
    }
    EXPECT_NEAR(lowest, c.bar, 1e-5f) << c.label;
    EXPECT_NEAR(highest, c.bar, 1e-5f) << c.label;
    EXPECT_EQ(ctx().currentScreen, kScreenWorldMap) << c.label;
    EXPECT_EQ(levelContext().level, nullptr) << c.label;
    EXPECT_EQ(levelContext().levelDocument, nullptr) << c.label;
    // A first step that fails has set no document, so there is nothing to release. The third step
    // fails with the token still held, and that must be released exactly once.
    EXPECT_EQ(SteppedLevel::released, c.failingStep > 0 ? 1 : 0) << c.label;
  }
}

TEST_F(GameAppTest, ALoadAbandonedBetweenItsStepsReleasesItsDocumentOnce) {
  reach(kScreenMainMenu);
  ASSERT_TRUE(app_->startLevel(0));
  reach(kScreenLoading);
  // Stops right after the first step has set the document, at a loader progress of 0.1. Running on
  // to the last step would clear it and leave nothing to abandon.
  for (int i = 0; i < 200 && !levelContext().levelDocument; ++i) app_->updateGame(kStep);
  ASSERT_EQ(levelContext().levelDocument, &SteppedLevel::token);
  SteppedLevel::released = 0;
  app_->destroyLevel();
  EXPECT_EQ(SteppedLevel::released, 1);
  EXPECT_EQ(levelContext().level, nullptr);
  EXPECT_EQ(levelContext().levelDocument, nullptr);
}

TEST_F(GameAppTest, ReplayRefusesAUserWithoutLevel) {
  reach(kScreenMainMenu);
  // -1 is the level index of a user who has started none; replay has to refuse it and leave the
  // requested screen alone.
  EXPECT_EQ(profileStore().currentUser().currentLevel, -1);
  EXPECT_FALSE(app_->replayCurrentLevel());
  EXPECT_EQ(ctx().requestedScreen, kScreenMainMenu);
}

TEST_F(GameAppTest, AComicsThatFailsToLoadShowsNothingUntilTheWorldMap) {
  reach(kScreenMainMenu);
  // A number without a comics file makes no request at all, unlike number 2 below, whose file is
  // listed and requested but yields no comics when it is built.
  app_->playComicsForLevel(9);
  EXPECT_EQ(ctx().requestedScreen, kScreenMainMenu) << "no comics holds 09";
  app_->playComicsForLevel(2);
  EXPECT_EQ(ctx().requestedScreen, kScreenComics);
  reach(kScreenComics);
  EXPECT_EQ(frontendContext().comics, nullptr);
  // The failed build requests the world map at once, so the comics screen is current only while
  // the fade darkens again.
  EXPECT_EQ(ctx().requestedScreen, kScreenWorldMap);
  frames(2);  // updated and drawn without a comics
  reach(kScreenWorldMap);
  EXPECT_NE(frontendContext().worldMap, nullptr);
}

TEST_F(GameAppTest, AltEnterTogglesTheWindowedSetting) {
  reach(kScreenMainMenu);
  kavrion::input::keyboard::pushKeyEvent(kavrion::input::keyboard::kKeyAlt, true);
  // A pushed key is queued until the frame's input update. Alt needs its own frame first, so that
  // it already counts as held when Enter arrives.
  app_->updateGame(kStep);  // the key table follows at the input update
  ASSERT_TRUE(kavrion::input::keyboard::isAltDown());
  kavrion::input::keyboard::pushKeyEvent(kavrion::input::keyboard::kKeyEnter, true);
  app_->updateGame(kStep);
  EXPECT_TRUE(settings::getBool("scr_windowed"));
  // The toggle consumes the Enter event, so nothing later in the frame can take it for a
  // confirmation.
  EXPECT_FALSE(kavrion::input::keyboard::hasEvent(kavrion::input::keyboard::kKeyEnterPressed));
  EXPECT_EQ(profileStore().currentUser().windowed, 1) << "the user's options follow";
}

TEST_F(GameAppTest, TheSingletonsAreMadeInOrderAndUnmadeInTheirOwnOrder) {
  // SetUp has already started a game; it is stopped so that the next start can be recorded from
  // its first singleton.
  app_->destroyGame();
  // The sound has to exist, because otherwise a window hidden with its sound would also give a
  // count of 0.
  files_.put("sound/window_disappear.ogg", "sound");
  test::RecordingSound* sound = test::RecordingSound::start();
  ASSERT_NE(sound, nullptr);
  std::vector<std::string> probed;
  app_->singletons = &probed;
  app_->initGame((folder_ + "/").c_str());
  EXPECT_EQ(probed, (std::vector<std::string>{
                          "+loading screen", "+dialog system", "+dialog presenter",
                          "+achievement popups", "+achievement system", "+message box",
                          "+settings menu", "+tooltip", "+fireworks show", "+pause banner",
                          "+cursor presenter"}));
  EXPECT_FALSE(frontendContext().messageBox->isVisible()) << "made hidden";
  EXPECT_FALSE(frontendContext().settingsMenu->isVisible()) << "made hidden";
  EXPECT_FALSE(frontendContext().pauseBanner->isVisible());
  EXPECT_EQ(hudContext().inGameMenu, nullptr) << "the level screen makes it";
  app_->updateGame(kStep);  // the meta screens with the users windows
  EXPECT_EQ(sound->count("sound/window_disappear.ogg"), 0) << "made hidden, silently";
  // The meta screens are destroyed while the recording driver still runs, before the stop below
  // takes it away.
  app_->destroyMetaScreens();
  test::RecordingSound::stop(sound);
  probed.clear();
  app_->destroyGame();
  // This is not the reverse of the creation order: the fireworks show goes first, and the cursor
  // presenter goes before the pause banner. Moving a singleton means updating both lists.
  EXPECT_EQ(probed, (std::vector<std::string>{
                          "-fireworks show", "-cursor presenter", "-pause banner", "-tooltip",
                          "-settings menu", "-message box", "-achievement system",
                          "-achievement popups", "-dialog presenter", "-dialog system",
                          "-loading screen"}));
  // The list is a local of this test, and TearDown's destroyGame would otherwise report into it
  // after it is gone. The game is started again so that TearDown has one to destroy.
  app_->singletons = nullptr;
  app_->initGame((folder_ + "/").c_str());
}

TEST_F(GameAppTest, YesCarriesOutTheQuestionOfTheButtonThatAskedIt) {
  reach(kScreenMainMenu);
  // Gives the replay case a level to start; with -1 it would be refused.
  profileStore().currentUser().setCurrentLevel(0);
  ASSERT_TRUE(profileStore().addUser());
  profileStore().userAt(1).setName("Mate");
  MessageBoxW* box = frontendContext().messageBox;
  struct Case {
    const char* asker;
    int32_t screen;  // requested afterwards; credits when nothing was requested
    bool running;
    int32_t users;
  };
  // The order counts: the users are not restored between cases, so btn_exit expects the one user
  // that btn_deleteuser leaves.
  const Case cases[] = {
      {"btn_map", kScreenWorldMap, true, 2},
      {"btn_exit_to_menu", kScreenMainMenu, true, 2},
      {"btn_replay", kScreenLoading, true, 2},
      {"btn_unknown", kScreenCredits, true, 2},
      {"btn_deleteuser", kScreenCredits, true, 1},
      {"btn_exit", kScreenCredits, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asker);
    // Credits is requested by none of the buttons, so finding it afterwards shows that the answer
    // requested no screen.
    ctx().requestedScreen = kScreenCredits;
    frontendContext().mainMenu->getUsersList()->selected = 1;  // the user the list picked
    kavrion::ui::Widget asker;
    // The box gets the widget that asked, and its name alone picks the action; an unknown name
    // does nothing.
    asker.name = c.asker;
    box->setup("Sure?", "Really?", MessageBoxW::kModeYesNo, &asker);
    box->open();
    kavrion::input::keyboard::pushKeyEvent(kavrion::input::keyboard::kKeyEnter, true);
    // The box is updated directly and not through a game frame, so the answer is carried out here
    // but the requested screen is not built between cases.
    box->update(kStep, kavrion::ui::kFarCursor);
    EXPECT_LT(box->fadeSpeed, 0.0f) << "Enter is Yes: the box closes";
    EXPECT_EQ(ctx().requestedScreen, c.screen);
    EXPECT_EQ(ctx().running, c.running);
    EXPECT_EQ(profileStore().userCount(), c.users);
    box->hide();
    ctx().running = true;
  }
  EXPECT_EQ(profileStore().userAt(0).currentLevel, 0) << "the replay started the user's level";
}

TEST_F(GameAppTest, TheUsersWindowsAddNameSelectAndClose) {
  reach(kScreenMainMenu);
  UsersList* list = frontendContext().mainMenu->getUsersList();
  NewUser* naming = frontendContext().mainMenu->getNewUser();
  ASSERT_TRUE(naming->isVisible()) << "the first start names its user";
  EXPECT_FALSE(naming->findChild("mb_btn_cancel")->enable) << "the very first user cannot cancel";
  naming->showAtOnce(false);
  // Sends the click straight to the window's handler, past the cursor. A disabled button therefore
  // still reaches the handler, which has to check for itself.
  auto click = [](kavrion::ui::Widget* window, const char* button) {
    window->onEvent(kavrion::ui::kEventClick, window->findChild(button));
  };
  // Fills the buffer as typing would, ends it with a zero and calls refreshState, which decides
  // anew whether OK is enabled.
  auto name = [naming](const char16_t* text) {
    naming->length = 0;
    for (; text[naming->length]; ++naming->length) naming->nameBuffer[naming->length] = text[naming->length];
    naming->nameBuffer[naming->length] = 0;
    naming->refreshState();
  };
  list->open();
  click(list, "btn_newuser");
  // The profile is added before it has a name, which is why the naming window holds its index and
  // the creating flag for a later cancel.
  ASSERT_EQ(profileStore().userCount(), 2);
  EXPECT_TRUE(naming->isVisible());
  EXPECT_EQ(naming->userIndex, 1);
  EXPECT_TRUE(naming->creating);
  name(u"Mate");
  EXPECT_TRUE(naming->findChild("mb_btn_ok")->enable);
  click(naming, "mb_btn_ok");
  EXPECT_EQ(profileStore().currentUserIndex(), 1) << "named and made current";
  EXPECT_EQ(std::u16string(profileStore().userAt(1).name), u"Mate");
  EXPECT_LT(list->fadeSpeed, 0.0f) << "the list closes after a confirmed name";

  list->open();
  EXPECT_EQ(list->selected, 1) << "the list opens on the current user";
  click(list, "btn_newuser");
  // Differs from "Mate" only in case; names are compared without regard to it, so OK stays
  // disabled.
  name(u"mATE");
  EXPECT_FALSE(naming->findChild("mb_btn_ok")->enable) << "another user's name, other case";
  click(naming, "mb_btn_ok");
  EXPECT_EQ(profileStore().userCount(), 3) << "a disabled OK does nothing";
  click(naming, "mb_btn_cancel");
  // Cancel undoes the early creation because the window was opened to create: 3 users become 2.
  EXPECT_EQ(profileStore().userCount(), 2) << "cancel removes the new profile";

  list->selected = 0;
  click(list, "btn_close");
  EXPECT_EQ(profileStore().currentUserIndex(), 0) << "close makes the picked user current";
  list->open();
  list->selected = 1;
  click(list, "btn_deleteuser");
  ASSERT_TRUE(frontendContext().messageBox->isVisible()) << "delete asks first";
  EXPECT_EQ(profileStore().userCount(), 2);
  click(frontendContext().messageBox, "mb_btn_yes");
  EXPECT_EQ(profileStore().userCount(), 1) << "Yes deletes the user the list picked";
  // The selection was 1 and only user 0 remains. The list corrects this in its update, not at the
  // moment of deletion.
  list->update(kStep, kavrion::ui::kFarCursor);
  EXPECT_EQ(list->selected, 0) << "brought back into range";
}

TEST_F(GameAppTest, TheMainMenuPlaysItsMusicLoopedAndDoesNotRestartIt) {
  files_.put("music/menu2_loop.ogg", "music");
  test::RecordingSound* sound = test::RecordingSound::start();
  ASSERT_NE(sound, nullptr);
  reach(kScreenMainMenu);
  frames(3);
  // Asked once more on top of the menu's own calls; a second instance would raise the count.
  frontendContext().mainMenu->playMusic();
  ASSERT_EQ(sound->count("music/menu2_loop.ogg"), 1) << "one instance however often it is asked";
  kavrion::sound::Instance2D* music = sound->sounds[0].instance;
  EXPECT_EQ(music->group, kavrion::sound::kGroupMusic);
  EXPECT_EQ(music->loop.load(), 1);
  EXPECT_EQ(music->playing.load(), 1);
  // Setting playing to 0 imitates the end of the music, and the lower volume shows that the
  // restart also brings it back to 1.
  music->playing = 0;  // ended: the next update starts it again
  music->volume = 0.5f;
  app_->updateGame(kStep);
  EXPECT_EQ(sound->count("music/menu2_loop.ogg"), 1) << "the menu's one instance, started anew";
  EXPECT_EQ(music->playing.load(), 1);
  EXPECT_FLOAT_EQ(music->volume.load(), 1.0f);
  app_->destroyMetaScreens();  // the menu lets its music go before the driver goes
  test::RecordingSound::stop(sound);
}

// An object that offers repair, so that the cursor shows it can act.
class Repairable : public test::TestObject<GameLevelObject> {
 public:
  using TestObject<GameLevelObject>::TestObject;
  // The same 4 is used below as the index into costs and pointsByAction and as the chosen action.
  uint32_t getAvailableActions() override { return 4; }
};

// Takes the real path through menu, loading and fade to a running level screen. The level is then
// still waiting, so tests that need its clock or its orders set kLevelPlaying themselves.
class GameAppLevelTest : public GameAppTest {
 protected:
  void SetUp() override {
    GameAppTest::SetUp();
    reach(kScreenMainMenu);
    ASSERT_TRUE(app_->startLevel(0));
    reach(kScreenLevel);
    cleared();
    ASSERT_NE(levelContext().level, nullptr);
  }
};

TEST_F(GameAppLevelTest, TheLevelInterfaceIsMadeWithTheLevelAndWiredToIt) {
  EXPECT_NE(hudContext().mainBar, nullptr);
  EXPECT_NE(hudContext().selectionMarker, nullptr);
  ASSERT_NE(hudContext().contextMenu, nullptr);
  ASSERT_NE(hudContext().levelRoute, nullptr);
  EXPECT_EQ(levelContext().level->ui, hudContext().levelRoute);
  // The route and the level point at each other, so both directions are checked.
  EXPECT_EQ(hudContext().levelRoute->level(), levelContext().level);
  EXPECT_EQ(hudContext().levelRoute->menu, hudContext().contextMenu);
  EXPECT_EQ(levelContext().level->situations.pointer, hudContext().tutorialPointer);
  app_->showWorldMap();
  reach(kScreenWorldMap);
  EXPECT_EQ(hudContext().contextMenu, nullptr);
  EXPECT_EQ(hudContext().levelRoute, nullptr);
  EXPECT_EQ(hudContext().mainBar, nullptr);
}

TEST_F(GameAppLevelTest, AReplayStartsWithAFreshMainBarAndTaskPanel) {
  ASSERT_NE(hudContext().mainBar, nullptr);
  ASSERT_NE(hudContext().taskPanel, nullptr);
  // Leaves marks of a played level in three places; each must be gone after the interface is made
  // anew.
  hudContext().mainBar->questItems->setItemKind(50);
  hudContext().mainBar->boosters[0]->setKind(kBoosterHorn);
  hudContext().taskPanel->lines[0].fade = 1.0f;
  app_->createLevelInterface();  // as the loading screen does for the replay
  // Read through the context again and not from kept pointers, since creating the interface may
  // replace the objects.
  EXPECT_EQ(hudContext().mainBar->questItems->monitor->kind, MainBarResourceMonitor::kNoKind);
  EXPECT_EQ(hudContext().mainBar->boosters[0]->kind, BoostersTimerShower::kNoKind);
  EXPECT_FLOAT_EQ(hudContext().taskPanel->lines[0].fade, 0.0f);
}

TEST_F(GameAppLevelTest, AModalWindowHoldsTheClockAndTheInterface) {
  Level& level = *levelContext().level;
  level.settings.playtime = 100.0f;
  level.remainingTime = 100.0f;
  level.state = kLevelPlaying;
  level.tasks[0].code = kTaskCollect | 1;  // 1000 wood: the level goes on
  level.tasks[0].target = 1000;
  frames(2);
  const float remaining = level.remainingTime;
  // The marker's phase advances with the interface's updates, which makes it a witness for them
  // beside the level's clock.
  const float phase = hudContext().selectionMarker->phase;
  EXPECT_LT(remaining, 100.0f);
  EXPECT_GT(phase, 0.0f);
  frontendContext().messageBox->setup("title", "text", MessageBoxW::kModeOk, nullptr);
  frontendContext().messageBox->show(4.0f);
  frames(5);
  EXPECT_FLOAT_EQ(level.remainingTime, remaining);
  EXPECT_FLOAT_EQ(hudContext().selectionMarker->phase, phase);
  frontendContext().messageBox->hide();
  // hide starts a closing that may last some frames, and the level is held until the box is no
  // longer visible. The extra frame below is then the first that must move both values.
  for (int i = 0; i < 100 && frontendContext().messageBox->isVisible(); ++i) frames(1);
  frames(1);
  EXPECT_LT(level.remainingTime, remaining);
  EXPECT_GT(hudContext().selectionMarker->phase, phase);
}

TEST_F(GameAppLevelTest, EscapeOpensTheInGameMenuWhichHoldsTheLevel) {
  Level& level = *levelContext().level;
  level.settings.playtime = 100.0f;
  level.remainingTime = 100.0f;
  level.state = kLevelPlaying;
  level.tasks[0].code = kTaskCollect | 1;
  level.tasks[0].target = 1000;
  ASSERT_FALSE(hudContext().inGameMenu->isVisible());
  kavrion::input::keyboard::pushKeyEvent(kavrion::input::keyboard::kKeyEscape, true);
  frames(1);
  EXPECT_TRUE(hudContext().inGameMenu->isVisible());
  // Taken after the frame that opened the menu, so whatever that frame still advanced doesn't
  // count; from here on both values must stand.
  const float remaining = level.remainingTime;
  const float phase = hudContext().selectionMarker->phase;
  frames(5);
  EXPECT_FLOAT_EQ(level.remainingTime, remaining);
  EXPECT_FLOAT_EQ(hudContext().selectionMarker->phase, phase);
}

TEST_F(GameAppLevelTest, TheCursorShowsNothingToDoWhileTheContextMenuIsOpen) {
  Level& level = *levelContext().level;
  level.state = kLevelPlaying;
  // Set before the object is placed, so that its cell can be turned into a point in the level's
  // grid.
  kavrion::game::strategy::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
  auto* object = test::place<Repairable>(level, kavrion::Point{10, 10});
  object->level = &level;
  const kavrion::Point view = test::viewPointOver(level, object->cell);
  EXPECT_EQ(GameApp::levelCursorKind(view), 1);
  hudContext().contextMenu->open(object);
  // The object and the view point are the same in all three readings, so only the open menu can
  // account for the 0.
  EXPECT_EQ(GameApp::levelCursorKind(view), 0);
  hudContext().contextMenu->close();
  EXPECT_EQ(GameApp::levelCursorKind(view), 1);
}

TEST_F(GameAppLevelTest, TheLevelScreenOrdersTheMenusChoiceAtThePointerStep) {
  Level& level = *levelContext().level;
  level.state = kLevelPlaying;
  // The worker needs a navigation map to reach the object's action point at 11, 10 from its cell
  // at 14, 10.
  level.rebuildNavigation();
  kavrion::game::strategy::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
  auto* object = test::place<Repairable>(level, kavrion::Point{10, 10});
  object->level = &level;
  object->costs[4].speed = 0.5f;
  object->pointsByAction[4].push_back(test::actionPoint(11, 10, 1));
  auto* worker = new LevelWorker(test::cellOf(14, 10));
  worker->level = &level;
  worker->state = kWorkerIdle;
  // Far longer than one frame, so the worker is still idle and free when the order is given.
  worker->idleTimer = 100.0f;
  level.workers.push_back(worker);
  hudContext().contextMenu->open(object);
  // Sets the choice a click on the menu would leave. The next frame gives the order and lets go of
  // the object.
  hudContext().contextMenu->chosenAction = 4;
  frames(1);
  EXPECT_EQ(object->runningAction, 4u);
  EXPECT_EQ(hudContext().contextMenu->object, nullptr);
}

// The campaign's comics play where the story turns: a finished level index
// plays the comics numbered index + 1 when there is one, else the world map
// follows; alternatives and other levels play none.
TEST_F(GameAppLevelTest, AFinishedLevelPlaysTheChaptersComicsBeforeTheWorldMap) {
  for (const char* name : {"comics/lvl00.xml", "comics/lvl10.xml", "comics/lvl20.xml",
                           "comics/lvl30.xml", "comics/lvl40.xml"}) {
    files_.put(name, "<comics/>");
  }
  // The files were added after initGame, so the list of comics has to be built again.
  GameApp::scanComicsFiles();
  ASSERT_GT(profileStore().userCount(), 0);
  const struct {
    int32_t index;
    const char* comics;  // nullptr: the world map follows
  } cases[] = {{0, nullptr},  {8, nullptr},  {9, "comics/lvl10.xml"},  {10, nullptr},
               {19, "comics/lvl20.xml"},     {29, "comics/lvl30.xml"},  {38, nullptr},
               {39, "comics/lvl40.xml"},     {40, nullptr},             {49, nullptr},
               {79, nullptr}};
  Level& level = *levelContext().level;
  // Eleven cases of one frame each darken by at most 11 × 0.08 = 0.88, so the level screen stays
  // current and the level alive to the end. Two more cases could reach black and destroy it.
  for (const auto& c : cases) {
    profileStore().currentUser().currentLevel = c.index;
    // Each case begins as if the level had just ended: the request and the comics left by the
    // previous case are cleared before the state is set to done.
    ctx().requestedScreen = kScreenLevel;
    ctx().nextComicsFile = nullptr;
    level.state = kLevelDone;
    app_->updateGame(kStep);
    if (c.comics) {
      EXPECT_EQ(ctx().requestedScreen, kScreenComics) << c.index;
      ASSERT_NE(ctx().nextComicsFile, nullptr) << c.index;
      // The number is the index plus one: index 9 plays lvl10, while index 10 would need lvl11,
      // which isn't there, and goes to the world map.
      EXPECT_EQ(*ctx().nextComicsFile, c.comics) << c.index;
    } else {
      EXPECT_EQ(ctx().requestedScreen, kScreenWorldMap) << c.index;
      EXPECT_EQ(ctx().nextComicsFile, nullptr) << c.index;
    }
  }
}

}  // namespace
}  // namespace orvu
