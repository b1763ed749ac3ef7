// orvu::GameApp: the start-up, the settings, the frame, the game's singletons and the shutdown.
#include "orvu/app/GameApp.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "kavrion/app/FrameStatistics.h"
#include "kavrion/app/Settings.h"
#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/filesystem/StorageFile.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/game/SplashShower.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/moregames/MoreGames.h"
#include "kavrion/os/Clock.h"
#include "kavrion/os/MessageBox.h"
#include "kavrion/os/Os.h"
#include "kavrion/os/WideText.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/windowsystem/Cursors.h"
#include "kavrion/windowsystem/WindowSystem.h"
#include "orvu/app/GameAchievementSources.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/GameData.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/data/SettingsKeys.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/Comics.h"
#include "orvu/frontend/CursorPresenter.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/LoadingScreen.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/PauseBanner.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/hud/FireworksShow.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/ObjectInterfaceParts.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelEvent.h"

namespace orvu {
namespace {

using kavrion::String;
namespace settings = kavrion::app::settings;
namespace keys = settingskeys;
namespace fs = kavrion::filesystem;

// Runs the game from start-up to exit. Start-up opens the window and devices, mounts the packages
// and builds the shared objects, which live in the game, front-end, level and HUD context records
// rather than in the application. Each frame then moves the current screen, draws it, brings the
// window mode and the settings into line and leaves the screen change until last. Shutdown takes
// the objects down before the devices and the packages after both. Errors can arise before any
// texts are loaded, so their boxes carry built-in wording to fall back on.
constexpr const char* kAppName = "orvu2";
constexpr int32_t kOrientations = kavrion::windowsystem::kLandscape |
                                  kavrion::windowsystem::kLandscapeFlipped;
constexpr const char* kSettingsFile = "orvu2game.ini";
constexpr const char* kCrashLogFile = "orvu2game_crashlog.txt";
constexpr const char* kLogFile = "game.log";
constexpr const char* kUsersSubfolder = "users/";
constexpr const char* kProfileSubfolder = "PelmoraEntertainment/HavrelInteractive/orvu2/";
constexpr const char* kStringsFile = "localized/strings.csv";
constexpr const char* kFontProbe = "fonts/adlibbt64.fnt";
constexpr const char* kDataPackage = "data.hpkg";
constexpr const char* kLocalizationPackage = "localization.hpkg";
constexpr const char* kDataX2Package = "data_x2.hpkg";
constexpr const char* kLocalizationX2Package = "localization_x2.hpkg";
// Shown before the localised texts are loaded, and whenever they are missing.
constexpr const char* kErrorTitle = "Orvu2 game error.";
constexpr const char* kLowVideoText =
    "The game is unable to run because the system's graphic adapter is not corresponding to "
    "the game's minimum system requirements.";
constexpr const char* kFileNotFoundText =
    "'%FILENAME%' is not found. Please reinstall the application.";
constexpr const char* kFileDamagedText =
    "'%FILENAME%' is damaged. Please reinstall the application.";
// An array, not a pointer, so that sizeof gives the text's size: 11 bytes with the terminator,
// hence the 10 characters that showFileError replaces.
constexpr char kFileNameToken[] = "%FILENAME%";
constexpr const char* kCrashText =
    "Application Exit Error! Please contact the technical support team. Thanks!";
constexpr const char* kSaveFailedTitle = "Notice";
constexpr const char* kSaveFailedText =
    "Your progress cannot be saved: the game cannot write to the folder\n%FOLDER%";
constexpr char kFolderToken[] = "%FOLDER%";
constexpr float kVolumeScale = 0.75f;
constexpr int32_t kMinWindowedMonitorHeight = 600;
constexpr float kMessageFadeSpeed = 4.0f;
constexpr float kPauseFadeSeconds = 1.0f;
using kavrion::input::keyboard::kKeyEnterPressed;

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The localised text while the game runs and the key exists, else the fallback.
String textOr(const char* key, const char* fallback) {
  // initGame sets running as its last step and destroyGame clears it, so failures in the start-up
  // steps before that show the built-in wording.
  if (gameContext().running && kavrion::localization::hasString(key)) {
    return kavrion::localization::getString(key);
  }
  return fallback;
}

// A package's box: the key's text (else the fallback) with the package's name in it.
void showFileError(const char* key, const char* fallback, const char* name, const char* where) {
  String text = textOr(key, fallback);
  int32_t at = text.find(kFileNameToken);
  // Only the first token is replaced, and a localised text without the token is shown as it is.
  if (at >= 0) text.replace(static_cast<uint32_t>(at), sizeof kFileNameToken - 1, name);
  kavrion::log("%s: %s", where, text.c_str());
  kavrion::os::messageBox(text.c_str(), textOr("app_error", kErrorTitle).c_str(),
                          kavrion::os::kIconWarning, kavrion::os::kButtonsOk);
}

const kavrion::windowsystem::MonitorInfo* primaryMonitor() {
  return kavrion::windowsystem::getMonitorInfo(kavrion::windowsystem::getPrimaryMonitor());
}

void* windowHandle() {
  return gameContext().mainWindow ? gameContext().mainWindow->getHandle() : nullptr;
}

void showMessage(const char* titleKey, const char* textKey) {
  MessageBoxW* box = frontendContext().messageBox;
  // Before createSingletons has made the box, or after destroyGame has released it, the message is
  // dropped.
  if (!box) return;
  box->setup(kavrion::localization::getString(titleKey), kavrion::localization::getString(textKey),
             MessageBoxW::kModeOk, nullptr);
  box->show(kMessageFadeSpeed);
}

// Deletes what the record's pointer holds, after telling the application.
template <typename T>
void retire(GameApp& app, T*& pointer, const char* singleton) {
  // The application is told while the object still exists. A null pointer is not reported, so an
  // object that was never made causes no notice.
  if (pointer) app.onSingleton(singleton, false);
  destroy(pointer);
}

// The windows are reference-counted: their creator's reference goes.
template <typename T>
void releaseWindow(GameApp& app, T*& window, const char* singleton) {
  if (!window) return;
  app.onSingleton(singleton, false);
  // This gives up one reference only; a window that someone else still holds lives on, but the
  // record no longer points to it.
  window->release();
  window = nullptr;
}

// Lets applyCurrentSettings, a plain function handed to the profile store as a callback, reach the
// application object.
GameApp* g_app = nullptr;

void applyCurrentSettings() {
  if (g_app) g_app->applySettings();
}

String settingsPath() { return GameApp::getProfileFolder() + kSettingsFile; }

// The renderer's view for the facade's screen size.
void applyViewSize() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Without a renderer there is no view to size; applySettings and loadTexts can therefore call
  // this without checking.
  if (!renderer) return;
  int32_t screenWidth = 0, screenHeight = 0, width = 0, height = 0;
  kavrion::video::getScreenSize(screenWidth, screenHeight);
  GameApp::computeViewSize(screenWidth, screenHeight, width, height);
  renderer->setViewSize(width, height);
}

}  // namespace

