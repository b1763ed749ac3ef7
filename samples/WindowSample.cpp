// Engine sample: opens the main window (full screen, or windowed when the setting
// "scr_windowed" is true), runs frames until the window is closed, and keeps its
// settings file in the roaming application-data folder. Alt+Enter switches the
// mode and stores it. The log tells the window's placement and the frame count.
#include <windows.h>  // GetClientRect, WM_SYSKEYDOWN

#include "SampleMain.h"
#include "kavrion/app/FrameStatistics.h"
#include "kavrion/app/Settings.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/StorageFile.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/os/Clock.h"
#include "kavrion/os/Os.h"
#include "kavrion/os/WideText.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace {

// Keeps one window open and its settings on disk. init() chooses the mode from the settings and
// registers the object as a message handler, frame() pumps the messages and saves changed
// settings, and handleMessage() switches the mode. shutdown() logs the totals, detaches the
// handler, frees the window and saves once more. Loading and saving both go through
// settingsPath(), so they use the same file.
const char* const kName = "kavrion_window_sample";

// Builds the path with forward slashes only and creates the folder on the way, so even a first
// load leaves the folder ready for the later save. If the application-data folder is not found,
// path stays empty and no slash is put in front, which makes the result relative to the current
// folder.
kavrion::String settingsPath() {
  wchar_t folder[kavrion::limits::kMaxPath];
  kavrion::String path;
  if (kavrion::os::getAppDataFolder(folder)) kavrion::os::toUtf8(folder, path);
  for (uint32_t i = 0; i < path.length(); ++i) {
    if (path.data()[i] == '\\') path.data()[i] = '/';
  }
  if (!path.isEmpty()) path += "/";
  path += "PelmoraEntertainment/HavrelInteractive/kavrion_window_sample/";
  // Must come before the file name is added, or a directory with the name of the settings file
  // would be asked for.
  kavrion::os::createDirectory(path);
  path += "kavrion_window_sample.ini";
  return path;
}

class WindowSample : public kavrion::game::Application,
                     public kavrion::windowsystem::WindowMessagesHandler {
 public:
  WindowSample() : Application({nullptr, nullptr, nullptr, kName}) {}

  void setDefaultSettings() override {
    kavrion::app::settings::setBool("game_cursor", true);
    kavrion::app::settings::setFloat("snd_volume", 0.75f);
    // False here means full screen, since init() inverts the value.
    kavrion::app::settings::setBool("scr_windowed", false);
    kavrion::app::settings::setFloat("mus_volume", 0.45f);
    kavrion::app::settings::setBool("scr_vsync", false);
  }

  void loadSettings() override {
    kavrion::filesystem::StorageFile* file =
        kavrion::filesystem::openStorageFile(settingsPath().c_str(),
                                             kavrion::filesystem::StorageMode::Read);
    // Without a file, as on a first run, the settings keep the values they have.
    if (!file) return;
    kavrion::app::settings::load(file);
    delete file;
  }

  void saveSettings() {
    kavrion::filesystem::StorageFile* file =
        kavrion::filesystem::openStorageFile(settingsPath().c_str(),
                                             kavrion::filesystem::StorageMode::Write);
    if (!file) return;
    kavrion::app::settings::save(file);
    delete file;
  }

  bool init() override {
    // The settings are read below, after the base class has started, and decide how the window
    // opens.
    if (!Application::init()) return false;
    window_ = new kavrion::game::Window(1366, 768);
    bool fullscreen = !kavrion::app::settings::getBool("scr_windowed");
    // A failed creation frees the window here and leaves window_ null, the state that frame()
    // tests for.
    if (!kavrion::game::createMainWindow(*window_, fullscreen)) {
      delete window_;
      window_ = nullptr;
      return false;
    }
    window_->setIcon(window_->getIconResource());
    window_->setTitle("Kavrion window sample");
    window_->show(kavrion::windowsystem::kShowNormal);
    // Registered only once window_ is set, because handleMessage() uses it without a check.
    // Messages handled before this line do not reach the handler.
    kavrion::windowsystem::registerHandler(window_->getHandle(), this);
    logPlacement("opened");
    startTime_ = kavrion::os::getTimeMs();
    return true;
  }

  bool frame() override {
    if (!window_ || !window_->isAlive()) return false;
    kavrion::app::updateFrameStatistics();
    kavrion::windowsystem::pumpMessages();
    // Checked after the pump, so a setting changed by a handler during it is written in the same
    // frame.
    if (kavrion::app::settings::isDirty()) saveSettings();
    return true;
  }

  bool shutdown() override {
    // The difference is unsigned and stays right when the millisecond counter wraps: from
    // 0xFFFFFF00 to 0x00000100 it gives 512.
    kavrion::log("%s: %u frames in %u ms", kName, kavrion::app::getFrameCounter(),
                 kavrion::os::getTimeMs() - startTime_);
    // Detached before the window is deleted, since destroying a window sends messages of its own
    // and the handler would use window_.
    kavrion::windowsystem::unregisterHandler(this);
    delete window_;
    window_ = nullptr;
    saveSettings();
    return Application::shutdown();
  }

  // Alt+Enter: the other mode, stored at once. Activation goes to the log.
  bool handleMessage(kavrion::windowsystem::WindowMessage& message) override {
    const kavrion::windowsystem::MessageRecord& m = *message.record;
    if (m.message == WM_ACTIVATEAPP) kavrion::log("%s: active=%d", kName, m.wparam != 0);
    // Windows reports Enter with Alt held as WM_SYSKEYDOWN and plain Enter as WM_KEYDOWN, so this
    // lets only the combination through. False leaves a message, the logged activation included,
    // to further handling.
    if (m.message != WM_SYSKEYDOWN || m.wparam != VK_RETURN) return false;
    // The new windowed flag equals the present full-screen state: from full screen, windowed
    // becomes true and setFullscreen(false) follows.
    bool windowed = window_->isFullscreen();
    kavrion::app::settings::setBool("scr_windowed", windowed);
    window_->setFullscreen(!windowed);
    logPlacement("switched");
    return true;
  }

 private:
  void logPlacement(const char* what) {
    // The work area may be null; the log then shows zeros for it.
    const kavrion::windowsystem::Rect* work = kavrion::windowsystem::getMonitorWorkArea(-1);
    int32_t frameWidth = 0, frameHeight = 0;
    kavrion::windowsystem::getFrameSize(kavrion::game::Window::kWindowedFlags, true, frameWidth,
                                        frameHeight);
    RECT client{};
    // A client rectangle always starts at 0,0, so right and bottom are its width and height.
    GetClientRect(static_cast<HWND>(window_->getHandle()), &client);
    kavrion::log("%s: %s fullscreen=%d client=%dx%d window=%d,%d,%dx%d work=%d,%d,%dx%d "
                 "frame=%dx%d",
                 kName, what, window_->isFullscreen(), int(client.right), int(client.bottom),
                 window_->getWindowX(), window_->getWindowY(), window_->getWindowWidth(),
                 window_->getWindowHeight(), work ? work->left : 0, work ? work->top : 0,
                 work ? work->width() : 0, work ? work->height() : 0, frameWidth, frameHeight);
  }

  kavrion::game::Window* window_ = nullptr;
  uint32_t startTime_ = 0;
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() { return kavrion::app::runSample<WindowSample>(); }
