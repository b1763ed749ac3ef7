// The Win32 keyboard and mouse drivers on a real hidden window of the engine's
// class: message to event code and handled flag, capture counting, the pointer's
// bounds from the window, and the system cursor table.
#include <windows.h>

#include <gtest/gtest.h>

#include "kavrion/input/KeyboardDriverWin32.h"
#include "kavrion/input/MouseDriverWin32.h"
#include "kavrion/windowsystem/Cursors.h"
#include "kavrion/windowsystem/Window.h"
#include "kavrion/windowsystem/WindowSystem.h"
#include "support/FakeDrivers.h"

namespace kavrion::input {
namespace {

// Checks the keyboard and mouse drivers, the merged pointer and the cursor table against a real
// window. Most messages go straight to a handler through offer, which shows the handled flag and
// the result; a few are sent to the window, which proves that the driver registered itself. The
// drivers write to shared keyboard and mouse state, so the fixture resets it before each test and
// tables call update between rows. The window system must start before the window is created and
// stop after it is destroyed.
struct HiddenWindow : windowsystem::Window {};

class HandlerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(windowsystem::startWindowSystem());
    // A fatal failure in SetUp keeps the test body from running, so no test works with a null
    // handle.
    ASSERT_TRUE(window.create(300, 200, 200, 100, 16));
    hwnd = static_cast<HWND>(window.getHandle());
    keyboard::clear();
    mouse::reset();
    // The pointer starts outside so that the first move has something to change.
    mouse::setOutsideWindow(true);
  }
  void TearDown() override {
    window.destroyWindow();
    windowsystem::stopWindowSystem();
  }

  // Offers a message to one handler; true when it handled it.
  static bool offer(windowsystem::WindowMessagesHandler& handler, UINT message, WPARAM wparam,
                    LPARAM lparam = 0) {
    windowsystem::MessageRecord record{nullptr, message, wparam, lparam};
    // 77 is only a marker: a handler that claims a message must replace it with 0, the result
    // Windows then gets.
    windowsystem::WindowMessage m{&record, 77};
    bool handled = handler.handleMessage(m);
    if (handled) {
      EXPECT_EQ(0, m.result) << message;
    }
    return handled;
  }

  HiddenWindow window;
  HWND hwnd = nullptr;
};

using KeyboardHandler = HandlerFixture;

// A press sets 0x8000 above the key code and a release does not. Only the low byte of wparam
// counts, so 0x141 gives 0x41. System keys are recorded but reported unhandled, which leaves
// Alt+F4 to the default window procedure. A character is handled without making a key event.
TEST_F(KeyboardHandler, MessagesGiveKeyCodesAndSystemKeysStayUnhandled) {
  keyboard::DriverWin32 driver(&window);
  struct Case {
    UINT message;
    WPARAM wparam;
    bool handled;
    uint32_t code;  // 0: no key event
  };
  const Case cases[] = {
      {WM_KEYDOWN, 0x41, true, 0x8041},      {WM_KEYUP, 0x141, true, 0x41},
      {WM_SYSKEYDOWN, VK_F4, false, 0x8073}, {WM_SYSKEYUP, VK_MENU, false, 0x12},
      {WM_KEYDOWN, VK_ESCAPE, true, 0x801B}, {WM_CHAR, 'x', true, 0},
      {WM_ACTIVATE, 0, false, 0},            {WM_MOUSEMOVE, 0, false, 0},
  };
  for (const Case& c : cases) {
    // Empties the event list, so the count below belongs to this row alone.
    keyboard::update();
    EXPECT_EQ(c.handled, offer(driver, c.message, c.wparam)) << c.message;
    EXPECT_EQ(c.code ? 1u : 0u, keyboard::getEventCount()) << c.message;
    if (c.code) {
      EXPECT_EQ(c.code, keyboard::getEvent(0)) << c.message;
    }
  }
  // The code does not fit in a byte, so this shows that characters keep 16 bits. The x from the
  // table is gone by now, dropped by the updates of the later rows.
  offer(driver, WM_CHAR, 0x20AC);
  EXPECT_EQ(0x20AC, keyboard::popChar());
  // An empty queue gives 0.
  EXPECT_EQ(0, keyboard::popChar());
}

