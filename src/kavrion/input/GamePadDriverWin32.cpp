// kavrion::input::gamepad::DriverWin32: WinMM joysticks into the pad slots.
#include "kavrion/input/GamePadDriverWin32.h"

#include <cmath>

#include "kavrion/core/MathUtils.h"

namespace kavrion::input::gamepad {

namespace {

// Polls joysticks through a table of three WinMM function pointers and turns their positions and
// button masks into pad axes, button states and press or release events. The constructor fixes the
// capacity and runs a first scan; from then on update reads the joysticks of connected pads and
// lets the rescan countdown run. A joystick's index in joysticks_ is also its pad index, so the
// list order decides which pad shows which joystick. A scan drops before it attaches, so a freed
// place can be filled in the same pass.
constexpr DWORD kCentred = 0xFFFF;  // JOY_POVCENTERED as the 16-bit value drivers report
constexpr DWORD kFullTurn = 36000;
constexpr uint32_t kMaxButtons = 32;  // bits of the button mask

UINT WINAPI systemNumDevs() { return joyGetNumDevs(); }
MMRESULT WINAPI systemPosEx(UINT id, LPJOYINFOEX info) { return joyGetPosEx(id, info); }
MMRESULT WINAPI systemDevCaps(UINT_PTR id, LPJOYCAPSW caps, UINT size) {
  return joyGetDevCapsW(id, caps, size);
}

const JoystickFunctions kSystemFunctions{systemNumDevs, systemPosEx, systemDevCaps};

}  // namespace

DriverWin32::DriverWin32(const JoystickFunctions* functions)
    : fn_(functions ? *functions : kSystemFunctions) {
  UINT slots = fn_.getNumDevs();
  capacity_ = slots < kPadCount ? slots : kPadCount;
  scanDevices();
}

const char* DriverWin32::getLastError() { return nullptr; }

float DriverWin32::axis(DWORD position, UINT minimum, UINT maximum) {
  if (maximum <= minimum) return 0.0f;
  // Tested before the subtraction because both operands are unsigned: a position below the minimum
  // would wrap to a huge value. With a range of 0 to 65535, position 65535 gives 2 - 1 = 1.
  if (position <= minimum) return -1.0f;
  float value = float(position - minimum) * 2.0f / float(maximum - minimum) - 1.0f;
  return value > 1.0f ? 1.0f : value;
}

Vector2 DriverWin32::pointOfView(DWORD value) {
  // Some drivers report the centred value as a full 32-bit -1.
  if (value == kCentred || value >= kFullTurn) return Vector2{};
  // 9000 becomes 90 degrees, whose sine is 1 and cosine about 0, so right is (1, 0). Up is (0,
  // -1), as y grows downwards.
  float angle = float(value) * 0.01f * math::kPi / 180.0f;
  return Vector2{std::sin(angle), -std::cos(angle)};
}

bool DriverWin32::readPosition(UINT id, JOYINFOEX& info) const {
  info = JOYINFOEX{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  return fn_.getPosEx(id, &info) == JOYERR_NOERROR;
}

bool DriverWin32::isAttached(UINT id) const {
  for (const Joystick& j : joysticks_) {
    if (j.id == id) return true;
  }
  return false;
}

// At most one lost joystick per scan.
void DriverWin32::dropLost() {
  JOYINFOEX info;
  for (uint32_t i = 0; i < joysticks_.count(); ++i) {
    if (readPosition(joysticks_[i].id, info)) continue;
    joysticks_.removeAt(i);
    return;
  }
}

void DriverWin32::attachNew() {
  UINT slots = fn_.getNumDevs();
  JOYINFOEX info;
  // The capacity limits how many joysticks are attached, not which ids are tried, so one at id 9
  // can still become pad 0.
  for (UINT id = 0; id < slots && joysticks_.count() < capacity_; ++id) {
    if (isAttached(id) || !readPosition(id, info)) continue;
    Joystick j{id, {}, 0};
    // The axis ranges and the button count come from the capabilities, so a joystick that does not
    // deliver them is not attached.
    if (fn_.getDevCaps(id, &j.capabilities, sizeof j.capabilities) != JOYERR_NOERROR) continue;
    joysticks_.add(j);
  }
}

uint32_t DriverWin32::scanDevices() {
  dropLost();
  if (joysticks_.count() < capacity_) attachNew();
  // Runs over all pads, so those past the end of the list are marked as disconnected.
  for (uint32_t k = 0; k < kPadCount; ++k) setConnected(k, joysticks_.count() > k);
  rescanTimer_ = kRescanPeriod;
  return joysticks_.count();
}

void DriverWin32::reset() {
  joysticks_.clear();
  scanDevices();
}

void DriverWin32::update(float dt) {
  for (uint32_t i = 0; i < joysticks_.count() && i < kPadCount; ++i) {
    if (isConnected(i)) updateJoystick(i);
  }
  countDownRescan(dt);
}

void DriverWin32::updateJoystick(uint32_t index) {
  const Joystick& j = joysticks_[index];
  JOYINFOEX info;
  // A failed read keeps the pad's last axes and buttons; removing the joystick is left to the next
  // scans.
  if (!readPosition(j.id, info)) return;
  const JOYCAPSW& c = j.capabilities;
  // Only the axes the joystick announces are read.
  Vector2 left{axis(info.dwXpos, c.wXmin, c.wXmax), axis(info.dwYpos, c.wYmin, c.wYmax)};
  Vector2 right;
  if (c.wCaps & JOYCAPS_HASU) right.x = axis(info.dwUpos, c.wUmin, c.wUmax);
  if (c.wCaps & JOYCAPS_HASR) right.y = axis(info.dwRpos, c.wRmin, c.wRmax);
  Vector2 pov;
  if (c.wCaps & JOYCAPS_HASPOV) pov = pointOfView(info.dwPOV);
  setAxes(index, left, right, pov);
  pushButtons(index, info.dwButtons);
}

void DriverWin32::pushButtons(uint32_t index, DWORD buttons) {
  Joystick& j = joysticks_[index];
  // Set bits are the buttons that differ: 0101 before and 0110 now give 0011, so button 0 was
  // released and button 1 pressed.
  DWORD changed = buttons ^ j.previousButtons;
  if (!changed) return;
  // At most 32, which also keeps the shift below within the width of the mask.
  uint32_t count = j.capabilities.wMaxButtons < kMaxButtons ? j.capabilities.wMaxButtons
                                                            : kMaxButtons;
  for (uint32_t b = 0; b < count; ++b) {
    if (!(changed & (1u << b))) continue;
    bool pressed = (buttons & (1u << b)) != 0;
    pushEvent(index, buttonNumber(b), pressed ? kButtonPressed : 0);
    setButton(index, buttonNumber(b), pressed);
  }
  j.previousButtons = buttons;
}

}  // namespace kavrion::input::gamepad
