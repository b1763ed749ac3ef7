// kavrion::input::gamepad::DriverXInput: XInput 1.3 pads into the pad slots.
#include "kavrion/input/GamePadDriverXInputWin32.h"

#include "kavrion/os/DynamicLibrary.h"

namespace kavrion::input::gamepad {

namespace {

// XInput bits of the pad button numbers 0 to 9.
constexpr WORD kButtonBits[] = {
    XINPUT_GAMEPAD_A,          XINPUT_GAMEPAD_B,         XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,          XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_BACK,       XINPUT_GAMEPAD_START,     XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
};

// The library stays loaded for the rest of the process once bound.
const XInputFunctions& processFunctions() {
  // Created on the first call, so a driver that is given its own function table does not load the
  // library.
  static os::DynamicLibrary library("xinput1_3.dll");
  static XInputFunctions bound{};
  // A pointer is looked up only while it is null, so later drivers reuse what an earlier call has
  // bound.
  if (!bound.enable) bound.enable = library.function<decltype(bound.enable)>("XInputEnable");
  if (!bound.getState) {
    bound.getState = library.function<decltype(bound.getState)>("XInputGetState");
  }
  if (!bound.getCapabilities) {
    bound.getCapabilities =
        library.function<decltype(bound.getCapabilities)>("XInputGetCapabilities");
  }
  return bound;
}

Vector2 stick(SHORT x, SHORT y) {
  // The dead zone is a square and both axes must lie inside it. With x at 20000 and y at 3000 the
  // small y is kept too, as about -0.09.
  if (x > -DriverXInput::kThumbThreshold && x < DriverXInput::kThumbThreshold &&
      y > -DriverXInput::kThumbThreshold && y < DriverXInput::kThumbThreshold) {
    return Vector2{};
  }
  // Down is positive.
  return Vector2{float(x) / 32767.0f, -float(y) / 32767.0f};
}

Vector2 directionPad(WORD buttons) {
  Vector2 v;
  // Left wins over right and up over down when both bits are set. A diagonal sets both components
  // to full size, for example (-1, -1).
  if (buttons & XINPUT_GAMEPAD_DPAD_LEFT) {
    v.x = -1.0f;
  } else if (buttons & XINPUT_GAMEPAD_DPAD_RIGHT) {
    v.x = 1.0f;
  }
  if (buttons & XINPUT_GAMEPAD_DPAD_UP) {
    v.y = -1.0f;
  } else if (buttons & XINPUT_GAMEPAD_DPAD_DOWN) {
    v.y = 1.0f;
  }
  return v;
}

}  // namespace

DriverXInput::DriverXInput(const XInputFunctions* functions)
    : fn_(functions ? *functions : processFunctions()) {
  // All three functions are required. With error_ set, update returns at once and the destructor
  // makes no call, so a null pointer is never called.
  if (!fn_.enable || !fn_.getState || !fn_.getCapabilities) {
    error_ = kInvalidLibrary;
    return;
  }
  fn_.enable(TRUE);
  reset();
}

DriverXInput::~DriverXInput() {
  if (fn_.enable && !error_) fn_.enable(FALSE);
}

const char* DriverXInput::getLastError() { return error_; }

void DriverXInput::reset() {
  // Forgetting the connections makes the next update treat each answering pad as new: its
  // capabilities are fetched again and buttons held at that time are reported as pressed.
  for (PadRecord& pad : pads_) {
    pad.connected = false;
    pad.previousButtons = 0;
  }
  scanDevices();
}

uint32_t DriverXInput::scanDevices() {
  // Asks no device. It passes on the flags that updatePad stored last, so a newly found pad is
  // announced to the pad slots at the next scan.
  for (uint32_t i = 0; i < kPadCount; ++i) setConnected(i, pads_[i].connected);
  rescanTimer_ = kRescanPeriod;
  return kPadCount;
}

void DriverXInput::update(float dt) {
  if (error_) return;
  for (uint32_t i = 0; i < kPadCount; ++i) updatePad(i);
  countDownRescan(dt);
}

void DriverXInput::updatePad(uint32_t index) {
  PadRecord& pad = pads_[index];
  bool wasConnected = pad.connected;
  // Called for absent pads as well, since this is how a new connection is noticed.
  pad.connected = fn_.getState(index, &pad.state) == ERROR_SUCCESS;
  if (pad.connected && !wasConnected) {
    fn_.getCapabilities(index, XINPUT_FLAG_GAMEPAD, &pad.capabilities);
    pad.previousButtons = 0;
  }
  if (!pad.connected) return;
  const XINPUT_GAMEPAD& g = pad.state.Gamepad;
  setAxes(index, stick(g.sThumbLX, g.sThumbLY), stick(g.sThumbRX, g.sThumbRY),
          directionPad(g.wButtons));
  pushButtons(index, g.wButtons);
}

void DriverXInput::pushButtons(uint32_t index, WORD buttons) {
  PadRecord& pad = pads_[index];
  // The cast is needed because the operands of ^ are promoted to int.
  WORD changed = WORD(buttons ^ pad.previousButtons);
  if (!changed) return;
  // The direction pad bits are not in the table, so they reach the pad only as an axis and produce
  // no button events.
  for (uint32_t number = 0; number < sizeof kButtonBits / sizeof kButtonBits[0]; ++number) {
    if (!(changed & kButtonBits[number])) continue;
    bool pressed = (buttons & kButtonBits[number]) != 0;
    pushEvent(index, number, pressed ? kButtonPressed : 0);
    setButton(index, number, pressed);
  }
  pad.previousButtons = buttons;
}

}  // namespace kavrion::input::gamepad