GameApp::GameApp()
    : Application({nullptr, &GameApp::onCrashReport, &GameApp::writeLog, kAppName, kOrientations}) {
  g_app = this;
  makeScreens();
}

GameApp::~GameApp() {
  writeLog(nullptr);
  // Cleared only if it still points here, so that destroying one application does not cut off
  // another made after it.
  if (g_app == this) g_app = nullptr;
}

String GameApp::getProfileFolder() {
  wchar_t buffer[kavrion::limits::kMaxPath] = {};
  String folder;
  if (kavrion::os::getAppDataFolder(buffer)) {
    kavrion::os::toUtf8(buffer, folder);
    if (!folder.isEmpty()) {
      folder += "/";
      fs::fixSlashes(folder);
    }
  }
  // Added even when the application data folder is not available; the result is then a relative
  // path. It ends in a slash either way, because callers append file names directly.
  folder += kProfileSubfolder;
  return folder;
}

fs::Provider* GameApp::mountPackage(const String& folder, const char* name,
                                    fs::PackageState& state) {
  auto* provider = new fs::PackageProvider(folder + name);
  state = provider->getState();
  // A package that opens as whole but lists no first file is treated as damaged, so a required one
  // stops the start instead of leaving the game without content.
  if (state == fs::PackageState::Whole && !provider->firstName()) {
    kavrion::log("%s: '%s' holds no files", "orvu::GameApp::mountPackage", name);
    state = fs::PackageState::Damaged;
  }
  // Nothing of a damaged package is used: what it still serves may be a part of
  // the content that no longer fits the rest.
  if (state != fs::PackageState::Whole || !fs::addProvider(provider)) {
    // A provider that was not added belongs to nobody else, so it is deleted here. One that was
    // added goes to the caller, who keeps it until removeProviders. The state tells the caller why
    // null came back.
    delete provider;
    return nullptr;
  }
  return provider;
}

