// kavrion::input::mouse::DriverWin32: window messages to mouse state and events.
#include "kavrion/input/MouseDriverWin32.h"

#include <windows.h>  // WM_MOUSEMOVE, SetCapture, TrackMouseEvent, SystemParametersInfoW

#include "kavrion/input/Input.h"
#include "kavrion/windowsystem/Window.h"

namespace kavrion::input::mouse {

namespace {

// Mouse messages the system made from touch or pen input carry this signature.
constexpr uintptr_t kTouchSignatureMask = 0xFFFFFF00u;
constexpr uintptr_t kTouchSignature = 0xFF515700u;
constexpr uint32_t kDefaultNotch = 3;  // the system's default lines per notch

// A failed query may leave value in any state, so it is set back to 3 before use.
uint32_t systemSetting(UINT action) {
  UINT value = kDefaultNotch;
  if (!SystemParametersInfoW(action, 0, &value, 0)) value = kDefaultNotch;
  return DriverWin32::notchSetting(value);
}

// The int16_t casts keep the sign: while the mouse is captured, the cursor can be left of or above
// the client area, and a low word of 0xFFF6 must become -10, not 65526.
Point pointOf(intptr_t lparam) {
  return Point{int16_t(lparam & 0xFFFF), int16_t((lparam >> 16) & 0xFFFF)};
}

// Signed for the wheel, whose delta is negative toward the user: 0xFF88 gives -120.
int32_t highWord(uintptr_t wparam) { return int16_t((wparam >> 16) & 0xFFFF); }

// With the touch screen enabled, a touch already reaches the input system as WM_TOUCH, so the
// mouse message made from it must be dropped or it would count twice. With it disabled, those
// messages pass as ordinary mouse input. The mask ignores the low byte of the extra info.
bool fromTouch() {
  if ((getSettings().devices & kTouchScreen) == 0) return false;
  uintptr_t extra = uintptr_t(GetMessageExtraInfo());
  return (extra & kTouchSignatureMask) == kTouchSignature;
}

}  // namespace

// kFromSystem has the same value as WHEEL_PAGESCROLL, so passing that constant here reads the
// system setting instead of giving 3.
DriverWin32::DriverWin32(windowsystem::Window* window, uint32_t linesPerNotch,
                         uint32_t charactersPerNotch)
    : charactersPerNotch_(charactersPerNotch == kFromSystem
                              ? systemSetting(SPI_GETWHEELSCROLLCHARS)
                              : notchSetting(charactersPerNotch)),
      linesPerNotch_(linesPerNotch == kFromSystem ? systemSetting(SPI_GETWHEELSCROLLLINES)
                                                  : notchSetting(linesPerNotch)) {
  // Without a handle window_ stays null; the capture call and the client-to-screen conversion are
  // then skipped.
  if (window && window->getHandle()) {
    window_ = window->getHandle();
    windowsystem::registerHandler(window_, this);
  }
}

DriverWin32::~DriverWin32() {
  releaseCapture();
  // Leave the system cursor visible exactly once, whatever the engine did to it.
  while (ShowCursor(FALSE) >= 0) {
  }
  // ShowCursor changes a counter and the cursor shows from 0 up. The loop above has brought it
  // below zero, so this one stops at exactly 0.
  while (ShowCursor(TRUE) < 0) {
  }
  windowsystem::unregisterHandler(this);
}

uint32_t DriverWin32::notchSetting(uint32_t systemValue) {
  return systemValue == WHEEL_PAGESCROLL ? kDefaultNotch : systemValue;
}

// The product is taken in 64 bits so that a large setting cannot overflow it. At 3 per notch a
// delta of 120 gives 3 steps, -40 gives -1 and 30 gives 90 / 120 = 0.
int32_t DriverWin32::wheelSteps(int32_t delta, uint32_t perNotch) {
  return int32_t(int64_t(delta) * int64_t(perNotch) / WHEEL_DELTA);
}

void DriverWin32::update() {}

// Drops the capture whatever the number of held buttons. Their later releases find the count at 0
// and leave it there.
void DriverWin32::releaseCapture() {
  if (captureCount_ <= 0) return;
  ReleaseCapture();
  captureCount_ = 0;
}

void DriverWin32::setCursorPosition(const Point& point) {
  POINT at{point.x, point.y};
  if (window_) ClientToScreen(static_cast<HWND>(window_), &at);
  SetCursorPos(at.x, at.y);
}

// Only the first held button takes the capture; further ones just raise the count. A button
// outside the table gives no event but is still counted, because its release is counted too.
void DriverWin32::press(uint32_t button, uint32_t state) {
  if (button < kButtonCount) pushButtonEvent(button, state);
  if (captureCount_++ == 0 && window_) SetCapture(static_cast<HWND>(window_));
}

// A release without a matching press (pressed over another window) leaves the
// count at 0, so that the next press captures again.
void DriverWin32::release(uint32_t button) {
  // The event goes out even when no press was counted.
  if (button < kButtonCount) pushButtonEvent(button, kReleased);
  if (captureCount_ <= 0) return;
  // With left and right both held the count is 2, so letting go of one keeps the capture for the
  // other.
  if (captureCount_ == 1) ReleaseCapture();
  --captureCount_;
}

// The system drops this request once it has sent WM_MOUSELEAVE, so it has to be made again each
// time the cursor comes back.
void DriverWin32::trackLeave() {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, static_cast<HWND>(window_), HOVER_DEFAULT};
  TrackMouseEvent(&track);
}

