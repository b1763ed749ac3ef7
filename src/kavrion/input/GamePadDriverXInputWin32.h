#pragma once
// The game-pad driver for pads served by XInput 1.3 ("xinput1_3.dll", bound at run
// time once per process): four user indices polled each frame.
#include <windows.h>  // DWORD, BOOL, WINAPI
#include <xinput.h>   // XINPUT_STATE, XINPUT_CAPABILITIES (the functions are bound)

#include "kavrion/input/GamePad.h"

namespace kavrion::input::gamepad {

// The XInput functions the driver uses; tests fill their own.
struct XInputFunctions {
  void(WINAPI* enable)(BOOL enable);
  DWORD(WINAPI* getState)(DWORD user, XINPUT_STATE* state);
  DWORD(WINAPI* getCapabilities)(DWORD user, DWORD flags, XINPUT_CAPABILITIES* capabilities);
};

class DriverXInput : public Driver {
 public:
  static constexpr const char* kInvalidLibrary = "Invalid xinput.dll.";
  static constexpr SHORT kThumbThreshold = 7849;

  // Null functions: the process's binding of "xinput1_3.dll".
  explicit DriverXInput(const XInputFunctions* functions = nullptr);
  // Disables XInput.
  ~DriverXInput() override;

  void update(float dt) override;
  void reset() override;
  const char* getLastError() override;
  uint32_t scanDevices() override;

  // The driver's own view of a pad, updated every frame.
  bool isPadConnected(uint32_t pad) const { return pad < kPadCount && pads_[pad].connected; }

 private:
  struct PadRecord {
    XINPUT_STATE state;
    XINPUT_CAPABILITIES capabilities;
    WORD previousButtons;
    bool connected;
  };

  void updatePad(uint32_t index);
  void pushButtons(uint32_t index, WORD buttons);

  XInputFunctions fn_{};
  PadRecord pads_[kPadCount] = {};
  const char* error_ = nullptr;
};

}  // namespace kavrion::input::gamepad