TEST_F(KeyboardHandler, MessagesThroughTheWindowProcedureReachTheLists) {
  keyboard::DriverWin32 driver(&window);
  // SendMessage to a window of the same thread calls its procedure directly and returns when it is
  // done, so no message loop is needed.
  SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageW(hwnd, WM_CHAR, 'q', 0);
  EXPECT_TRUE(keyboard::hasEvent(0x800D));
  EXPECT_EQ('q', keyboard::popChar());
}

TEST_F(KeyboardHandler, ActivationClearsEveryKey) {
  keyboard::DriverWin32 driver(&window);
  offer(driver, WM_KEYDOWN, VK_MENU);
  offer(driver, WM_KEYDOWN, 0x41);
  // Drops the events but keeps the held keys, so Alt is still down.
  keyboard::update();
  ASSERT_TRUE(keyboard::isAltDown());
  // Gives the activation a fresh event and a character to clear besides the held keys.
  offer(driver, WM_KEYDOWN, 0x42);
  offer(driver, WM_CHAR, 'b');
  offer(driver, WM_ACTIVATE, WA_INACTIVE);
  EXPECT_TRUE(keyboard::isAltDown()) << "deactivation keeps the keys";
  // The driver clears its state yet reports the message as unhandled, so others still see the
  // activation.
  EXPECT_FALSE(offer(driver, WM_ACTIVATE, WA_CLICKACTIVE));
  EXPECT_FALSE(keyboard::isAltDown());
  EXPECT_FALSE(keyboard::isKeyDown(0x41));
  EXPECT_EQ(0u, keyboard::getEventCount());
  EXPECT_EQ(0, keyboard::popChar());
}

TEST_F(KeyboardHandler, UnregistersWhenDestroyed) {
  uint32_t before = windowsystem::getHandlerCount();
  {
    keyboard::DriverWin32 driver(&window);
    EXPECT_EQ(before + 1, windowsystem::getHandlerCount());
  }
  EXPECT_EQ(before, windowsystem::getHandlerCount());
  // Without a window there is nothing to listen to, and the handler count stays the same.
  keyboard::DriverWin32 windowless(nullptr);
  EXPECT_EQ(before, windowsystem::getHandlerCount());
}

using MouseHandler = HandlerFixture;

// A release gives the button number, a press adds 16 and a double-click 32. Wheel codes depend on
// axis and direction, not on distance: two notches down still make one event.
TEST_F(MouseHandler, MessagesGiveButtonAndWheelCodes) {
  // Three steps per notch on the vertical wheel and two on the horizontal one; the sums at the end
  // need both.
  mouse::DriverWin32 driver(&window, 3, 2);
  struct Case {
    UINT message;
    WPARAM wparam;
    int32_t code;  // -1: no event
    uint32_t button;
    bool down;
  };
  // The extra buttons share their messages, and the high word of wparam says which one is meant.
  const WPARAM x1 = MAKEWPARAM(0, XBUTTON1), x2 = MAKEWPARAM(0, XBUTTON2);
  const Case cases[] = {
      {WM_LBUTTONDOWN, 0, 16, 0, true},    {WM_LBUTTONDBLCLK, 0, 32, 0, true},
      {WM_LBUTTONUP, 0, 0, 0, false},      {WM_RBUTTONDOWN, 0, 17, 1, true},
      {WM_RBUTTONDBLCLK, 0, 33, 1, true},  {WM_RBUTTONUP, 0, 1, 1, false},
      {WM_MBUTTONDOWN, 0, 18, 2, true},    {WM_MBUTTONDBLCLK, 0, 34, 2, true},
      {WM_MBUTTONUP, 0, 2, 2, false},      {WM_XBUTTONDOWN, x1, 19, 3, true},
      {WM_XBUTTONDBLCLK, x2, 36, 4, true}, {WM_XBUTTONUP, x2, 4, 4, false},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 8, 0, false},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-240)), 24, 0, false},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 30), -1, 0, false},  // 30 x 3 / 120 rounds to 0
      {WM_MOUSEHWHEEL, MAKEWPARAM(0, 120), 56, 0, false},
      {WM_MOUSEHWHEEL, MAKEWPARAM(0, WORD(-60)), 40, 0, false},
  };
  for (const Case& c : cases) {
    // Clears the events only; the buttons stay as they are and the capture count runs on through
    // the table.
    mouse::update();
    EXPECT_TRUE(offer(driver, c.message, c.wparam)) << c.message;
    if (c.code < 0) {
      EXPECT_EQ(0u, mouse::getEventCount()) << c.message;
    } else {
      ASSERT_EQ(1u, mouse::getEventCount()) << c.message;
      EXPECT_EQ(uint32_t(c.code), mouse::getEvent(0)) << c.message;
    }
    if (c.message != WM_MOUSEWHEEL && c.message != WM_MOUSEHWHEEL) {
      EXPECT_EQ(c.down, mouse::isButtonDown(c.button)) << c.message;
    }
  }
  mouse::update();
  offer(driver, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-240)));
  offer(driver, WM_MOUSEHWHEEL, MAKEWPARAM(0, 240));
  // -240 x 3 / 120 = -6 lines, and 240 x 2 / 120 = 4 across.
  EXPECT_EQ(-6, mouse::getWheelY());
  EXPECT_EQ(4, mouse::getWheelX());
  EXPECT_FALSE(offer(driver, WM_KEYDOWN, 0x41));
  EXPECT_FALSE(offer(driver, WM_MOUSEHOVER, 0));
  // Each button had a press and a double-click but one release.
  EXPECT_EQ(4, driver.getCaptureCount()) << "double-clicks count as presses";
}

