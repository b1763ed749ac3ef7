// The system cursor table on Win32: shared system cursors and the engine's blank one.
#include "kavrion/windowsystem/Cursors.h"

#include <windows.h>  // LoadCursorW, CreateCursor, SetClassLongPtrW, SetCursorPos

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/Limits.h"

namespace kavrion::windowsystem {

namespace {

struct CursorEntry {
  uint32_t id;
  HCURSOR handle;
  bool owned;  // made by the engine; shared system cursors must not be destroyed
};

FixedArray<CursorEntry, limits::kMaxCursors> cursors;

constexpr uint32_t kBlankSize = 32;

bool loadCursor(uint32_t id) {
  CursorEntry entry{id, nullptr, false};
  if (id == kCursorBlank) {
    entry.handle = static_cast<HCURSOR>(createBlankCursor());
    entry.owned = true;
  } else if (const wchar_t* resource = systemCursorResource(id)) {
    entry.handle = LoadCursorW(nullptr, resource);
  }
  if (!cursors.add(entry)) {
    if (entry.owned && entry.handle) DestroyCursor(entry.handle);
    return false;
  }
  return entry.handle != nullptr;
}

}  // namespace

const wchar_t* systemCursorResource(uint32_t id) {
  static const wchar_t* const kResources[] = {
      IDC_ARROW,  IDC_UPARROW, IDC_CROSS,  IDC_WAIT, IDC_IBEAM,
      IDC_SIZENS, IDC_SIZEWE,  IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZEALL,
      nullptr,    IDC_HAND,    IDC_NO,     IDC_HELP, IDC_APPSTARTING,
  };
  return id < sizeof kResources / sizeof kResources[0] ? kResources[id] : nullptr;
}

void* createBlankCursor() {
  // All-ones AND mask, all-zero XOR mask: the screen shows through unchanged.
  uint8_t andMask[kBlankSize * kBlankSize / 8];
  uint8_t xorMask[kBlankSize * kBlankSize / 8];
  for (uint8_t& b : andMask) b = 0xFF;
  for (uint8_t& b : xorMask) b = 0x00;
  return CreateCursor(GetModuleHandleW(nullptr), 0, 0, kBlankSize, kBlankSize, andMask, xorMask);
}

bool loadCursors() {
  bool all = true;
  for (uint32_t id : {kCursorArrow, kCursorAppStarting, kCursorHand, kCursorBlank}) {
    all = loadCursor(id) && all;
  }
  return all;
}

bool setCursor(void* window, uint32_t id) {
  const CursorEntry* entry = nullptr;
  for (const CursorEntry& e : cursors) {
    if (e.id == id) {
      entry = &e;
      break;
    }
  }
  if (!entry) return false;
  HWND hwnd = static_cast<HWND>(window);
  if (entry->handle &&
      reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)) != entry->handle) {
    SetClassLongPtrW(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(entry->handle));
    // The new shape shows only when the system sets the cursor again.
    POINT at;
    if (GetCursorPos(&at)) SetCursorPos(at.x, at.y);
  }
  return entry->handle != nullptr;
}

void destroyCursors() {
  for (uint32_t i = cursors.count(); i > 0; --i) {
    const CursorEntry& e = cursors[i - 1];
    if (e.owned && e.handle) DestroyCursor(e.handle);
  }
  cursors.clear();
}

uint32_t getCursorCount() { return cursors.count(); }

void showSystemCursor() { ShowCursor(TRUE); }

}  // namespace kavrion::windowsystem