void DriverWin32::trackHover() {
  TRACKMOUSEEVENT track{sizeof track, TME_HOVER, static_cast<HWND>(window_), HOVER_DEFAULT};
  TrackMouseEvent(&track);
}

// False leaves the message unhandled and its result untouched; true means it was turned into mouse
// state, with the result set to 0.
bool DriverWin32::handleMessage(windowsystem::WindowMessage& message) {
  const windowsystem::MessageRecord& m = *message.record;
  // WM_MOUSELEAVE lies outside this contiguous range and needs its own test.
  bool mouseMessage = m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEHWHEEL;
  if (!mouseMessage && m.message != WM_MOUSELEAVE) return false;
  if (fromTouch()) return false;
  // Means something only for the WM_XBUTTON messages, whose high word is 1 or 2 and so gives
  // button 3 or 4.
  uint32_t extra = uint32_t(highWord(m.wparam)) + 2;
  switch (m.message) {
    case WM_MOUSEMOVE:
      move(pointOf(m.lparam));
      // The flag starts out true, so the first move arms the leave tracking; later moves skip it
      // until the cursor has left again.
      if (isOutsideWindow()) {
        trackLeave();
        setOutsideWindow(false);
      }
      break;
    case WM_LBUTTONDOWN: press(0, kPressed); break;
    case WM_RBUTTONDOWN: press(1, kPressed); break;
    case WM_MBUTTONDOWN: press(2, kPressed); break;
    // A double-click message replaces the second button-down message, so it must count as a press
    // too, or the release after it would have no partner in the capture count.
    case WM_LBUTTONDBLCLK: press(0, kDoubleClick); break;
    case WM_RBUTTONDBLCLK: press(1, kDoubleClick); break;
    case WM_MBUTTONDBLCLK: press(2, kDoubleClick); break;
    case WM_LBUTTONUP: release(0); break;
    case WM_RBUTTONUP: release(1); break;
    case WM_MBUTTONUP: release(2); break;
    case WM_XBUTTONDOWN: press(extra, kPressed); break;
    case WM_XBUTTONDBLCLK: press(extra, kDoubleClick); break;
    case WM_XBUTTONUP: release(extra); break;
    case WM_MOUSEWHEEL: pushWheelEvent(wheelSteps(highWord(m.wparam), linesPerNotch_)); break;
    case WM_MOUSEHWHEEL:
      pushHorizontalWheelEvent(wheelSteps(highWord(m.wparam), charactersPerNotch_));
      break;
    case WM_MOUSELEAVE:
      if (!isOutsideWindow()) {
        trackHover();
        setOutsideWindow(true);
      }
      break;
    default: break;
  }
  message.result = 0;
  return true;
}

Driver* createDriver(windowsystem::Window* window) { return new DriverWin32(window); }

}  // namespace kavrion::input::mouse
