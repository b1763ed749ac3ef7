// kavrion::windowsystem::Window over a Win32 window of the engine's class.
#include "kavrion/windowsystem/Window.h"

#include <windows.h>  // CreateWindowExW, SetWindowPos, SetWindowTextW

#include "kavrion/core/Log.h"
#include "kavrion/os/WideText.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::windowsystem {

namespace {

// Wraps one system window: the methods send requests to Win32, and the resulting messages come
// back through handleMessage, which is where the position and size fields are written. Messages
// also arrive while CreateWindowExW is still running, before handle_ is set. The virtual events
// are called from inside that message handling, after the fields they concern have been updated.
HWND hwndOf(void* handle) { return static_cast<HWND>(handle); }

// The 16-bit cast keeps the sign, since positions left of or above the primary monitor are
// negative: 0xFFF6 gives -10.
int32_t lowWord(intptr_t v) { return static_cast<int16_t>(v & 0xFFFF); }
int32_t highWord(intptr_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

}  // namespace

Window::~Window() {
  unregisterHandler(this);
  destroyWindow();
}

// The message's own handle: during creation the object does not know it yet.
void Window::readWindowRect(void* window) {
  RECT r;
  if (!GetWindowRect(hwndOf(window), &r)) return;
  windowX_ = r.left;
  windowY_ = r.top;
  windowWidth_ = r.right - r.left;
  windowHeight_ = r.bottom - r.top;
}

bool Window::handleMessage(WindowMessage& message) {
  const MessageRecord& m = *message.record;
  switch (m.message) {
    case WM_DESTROY:
      onDestroy();
      // Cleared after onDestroy, so an override can still use the handle.
      handle_ = nullptr;
      return false;
    case WM_MOVE:
      readWindowRect(m.window);
      clientX_ = lowWord(m.lparam);
      clientY_ = highWord(m.lparam);
      onMove();
      return true;
    case WM_SIZE:
      readWindowRect(m.window);
      // Sizes are unsigned words, unlike the positions, so no sign is extended: 0x04380780 gives
      // 1920 x 1080.
      clientWidth_ = m.lparam & 0xFFFF;
      clientHeight_ = (m.lparam >> 16) & 0xFFFF;
      onSize(m.wparam == SIZE_MINIMIZED, m.wparam == SIZE_MAXIMIZED);
      return true;
    case WM_CLOSE:
      // Refusing counts as handled, which keeps the default processing from destroying the window;
      // allowing leaves the destruction to it.
      return !onClose();
    case WM_ACTIVATEAPP:
      onActivate(m.wparam != 0);
      return false;
    case WM_SYSCOMMAND:
      return handleSysCommand(message);
    default:
      return false;
  }
}

bool Window::handleSysCommand(WindowMessage& message) {
  bool allow = true;
  // The system uses the low four bits of the command itself, so they are masked off: 0xF032 is
  // still SC_MAXIMIZE, 0xF030.
  switch (message.record->wparam & 0xFFF0) {
    case SC_MINIMIZE: allow = onSysCommand(true, false); break;
    case SC_MAXIMIZE: allow = onSysCommand(false, true); break;
    case SC_RESTORE: allow = onSysCommand(false, false); break;
    default: return false;
  }
  // An allowed command is left unhandled, because the default processing is what carries it out.
  if (allow) return false;
  message.result = 0;
  return true;
}

bool Window::create(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
  destroyWindow();
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Creation depends on startWindowSystem having registered the class.
  if (!GetClassInfoExW(module, kWindowClassName, &wc)) return false;
  uint32_t style = 0, extended = 0;
  styleFromFlags(flags, style, extended);
  int32_t frameWidth = 0, frameHeight = 0;
  getFrameSize(flags, false, frameWidth, frameHeight);
  // The whole frame is added to the size and half of it taken off the position: x 100 and width
  // 800 with a frame 16 wide give an outer left of 92 and width 816.
  HWND hwnd = CreateWindowExW(extended, kWindowClassName, L"", style, x - frameWidth / 2,
                              y - frameHeight / 2, width + frameWidth, height + frameHeight,
                              nullptr, nullptr, module, static_cast<WindowMessagesHandler*>(this));
  if (!hwnd) {
    kavrion::log("%s: the system refused the window (error %lu)",
                 "kavrion::windowsystem::Window::create", GetLastError());
    return false;
  }
  handle_ = hwnd;
  styleFlags_ = flags;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return true;
}

bool Window::setStyle(uint32_t flags) {
  HWND hwnd = hwndOf(handle_);
  if (!hwnd) return false;
  uint32_t style = 0, extended = 0;
  styleFromFlags(flags, style, extended);
  // SetWindowLongW returns the previous value, which may rightly be 0. Only a last error cleared
  // beforehand tells that from a failure.
  SetLastError(0);
  if (!SetWindowLongW(hwnd, GWL_EXSTYLE, LONG(extended)) && GetLastError()) return false;
  SetLastError(0);
  if (!SetWindowLongW(hwnd, GWL_STYLE, LONG(style)) && GetLastError()) return false;
  HWND order = (flags & kStyleTopMost) ? HWND_TOPMOST : HWND_NOTOPMOST;
  // The new styles reach the frame only with SWP_FRAMECHANGED, and topmost order is set through
  // the insert-after handle. SWP_SHOWWINDOW also makes a hidden window visible.
  SetWindowPos(hwnd, order, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  styleFlags_ = flags;
  return true;
}

bool Window::setPlacement(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!handle_) return false;
  int32_t frameWidth = 0, frameHeight = 0;
  // The frame comes from the stored flags, so a style change has to be applied before the
  // placement that relies on it.
  getFrameSize(styleFlags_, false, frameWidth, frameHeight);
  return MoveWindow(hwndOf(handle_), x - frameWidth / 2, y - frameHeight / 2,
                    width + frameWidth, height + frameHeight, TRUE) != 0;
}

bool Window::show(int32_t mode) {
  if (!handle_) return false;
  // Indexed by ShowMode, so the order must follow that enum; the range test below guards the
  // access.
  static const int kCommands[] = {SW_HIDE, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_MINIMIZE};
  if (mode < 0 || mode > 3) return false;
  ShowWindow(hwndOf(handle_), kCommands[mode]);
  return true;
}

bool Window::setIcon(uint32_t resourceId) {
  if (!handle_) return false;
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
  if (!icon) return false;
  // These are class icons, so they change for every window of the class.
  SetClassLongPtrW(hwndOf(handle_), GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  SetClassLongPtrW(hwndOf(handle_), GCLP_HICONSM, reinterpret_cast<LONG_PTR>(icon));
  return true;
}

bool Window::setTitle(const char* utf8) {
  if (!handle_) return false;
  if (!utf8) utf8 = "";
  // The extra unit is for the terminator. A length of 127 gives 128 units and uses the stack
  // buffer; a longer text takes a heap array, freed below whether or not the call succeeded.
  uint32_t units = os::wideLength(utf8) + 1;
  wchar_t small[128];
  wchar_t* wide = units <= 128 ? small : new wchar_t[units];
  bool ok = os::toWide(utf8, wide, units) && SetWindowTextW(hwndOf(handle_), wide);
  if (wide != small) delete[] wide;
  return ok;
}

bool Window::setFocus() {
  if (!handle_) return false;
  SetFocus(hwndOf(handle_));
  // SetFocus returns the window that had the focus before, so success is checked by asking who has
  // it now.
  return GetFocus() == hwndOf(handle_);
}

void Window::destroyWindow() {
  if (!handle_) return;
  HWND hwnd = hwndOf(handle_);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  // The system sends WM_DESTROY during this call, so a registered object runs onDestroy before it
  // returns, with handle_ still set.
  DestroyWindow(hwnd);
  handle_ = nullptr;
}

}  // namespace kavrion::windowsystem
