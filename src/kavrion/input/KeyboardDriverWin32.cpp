// kavrion::input::keyboard::DriverWin32: window messages to key and character events.
#include "kavrion/input/KeyboardDriverWin32.h"

#include <windows.h>  // WM_KEYDOWN, GetKeyState

#include "kavrion/windowsystem/Window.h"

namespace kavrion::input::keyboard {

// Turns the messages of one window into key events and characters. The constructor registers the
// driver as a handler and the destructor unregisters it; in between handleMessage does the work as
// messages arrive, which is why update and reset are empty. Plain key and character messages are
// reported as handled with result 0, the others are not.
DriverWin32::DriverWin32(windowsystem::Window* window) {
  if (window && window->getHandle()) windowsystem::registerHandler(window->getHandle(), this);
}

DriverWin32::~DriverWin32() { windowsystem::unregisterHandler(this); }

void DriverWin32::update() {}
void DriverWin32::reset() {}

// The low bit of GetKeyState is the toggle state; whether the key is held is in the high bit.
bool DriverWin32::isCapsLockOn() { return (GetKeyState(VK_CAPITAL) & 1) != 0; }

bool DriverWin32::handleMessage(windowsystem::WindowMessage& message) {
  const windowsystem::MessageRecord& m = *message.record;
  switch (m.message) {
    case WM_ACTIVATE:
      // No key stays down across a switch of applications.
      if (m.wparam != 0) clear();
      return false;
    case WM_KEYDOWN:
    case WM_KEYUP:
      pushKeyEvent(uint32_t(m.wparam & 0xFF), m.message == WM_KEYDOWN);
      message.result = 0;
      return true;
    case WM_CHAR:
      pushChar(uint16_t(m.wparam & 0xFFFF));
      message.result = 0;
      return true;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      pushKeyEvent(uint32_t(m.wparam & 0xFF), m.message == WM_SYSKEYDOWN);
      return false;
    default:
      return false;
  }
}

Driver* createDriver(windowsystem::Window* window) { return new DriverWin32(window); }

}  // namespace kavrion::input::keyboard
