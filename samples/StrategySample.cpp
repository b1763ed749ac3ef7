// Engine sample: the strategy framework on a full-screen 1366 x 768 level field
// over the program folder and the content packages (StrategyScene.h). Enter,
// Escape, a left click or pad A walks the dialog; once it has closed, Escape ends
// the sample.
#include "SampleMain.h"
#include "StrategyScene.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/os/Clock.h"
#include "kavrion/os/Os.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace {

using kavrion::game::strategy::StrategyScene;

const char* const kName = "kavrion_strategy_sample";
constexpr uint32_t kEscape = 0x1B;

void logError(const char* text, const char* title) { kavrion::log("%s: %s: %s", kName, title, text); }

class StrategySample : public kavrion::game::Application {
 public:
  StrategySample() : Application({nullptr, nullptr, nullptr, kName, 5}) {}

  bool init() override {
    if (!Application::init()) return false;
    if (mount() && openWindow() && startVideo()) {
      kavrion::input::Settings settings;
      settings.devices = kavrion::input::kAllDevices;
      settings.window = window_;
      kavrion::input::init(settings);
      lastTime_ = kavrion::os::getTimeMs();
      kavrion::log("%s: started", kName);
      return true;
    }
    shutdown();
    exitCode = 1;
    return false;
  }

  bool frame() override {
    if (!window_->isAlive()) return false;
    float dt = elapsed();
    scene_->update(dt);
    bool quit = scene_->dialogDone() && kavrion::input::keyboard::wasPressed(kEscape);
    if (kavrion::video::beginScene()) {
      uint32_t grass = StrategyScene::kGrass;
      kavrion::video::getDriver()->clear(kavrion::video::kClearTarget, &grass, 1.0f, 0);
      scene_->draw(*kavrion::video::getRenderer());
      kavrion::video::endScene();
    }
    kavrion::input::update(dt);
    kavrion::windowsystem::pumpMessages();
    return !quit;
  }

  bool shutdown() override {
    delete scene_;
    scene_ = nullptr;
    kavrion::input::shutdown();
    kavrion::video::releaseFonts();
    kavrion::video::shutdown();
    delete window_;
    window_ = nullptr;
    for (int i = 2; i >= 0; --i) {
      if (providers_[i]) kavrion::filesystem::removeProvider(providers_[i]);
      delete providers_[i];
      providers_[i] = nullptr;
    }
    kavrion::log("%s: stopped", kName);
    return Application::shutdown();
  }

 private:
  // The program folder, then the packages beside it, which override loose files.
  bool mount() {
    kavrion::String folder;
    if (!kavrion::os::getFolder(kavrion::os::kProgramFolder, folder)) return false;
    providers_[0] = new kavrion::filesystem::StorageProvider(folder);
    providers_[1] = new kavrion::filesystem::PackageProvider(folder + "data.hpkg");
    providers_[2] = new kavrion::filesystem::PackageProvider(folder + "localization.hpkg");
    for (kavrion::filesystem::Provider* provider : providers_) {
      if (!kavrion::filesystem::addProvider(provider)) return false;
    }
    return true;
  }

  bool openWindow() {
    window_ = new kavrion::game::Window(StrategyScene::kViewWidth, StrategyScene::kViewHeight);
    if (!kavrion::game::createMainWindow(*window_, true)) return false;
    window_->setTitle("Kavrion strategy sample");
    window_->show(kavrion::windowsystem::kShowNormal);
    kavrion::windowsystem::pumpMessages();
    return true;
  }

  bool startVideo() {
    kavrion::video::Settings settings;
    settings.depthBits = 16;
    settings.vsync = 1;
    settings.window = window_;
    kavrion::video::setErrorReporter(logError);
    if (!kavrion::video::init(settings)) return false;
    kavrion::video::getRenderer()->setViewSize(StrategyScene::kViewWidth, StrategyScene::kViewHeight);
    scene_ = new StrategyScene();
    return scene_->create();
  }

  // Seconds since the previous frame, at most 0.1 (a stalled window does not jump).
  float elapsed() {
    uint32_t now = kavrion::os::getTimeMs();
    float dt = static_cast<float>(now - lastTime_) * 0.001f;
    lastTime_ = now;
    return dt < 0.1f ? dt : 0.1f;
  }

  kavrion::filesystem::Provider* providers_[3] = {};
  kavrion::game::Window* window_ = nullptr;
  StrategyScene* scene_ = nullptr;
  uint32_t lastTime_ = 0;
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() { return kavrion::app::runSample<StrategySample>(); }
