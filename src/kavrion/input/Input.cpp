// The input system's life cycle, its per-frame update and the pointer merge.
#include "kavrion/input/Input.h"

#include <new>

#include "kavrion/core/MathUtils.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/input/TouchScreen.h"
#include "kavrion/windowsystem/Window.h"

namespace kavrion::input {

namespace {

// Keeps the process-wide settings and the one pointer, and steps the devices named in the
// settings' device mask. init starts devices, update merges the pointer and then updates each
// running device, and shutdown releases the drivers and empties the mask. The merge has to come
// first because mouse::update zeroes the wheel counters it reads. Within the merge the mouse is
// followed by the pad and then by touch, so an active touch decides the position, and the result
// is written back to the mouse.
Settings settings;
Pointer* pointer = nullptr;
// The pad cursor's speeds, kept between frames.
float padSpeedX = 0.0f;
float padSpeedY = 0.0f;

bool running(uint32_t device) { return (settings.devices & device) != 0; }

// Makes a driver current; a driver the input system created itself gives up its
// creation reference, so the system's reference is the only one.
template <typename D, typename Set>
void adopt(D* given, D* created, Set setDriver) {
  if (given) {
    setDriver(given);
  } else if (created) {
    setDriver(created);
    // Only after setDriver has retained the driver; releasing first would give up the sole
    // reference and could destroy it.
    created->release();
  }
}

void startDevices(uint32_t start, const Settings& s) {
  if (start & kKeyboard) {
    keyboard::clear();
    adopt(s.keyboardDriver, s.keyboardDriver ? nullptr : keyboard::createDriver(s.window),
          keyboard::setDriver);
  }
  if (start & kMouse) {
    mouse::reset();
    mouse::setOutsideWindow(true);
    adopt(s.mouseDriver, s.mouseDriver ? nullptr : mouse::createDriver(s.window),
          mouse::setDriver);
  }
  if (start & kTouchScreen) {
    touchscreen::clearTouches();
    adopt(s.touchScreenDriver,
          s.touchScreenDriver ? nullptr : touchscreen::createDriver(s.window),
          touchscreen::setDriver);
  }
  if (start & kGamePad) {
    // Before createDriver, because the drivers' constructors already scan and set connection flags
    // that a later reset could lose.
    gamepad::resetPads();
    adopt(s.gamePadDriver, s.gamePadDriver ? nullptr : gamepad::createDriver(),
          gamepad::setDriver);
  }
}

void bounds(int32_t& width, int32_t& height) {
  width = settings.window ? settings.window->getClientWidth() : 1;
  height = settings.window ? settings.window->getClientHeight() : 1;
}

void mergeMouse(Pointer& p) {
  Point m = mouse::getPosition();
  if (p.source == kMouse) {
    p.x = m.x;
    p.y = m.y;
  } else {
    int64_t dx = int64_t(p.x) - m.x;
    int64_t dy = int64_t(p.y) - m.y;
    // While another device owns the pointer, the mouse must be at least 4 pixels away to take it
    // back: offsets 3 and 2 give 13 and change nothing, 4 and 0 give 16 and do.
    if (dx * dx + dy * dy >= 16) {
      p.x = m.x;
      p.y = m.y;
      p.source = kMouse;
    }
  }
  // Assigned here and added to by the pad's right stick later, so both can scroll in one frame.
  // Wheel steps upwards give a negative scrollY.
  p.scrollX = -float(mouse::getWheelX());
  p.scrollY = -float(mouse::getWheelY());
}

int32_t wrapped(int32_t value, int32_t size) {
  // Shifts by one size only, which suits values less than one size outside: at width 800, 805
  // becomes 5 and -3 becomes 797.
  if (value < 0) return value + size;
  if (value >= size) return value - size;
  return value;
}

void mergePadCursor(Pointer& p, float dt, int32_t width, int32_t height) {
  Vector2 stick = gamepad::getLeftStick();
  Vector2 pad = gamepad::getDirectionPad();
  float h = stick.x + pad.x;
  float v = stick.y + pad.y;
  if ((h < 0 ? -h : h) < math::kEpsilon && (v < 0 ? -v : v) < math::kEpsilon) {
    // Letting go returns to the start speed, so the next push begins slowly again.
    padSpeedX = settings.cursorStartSpeed;
    padSpeedY = settings.cursorStartSpeed;
  } else {
    // An acceleration of 2 and a dt of 0.016 give a factor of 1.032 for this frame. Both speeds
    // grow even when only one axis is pushed.
    float growth = settings.cursorAcceleration * dt + 1.0f;
    padSpeedX = math::min(padSpeedX * growth, settings.cursorMaximumSpeed);
    padSpeedY = math::min(padSpeedY * growth, settings.cursorMaximumSpeed);
    // Speed 0.5, dt 0.0165, full deflection and width 1000 give 8.25, cut to 8 pixels.
    p.x += int32_t(padSpeedX * dt * h * float(width));
    p.y += int32_t(padSpeedY * dt * v * float(height));
    if (settings.cursorWraps) {
      p.x = wrapped(p.x, width);
      p.y = wrapped(p.y, height);
    }
    p.source = kGamePad;
  }
  Vector2 right = gamepad::getRightStick();
  p.scrollX += right.x * (dt * 20.0f);
  p.scrollY += right.y * (dt * 20.0f);
}

}  // namespace

bool init(const Settings& newSettings) {
  // Must precede the assignment below, since it needs the old mask: with 3 running and 11
  // requested, only 8, the pad, is started.
  startDevices(newSettings.devices & ~settings.devices, newSettings);
  settings = newSettings;
  if (!pointer) {
    // A failed allocation leaves the pointer null, which update and mergePointer check for.
    pointer = new (std::nothrow) Pointer();
    padSpeedX = settings.cursorStartSpeed;
    padSpeedY = settings.cursorStartSpeed;
  }
  return true;
}

void update(float dt) {
  if (pointer) mergePointer(dt);
  if (running(kKeyboard)) keyboard::update();
  if (running(kMouse)) mouse::update();
  if (running(kTouchScreen)) touchscreen::update();
  if (running(kGamePad)) gamepad::update(dt);
}

void shutdown() {
  delete pointer;
  pointer = nullptr;
  if (running(kTouchScreen)) touchscreen::releaseDriver();
  if (running(kGamePad)) gamepad::releaseDriver();
  if (running(kMouse)) mouse::releaseDriver();
  if (running(kKeyboard)) keyboard::releaseDriver();
  // Last, because running() reads the device mask that this clears.
  settings = Settings{};
}

const Settings& getSettings() { return settings; }
Pointer* getPointer() { return pointer; }

void mergePointer(float dt) {
  if (!pointer) return;
  Pointer& p = *pointer;
  int32_t width = 1, height = 1;
  bounds(width, height);
  p.scrollX = 0.0f;
  p.scrollY = 0.0f;
  if (running(kMouse)) mergeMouse(p);
  if (running(kGamePad) && settings.gamePadMovesCursor) mergePadCursor(p, dt, width, height);
  const touchscreen::Touch& touch = touchscreen::getTouch(0);
  if (running(kTouchScreen) && touch.state != touchscreen::kNone) {
    p.x = touch.x;
    p.y = touch.y;
    // A touch shows no cursor. The source set next keeps the final test from turning it on again.
    p.inside = false;
    p.source = kTouchScreen;
  }
  // Compared first because setPosition also zeroes the mouse delta, which must survive when the
  // mouse itself moved the pointer.
  if (running(kMouse) && mouse::getPosition() != Point{p.x, p.y}) {
    mouse::setPosition(Point{p.x, p.y});
  }
  if (p.source == kMouse || p.source == kGamePad) {
    p.inside = !mouse::isOutsideWindow() && p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
  }
}

}  // namespace kavrion::input
