#pragma once
// The window system: the window class "KavrionEngine Window" with its window
// procedure, the display monitors, frame sizes of the window styles, the message
// pump and the activation of another process's window. Started and stopped by
// kavrion::windowsystem::Application. Main thread only.
//
// Messages reach the objects that handle them through the handler registry
// (HandlerRegistry.h); a kavrion::windowsystem::Window registers itself.
#include <cstdint>

#include "kavrion/windowsystem/HandlerRegistry.h"
#include "kavrion/windowsystem/MonitorInfo.h"

namespace kavrion::windowsystem {

constexpr const wchar_t* kWindowClassName = L"KavrionEngine Window";

// Style flags of a window.
enum StyleFlags : uint32_t {
  kStyleSystemMenu = 1,
  kStyleMinMaxBoxes = 2,
  kStylePopup = 4,
  kStyleTopMost = 8,
  kStylePopupToo = 16,
  kStyleSizingFrame = 32,
};

// Empties the registry, makes the process DPI aware when the system offers it,
// registers the window class, shows the system cursor and enumerates the
// monitors. False when the class cannot be registered (windows then fail to open).
bool startWindowSystem();
// Unregisters the class and frees the monitor lists and the registry.
void stopWindowSystem();

// Removes, translates and dispatches the thread's messages until its queue is
// empty; never waits.
void pumpMessages();

// Reads the monitors again (also on WM_DISPLAYCHANGE).
void enumerateMonitors();
int32_t getPrimaryMonitor();
int32_t getMonitorCount();
// The record of a monitor by index, -1 for the primary; null outside the list.
const MonitorInfo* getMonitorInfo(int32_t index);
// The work area of a monitor by index, -1 for the primary; null outside the list.
const Rect* getMonitorWorkArea(int32_t index);
// The monitor nearest to a window (an HWND); the primary when it is not listed.
int32_t getWindowMonitor(void* window);

// The system style and extended style of style flags.
void styleFromFlags(uint32_t flags, uint32_t& style, uint32_t& extendedStyle);
// The width and height the frame of that style adds to a client; with the border
// metrics of the system's non-client metrics when asked. 0 x 0 on failure.
void getFrameSize(uint32_t flags, bool includeBorders, int32_t& width, int32_t& height);

// Restores (when minimised) or brings to the foreground the first top-level
// window of a process; nothing when it has none.
void activateProcessWindow(uint32_t processId);

// The procedure of the window class (an LRESULT CALLBACK in its own words).
intptr_t __stdcall windowProc(void* window, uint32_t message, uintptr_t wparam,
                              intptr_t lparam);

}  // namespace kavrion::windowsystem