bool GameApp::mountRequiredPackage(const String& folder, const char* name,
                                   fs::Provider*& provider) {
  fs::PackageState state;
  provider = mountPackage(folder, name, state);
  if (provider) return true;
  // Any state other than Missing is reported as damaged, including a whole package that
  // addProvider turned down.
  if (state == fs::PackageState::Missing) {
    showFileNotFoundError(name);
  } else {
    showFileDamagedError(name);
  }
  return false;
}

bool GameApp::init() {
  if (!Application::init()) return false;
  // Stops one short of the last argument, so that a value always follows the option. With
  // "--frames 120" the game ends after 120 presented frames; text that is not a number gives 0,
  // which updateGame takes as no limit.
  for (int32_t i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) {
      frameLimit_ = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
  }
  // The window comes first because video, sound and input are all given it in their settings. If
  // either step fails, abortStart undoes what has been started.
  if (!openMainWindow() || !startVideo()) {
    abortStart();
    return false;
  }
  startSound();
  startInput();
  if (!mountPackages()) {
    abortStart();
    return false;
  }
  kavrion::moregames::init();
  initGame(getProfileFolder());
  // Comes after initGame, so that the message box, the cursor presenter and the users it deals
  // with already exist.
  applySettings();
  // Taken last, so that the time spent loading does not count as part of the first frame.
  lastTick_ = kavrion::os::getTimeMs();
  return true;
}

bool GameApp::openMainWindow() {
  GameContext& ctx = gameContext();
  ctx.mainWindow = new kavrion::game::Window(kDesignWidth, kDesignHeight);
  // The second argument is the opposite of the windowed setting. On failure the window object
  // stays in the context, and abortStart deletes it through stopDevices.
  if (!kavrion::game::createMainWindow(*ctx.mainWindow, !settings::getBool(keys::kWindowed))) {
    return false;
  }
  ctx.mainWindow->setIcon(ctx.mainWindow->getIconResource());
  ctx.mainWindow->show(kavrion::windowsystem::kShowNormal);
  return true;
}

bool GameApp::startVideo() {
  kavrion::video::Settings video;
  video.colourBits = 32;
  video.depthBits = 16;
  video.stencil = 0;
  video.vsync = settings::getBool(keys::kVsync) ? 1 : 0;
  video.window = gameContext().mainWindow;
  if (!kavrion::video::init(video)) return false;
  // Set before the adapter is judged, so that an adapter below the minimum still has its video
  // shut down by stopDevices.
  videoStarted_ = true;
  if (!isVideoAdequate(kavrion::video::getCaps())) {
    kavrion::log("%s: the adapter is below the minimum", "orvu::GameApp::init");
    kavrion::os::messageBox(textOr("low_videocard", kLowVideoText).c_str(),
                            textOr("app_error", kErrorTitle).c_str(), kavrion::os::kIconError,
                            kavrion::os::kButtonsOk);
    return false;
  }
  return true;
}

void GameApp::startSound() {
  kavrion::sound::Settings sound;
  sound.window = gameContext().mainWindow;
  kavrion::sound::init(sound);
  soundStarted_ = true;
  // Set here without kVolumeScale; applySettings sets both groups again, scaled, at the end of
  // init.
  kavrion::sound::setVolume(kavrion::sound::kGroupMusic, clamp01(settings::getFloat(keys::kMusicVolume)));
  kavrion::sound::setVolume(kavrion::sound::kGroupEffects, clamp01(settings::getFloat(keys::kSoundVolume)));
}

void GameApp::startInput() {
  GameContext& ctx = gameContext();
  kavrion::input::Settings input;
  input.devices = kavrion::input::kAllDevices;
  input.gamePadMovesCursor = true;
  input.cursorWraps = true;
  input.cursorStartSpeed = 0.2f;
  input.cursorMaximumSpeed = 0.8f;
  input.cursorAcceleration = 0.6f;
  input.window = ctx.mainWindow;
  adjustInputSettings(input);
  kavrion::input::init(input);
  inputStarted_ = true;
  // In fullscreen the pointer starts in the middle: a client area of 1024 by 768 puts it at 512,
  // 384. In a window it is left where the user has it.
  if (ctx.mainWindow->isFullscreen()) {
    kavrion::input::mouse::setPosition(
        {ctx.mainWindow->getClientWidth() / 2, ctx.mainWindow->getClientHeight() / 2});
  }
  kavrion::windowsystem::loadCursors();
  kavrion::windowsystem::setCursor(windowHandle(), kavrion::windowsystem::kCursorArrow);
}

