#pragma once
// The game's application: starts the engine, opens the main window, starts
// video, sound and input, mounts the program folder and the content packages,
// creates the game's singletons and the users, runs the frame (screens, fade,
// pause banner, sound volume, drawing, the screen change) and shuts everything
// down in reverse. It keeps one screen object per screen state and changes
// between them through the fade (GameAppScreens.cpp), and it is the front end's
// GameRequests while the game runs.
#include <cstdint>
#include <memory>

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/game/GameApplication.h"
#include "orvu/app/GameContext.h"
#include "orvu/data/DesignSize.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/data/SaveRetry.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/frontend/Screen.h"
#include "orvu/hud/HudContext.h"
#include "orvu/level/LevelContext.h"

namespace kavrion::filesystem {
class Provider;
enum class PackageState : uint8_t;
}
namespace kavrion::input {
struct Settings;
}
namespace kavrion::video {
struct Caps;
}

namespace orvu {

class Level;

class GameApp : public kavrion::game::Application, public GameRequests {
 public:
  static constexpr int32_t kMinViewWidth = 1024;
  static constexpr float kMaxFrameStep = 0.04f;
  static constexpr float kScreenFadeSeconds = 0.25f;
  static constexpr int32_t kScreenCount = kScreenLevel + 1;
  using FileList = kavrion::FixedArray<kavrion::String, GameContext::kMaxFiles>;

  GameApp();
  ~GameApp() override;

  bool init() override;
  bool frame() override;
  bool shutdown() override;
  void setDefaultSettings() override;
  void loadSettings() override;
  void afterSettingsLoaded() override {}

  void applySettings() override;
  void syncWindowMode();
  void handleAltEnter();

  // Creates the game's singletons over a profile folder, loads the texts and the
  // profiles; the running flag is set at its end.
  void initGame(const kavrion::String& profileFolder);
  void destroyGame();
  void updateGame(float dt);

  // What a program made from this one replaces (the tests' own loaders and their
  // check of the singletons' order). The level a loading screen fills: a plain
  // Level here.
  virtual Level* makeLevel();
  // Told each game singleton's name after it is created and before it is
  // destroyed; nothing here.
  virtual void onSingleton(const char* /*singleton*/, bool /*created*/) {}

  // The screen requests; each takes effect at the next change (GameAppRequests.cpp
  // for those that need no device).
  void showMainMenu() override { gameContext().requestedScreen = kScreenMainMenu; }
  void showWorldMap() override { gameContext().requestedScreen = kScreenWorldMap; }
  void showAchievements() { gameContext().requestedScreen = kScreenAchievements; }
  void showArtefacts();
  bool showAchievementsScreen() override {
    showAchievements();
    return true;
  }
  void showCredits() override { gameContext().requestedScreen = kScreenCredits; }
  // Nothing, and false, when no comics file holds the number.
  static bool playComicsForLevel(int32_t levelNumber);
  bool playComics(int32_t levelNumber) override { return playComicsForLevel(levelNumber); }
  bool startLevel(int32_t levelIndex) override;
  bool replayCurrentLevel() override;
  int32_t selectedUserIndex() override;
  // Saves every profile and ends the run loop.
  void quit() override;

  // What the screens make and unmake on their changes (GameAppScreens.cpp).
  void createMetaScreens();
  void destroyMetaScreens();
  void destroyComics();
  void destroyLevel();
  // The level interface (GameAppLevelScreen.cpp): each element that does not
  // exist yet, in the interface's order; deleted in its own order.
  void createLevelInterface();
  void destroyLevelInterface();
  // What the cursor shows over the level at the view point: 0 while the in-game
  // menu, a dialog line or the context menu is up, else the level's kind.
  static int32_t levelCursorKind(const kavrion::Point& view);
  // The level's tooltip for this frame at the view cursor (GameAppHoverTooltip.cpp):
  // the context menu's hovered action, the main bar, the task panel or the hovered
  // object says what it shows and where; hidden outside waiting and playing.
  static void updateHoverTooltip(float dt, const kavrion::Point& cursor);

