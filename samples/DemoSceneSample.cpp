// Engine sample: the demo scene, drawn by the 2D renderer in an 800 x 450 window
// over the program folder and the two content packages. With
// "--screenshot <file.png> --frames <n>" it draws n frames of 1/60 s each through
// the Direct3D 9Ex driver, writes the last back buffer as a PNG and exits 0.
#include <cstdlib>
#include <cstring>

#include "DemoScene.h"
#include "SampleContent.h"
#include "kavrion/core/Log.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/os/CommandLine.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace {

using kavrion::video::DemoScene;

const char* const kName = "kavrion_demo_scene";
constexpr float kScreenshotStep = 1.0f / 60.0f;
constexpr uint32_t kMaxFrames = 100000;
constexpr uint32_t kSkippedFramesAllowed = 60;

struct Options {
  const char* screenshot = nullptr;
  uint32_t frames = 1;
};

// False for an unknown option, a missing value or a frame count outside 1..kMaxFrames.
bool parseOptions(int32_t argc, char** argv, Options& out) {
  for (int32_t i = 1; i < argc; ++i) {
    if (i + 1 >= argc) return false;
    if (std::strcmp(argv[i], "--screenshot") == 0) {
      out.screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0) {
      char* end = nullptr;
      unsigned long n = std::strtoul(argv[++i], &end, 10);
      if (*end != '\0' || n < 1 || n > kMaxFrames) return false;
      out.frames = static_cast<uint32_t>(n);
    } else {
      return false;
    }
  }
  return true;
}

void logError(const char* text, const char* title) { kavrion::log("%s: %s: %s", kName, title, text); }

class DemoSceneSample : public kavrion::game::Application {
 public:
  explicit DemoSceneSample(const Options& options)
      : Application({nullptr, nullptr, nullptr, kName}), options_(options) {}

  bool init() override {
    if (!Application::init()) return false;
    if (content_.mount() && openWindow() && startVideo()) {
      clock_.start();
      return true;
    }
    shutdown();
    exitCode = 1;
    return false;
  }

  bool frame() override {
    if (!window_->isAlive()) return false;
    scene_->update(options_.screenshot ? kScreenshotStep : clock_.elapsed());
    ++frames_;
    if (kavrion::video::beginScene()) {
      uint32_t background = DemoScene::kBackground;
      kavrion::video::getDriver()->clear(kavrion::video::kClearTarget, &background, 1.0f, 0);
      scene_->draw(*kavrion::video::getRenderer());
      bool last = options_.screenshot && frames_ >= options_.frames;
      if (last) exitCode = kavrion::video::writeDemoScreenshot(options_.screenshot) ? 0 : 3;
      kavrion::video::endScene();
      if (last) return false;
    } else if (options_.screenshot && frames_ >= options_.frames + kSkippedFramesAllowed) {
      kavrion::log("%s: no frame could be drawn", kName);
      exitCode = 3;
      return false;
    }
    kavrion::windowsystem::pumpMessages();
    return true;
  }

  bool shutdown() override {
    delete scene_;
    scene_ = nullptr;
    kavrion::video::releaseFonts();
    kavrion::video::shutdown();
    delete window_;
    window_ = nullptr;
    content_.unmount();
    return Application::shutdown();
  }

 private:
  bool openWindow() {
    window_ = new kavrion::game::Window(DemoScene::kViewWidth, DemoScene::kViewHeight);
    if (!kavrion::game::createMainWindow(*window_, false)) return false;
    window_->setIcon(window_->getIconResource());
    window_->setTitle("Kavrion demo scene");
    window_->show(kavrion::windowsystem::kShowNormal);
    kavrion::windowsystem::pumpMessages();
    return true;
  }

  bool startVideo() {
    kavrion::video::Settings settings;
    settings.depthBits = 16;
    settings.vsync = options_.screenshot ? 0 : 1;
    settings.window = window_;
    // Unattended runs log the driver's error instead of waiting on a message box.
    if (options_.screenshot) kavrion::video::setErrorReporter(logError);
    if (!kavrion::video::init(settings)) return false;
    if (options_.screenshot && !kavrion::video::isDemoDriverD3D9Ex()) {
      kavrion::log("%s: the screenshot needs the Direct3D 9Ex driver", kName);
      return false;
    }
    kavrion::video::getRenderer()->setViewSize(DemoScene::kViewWidth, DemoScene::kViewHeight);
    scene_ = new DemoScene();
    return scene_->create();
  }


  Options options_;
  kavrion::app::SampleContent content_;
  kavrion::app::SampleClock clock_;
  kavrion::game::Window* window_ = nullptr;
  DemoScene* scene_ = nullptr;
  uint32_t frames_ = 0;
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() {
  int32_t argc = 0;
  char** argv = nullptr;
  if (!kavrion::os::getCommandLineArgs(argc, argv)) return 1;
  Options options;
  int code = 2;
  if (!parseOptions(argc, argv, options)) {
    kavrion::log("%s: usage: %s [--screenshot <file.png>] [--frames <1..%u>]", kName, kName,
                 kMaxFrames);
  } else {
    DemoSceneSample sample(options);
    sample.setVersion(1, 0, 0, 0);
    sample.start(argc, argv);
    code = sample.exitCode;
  }
  kavrion::os::releaseCommandLineArgs(argc, argv);
  return code;
}