bool GameApp::mountPackages() {
  String folder;
  kavrion::os::getFolder(kavrion::os::kProgramFolderToo, folder);
  folderProvider_ = new fs::StorageProvider(folder);
  fs::addProvider(folderProvider_);
  // The first package that fails ends the test, so the player sees one box at most. What was
  // mounted before it stays in the members for removeProviders.
  if (!mountRequiredPackage(folder, kDataPackage, dataProvider_) ||
      !mountRequiredPackage(folder, kLocalizationPackage, localizationProvider_)) {
    return false;
  }
  const kavrion::windowsystem::MonitorInfo* monitor = primaryMonitor();
  if (monitor && useDoubleResolutionAssets(monitor->scale, monitor->bottom - monitor->top,
                                           kavrion::video::getCaps())) {
    // The large assets are optional: without them the game draws the usual ones.
    for (auto [name, provider] : {std::pair{kLocalizationX2Package, &localizationX2Provider_},
                                  std::pair{kDataX2Package, &dataX2Provider_}}) {
      fs::PackageState state;
      *provider = mountPackage(folder, name, state);
      // A missing large package passes silently and a damaged one is only logged. In both cases
      // the member stays null and the start goes on.
      if (state == fs::PackageState::Damaged) {
        kavrion::log("%s: '%s' is damaged; the game goes on without it",
                     "orvu::GameApp::mountPackages", name);
      }
    }
  }
  return true;
}

void GameApp::stopDevices() {
  kavrion::video::releaseFonts();
  // Each device is shut down only if its flag says it was started, which lets this serve a start
  // that broke off as well as a normal exit. The flags are then cleared, so a second call does not
  // shut a device down twice. The window goes last because the devices were given it.
  if (videoStarted_) kavrion::video::shutdown();
  if (inputStarted_) kavrion::input::shutdown();
  if (soundStarted_) kavrion::sound::shutdown();
  videoStarted_ = inputStarted_ = soundStarted_ = false;
  destroy(gameContext().mainWindow);
}

void GameApp::removeProviders() {
  for (fs::Provider** provider : {&localizationX2Provider_, &dataX2Provider_,
                                  &localizationProvider_, &dataProvider_, &folderProvider_}) {
    // Each provider is taken out of the file system before it is deleted, so that no lookup can
    // reach a deleted one. The null test covers packages that were never mounted.
    if (*provider) fs::removeProvider(*provider);
    destroy(*provider);
  }
}

void GameApp::abortStart() {
  stopDevices();
  removeProviders();
  // The base class's shutdown is called by name. The override would also run destroyGame and
  // saveSettings, but at this point the game has not been built yet.
  Application::shutdown();
  exitCode = 1;
}

bool GameApp::frame() {
  GameContext& ctx = gameContext();
  // Returning false is how the game ends: a closed window or a cleared running flag is noticed
  // here, at the start of the next frame.
  if (!ctx.mainWindow || !ctx.mainWindow->isAlive() || !ctx.running) return false;
  uint32_t now = kavrion::os::getTimeMs();
  // Milliseconds become seconds before frameStep sees them: 16 ms gives 0.016.
  float dt = frameStep(static_cast<float>(now - lastTick_) * 0.001f);
  lastTick_ = now;
  kavrion::moregames::update(dt);
  updateGame(dt);
  kavrion::windowsystem::pumpMessages();
  if (settings::isDirty() && settingsSaving_.isDue(now)) saveSettings();
  tellSaveFailure();
  return true;
}