  // Rules that need no running game (GameAppRules.cpp).
  // The view: 768 high, 1024 to 1366 wide by the screen's aspect, even.
  static void computeViewSize(int32_t screenWidth, int32_t screenHeight, int32_t& width,
                              int32_t& height);
  static bool isVideoAdequate(const kavrion::video::Caps& caps);
  static bool useDoubleResolutionAssets(float monitorScale, int32_t monitorHeight,
                                        const kavrion::video::Caps& caps);
  // "load_lvl_handle" with the level's number and name filled in.
  static kavrion::String loadingCaption(int32_t levelIndex);
  // The existing files of a pattern ("levels/lvl%1.xml") for 00 to 127, in order.
  static void scanFiles(const char* pattern, FileList& out);
  static void scanLevelFiles() { scanFiles("levels/lvl%1.xml", gameContext().levelFiles); }
  static void scanComicsFiles() { scanFiles("comics/lvl%1.xml", gameContext().comicsFiles); }
  // The first listed file whose name holds the number in two digits or more.
  static const kavrion::String* findComicsFile(int32_t levelNumber, const FileList& files);
  // What the crash log holds for a report.
  static kavrion::String crashLogText(const char* report);
  static kavrion::String getProfileFolder();

  // The settings file into the profile folder: a failure is logged once per run of
  // failures, and the frame tries again every SaveRetry::kRetryMs.
  void saveSettings();
  // Tells the player, through the message box and once a run of the program, that
  // a save failed and in which folder; waits while the box shows something else
  // and while the screen is one without the box.
  void tellSaveFailure();
  // The notice's text for the folder (the built-in English without the texts).
  static kavrion::String saveFailureText(const kavrion::String& folder);

  static void onCrashReport(const char* report);
  static void showFileNotFoundError(const char* name);
  static void showFileDamagedError(const char* name);
  static void writeLog(const char* text);

 protected:
  // What a test program changes of the devices and the frame: the input settings
  // before the input starts (a driver of its own), this frame's step from the
  // measured one (a fixed step plays the same at any speed) and whether the frame
  // is drawn. The game: the settings as made, the measured step, every frame.
  virtual void adjustInputSettings(kavrion::input::Settings& /*settings*/) {}
  virtual float frameStep(float measured) { return measured; }
  virtual bool drawsFrame() { return true; }

 private:
  // A package beside the program: registered and kept when it is whole and
  // indexes a file, else null with what the mount found (an empty package counts
  // as damaged).
  kavrion::filesystem::Provider* mountPackage(const kavrion::String& folder, const char* name,
                                              kavrion::filesystem::PackageState& state);
  // A package the game cannot start without: false after the box that says
  // whether it is missing or damaged.
  bool mountRequiredPackage(const kavrion::String& folder, const char* name,
                            kavrion::filesystem::Provider*& provider);
  // Undoes what a failed start began, in shutdown's order.
  void abortStart();
  // Fonts, video, input, sound and the main window, in that order.
  void stopDevices();
  // The providers, the last mounted first.
  void removeProviders();
  // The steps of init, in its order; each false is the start's end.
  bool openMainWindow();
  bool startVideo();
  void startSound();
  void startInput();
  bool mountPackages();
  // The steps of initGame, in its order: the texts, the data and the window's
  // title; the singletons, each told to onSingleton; the users.
  void loadTexts();
  void createSingletons();
  void loadUsers();
  // The screens (GameAppScreens.cpp): the current one's frame and drawing, and
  // the change to the requested one, run at the end of every frame: the fade
  // out, the old screen's leave, the new one's enter, the fade in. Once the new
  // screen has faded in, the textures it did not draw leave the device.
  void updateScreen(float dt);
  void drawScreen();
  void changeScreen();
  // The cursor record from the pointer, with the level's kind on the level screen.
  void updateCursorState(float dt);
  // One object for each screen state but kScreenNone.
  void makeScreens();
  // Null for kScreenNone and outside the states.
  Screen* screen(int32_t state) const;

  std::unique_ptr<Screen> screens_[kScreenCount];

  kavrion::filesystem::Provider* folderProvider_ = nullptr;
  kavrion::filesystem::Provider* dataProvider_ = nullptr;
  kavrion::filesystem::Provider* dataX2Provider_ = nullptr;
  kavrion::filesystem::Provider* localizationProvider_ = nullptr;
  kavrion::filesystem::Provider* localizationX2Provider_ = nullptr;
  uint32_t lastTick_ = 0;
  // "--frames N" (unattended runs: the start-up benchmark): the run ends after N
  // presented frames; 0 runs until quit.
  uint32_t frameLimit_ = 0;
  uint32_t presentedFrames_ = 0;
  SaveRetry settingsSaving_;
  // The folder of a failed save the player is yet to be told of (empty when
  // none), and whether a notice was shown this run.
  kavrion::String untoldSaveFolder_;
  bool saveFailureTold_ = false;
  bool soundStarted_ = false;
  bool inputStarted_ = false;
  bool videoStarted_ = false;
  // A screen change marked the textures' use and the fade in is yet to end.
  bool textureTrimPending_ = false;
};

}  // namespace orvu
