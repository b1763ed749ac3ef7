#pragma once
// The shell of the scene samples: a window of the scene's view size over the
// program folder and the two content packages, the video facade, and a frame loop
// that updates and draws the scene. With "--screenshot <file.png> --frames <n>"
// it seeds the random generator with kScreenshotSeed, draws n frames of 1/60 s
// each through the Direct3D 9Ex driver, writes the last back buffer as a PNG and
// exits 0; "--frames <n>" alone ends it after n presented frames (the start
// benchmark); "--driver opengl" starts it through the OpenGL factory instead;
// "--window <w>x<h>" opens the window at that client size (or the largest of its
// aspect the work area holds) and "--window fullscreen" over the whole monitor, the
// view stretched over it (the memory benchmark's, at the game's screen size); a bad
// command line exits 2. A scene has kViewWidth, kViewHeight,
// kBackground, create() -> bool, update(dt) and draw(renderer).
#include <cstdlib>
#include <cstring>

#include "SampleContent.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::video {
// The screenshot (DemoSceneCapture.cpp): whether the facade runs the Direct3D 9Ex
// driver (or with openGL an OpenGL one), and the back buffer written as a PNG
// (between begin and end of the scene, before the present).
bool isDemoDriver(bool openGL);
bool writeDemoScreenshot(const char* path);
}  // namespace kavrion::video

namespace kavrion::samples {

constexpr uint32_t kScreenshotSeed = 20261219;
constexpr float kScreenshotStep = 1.0f / 60.0f;
constexpr uint32_t kMaxFrames = 100000;
constexpr uint32_t kSkippedFramesAllowed = 60;

struct SceneOptions {
  const char* screenshot = nullptr;
  uint32_t frames = 1;
  bool framesGiven = false;
  bool openGL = false;  // "--driver opengl": only the OpenGL factory is tried
  int32_t windowWidth = 0;  // "--window": 0 for the scene's view size
  int32_t windowHeight = 0;
  bool fullscreen = false;  // "--window fullscreen"
};

constexpr int32_t kMaxWindowSide = 8192;

// "<w>x<h>", each side 1..kMaxWindowSide.
inline bool parseWindowSize(const char* text, int32_t& width, int32_t& height) {
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end == text || *end != 'x') return false;
  const char* rest = end + 1;
  const long h = std::strtol(rest, &end, 10);
  if (end == rest || *end != '\0') return false;
  if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

inline const video::DriverCandidate* openGLOnly() {
  static const video::DriverCandidate candidates[] = {{"opengl", video::createOpenGLDriver}};
  return candidates;
}

// False for an unknown option, a missing value or a frame count outside 1..kMaxFrames.
inline bool parseSceneOptions(int32_t argc, char** argv, SceneOptions& out) {
  for (int32_t i = 1; i < argc; ++i) {
    if (i + 1 >= argc) return false;
    if (std::strcmp(argv[i], "--screenshot") == 0) {
      out.screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--driver") == 0) {
      const char* name = argv[++i];
      if (std::strcmp(name, "opengl") != 0 && std::strcmp(name, "default") != 0) return false;
      out.openGL = std::strcmp(name, "opengl") == 0;
    } else if (std::strcmp(argv[i], "--window") == 0) {
      const char* size = argv[++i];
      out.fullscreen = std::strcmp(size, "fullscreen") == 0;
      if (!out.fullscreen && !parseWindowSize(size, out.windowWidth, out.windowHeight)) return false;
    } else if (std::strcmp(argv[i], "--frames") == 0) {
      char* end = nullptr;
      unsigned long n = std::strtoul(argv[++i], &end, 10);
      if (*end != '\0' || n < 1 || n > kMaxFrames) return false;
      out.frames = static_cast<uint32_t>(n);
      out.framesGiven = true;
    } else {
      return false;
    }
  }
  return true;
}

// The program name the driver's error lines start with.
inline const char*& sceneProgramName() {
  static const char* name = "";
  return name;
}

inline void logSceneError(const char* text, const char* title) {
  kavrion::log("%s: %s: %s", sceneProgramName(), title, text);
}

// A sample derives from it with its program name and window title, and starts
// through SampleMain.h's runSample.
template <class Scene>
class SceneSample : public game::Application {
 public:
  SceneSample(const char* name, const char* title)
      : Application({nullptr, nullptr, nullptr, name}), name_(name), title_(title) {}

  bool init() override {
    if (!parseSceneOptions(argc, argv, options_)) {
      kavrion::log("%s: usage: %s [--screenshot <file.png>] [--frames <1..%u>] [--driver opengl] "
                   "[--window <w>x<h>|fullscreen]", name_, name_, kMaxFrames);
      exitCode = 2;
      return false;
    }
    sceneProgramName() = name_;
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
    if (video::beginScene()) {
      uint32_t background = Scene::kBackground;
      video::getDriver()->clear(video::kClearTarget, &background, 1.0f, 0);
      scene_->draw(*video::getRenderer());
      bool last = (options_.screenshot || options_.framesGiven) && frames_ >= options_.frames;
      if (last && options_.screenshot) {
        exitCode = video::writeDemoScreenshot(options_.screenshot) ? 0 : 3;
      }
      video::endScene();
      if (last) return false;
    } else if (options_.screenshot && frames_ >= options_.frames + kSkippedFramesAllowed) {
      kavrion::log("%s: no frame could be drawn", name_);
      exitCode = 3;
      return false;
    }
    windowsystem::pumpMessages();
    return true;
  }

  bool shutdown() override {
    delete scene_;
    scene_ = nullptr;
    video::releaseFonts();
    video::shutdown();
    delete window_;
    window_ = nullptr;
    content_.unmount();
    return Application::shutdown();
  }

 private:
  bool openWindow() {
    window_ = options_.windowWidth > 0
                  ? new game::Window(options_.windowWidth, options_.windowHeight)
                  : new game::Window(Scene::kViewWidth, Scene::kViewHeight);
    if (!game::createMainWindow(*window_, options_.fullscreen)) return false;
    window_->setIcon(window_->getIconResource());
    window_->setTitle(title_);
    window_->show(windowsystem::kShowNormal);
    windowsystem::pumpMessages();
    return true;
  }

  bool startVideo() {
    video::Settings settings;
    settings.depthBits = 16;
    settings.vsync = options_.screenshot ? 0 : 1;
    settings.window = window_;
    // Unattended runs log the driver's error instead of waiting on a message box,
    // and draw the same picture every time.
    if (options_.screenshot) {
      video::setErrorReporter(logSceneError);
      random::setSeed(kScreenshotSeed);
    }
    if (options_.openGL) video::setDriverCandidates(openGLOnly(), 1);
    bool started = video::init(settings);
    video::setDriverCandidates(nullptr, 0);
    if (!started) return false;
    if (options_.screenshot && !video::isDemoDriver(options_.openGL)) {
      kavrion::log("%s: the screenshot needs the %s driver", name_,
                   options_.openGL ? "OpenGL" : "Direct3D 9Ex");
      return false;
    }
    video::getRenderer()->setViewSize(Scene::kViewWidth, Scene::kViewHeight);
    scene_ = new Scene();
    return scene_->create();
  }

  const char* name_;
  const char* title_;
  SceneOptions options_;
  app::SampleContent content_;
  app::SampleClock clock_;
  game::Window* window_ = nullptr;
  Scene* scene_ = nullptr;
  uint32_t frames_ = 0;
};

}  // namespace kavrion::samples