void GameApp::tellSaveFailure() {
  // Both failures are taken every frame and kept as a folder name until the box can be shown. If
  // both come in the same frame, the settings' folder replaces the users' folder.
  if (profileStore().takeSaveFailure()) untoldSaveFolder_ = profileStore().getUsersFolder();
  if (settingsSaving_.takeNewFailure()) untoldSaveFolder_ = getProfileFolder();
  // Only the menu and the level show the box; elsewhere the notice waits.
  const int32_t current = gameContext().currentScreen;
  MessageBoxW* box = frontendContext().messageBox;
  if (untoldSaveFolder_.isEmpty() || !box || box->isVisible() ||
      (current != kScreenMainMenu && current != kScreenLevel)) {
    return;
  }
  // The notice is shown once. After that a new failure only has its folder cleared below, so a
  // disk that stays unwritable does not bring the box back again and again.
  if (!saveFailureTold_) {
    box->setup(textOr("wnd_warning_hndl", kSaveFailedTitle), saveFailureText(untoldSaveFolder_),
               MessageBoxW::kModeOk, nullptr);
    box->show(kMessageFadeSpeed);
    saveFailureTold_ = true;
  }
  untoldSaveFolder_.clear();
}

String GameApp::saveFailureText(const String& folder) {
  String text = textOr("save_error", kSaveFailedText);
  int32_t at = text.find(kFolderToken);
  if (at >= 0) text.replace(static_cast<uint32_t>(at), sizeof kFolderToken - 1, folder.c_str());
  return text;
}

void GameApp::updateGame(float dt) {
  GameContext& ctx = gameContext();
  // After a long stall the game moves on by kMaxFrameStep at most, instead of leaping through the
  // whole gap.
  if (dt > kMaxFrameStep) dt = kMaxFrameStep;
  kavrion::game::Window* window = ctx.mainWindow;
  bool active = window && window->isActive() && !window->isMinimised();
  // Without focus, or minimised, the screen, the fade and the input stand still. The pause banner,
  // the volume, the window mode and the screen change below go on.
  if (active) {
    updateScreen(dt);
    if (ctx.fade) ctx.fade->advance(dt);
    kavrion::input::update(dt);
  }
  float pause = 0.0f;
  if (frontendContext().pauseBanner) {
    frontendContext().pauseBanner->fade(!active, kPauseFadeSeconds);
    frontendContext().pauseBanner->update(dt);
    pause = frontendContext().pauseBanner->getOpacity();
  }
  float fade = ctx.fade ? ctx.fade->alpha : 0.0f;
  // The pause and the fade each dim the sound on their own and multiply: with the pause at 0.5 and
  // the fade at 0.5 the master volume is 0.25. Full pause or full fade is silence.
  kavrion::sound::setVolume(kavrion::sound::kMaster, clamp01((1.0f - pause) * (1.0f - fade)));
  if (!drawsFrame()) {
    // A test program's frame that only moves the game.
  } else if (kavrion::video::getDriver() && kavrion::video::isReady()) {
    // Once the banner is fully opaque nothing more is drawn. While it fades in or out the frames
    // continue, so the fade itself is seen.
    if (pause >= 1.0f) {
      kavrion::windowsystem::setCursor(windowHandle(), kavrion::windowsystem::kCursorArrow);
    } else if (kavrion::video::beginScene()) {
      drawScreen();
      kavrion::video::endScene();
      // Only frames that reached endScene count. The current frame still completes, and frame()
      // returns false on its next call.
      if (frameLimit_ && ++presentedFrames_ >= frameLimit_) ctx.running = false;
    }
  } else {
    kavrion::windowsystem::setCursor(windowHandle(), kavrion::windowsystem::kCursorArrow);
  }
  kavrion::app::updateFrameStatistics();
  syncWindowMode();
  // Last in the frame, when the current screen has been updated and drawn and is no longer in use.
  changeScreen();
}

bool GameApp::shutdown() {
  kavrion::moregames::shutdown();
  // The game's objects go while the window and the devices still exist, since some of them were
  // built on these. The providers follow once nothing is left to read from them.
  destroyGame();
  stopDevices();
  saveSettings();
  removeProviders();
  return Application::shutdown();
}

void GameApp::setDefaultSettings() {
  settings::set(keys::kGameCursor, keys::kDefaultGameCursor);
  settings::set(keys::kSoundVolume, keys::kDefaultSoundVolume);
  settings::set(keys::kWindowed, keys::kDefaultWindowed);
  settings::set(keys::kMusicVolume, keys::kDefaultMusicVolume);
  settings::set(keys::kVsync, keys::kDefaultVsync);
}

void GameApp::loadSettings() {
  String path = settingsPath();
  fs::StorageFile* file = fs::openStorageFile(path.c_str(), fs::StorageMode::Read);
  // Without a file the settings keep the values they already have.
  if (!file) return;
  settings::load(file);
  delete file;
}

