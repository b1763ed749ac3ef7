#pragma once
// The touch-screen driver of Win32: WM_TOUCH messages into the input system's ten
// touch slots. The primary touch always goes to slot 0 and moves the mouse
// position with it. The touch functions of user32 are bound at run time, so the
// program starts on systems without them.
#include <windows.h>  // TOUCHINPUT, HTOUCHINPUT

#include <cstdint>
#include <vector>

#include "kavrion/input/TouchScreen.h"
#include "kavrion/os/DynamicLibrary.h"
#include "kavrion/windowsystem/HandlerRegistry.h"

namespace kavrion::input::touchscreen {

// The system functions the driver uses; tests fill their own.
struct TouchFunctions {
  int(WINAPI* getSystemMetrics)(int index);
  BOOL(WINAPI* registerTouchWindow)(HWND window, ULONG flags);
  BOOL(WINAPI* unregisterTouchWindow)(HWND window);
  BOOL(WINAPI* closeTouchInputHandle)(HTOUCHINPUT input);
  BOOL(WINAPI* getTouchInputInfo)(HTOUCHINPUT input, UINT count, PTOUCHINPUT inputs, int size);
};

class DriverWin32 : public Driver, public windowsystem::WindowMessagesHandler {
 public:
  static constexpr const char* kNotFound = "touchscreen not found.";
  static constexpr const char* kNoFunctions =
      "incompatible user32.dll, touch functions not found.";

  // Null functions: the system's, bound from "user32.dll".
  explicit DriverWin32(windowsystem::Window* window, const TouchFunctions* functions = nullptr);
  ~DriverWin32() override;

  bool isAvailable() override;
  void update() override;
  void reset() override;
  const char* getLastError() override;

  bool handleMessage(windowsystem::WindowMessage& message) override;

  // How many touch records one message can deliver.
  uint32_t getCapacity() const { return uint32_t(inputs_.size()); }
  int32_t getSlotId(uint32_t slot) const { return slot < kSlotCount ? slotIds_[slot] : -1; }

 private:
  void bindFunctions();
  void start();
  bool handleTouch(uintptr_t wparam, intptr_t lparam);
  // The slot of a record; -1 when all slots are taken by other touches.
  int32_t slotFor(const TOUCHINPUT& input) const;
  void apply(const TOUCHINPUT& input);

  os::DynamicLibrary user32_;
  TouchFunctions fn_{};
  HWND window_ = nullptr;
  bool available_ = false;
  bool registered_ = false;
  std::vector<TOUCHINPUT> inputs_;
  int32_t slotIds_[kSlotCount];
  const char* error_ = nullptr;
};

}  // namespace kavrion::input::touchscreen