// Steps are delta x setting / 120, cut toward zero: 40 gives 1 and -39 gives 0. The page-scroll
// setting is not a number of lines and is replaced by 3.
TEST_F(MouseHandler, WheelSettingsAsStepsPerNotch) {
  struct Case {
    uint32_t setting, perNotch;
    int32_t delta, steps;
  };
  const Case cases[] = {
      {3, 3, 120, 3},        {3, 3, -120, -3},  {3, 3, 40, 1},  {3, 3, -39, 0},
      {0, 0, 120, 0},        {1, 1, 240, 2},    {WHEEL_PAGESCROLL, 3, 120, 3},
      {WHEEL_PAGESCROLL, 3, -360, -9},
  };
  for (const Case& c : cases) {
    uint32_t perNotch = mouse::DriverWin32::notchSetting(c.setting);
    EXPECT_EQ(c.perNotch, perNotch) << c.setting;
    EXPECT_EQ(c.steps, mouse::DriverWin32::wheelSteps(c.delta, perNotch)) << c.delta;
  }
  // These drivers have no window and get their messages only through offer.
  mouse::DriverWin32 noLines(nullptr, 0, 0);
  mouse::update();
  offer(noLines, WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
  EXPECT_EQ(0, mouse::getWheelY());
  EXPECT_EQ(0u, mouse::getEventCount()) << "a setting of 0 lines changes nothing";
  mouse::DriverWin32 page(nullptr, WHEEL_PAGESCROLL, 3);
  EXPECT_EQ(3u, page.getLinesPerNotch());
}

TEST_F(MouseHandler, MovesLeavesAndHoverTracking) {
  mouse::DriverWin32 driver(&window, 3, 3);
  EXPECT_TRUE(mouse::isOutsideWindow());
  EXPECT_TRUE(offer(driver, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)));
  EXPECT_FALSE(mouse::isOutsideWindow());
  // Coordinates are signed 16-bit values, so a point left of the client area must arrive as -5 and
  // not as 65531.
  EXPECT_TRUE(offer(driver, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(-5), 25)));
  EXPECT_EQ((Point{-5, 25}), mouse::getPosition());
  // From (10, 20) to (-5, 25).
  EXPECT_EQ((Point{-15, 5}), mouse::getDelta());
  EXPECT_TRUE(offer(driver, WM_MOUSELEAVE, 0));
  EXPECT_TRUE(mouse::isOutsideWindow());
  // A second leave without a move in between must change nothing.
  EXPECT_TRUE(offer(driver, WM_MOUSELEAVE, 0));
  EXPECT_TRUE(mouse::isOutsideWindow());
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
  EXPECT_EQ((Point{30, 40}), mouse::getPosition()) << "through the window procedure";
  EXPECT_FALSE(mouse::isOutsideWindow());
}