void GameApp::saveSettings() {
  String folder = getProfileFolder();
  // Done on every save, since the folder need not exist when the first one comes.
  kavrion::os::createDirectory(folder);
  String path = folder + kSettingsFile;
  fs::StorageFile* file = fs::openStorageFile(path.c_str(), fs::StorageMode::Write);
  // A file that cannot be opened counts as a failed save, just like a failed write; deleting the
  // null pointer afterwards does nothing.
  bool saved = file && settings::save(file);
  delete file;
  if (saved) {
    settingsSaving_.succeeded();
  } else if (settingsSaving_.failed(kavrion::os::getTimeMs())) {
    kavrion::log("%s: cannot write '%s'", "orvu::GameApp::saveSettings", path.c_str());
  }
}

void GameApp::applySettings() {
  GameContext& ctx = gameContext();
  // The stored volume is scaled before it reaches the mixer: a setting of 1.0 plays at 0.75, and
  // 0.4 plays at 0.3.
  kavrion::sound::setVolume(kavrion::sound::kGroupMusic,
                            clamp01(settings::getFloat(keys::kMusicVolume) * kVolumeScale));
  kavrion::sound::setVolume(kavrion::sound::kGroupEffects,
                            clamp01(settings::getFloat(keys::kSoundVolume) * kVolumeScale));
  bool windowed = settings::getBool(keys::kWindowed);
  const kavrion::windowsystem::MonitorInfo* monitor = primaryMonitor();
  // A monitor 599 pixels high is refused window mode and one of 600 is allowed. The setting itself
  // is turned back too; otherwise it would disagree with the window and syncWindowMode would see a
  // difference each frame.
  if (windowed && monitor && monitor->bottom - monitor->top < kMinWindowedMonitorHeight) {
    settings::setBool(keys::kWindowed, false);
    showMessage("wnd_warning_hndl", "wnd_cant_set_window_mode_text");
    windowed = false;
  }
  kavrion::game::Window* window = ctx.mainWindow;
  // Equal values mean a mismatch here, because one side says fullscreen and the other says
  // windowed. When they already agree the window is left alone.
  if (window && window->getHandle() && window->isFullscreen() == windowed) {
    window->setFullscreen(!windowed);
    // The new size must be passed on before applyViewSize below, which works out the view from the
    // screen size that video reports.
    kavrion::video::setScreenSize(window->getClientWidth(), window->getClientHeight());
    window->setFocus();
  }
  applyViewSize();
  bool gameCursor = settings::getBool(keys::kGameCursor);
  if (frontendContext().cursorPresenter) frontendContext().cursorPresenter->useSystemCursor = !gameCursor;
  if (gameCursor) kavrion::windowsystem::setCursor(windowHandle(), kavrion::windowsystem::kCursorBlank);
  // The current user gets a copy of the options as set, with the volumes unscaled. Without users
  // there is nobody to store them for.
  if (profileStore().userCount() > 0) {
    UserSettings options;
    options.musicVolume = settings::getFloat(keys::kMusicVolume);
    options.soundVolume = settings::getFloat(keys::kSoundVolume);
    options.windowed = windowed ? 1 : 0;
    options.gameCursor = gameCursor ? 1 : 0;
    profileStore().currentUser().setSettings(options);
  }
}

void GameApp::syncWindowMode() {
  kavrion::game::Window* window = gameContext().mainWindow;
  if (!window || !window->getHandle()) return;
  // The window can change its mode without the setting being touched. Here the setting follows the
  // window, the reverse of applySettings, which then normally finds the two in agreement.
  if (window->isFullscreen() == settings::getBool(keys::kWindowed)) {
    settings::setBool(keys::kWindowed, !window->isFullscreen());
    applySettings();
  }
}

void GameApp::handleAltEnter() {
  if (!kavrion::input::keyboard::isAltDown() || !kavrion::input::keyboard::hasEvent(kKeyEnterPressed)) {
    return;
  }
  // The key press is taken out of the queue, so that nothing asking later also reacts to Enter.
  kavrion::input::keyboard::takeEvent(kKeyEnterPressed);
  settings::setBool(keys::kWindowed, !settings::getBool(keys::kWindowed));
  applySettings();
}

