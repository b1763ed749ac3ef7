#pragma once
// The game-pad part of the input system (Input.h): four pad slots. The accessors
// without a pad number read pad 0, the first pad.
//
// Event codes: button + kButtonPressed when pressed, the button alone when
// released. XInput pads number their buttons 0 A, 1 B, 2 X, 3 Y, 4 left and 5 right
// shoulder, 6 back, 7 start, 8 left and 9 right stick press. Axes run from -1 to 1
// with x to the right and y downward.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Unknown.h"

namespace kavrion::input::gamepad {

constexpr uint32_t kPadCount = limits::kGamePads;
constexpr uint32_t kEventCapacity = limits::kMaxPadEvents;
constexpr uint32_t kButtonPressed = 0x80;
constexpr float kDeadZone = 0.15f;          // a component at most this is stored as 0
constexpr float kDirectionPadScale = 0.8f;  // the direction pad is stored scaled
constexpr float kRescanPeriod = 1.0f;       // seconds between device scans

enum Button : uint32_t {
  kButtonA = 0,
  kButtonB = 1,
  kButtonX = 2,
  kButtonY = 3,
  kButtonLeftShoulder = 4,
  kButtonRightShoulder = 5,
  kButtonBack = 6,
  kButtonStart = 7,
  kButtonLeftThumb = 8,
  kButtonRightThumb = 9,
};

struct Pad {
  bool connected = false;
  uint32_t buttons = 0;  // bit n while button n is down
  uint8_t events[kEventCapacity] = {};
  uint32_t eventCount = 0;
  Vector2 leftStick;
  Vector2 rightStick;
  Vector2 directionPad;
};

class Driver : public Unknown {
 public:
  // Once per frame from the input update: polls the pads and fills their slots.
  virtual void update(float dt) = 0;
  virtual void reset() = 0;
  // Null while the driver works; else why it does not.
  virtual const char* getLastError() = 0;
  // Finds the pads present and sets the slots' connected flags; the number of
  // devices the driver keeps.
  virtual uint32_t scanDevices() = 0;

 protected:
  // The common end of update: counts the rescan timer down and scans when it drops
  // below zero (scanDevices sets it back to kRescanPeriod).
  void countDownRescan(float dt);
  float rescanTimer_ = 0.0f;
};

// On pad 0's event queue.
bool hasEvent(uint32_t code);
void takeEvent(uint32_t code);
// False for a pad number of kPadCount or more.
bool isConnected(uint32_t pad);
uint32_t getPadCount();
Vector2 getLeftStick();
Vector2 getRightStick();
Vector2 getDirectionPad();
bool isFirstButtonDown();
// A slot by number; null for kPadCount or more.
const Pad* getPad(uint32_t pad);

// Driver side; pad numbers of kPadCount or more change nothing.
void setConnected(uint32_t pad, bool connected);
// Queues button + state (kButtonPressed or 0); a full queue drops it.
void pushEvent(uint32_t pad, uint32_t button, uint32_t state);
// Buttons above 31 have no bit and change nothing.
void setButton(uint32_t pad, uint32_t button, bool down);
// Clamps each component to [-1, 1], stores components of magnitude kDeadZone or
// less as 0 and scales the direction pad by kDirectionPadScale.
void setAxes(uint32_t pad, const Vector2& leftStick, const Vector2& rightStick,
             const Vector2& directionPad);
void resetPads();

void setDriver(Driver* driver);
void releaseDriver();
// Forgets the driver without releasing it and resets the pads.
void dropDriver();
Driver* getDriver();

// The input update's step: empties every pad's events and zeroes its axes (button
// bits and connected flags stay); the driver refills them.
void update(float dt);

// XInput first, WinMM joysticks second; null when neither works.
Driver* createDriver();

}  // namespace kavrion::input::gamepad
