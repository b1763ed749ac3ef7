// Real windows of the engine's class under the system: styles, frame sizes, the
// placement of the client, the title, and what the procedure does with messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kavrion/game/GameWindow.h"
#include "kavrion/windowsystem/Window.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::windowsystem {
namespace {

// Drives real windows through the engine's wrapper and checks the outcome with Windows' own
// queries, so that wrapper state and system state are compared. The fixture starts the window
// system before each test and stops it afterwards; windows are locals of the test body and so are
// gone before the stop. ProbeWindow counts and steers the base class hooks, while the later tests
// use the game's window and its mode switching. Sent messages take effect before the call returns,
// but checks that follow a size or mode change pump the queue first.
class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(startWindowSystem()); }
  void TearDown() override { stopWindowSystem(); }
};

// Counts what the base class passes to its hooks.
struct ProbeWindow : Window {
  // The call is counted even when the close is refused, so a test can tell a veto from a hook that
  // was not reached.
  bool onClose() override { ++closes; return allowClose; }
  void onDestroy() override { ++destroys; }
  bool onSysCommand(bool minimise, bool maximise) override {
    lastMinimise = minimise;
    lastMaximise = maximise;
    return allowCommands;
  }
  int closes = 0, destroys = 0;
  bool allowClose = true, allowCommands = true;
  bool lastMinimise = false, lastMaximise = false;
};

// Gives a null handle once the window is destroyed, so a test that needs the handle afterwards
// must copy it beforehand.
HWND hwnd(const Window& w) { return static_cast<HWND>(w.getHandle()); }

TEST_F(WindowSystemTest, StyleFlagsMapToSystemStyles) {
  struct Case {
    uint32_t flags, style, extended;
  };
  const DWORD base = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // Flags 1 and 2 together add the system menu and both size buttons to a captioned window. Flags
  // 4 and 16 each switch to a popup with a system menu, and with 4 set the bits 1 and 2 no longer
  // bring the buttons, as the last row shows.
  const Case cases[] = {
      {0, base | WS_CAPTION, 0},
      {3, base | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
      {32 | 8, base | WS_CAPTION | WS_THICKFRAME, WS_EX_TOPMOST},
      {16, base | WS_POPUP | WS_SYSMENU, 0},
      {4 | 1 | 2, base | WS_POPUP | WS_SYSMENU, 0},
  };
  for (const Case& c : cases) {
    uint32_t style = 0, extended = 0;
    styleFromFlags(c.flags, style, extended);
    EXPECT_EQ(c.style, style) << c.flags;
    EXPECT_EQ(c.extended, extended) << c.flags;
  }
  // Starting from -1 proves that the zeros are written by the call: a popup has no frame to add.
  int32_t w = -1, h = -1;
  getFrameSize(16, true, w, h);
  EXPECT_EQ(0, w);
  EXPECT_EQ(0, h);
}

TEST_F(WindowSystemTest, ClientGetsTheAskedSizeInEveryStyle) {
  // Captioned, popup, and captioned with 32 added (35 = 32 + 3). Their frames differ, so the same
  // client size needs a different outer size each time.
  for (uint32_t flags : {3u, 16u, 35u}) {
    ProbeWindow window;
    ASSERT_TRUE(window.create(300, 200, 640, 360, flags)) << flags;
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd(window), &client));
    // GetClientRect reports left and top as 0, so right and bottom are the width and height.
    EXPECT_EQ(640, client.right) << flags;
    EXPECT_EQ(360, client.bottom) << flags;
    EXPECT_EQ(flags, window.getStyleFlags());
    ASSERT_TRUE(window.setPlacement(10, 20, 500, 300));
    // The wrapper's own size getters are read next, so any messages queued by the move are handled
    // first.
    pumpMessages();
    EXPECT_EQ(500, window.getClientWidth()) << flags;
    EXPECT_EQ(300, window.getClientHeight()) << flags;
  }
}