void GameApp::initGame(const String& profileFolder) {
  GameContext& ctx = gameContext();
  ctx.usersFolder = profileFolder + kUsersSubfolder;
  loadTexts();
  levelContext().level = nullptr;
  frontendContext().comics = nullptr;
  scanLevelFiles();
  scanComicsFiles();
  ctx.currentScreen = kScreenNone;
  // The first screen is requested like any other, and is left to the changeScreen call that ends a
  // frame.
  ctx.requestedScreen = kScreenSplash;
  ctx.fade = new ScreenFade();
  createSingletons();
  // Needs createSingletons to have run: the store is handed the achievements, and a failed load is
  // told through the message box.
  loadUsers();
  ctx.running = true;
}

void GameApp::loadTexts() {
  GameContext& ctx = gameContext();
  String strings(kStringsFile);
  fs::fixSlashes(strings);
  // Without a readable table the start goes on, and textOr falls back to the built-in wording for
  // its keys.
  if (fs::File* file = fs::open(strings)) {
    kavrion::CsvTable table;
    bool read = table.loadFromFile(file);
    fs::close(file);
    if (read) kavrion::localization::load(table, kavrion::os::getSystemLanguage());
  }
  GameData::load();
  // The probe file only serves to find the folder: the directory of its localised path becomes the
  // font folder.
  String fontFolder = kavrion::localization::getLocalizedPath(kFontProbe).directory();
  fs::fixSlashes(fontFolder);
  kavrion::video::setFontFolder(fontFolder);
  if (ctx.mainWindow && ctx.mainWindow->getHandle()) {
    String title(kavrion::localization::getString("app_name"));
    // Version numbers 1 and 2 add " v1.2" to the title; when the second number is 0 nothing is
    // added.
    if (version[1] != 0) {
      title += " v%1.%2";
      title.argInt(version[0]).argInt(version[1]);
    }
    ctx.mainWindow->setTitle(title.c_str());
  }
  applyViewSize();
}

void GameApp::createSingletons() {
  frontendContext().loadingScreen = new LoadingScreen();
  onSingleton("loading screen", true);
  levelContext().dialogs = new kavrion::game::strategy::DialogSystem();
  onSingleton("dialog system", true);
  // The presenter keeps to the dialog system it is given here, so the system is made first, and
  // destroyGame retires the two in the opposite order.
  frontendContext().dialogPresenter = new DialogSystemPresenter(*levelContext().dialogs);
  onSingleton("dialog presenter", true);
  frontendContext().achievementPopups = new AchievementPopups();
  onSingleton("achievement popups", true);
  levelEvents().clear();
  frontendContext().achievements = new AchievementsSystem();
  frontendContext().achievements->reset();
  // The sources are a function's static object, so nobody deletes them along with the
  // achievements.
  frontendContext().achievements->setSources(&gameAchievementSources());
  onSingleton("achievement system", true);
  hudContext().inGameMenu = nullptr;
  frontendContext().messageBox = new MessageBoxW();
  frontendContext().messageBox->startHidden();
  onSingleton("message box", true);
  frontendContext().settingsMenu = new SettingsMenu();
  frontendContext().settingsMenu->startHidden();
  onSingleton("settings menu", true);
  hud::installObjectInterfaceMakers();
  hudContext().tooltip = new Tooltip();
  onSingleton("tooltip", true);
  hudContext().tutorialPointer = nullptr;
  hudContext().fireworks = new FireworksShow();
  onSingleton("fireworks show", true);
  frontendContext().pauseBanner = new PauseBanner();
  onSingleton("pause banner", true);
  frontendContext().cursor = new kavrion::game::CursorState();
  frontendContext().cursor->visible = true;
  frontendContext().cursor->kind = 0;
  frontendContext().cursorPresenter = new CursorPresenter(gameContext().mainWindow);
  onSingleton("cursor presenter", true);
  bool gameCursor = settings::getBool(keys::kGameCursor);
  frontendContext().cursorPresenter->useSystemCursor = !gameCursor;
  if (gameCursor) kavrion::windowsystem::setCursor(windowHandle(), kavrion::windowsystem::kCursorBlank);
  frontendContext().cursor->presenter = frontendContext().cursorPresenter;
}

