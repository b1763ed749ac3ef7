#pragma once
// The keyboard driver of Win32: key and character messages of the main window into
// the input system's key event list and character queue.
#include "kavrion/input/Keyboard.h"
#include "kavrion/windowsystem/HandlerRegistry.h"

namespace kavrion::input::keyboard {

class DriverWin32 : public Driver, public windowsystem::WindowMessagesHandler {
 public:
  // Registers for the window's messages when there is a window with a handle.
  explicit DriverWin32(windowsystem::Window* window);
  ~DriverWin32() override;

  void update() override;
  void reset() override;
  bool isCapsLockOn() override;

  // System keys are recorded but left unhandled, so that Alt+F4 and the system
  // menu still work.
  bool handleMessage(windowsystem::WindowMessage& message) override;
};

}  // namespace kavrion::input::keyboard
