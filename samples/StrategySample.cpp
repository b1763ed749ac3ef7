// Engine sample: the strategy framework on a full-screen 1366 x 768 level field
// over the program folder and the content packages (StrategyScene.h). Enter,
// Escape, a left click or pad A walks the dialog; once it has closed, Escape ends
// the sample.
#include "SampleContent.h"
#include "SampleMain.h"
#include "StrategyScene.h"
#include "kavrion/core/Log.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace {

using kavrion::game::strategy::StrategyScene;

// Runs a StrategyScene inside an engine application. init() mounts the content, opens the window,
// starts video and builds the scene; frame() then updates the scene, draws it and refreshes the
// input. The order of the start is fixed, since video is given the window and the scene loads its
// pictures through both content and video. shutdown() takes everything down with the scene first,
// and init() calls it too when a step fails.
const char* const kName = "kavrion_strategy_sample";
constexpr uint32_t kEscape = 0x1B;

void logError(const char* text, const char* title) {
  kavrion::log("%s: %s: %s", kName, title, text);
}

class StrategySample : public kavrion::game::Application {
 public:
  StrategySample() : Application({nullptr, nullptr, nullptr, kName}) {}

  bool init() override {
    if (!Application::init()) return false;
    // The chain stops at the first step that fails, so shutdown() may then run with window_ or
    // scene_ still null, which delete accepts.
    if (content_.mount() && openWindow() && startVideo()) {
      kavrion::input::Settings settings;
      settings.devices = kavrion::input::kAllDevices;
      settings.window = window_;
      kavrion::input::init(settings);
      clock_.start();
      kavrion::log("%s: started", kName);
      return true;
    }
    shutdown();
    exitCode = 1;
    return false;
  }

  bool frame() override {
    if (!window_->isAlive()) return false;
    float dt = clock_.elapsed();
    scene_->update(dt);
    // Until the dialog has closed, Escape is left to it. The key is read before input::update()
    // below, so that the scene and this test see the same input state.
    bool quit = scene_->dialogDone() && kavrion::input::keyboard::wasPressed(kEscape);
    // A scene that cannot begin only skips the drawing; input and window messages still go on.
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
    // The scene goes before video because its sprites and text were made with video running, and
    // the window goes after video, which was given a pointer to it.
    delete scene_;
    scene_ = nullptr;
    kavrion::input::shutdown();
    kavrion::video::releaseFonts();
    kavrion::video::shutdown();
    delete window_;
    window_ = nullptr;
    content_.unmount();
    kavrion::log("%s: stopped", kName);
    return Application::shutdown();
  }

 private:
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
    // Set before init() so that errors during the video start reach the log too.
    kavrion::video::setErrorReporter(logError);
    if (!kavrion::video::init(settings)) return false;
    kavrion::video::getRenderer()->setViewSize(StrategyScene::kViewWidth,
                                               StrategyScene::kViewHeight);
    // Kept in the member before create() is tried, so that shutdown() frees a half-built scene.
    scene_ = new StrategyScene();
    return scene_->create();
  }

  kavrion::app::SampleContent content_;
  kavrion::app::SampleClock clock_;
  kavrion::game::Window* window_ = nullptr;
  StrategyScene* scene_ = nullptr;
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() { return kavrion::app::runSample<StrategySample>(); }