TEST_F(WindowSystemTest, TitleRoundTripsShortAndLongUtf8) {
  ProbeWindow window;
  ASSERT_TRUE(window.create(0, 0, 100, 100, 3));
  // With the accent this is 302 UTF-8 bytes but 301 UTF-16 units, beyond a 256-character buffer
  // and still within the 512 used to read it back.
  std::string longTitle(300, 'x');
  longTitle += "\xC3\xA9";  // e acute
  for (const std::string& title : {std::string("Fen\xC3\xAAtre"), longTitle, std::string()}) {
    ASSERT_TRUE(window.setTitle(title.c_str()));
    wchar_t back[512] = {};
    int n = GetWindowTextW(hwnd(window), back, 512);
    char utf8[1024] = {};
    // The length excludes the terminator, so the zeroed buffer supplies it. For the empty title
    // the length is 0, which WideCharToMultiByte rejects; the buffer then stays an empty string,
    // which is the expected value.
    WideCharToMultiByte(CP_UTF8, 0, back, n, utf8, sizeof utf8, nullptr, nullptr);
    EXPECT_EQ(title, std::string(utf8));
  }
}

TEST_F(WindowSystemTest, CloseAndSystemCommandsFollowTheHooks) {
  ProbeWindow window;
  ASSERT_TRUE(window.create(0, 0, 100, 100, 3));
  window.allowClose = false;
  SendMessageW(hwnd(window), WM_CLOSE, 0, 0);
  EXPECT_EQ(1, window.closes);
  EXPECT_TRUE(IsWindow(hwnd(window)));

  // The hook still receives the request and records it, but its refusal must keep the system from
  // minimising or maximising.
  window.allowCommands = false;
  window.show(kShowNormal);
  SendMessageW(hwnd(window), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(window.lastMinimise);
  EXPECT_FALSE(IsIconic(hwnd(window)));
  SendMessageW(hwnd(window), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(window.lastMaximise);
  EXPECT_FALSE(IsZoomed(hwnd(window)));

  // Copied now because a granted close clears the handle in the object, and IsWindow needs the old
  // value.
  HWND handle = hwnd(window);
  window.allowClose = true;
  SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(1, window.destroys);
  EXPECT_EQ(nullptr, window.getHandle());
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(WindowSystemTest, DestroyingTheObjectUnregistersAndDestroysItsWindow) {
  // Compared with a starting count instead of zero, so handlers registered beforehand do not
  // disturb the test.
  uint32_t before = getHandlerCount();
  HWND handle = nullptr;
  {
    ProbeWindow window;
    ASSERT_TRUE(window.create(0, 0, 100, 100, 3));
    handle = hwnd(window);
    EXPECT_EQ(before + 1, getHandlerCount());
  }
  EXPECT_EQ(before, getHandlerCount());
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(WindowSystemTest, MenuKeyAndScreenSaverAreSuppressed) {
  ProbeWindow window;
  ASSERT_TRUE(window.create(0, 0, 100, 100, 3));
  // Left to the system, these commands would open the window menu from the keyboard, start the
  // screen saver or power down the display. A result of 0 marks them as handled.
  for (WPARAM command : {WPARAM(SC_KEYMENU), WPARAM(SC_SCREENSAVE), WPARAM(SC_MONITORPOWER)}) {
    EXPECT_EQ(0, windowProc(window.getHandle(), WM_SYSCOMMAND, command, 0)) << command;
  }
  EXPECT_TRUE(IsWindow(hwnd(window)));
}

TEST_F(WindowSystemTest, MonitorsMatchTheScreen) {
  ASSERT_GE(getMonitorCount(), 1);
  // Index -1 asks for the primary monitor, the one SM_CXSCREEN and SM_CYSCREEN measure. Valid
  // indices stop one below the count, so the count itself gives null, and so does -2 for the work
  // area.
  const MonitorInfo* primary = getMonitorInfo(-1);
  ASSERT_NE(nullptr, primary);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), primary->right - primary->left);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), primary->bottom - primary->top);
  EXPECT_EQ(1.0f, primary->scale);
  EXPECT_GT(primary->bitsPerPixel, 0);
  EXPECT_EQ(nullptr, getMonitorInfo(getMonitorCount()));
  EXPECT_EQ(nullptr, getMonitorWorkArea(-2));
}