void GameApp::loadUsers() {
  profileStore().clear();
  profileStore().setUsersFolder(gameContext().usersFolder);
  profileStore().setAchievements(frontendContext().achievements);
  profileStore().setApplySettings(&applyCurrentSettings);
  frontendContext().requests = this;
  if (!profileStore().loadProfiles()) showMessage("wnd_warning_hndl", "profile_error");
  // Also reached after a failed load, so that the game has a user to go on with.
  if (profileStore().hasNoNamedUser()) profileStore().addUser();
}

void GameApp::destroyGame() {
  GameContext& ctx = gameContext();
  profileStore().clear();
  retire(*this, hudContext().fireworks, "fireworks show");
  destroyComics();
  destroyLevelInterface();
  destroyLevel();
  retire(*this, frontendContext().cursorPresenter, "cursor presenter");
  releaseWindow(*this, frontendContext().pauseBanner, "pause banner");
  destroy(frontendContext().cursor);
  destroyMetaScreens();
  retire(*this, hudContext().tooltip, "tooltip");
  releaseWindow(*this, frontendContext().settingsMenu, "settings menu");
  releaseWindow(*this, frontendContext().messageBox, "message box");
  // The store lets go of the achievements before they are deleted, so that it is not left holding
  // a dead pointer.
  profileStore().setAchievements(nullptr);
  retire(*this, frontendContext().achievements, "achievement system");
  levelEvents().clear();
  retire(*this, frontendContext().achievementPopups, "achievement popups");
  retire(*this, frontendContext().dialogPresenter, "dialog presenter");
  retire(*this, levelContext().dialogs, "dialog system");
  destroyLevelInterface();
  releaseWindow(*this, frontendContext().loadingScreen, "loading screen");
  destroy(ctx.fade);
  destroy(frontendContext().splash);
  ctx.levelFiles.clear();
  ctx.comicsFiles.clear();
  GameData::free();
  ctx.nextLevelFile = ctx.nextComicsFile = nullptr;
  kavrion::localization::unload();
  ctx.usersFolder.clear();
  frontendContext().requests = nullptr;
  ctx.running = false;
}

Level* GameApp::makeLevel() { return new Level(); }

void GameApp::quit() {
  // Only saves and clears the flag; the objects stay until shutdown, so this can be called in the
  // middle of a frame.
  profileStore().saveProfiles(true);
  gameContext().running = false;
}

void GameApp::onCrashReport(const char* report) {
  if (!report) return;
  // The log too: a run whose folder is gone afterwards (a test's) keeps its stack there.
  kavrion::log("orvu::GameApp::onCrashReport: %s", report);
  String title = textOr("app_error", kErrorTitle);
  String text = textOr("game_error_text", kCrashText);
  // The report goes to a file only when the running application is a GameApp; the box appears in
  // either case.
  if (dynamic_cast<GameApp*>(kavrion::app::getApplication())) {
    String folder = getProfileFolder();
    kavrion::os::createDirectory(folder);
    String path = folder + kCrashLogFile;
    if (fs::StorageFile* file = fs::openStorageFile(path.c_str(), fs::StorageMode::Write)) {
      String log = crashLogText(report);
      file->write(log.c_str(), log.length());
      delete file;
    }
  }
  kavrion::os::messageBox(text.c_str(), title.c_str(), kavrion::os::kIconWarning,
                          kavrion::os::kButtonsOk);
}

void GameApp::showFileNotFoundError(const char* name) {
  showFileError("file_notfound", kFileNotFoundText, name, "orvu::GameApp::showFileNotFoundError");
}

void GameApp::showFileDamagedError(const char* name) {
  showFileError("file_damaged", kFileDamagedText, name, "orvu::GameApp::showFileDamagedError");
}

// Null text closes the file (the destructor).
void GameApp::writeLog(const char* text) {
  static fs::StorageFile* file = nullptr;
  if (!text) {
    destroy(file);
    return;
  }
  if (!file) {
    // Until the application data query is chosen the line is dropped, because the log's path
    // depends on that folder.
    if (!kavrion::os::isAppDataQueryChosen()) return;
    String path = getProfileFolder() + kLogFile;
    file = fs::openStorageFile(path.c_str(), fs::StorageMode::Write);
    // The pointer stays null after a failed open, so this line is lost and the next one tries
    // again.
    if (!file) return;
  }
  String line(text);
  file->write(line.c_str(), line.length());
  // Flushed after every line, so that the last lines before a crash are not left in a buffer.
  file->flush();
}

}  // namespace orvu
