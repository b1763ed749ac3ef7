// The monitor lists, frame sizes and window styles.
#include <windows.h>  // EnumDisplayMonitors, EnumDisplaySettingsExW, AdjustWindowRectEx

#include <vector>

#include "kavrion/os/Os.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::windowsystem {

namespace {

// Keeps three parallel lists, in which one index means the same monitor, and turns style flags
// into system styles and frame sizes. Enumeration counts the monitors, sizes the lists, then fills
// them in a second pass. The getters only read the lists, so they show the state of the last
// enumeration. The pointers they return lead into the vectors and must not be kept across another
// enumeration or stopMonitors.
std::vector<MonitorInfo> g_monitors;
std::vector<Rect> g_workAreas;
std::vector<HMONITOR> g_handles;
int32_t g_primary = 0;

Rect rectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK countMonitor(HMONITOR, HDC, LPRECT, LPARAM param) {
  ++*reinterpret_cast<int32_t*>(param);
  return TRUE;
}

int32_t bitsPerPixelOf(const wchar_t* device) {
  HDC dc = CreateDCW(L"DISPLAY", device, nullptr, nullptr);
  // A depth of 0 marks a monitor for which no device context could be made.
  if (!dc) return 0;
  int32_t bits = GetDeviceCaps(dc, BITSPIXEL);
  DeleteDC(dc);
  return bits;
}

int32_t orientationOfMonitor(const MONITORINFOEXW& mi) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  bool have = EnumDisplaySettingsExW(mi.szDevice, ENUM_CURRENT_SETTINGS, &mode, 0) != 0;
  // The display orientation counts quarter turns, so 3 becomes 270 degrees.
  uint32_t degrees = have ? mode.dmDisplayOrientation * 90u : 0u;
  const RECT& r = mi.rcMonitor;
  return orientationOf(r.right - r.left, r.bottom - r.top, have, degrees);
}

BOOL CALLBACK fillMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  auto* index = reinterpret_cast<int32_t*>(param);
  // A monitor may appear between the two passes; returning FALSE ends the enumeration before it
  // writes past the lists.
  if (*index >= int32_t(g_monitors.size())) return FALSE;
  MONITORINFOEXW mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(monitor, &mi)) {
    MonitorInfo& info = g_monitors[*index];
    info.left = mi.rcMonitor.left;
    info.top = mi.rcMonitor.top;
    info.right = mi.rcMonitor.right;
    info.bottom = mi.rcMonitor.bottom;
    info.scale = 1.0f;
    info.bitsPerPixel = bitsPerPixelOf(mi.szDevice);
    info.orientation = orientationOfMonitor(mi);
    g_workAreas[*index] = rectOf(mi.rcWork);
    if (mi.dwFlags & MONITORINFOF_PRIMARY) g_primary = *index;
  }
  // A monitor whose details could not be read still takes a slot, with the default record and an
  // empty work area, so the three lists stay in step.
  g_handles[*index] = monitor;
  ++*index;
  return TRUE;
}

int32_t resolve(int32_t index) { return index == -1 ? g_primary : index; }

}  // namespace

void stopMonitors() {
  g_monitors.clear();
  g_workAreas.clear();
  g_handles.clear();
  g_primary = 0;
}

void enumerateMonitors() {
  int32_t count = 0;
  EnumDisplayMonitors(nullptr, nullptr, countMonitor, reinterpret_cast<LPARAM>(&count));
  g_monitors.assign(count, MonitorInfo{});
  g_workAreas.assign(count, Rect{});
  g_handles.assign(count, nullptr);
  g_primary = 0;
  int32_t index = 0;
  EnumDisplayMonitors(nullptr, nullptr, fillMonitor, reinterpret_cast<LPARAM>(&index));
}

int32_t getPrimaryMonitor() { return g_primary; }

int32_t getMonitorCount() { return int32_t(g_monitors.size()); }

const MonitorInfo* getMonitorInfo(int32_t index) {
  index = resolve(index);
  // With no monitors listed, -1 resolves to 0, which this test rejects too.
  if (index < 0 || index >= getMonitorCount()) return nullptr;
  return &g_monitors[index];
}

const Rect* getMonitorWorkArea(int32_t index) {
  index = resolve(index);
  if (index < 0 || index >= getMonitorCount()) return nullptr;
  return &g_workAreas[index];
}

int32_t getWindowMonitor(void* window) {
  HMONITOR monitor = MonitorFromWindow(static_cast<HWND>(window), MONITOR_DEFAULTTONEAREST);
  for (size_t i = 0; i < g_handles.size(); ++i) {
    if (g_handles[i] == monitor) return int32_t(i);
  }
  return g_primary;
}

void styleFromFlags(uint32_t flags, uint32_t& style, uint32_t& extendedStyle) {
  // Either popup flag overrides the menu, box and sizing flags; only kStyleTopMost still counts
  // beside it.
  if (flags & (kStylePopup | kStylePopupToo)) {
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU;
  } else {
    style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION;
    if (flags & kStyleSystemMenu) style |= WS_SYSMENU;
    if (flags & kStyleMinMaxBoxes) style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if (flags & kStyleSizingFrame) style |= WS_THICKFRAME;
  }
  extendedStyle = (flags & kStyleTopMost) ? WS_EX_TOPMOST : 0;
}

void getFrameSize(uint32_t flags, bool includeBorders, int32_t& width, int32_t& height) {
  uint32_t style = 0, extended = 0;
  styleFromFlags(flags, style, extended);
  // The 200 x 200 client is only a probe: the frame is what the system adds to it. If it grows to
  // -8, -31, 208, 208, the frame is 16 x 39.
  RECT r{0, 0, 200, 200};
  width = height = 0;
  if (!AdjustWindowRectEx(&r, style, FALSE, extended)) return;
  width = (r.right - r.left) - 200;
  height = (r.bottom - r.top) - 200;
  // WS_CAPTION contains WS_BORDER, so captioned windows go on to the metrics while popups stop
  // here.
  if (!includeBorders || !(style & WS_BORDER)) return;
  NONCLIENTMETRICSW metrics{};
  // Before version 6 the record has no padded border width.
  metrics.cbSize = os::getOsVersion().major < 6 ? sizeof metrics - sizeof(int) : sizeof metrics;
  // A failure also discards the frame size already computed, so the caller gets either the full
  // sum or zero.
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
    width = height = 0;
    return;
  }
  int32_t extra = 2 * metrics.iBorderWidth;
  // The size still tells which form of the record was asked for, so the padding is read only when
  // the system filled it. Borders of 1 and padding of 4 add 10 to both dimensions.
  if (metrics.cbSize == sizeof metrics) extra += 2 * metrics.iPaddedBorderWidth;
  width += extra;
  height += extra;
}

}  // namespace kavrion::windowsystem
