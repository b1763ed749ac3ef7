#pragma once
// Routing of window messages to the objects that handle them.
//
// Every system window of the program shares one window procedure. It offers each
// message to every handler registered for the message's window handle, in
// registration order; when any of them reports it handled, the procedure returns
// the message's result to the system, else the default processing runs.
//
// A subsystem that needs the messages of the main window (input, video, sound)
// registers itself with the window's handle (kavrion::windowsystem::Window::getHandle):
//   class KeyboardWin32 : public kavrion::windowsystem::WindowMessagesHandler {
//     bool handleMessage(WindowMessage& m) override {
//       if (m.record->message != WM_KEYDOWN) return false;  // leave it to others
//       ...; m.result = 0; return true;
//     }
//   };
//   registerHandler(window.getHandle(), &keyboard);  ...  unregisterHandler(&keyboard);
// A handler unregisters itself before it is destroyed. Main thread only.
#include <cstdint>

namespace kavrion::windowsystem {

// One system message: the window handle (an HWND), the message id and its words.
struct MessageRecord {
  void* window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

// A message on its way through the handlers; result goes back to the system when a
// handler reports the message handled (an LRESULT: int32 on the 32-bit target).
struct WindowMessage {
  const MessageRecord* record;
  intptr_t result = 0;
};

class WindowMessagesHandler {
 public:
  // True when the message is handled: the system's default processing is skipped.
  virtual bool handleMessage(WindowMessage& message) = 0;
  virtual ~WindowMessagesHandler() = default;
};

// Registers a handler for a window handle. False for a null handle or handler or
// when limits::kMaxWindowHandlers pairs are held; true without change for a pair
// already registered.
bool registerHandler(void* window, WindowMessagesHandler* handler);
// Removes the first pair with that handler, keeping the order of the others; false
// when there is none.
bool unregisterHandler(WindowMessagesHandler* handler);
// Offers the message to every handler of its window; true when any handled it.
bool dispatchMessage(WindowMessage& message);
// Empties the registry (the window system's start and stop).
void clearHandlers();
uint32_t getHandlerCount();

}  // namespace kavrion::windowsystem
