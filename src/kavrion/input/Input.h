#pragma once
// The input system: the one process-wide record of what the player did since the
// last frame, for the keyboard, the mouse, the touch screen and game pads.
//
// Input is polled. Drivers write events from window messages (inside the message
// pump at the end of a frame) or by polling; during the next frame widgets and
// screens look into the event lists and take the events they act on, so the first
// reader in update order wins. update() then merges the pointer, applies the key
// events to the key-down table and clears the lists:
//   frame n:   ... pumpMessages()            drivers append events
//   frame n+1: screen update (hasEvent/takeEvent), input::update(dt), pumpMessages()
// The device state and its operations live in Keyboard.h, Mouse.h, TouchScreen.h
// and GamePad.h. Main thread only; nothing is locked.
#include <cstdint>

namespace kavrion::windowsystem {
class Window;
}

namespace kavrion::input {

namespace keyboard {
class Driver;
}
namespace mouse {
class Driver;
}
namespace touchscreen {
class Driver;
}
namespace gamepad {
class Driver;
}

// Device flags: which devices run.
enum Device : uint32_t {
  kKeyboard = 1,
  kMouse = 2,
  kTouchScreen = 4,
  kGamePad = 8,
  kAllDevices = 15,
};

struct Settings {
  uint32_t devices = 0;
  // Drivers supplied by the caller instead of the system's ones (the input system
  // retains them); null selects the system's driver.
  keyboard::Driver* keyboardDriver = nullptr;
  mouse::Driver* mouseDriver = nullptr;
  touchscreen::Driver* touchScreenDriver = nullptr;
  gamepad::Driver* gamePadDriver = nullptr;
  // The first pad's left stick and direction pad move the pointer.
  bool gamePadMovesCursor = false;
  // A pad-driven pointer leaving one edge re-enters at the opposite one.
  bool cursorWraps = false;
  // Pad cursor speeds in window widths (or heights) per second, and the speed's
  // growth factor per second.
  float cursorStartSpeed = 0.0f;
  float cursorMaximumSpeed = 0.0f;
  float cursorAcceleration = 1.0f;
  // Gives the drivers the window handle and the pointer its bounds; may be null.
  windowsystem::Window* window = nullptr;
};

// The one pointer, merged from mouse, pad cursor and touch.
struct Pointer {
  int32_t x = 0;  // client pixels
  int32_t y = 0;
  float scrollX = 0.0f;  // this frame's scroll amount
  float scrollY = 0.0f;
  bool inside = false;      // inside the window: draw it
  uint32_t source = kMouse; // the device that moved it last
};

// Starts the devices of the settings that do not run yet (a running device is
// never started twice), keeps a copy of the settings and creates the pointer.
// Always true: a device without a driver runs silently.
bool init(const Settings& settings);
// The per-frame step, after the current screen's update: merge the pointer, apply
// and clear the key, mouse, touch and pad events, let the drivers poll.
void update(float dt);
// Releases the drivers, deletes the pointer and returns the settings to defaults.
void shutdown();

const Settings& getSettings();
// Null before init.
Pointer* getPointer();

// Merges mouse, pad cursor and touch into the pointer (the first step of update).
void mergePointer(float dt);

}  // namespace kavrion::input