// While the touch screen runs, mouse messages the system made from touch input
// (their extra information carries the touch signature) are left alone.
TEST_F(MouseHandler, MessagesSynthesisedFromTouchAreIgnoredWhileTouchRuns) {
  mouse::DriverWin32 driver(&window, 3, 3);
  FakeMouse fakeMouse;
  FakeTouch fakeTouch;
  struct Case {
    uint32_t devices;
    LPARAM extra;
    bool handled;
  };
  // The low byte of the signature varies and is ignored, as the first two rows show; the upper
  // three bytes must match. In the last row no touch screen runs, so the same message is an
  // ordinary press.
  const Case cases[] = {
      {kMouse | kTouchScreen, LPARAM(0xFF515780u), false},
      {kMouse | kTouchScreen, LPARAM(0xFF515700u), false},
      {kMouse | kTouchScreen, LPARAM(0x00515780u), true},
      {kMouse, LPARAM(0xFF515780u), true},
  };
  for (const Case& c : cases) {
    Settings s;
    s.devices = c.devices;
    s.mouseDriver = &fakeMouse;
    s.touchScreenDriver = &fakeTouch;
    init(s);
    mouse::update();
    SetMessageExtraInfo(c.extra);
    EXPECT_EQ(c.handled, offer(driver, WM_LBUTTONDOWN, 0)) << c.devices << " " << c.extra;
    EXPECT_EQ(c.handled, mouse::hasEvent(16)) << c.devices << " " << c.extra;
    // Balances the press, so that no row starts with a button or the capture held.
    offer(driver, WM_LBUTTONUP, 0);
    // The extra information belongs to the thread and would otherwise mark later messages too.
    SetMessageExtraInfo(0);
    shutdown();
  }
}

// A press captures the mouse for the window when none was held; the last release
// gives it back. A release without its press (the button went down over another
// window) leaves the count at 0.
TEST_F(MouseHandler, CaptureIsCountedOverPressesAndReleases) {
  mouse::DriverWin32 driver(&window, 3, 3);
  struct Step {
    UINT message;
    int32_t count;
    bool captured;
  };
  // The rows form one sequence. The middle button's release finds the count at 0 and must not make
  // it negative, or the next press would not capture.
  const Step steps[] = {
      {WM_LBUTTONDOWN, 1, true},   {WM_RBUTTONDOWN, 2, true}, {WM_LBUTTONUP, 1, true},
      {WM_RBUTTONUP, 0, false},    {WM_MBUTTONUP, 0, false},  {WM_LBUTTONDBLCLK, 1, true},
      {WM_LBUTTONUP, 0, false},    {WM_XBUTTONDOWN, 1, true},
  };
  for (const Step& s : steps) {
    offer(driver, s.message, s.message == WM_XBUTTONDOWN ? MAKEWPARAM(0, XBUTTON1) : 0);
    EXPECT_EQ(s.count, driver.getCaptureCount()) << s.message;
    EXPECT_EQ(s.captured, GetCapture() == hwnd) << s.message;
  }
  // Gives up the press the table left open, whatever the count is.
  driver.releaseCapture();
  EXPECT_EQ(0, driver.getCaptureCount());
  EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(MouseHandler, SetPositionMovesTheSystemCursorInClientPixels) {
  mouse::DriverWin32 driver(&window, 3, 3);
  // setPosition goes through the registered driver, and that is what moves the system cursor.
  mouse::setDriver(&driver);
  mouse::setPosition(Point{20, 10});
  POINT at{};
  ASSERT_TRUE(GetCursorPos(&at));
  // GetCursorPos answers in screen pixels, so the client area's corner has to be added to the
  // expected point.
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.x + 20, at.x);
  EXPECT_EQ(origin.y + 10, at.y);
  // A jump made by the program must not look like movement by the user.
  EXPECT_TRUE(mouse::getDelta().isZero());
  // The driver is a local variable and must be unregistered before it goes out of scope.
  mouse::releaseDriver();
}

