#pragma once
// The table of system mouse cursors: engine cursor ids to system cursor handles.
// The game loads the table once at start and switches the window's cursor by id.
#include <cstdint>

namespace kavrion::windowsystem {

enum CursorId : uint32_t {
  kCursorArrow = 0,
  kCursorUpArrow = 1,
  kCursorCross = 2,
  kCursorWait = 3,
  kCursorIBeam = 4,
  kCursorSizeNS = 5,
  kCursorSizeWE = 6,
  kCursorSizeNESW = 7,
  kCursorSizeNWSE = 8,
  kCursorSizeAll = 9,
  kCursorBlank = 10,  // made by the engine: draws nothing
  kCursorHand = 11,
  kCursorNotAllowed = 12,
  kCursorHelp = 13,
  kCursorAppStarting = 14,
};

// Loads the arrow, application-starting, hand and blank cursors into the table, in
// that order; true when all four handles were obtained.
bool loadCursors();
// Makes the cursor of an id the window's (an HWND) class cursor and shows it at
// once. False for an id never loaded or one whose handle is null.
bool setCursor(void* window, uint32_t id);
// Destroys the cursors the engine made, last first, and empties the table (the
// window system's stop).
void destroyCursors();
uint32_t getCursorCount();

// The blank cursor of id 10 on its own (a cursor handle; null on failure).
void* createBlankCursor();
// Raises the system cursor's display count by one.
void showSystemCursor();
// The standard system cursor resource of an id (a MAKEINTRESOURCE value); null for
// the blank cursor and unknown ids.
const wchar_t* systemCursorResource(uint32_t id);

}  // namespace kavrion::windowsystem
