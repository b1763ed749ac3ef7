#pragma once
// The game-pad driver for joysticks served by the WinMM joystick functions: up to
// four attached joysticks, polled each frame and rescanned every second.
#include <windows.h>
#include <mmsystem.h>  // JOYINFOEX, JOYCAPSW

#include "kavrion/core/FixedArray.h"
#include "kavrion/input/GamePad.h"

namespace kavrion::input::gamepad {

// The joystick functions the driver uses; tests fill their own.
struct JoystickFunctions {
  UINT(WINAPI* getNumDevs)();
  MMRESULT(WINAPI* getPosEx)(UINT id, LPJOYINFOEX info);
  MMRESULT(WINAPI* getDevCaps)(UINT_PTR id, LPJOYCAPSW caps, UINT size);
};

class DriverWin32 : public Driver {
 public:
  // Null functions: the system's.
  explicit DriverWin32(const JoystickFunctions* functions = nullptr);

  void update(float dt) override;
  void reset() override;
  const char* getLastError() override;
  uint32_t scanDevices() override;

  uint32_t getCapacity() const { return capacity_; }
  uint32_t getAttachedCount() const { return joysticks_.count(); }
  uint32_t getAttachedId(uint32_t index) const {
    return index < joysticks_.count() ? joysticks_[index].id : 0xFFFFFFFFu;
  }

  // An axis position mapped to [-1, 1] by its range; 0 for an empty range.
  static float axis(DWORD position, UINT minimum, UINT maximum);
  // The direction of a point-of-view value in hundredths of a degree, 0 up and
  // 9000 right; (0, 0) when centred.
  static Vector2 pointOfView(DWORD value);
  // The pad button number of joystick button j.
  static uint32_t buttonNumber(uint32_t j) { return j < 5 ? j : j + 5; }

 private:
  struct Joystick {
    UINT id;
    JOYCAPSW capabilities;
    DWORD previousButtons;
  };

  bool readPosition(UINT id, JOYINFOEX& info) const;
  bool isAttached(UINT id) const;
  void dropLost();
  void attachNew();
  void updateJoystick(uint32_t index);
  void pushButtons(uint32_t index, DWORD buttons);

  JoystickFunctions fn_{};
  uint32_t capacity_ = 0;
  FixedArray<Joystick, kPadCount> joysticks_;
};

}  // namespace kavrion::input::gamepad
