// The window class, window procedure, message pump and process-window activation.
#include "kavrion/windowsystem/WindowSystem.h"

#include <windows.h>  // RegisterClassExW, PeekMessageW, EnumWindows, ShowWindow

#include "kavrion/core/Log.h"
#include "kavrion/os/Os.h"
#include "kavrion/windowsystem/Cursors.h"

namespace kavrion::windowsystem {

namespace {

// Sets up the window class that the engine's windows share and carries their messages to the
// handlers. pumpMessages empties the thread's queue, and the system calls classProc, which
// forwards to windowProc; there the registry gets each message first and the default procedure
// takes what nobody handled. Separately, a search over the top-level windows finds and activates
// the window of another process.
void makeDpiAware() {
  using SetAwareFn = BOOL(WINAPI*)();
  // Looked up at run time, so the program does not depend on user32.dll exporting it.
  auto setAware =
      reinterpret_cast<SetAwareFn>(os::dynamicLibraryFunction("user32.dll", "SetProcessDPIAware"));
  if (setAware) setAware();
}

// Has the exact signature lpfnWndProc needs, while the header can declare windowProc with plain
// types.
LRESULT CALLBACK classProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return windowProc(window, message, wparam, lparam);
}

bool registerWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Without CS_DBLCLKS the windows would receive no double-click messages; the redraw styles
  // repaint the whole client when its size changes.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = classProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kWindowClassName;
  if (RegisterClassExW(&wc)) return true;
  kavrion::log("%s: window class not registered (error %lu)",
               "kavrion::windowsystem::startWindowSystem", GetLastError());
  return false;
}

struct ProcessWindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK findProcessWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ProcessWindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE continues the enumeration and FALSE ends it, so the first match is kept.
  if (owner != search->processId) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

// Frees the monitor lists (MonitorsWin32.cpp).
void stopMonitors();

bool startWindowSystem() {
  clearHandlers();
  // Awareness has to come before the monitors are enumerated, or the system may report scaled
  // coordinates.
  makeDpiAware();
  // A failed registration does not stop the later steps; it shows only in the return value.
  bool registered = registerWindowClass();
  ShowCursor(TRUE);
  enumerateMonitors();
  return registered;
}

void stopWindowSystem() {
  destroyCursors();
  // The system refuses to unregister a class that still has windows, so they must be destroyed
  // before this call.
  UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
  stopMonitors();
  clearHandlers();
}

intptr_t __stdcall windowProc(void* window, uint32_t message, uintptr_t wparam,
                              intptr_t lparam) {
  HWND hwnd = static_cast<HWND>(window);
  // Done before the dispatch, so handlers of this message already see the new monitor lists.
  if (message == WM_DISPLAYCHANGE) enumerateMonitors();
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    // The creation parameter must be a WindowMessagesHandler pointer, as Window::create passes it.
    // Registering before the dispatch lets the handler receive this message and the rest of the
    // creation messages.
    registerHandler(window, static_cast<WindowMessagesHandler*>(create->lpCreateParams));
  }
  MessageRecord record{window, message, wparam, lparam};
  WindowMessage m{&record, 0};
  if (dispatchMessage(m)) return m.result;
  // The menu-bar key, the screen saver and monitor power saving stay off while the
  // game has the focus.
  if (message == WM_SYSCOMMAND &&
      (wparam == SC_KEYMENU || wparam == SC_SCREENSAVE || wparam == SC_MONITORPOWER)) {
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void pumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void activateProcessWindow(uint32_t processId) {
  ProcessWindowSearch search{processId, nullptr};
  EnumWindows(findProcessWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return;
  if (IsIconic(search.found)) {
    ShowWindow(search.found, SW_RESTORE);
  } else {
    SetForegroundWindow(search.found);
  }
}

}  // namespace kavrion::windowsystem
