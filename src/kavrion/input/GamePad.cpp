// The pad slots of the input system.
#include "kavrion/input/GamePad.h"

#include "kavrion/input/DriverReference.h"

namespace kavrion::input::gamepad {

namespace {

// Shared by both sides: the driver writes the slots through the setters, and the accessors read
// them until the next update clears events and axes.
Pad pads[kPadCount];
Driver* current = nullptr;

float clampAxis(float value) {
  if (value < -1.0f) return -1.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

// Each component on its own: clamped, then zero inside the dead zone.
Vector2 filtered(const Vector2& v, float scale) {
  Vector2 out;
  float x = clampAxis(v.x);
  float y = clampAxis(v.y);
  // The dead zone is tested before scaling, so a direction pad value of 0.16 survives as about
  // 0.128. NaN passes the clamp but fails both tests here and is stored as 0.
  out.x = (x > kDeadZone || x < -kDeadZone) ? x * scale : 0.0f;
  out.y = (y > kDeadZone || y < -kDeadZone) ? y * scale : 0.0f;
  return out;
}

bool hasPadEvent(const Pad& pad, uint32_t code) {
  for (uint32_t i = 0; i < pad.eventCount; ++i) {
    if (pad.events[i] == code) return true;
  }
  return false;
}

}  // namespace

void Driver::countDownRescan(float dt) {
  // The timer starts at 0, so the first update with a positive dt scans at once. A scanDevices
  // that did not set it back would run again on every such update.
  rescanTimer_ -= dt;
  if (rescanTimer_ < 0.0f) scanDevices();
}

bool hasEvent(uint32_t code) { return hasPadEvent(pads[0], code); }

void takeEvent(uint32_t code) {
  Pad& pad = pads[0];
  uint32_t i = 0;
  while (i < pad.eventCount && pad.events[i] != code) ++i;
  if (i == pad.eventCount) return;
  // Shifting keeps the arrival order. Only the first match goes, so a second equal event stays
  // queued.
  for (; i + 1 < pad.eventCount; ++i) pad.events[i] = pad.events[i + 1];
  --pad.eventCount;
}

bool isConnected(uint32_t pad) { return pad < kPadCount && pads[pad].connected; }
uint32_t getPadCount() { return kPadCount; }
Vector2 getLeftStick() { return pads[0].leftStick; }
Vector2 getRightStick() { return pads[0].rightStick; }
Vector2 getDirectionPad() { return pads[0].directionPad; }
bool isFirstButtonDown() { return (pads[0].buttons & 1) != 0; }
const Pad* getPad(uint32_t pad) { return pad < kPadCount ? &pads[pad] : nullptr; }

void setConnected(uint32_t pad, bool connected) {
  if (pad < kPadCount) pads[pad].connected = connected;
}

void pushEvent(uint32_t pad, uint32_t button, uint32_t state) {
  if (pad >= kPadCount || pads[pad].eventCount == kEventCapacity) return;
  // Pressing button 3 stores 131 and releasing it stores 3.
  pads[pad].events[pads[pad].eventCount++] = uint8_t(button + state);
}

void setButton(uint32_t pad, uint32_t button, bool down) {
  // Shifting a 32-bit value by 32 or more is undefined, so the range is checked first.
  if (pad >= kPadCount || button > 31) return;
  if (down) {
    pads[pad].buttons |= 1u << button;
  } else {
    pads[pad].buttons &= ~(1u << button);
  }
}

void setAxes(uint32_t pad, const Vector2& leftStick, const Vector2& rightStick,
             const Vector2& directionPad) {
  if (pad >= kPadCount) return;
  pads[pad].leftStick = filtered(leftStick, 1.0f);
  pads[pad].rightStick = filtered(rightStick, 1.0f);
  pads[pad].directionPad = filtered(directionPad, kDirectionPadScale);
}

void resetPads() {
  // Unlike update, this also clears the connected flags and the held buttons.
  for (Pad& pad : pads) pad = Pad{};
}

// A null driver changes nothing; releaseDriver is the way to clear it. The new driver is retained
// before the old one is released, so setting the current driver again cannot destroy it.
void setDriver(Driver* driver) { replaceDriver(current, driver); }
void releaseDriver() { releaseDriverOf(current); }
Driver* getDriver() { return current; }

void dropDriver() {
  current = nullptr;
  resetPads();
}

void update(float dt) {
  for (Pad& pad : pads) {
    // Cleared before the driver polls, so events nobody took since the last update are gone, and
    // without a driver the axes stay at 0.
    pad.eventCount = 0;
    pad.leftStick = Vector2{};
    pad.rightStick = Vector2{};
    pad.directionPad = Vector2{};
  }
  if (current) current->update(dt);
}

}  // namespace kavrion::input::gamepad