TEST_F(WindowSystemTest, MaximisingTheGameWindowMakesItFullScreen) {
  kavrion::game::Window window(1366, 768);
  ASSERT_TRUE(kavrion::game::createMainWindow(window, false));
  EXPECT_FALSE(window.isFullscreen());
  window.show(kShowNormal);
  pumpMessages();
  // An ordinary maximise request has to end in the full-screen mode, with its style flags and a
  // client covering the whole monitor, not just the work area.
  ShowWindow(hwnd(window), SW_MAXIMIZE);
  pumpMessages();
  EXPECT_TRUE(window.isFullscreen());
  EXPECT_EQ(kavrion::game::Window::kFullscreenFlags, window.getStyleFlags());
  RECT client;
  GetClientRect(hwnd(window), &client);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), client.right);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), client.bottom);
  window.destroyWindow();
  EXPECT_FALSE(window.isAlive());
}

TEST_F(WindowSystemTest, GameWindowSwitchesModesBackAndForth) {
  kavrion::game::Window window(1366, 768);
  ASSERT_TRUE(kavrion::game::createMainWindow(window, false));
  window.show(kShowNormal);
  pumpMessages();
  // Serves as the reference for the windowed size, both now and after the trip through full
  // screen, so the test holds on any monitor.
  ClientPlacement windowed = window.fitToMonitor(false);
  RECT client;
  GetClientRect(hwnd(window), &client);
  EXPECT_EQ(windowed.width, client.right);
  EXPECT_EQ(windowed.height, client.bottom);

  window.setFullscreen(true);
  pumpMessages();
  GetClientRect(hwnd(window), &client);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), client.right);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), client.bottom);
  // WS_CAPTION is made of two style bits, and comparing the masked value with 0 requires both to
  // be gone.
  EXPECT_EQ(DWORD(0), GetWindowLongW(hwnd(window), GWL_STYLE) & WS_CAPTION);

  window.setFullscreen(false);
  pumpMessages();
  GetClientRect(hwnd(window), &client);
  EXPECT_EQ(windowed.width, client.right);
  EXPECT_EQ(windowed.height, client.bottom);
  EXPECT_EQ(kavrion::game::Window::kWindowedFlags, window.getStyleFlags());
}

TEST_F(WindowSystemTest, FullScreenWindowMinimisesWhenTheAppIsDeactivated) {
  kavrion::game::Window window(1366, 768);
  ASSERT_TRUE(kavrion::game::createMainWindow(window, true));
  window.show(kShowNormal);
  pumpMessages();
  // A wParam of FALSE says the application lost activation. Sending it directly avoids needing a
  // second application to take the focus.
  SendMessageW(hwnd(window), WM_ACTIVATEAPP, FALSE, 0);
  pumpMessages();
  EXPECT_FALSE(window.isActive());
  EXPECT_TRUE(IsIconic(hwnd(window)));
  EXPECT_TRUE(window.isMinimised());
  // Reactivation must undo the minimising without dropping the full-screen mode, which is why
  // isFullscreen is checked last.
  SendMessageW(hwnd(window), WM_ACTIVATEAPP, TRUE, 0);
  pumpMessages();
  EXPECT_TRUE(window.isActive());
  EXPECT_FALSE(IsIconic(hwnd(window)));
  EXPECT_FALSE(window.isMinimised());
  EXPECT_TRUE(window.isFullscreen());
}

TEST_F(WindowSystemTest, ActivatingOwnProcessRestoresAMinimisedWindow) {
  ProbeWindow window;
  ASSERT_TRUE(window.create(0, 0, 100, 100, 3));
  window.show(kShowMinimised);
  ASSERT_TRUE(IsIconic(hwnd(window)));
  // The window is found from the process id alone; no handle is passed.
  activateProcessWindow(GetCurrentProcessId());
  EXPECT_FALSE(IsIconic(hwnd(window)));
  activateProcessWindow(0xFFFFFFF0u);  // no such process: nothing happens
}

}  // namespace
}  // namespace kavrion::windowsystem