using WindowPointer = HandlerFixture;

TEST_F(WindowPointer, BoundsAreTheWindowsClientSize) {
  ASSERT_EQ(200, window.getClientWidth());
  ASSERT_EQ(100, window.getClientHeight());
  FakeMouse mouseDriver;
  FakePad padDriver;
  Settings s;
  s.devices = kMouse | kGamePad;
  s.mouseDriver = &mouseDriver;
  s.gamePadDriver = &padDriver;
  s.gamePadMovesCursor = true;
  s.cursorWraps = true;
  // Equal start and maximum speeds with no acceleration keep the speed at 0.5, so the distances
  // below can be worked out by hand.
  s.cursorStartSpeed = 0.5f;
  s.cursorMaximumSpeed = 0.5f;
  s.cursorAcceleration = 0.0f;
  s.window = &window;
  init(s);
  mouse::setOutsideWindow(false);
  struct Case {
    Point mouse;
    bool inside;
  };
  // Width and height are exclusive limits: 199 is the last column inside and 200 is outside.
  for (const Case& c : {Case{{199, 99}, true}, Case{{200, 50}, false}, Case{{5, 100}, false},
                        Case{{0, 0}, true}}) {
    mouse::move(c.mouse);
    mergePointer(0.016f);
    EXPECT_EQ(c.inside, getPointer()->inside) << c.mouse.x << "," << c.mouse.y;
  }
  mouse::move(Point{150, 90});
  gamepad::setAxes(0, Vector2{1.0f, 0.5f}, Vector2{}, Vector2{});
  // Across, 0.5 x 200 x 1.0 = 100 pixels; down, 0.5 x 100 x 0.5 = 25. Both pass the edge and wrap,
  // which also keeps the pointer inside.
  mergePointer(1.0f);  // half a width and a quarter height per second
  EXPECT_EQ(50, getPointer()->x) << "150 + 100 - 200";
  EXPECT_EQ(15, getPointer()->y) << "90 + 25 - 100";
  EXPECT_TRUE(getPointer()->inside);
  // The settings point to local fakes, so the input system has to let go of them before they are
  // destroyed.
  shutdown();
}

using SystemCursors = HandlerFixture;

TEST_F(SystemCursors, LoadSwitchAndDestroy) {
  EXPECT_TRUE(windowsystem::loadCursors());
  EXPECT_EQ(4u, windowsystem::getCursorCount());
  EXPECT_TRUE(windowsystem::setCursor(hwnd, windowsystem::kCursorBlank));
  // setCursor puts the cursor in the window class, so it is read back from there.
  HCURSOR blank = reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR));
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), blank);
  EXPECT_TRUE(windowsystem::setCursor(hwnd, windowsystem::kCursorArrow));
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)));
  EXPECT_TRUE(windowsystem::setCursor(hwnd, windowsystem::kCursorHand));
  // A cursor that was not loaded makes the call fail and leaves the hand in place, which the next
  // check confirms.
  EXPECT_FALSE(windowsystem::setCursor(hwnd, windowsystem::kCursorWait)) << "never loaded";
  EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND),
            reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)));
  EXPECT_EQ(nullptr, windowsystem::systemCursorResource(windowsystem::kCursorBlank));
  // 14 is the last index with a system cursor; 15 lies past the end and gives null, as the blank
  // one does.
  EXPECT_EQ(IDC_APPSTARTING, windowsystem::systemCursorResource(14));
  EXPECT_EQ(nullptr, windowsystem::systemCursorResource(15));
  windowsystem::destroyCursors();
  EXPECT_EQ(0u, windowsystem::getCursorCount());
  // LoadCursor hands out cursors shared by the system, so destroying the table must leave them
  // usable.
  EXPECT_NE(nullptr, LoadCursorW(nullptr, IDC_HAND)) << "shared cursors survive";
}

}  // namespace
}  // namespace kavrion::input
