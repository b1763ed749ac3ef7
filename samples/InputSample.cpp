// Engine sample: the main window with the input system as the game starts it.
// Every frame it logs the events it polls before the input update clears them
// (key and mouse codes, characters) and the pointer whenever it changes. Escape
// (code 0x801B) ends it.
#include "SampleMain.h"
#include "kavrion/core/Log.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/os/Clock.h"
#include "kavrion/windowsystem/Cursors.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace {

const char* const kName = "kavrion_input_sample";
constexpr uint32_t kEscapePressed = 0x801B;

class InputSample : public kavrion::game::Application {
 public:
  InputSample() : Application({nullptr, nullptr, nullptr, kName}) {}

  bool init() override {
    if (!Application::init()) return false;
    window_ = new kavrion::game::Window(1366, 768);
    if (!kavrion::game::createMainWindow(*window_, true)) {
      delete window_;
      window_ = nullptr;
      return false;
    }
    window_->setTitle("Kavrion input sample");
    window_->show(kavrion::windowsystem::kShowNormal);
    kavrion::windowsystem::loadCursors();
    kavrion::windowsystem::setCursor(window_->getHandle(), kavrion::windowsystem::kCursorArrow);
    kavrion::input::Settings settings;
    settings.devices = kavrion::input::kAllDevices;
    settings.gamePadMovesCursor = true;
    settings.cursorWraps = true;
    settings.cursorStartSpeed = 0.2f;
    settings.cursorMaximumSpeed = 0.8f;
    settings.cursorAcceleration = 0.6f;
    settings.window = window_;
    kavrion::input::init(settings);
    last_ = kavrion::os::getTimeMs();
    kavrion::log("%s: started", kName);
    return true;
  }

  bool frame() override {
    if (!window_ || !window_->isAlive()) return false;
    uint32_t now = kavrion::os::getTimeMs();
    float dt = float(now - last_) * 0.001f;
    last_ = now;
    bool quit = readInput();
    kavrion::input::update(dt);
    kavrion::windowsystem::pumpMessages();
    return !quit;
  }

  bool shutdown() override {
    kavrion::input::shutdown();
    delete window_;
    window_ = nullptr;
    kavrion::log("%s: stopped", kName);
    return Application::shutdown();
  }

 private:
  // What a screen would do in its update: look at the lists and take what it uses.
  bool readInput() {
    for (uint32_t i = 0; i < kavrion::input::keyboard::getEventCount(); ++i) {
      kavrion::log("%s: key 0x%04X", kName, kavrion::input::keyboard::getEvent(i));
    }
    while (uint16_t c = kavrion::input::keyboard::popChar()) {
      kavrion::log("%s: char 0x%04X", kName, c);
    }
    for (uint32_t i = 0; i < kavrion::input::mouse::getEventCount(); ++i) {
      kavrion::log("%s: mouse %u wheel=%d,%d", kName, kavrion::input::mouse::getEvent(i),
                   kavrion::input::mouse::getWheelX(), kavrion::input::mouse::getWheelY());
    }
    logPointer();
    if (!kavrion::input::keyboard::hasEvent(kEscapePressed)) return false;
    kavrion::input::keyboard::takeEvent(kEscapePressed);
    return true;
  }

  void logPointer() {
    const kavrion::input::Pointer* p = kavrion::input::getPointer();
    if (!p) return;
    if (p->x == shown_.x && p->y == shown_.y && p->inside == shown_.inside &&
        p->source == shown_.source) {
      return;
    }
    shown_ = *p;
    kavrion::log("%s: pointer %d,%d inside=%d source=%u", kName, p->x, p->y, p->inside,
                 p->source);
  }

  kavrion::game::Window* window_ = nullptr;
  uint32_t last_ = 0;
  kavrion::input::Pointer shown_;
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() { return kavrion::app::runSample<InputSample>(); }
