#pragma once
// The crash report. When an exception reaches the top of a thread unhandled, the
// engine's filter writes the exception code and name and that thread's call stack
// (module, function and line per frame) as plain text and hands it to the crash
// callback. Nothing is sent anywhere.
//
// The report starts "Handled exception 0x%08X", then " ( name )" for a known code,
// a blank line, "call stack:" and one line per frame:
//   module!function() Line 12     module!function()     module!0x00000000004012AB
// Lines end with "\r\n"; the whole report, terminator included, fits in
// limits::kMaxCrashReport bytes.
#include <cstdint>

struct _EXCEPTION_POINTERS;

namespace kavrion::app {

// Receives an assert text; true means "go on". Kept for the application, never called.
using AssertCallback = bool (*)(const char* text);
// Receives the zero-terminated UTF-8 report. Runs on the crashing thread, or on a
// helper thread for a stack overflow, while the other threads keep running.
using CrashCallback = void (*)(const char* report);

// Raised by the terminate handler, so that a C++ exception nobody caught reaches the
// filter with its throw site still on the stack. It has no name in the report's
// table, so its heading is the plain "Handled exception 0xE04B5843".
constexpr uint32_t kUncaughtCppExceptionCode = 0xE04B5843;

// Keeps the process handle, installs crashFilter (keeping the filter it replaces) and
// a terminate handler, initialises the debug-help symbols for all loaded modules and
// COM for this thread (single-threaded apartment); both callbacks are cleared.
void installCrashHandler();
// Registers the application's callbacks; null clears one.
void setCrashCallbacks(AssertCallback assertCallback, CrashCallback crashCallback);
// Clears both callbacks, uninitialises COM, restores the previous filter and
// terminate handler and releases the debug-help symbols.
void uninstallCrashHandler();

AssertCallback getAssertCallback();
CrashCallback getCrashCallback();

// The unhandled-exception filter: 0 (continue search) without an exception record or
// without a crash callback; else builds the report, calls the callback and returns
// 1 (execute handler), so the process ends with the exception code.
#ifdef _WIN32
long __stdcall crashFilter(_EXCEPTION_POINTERS* pointers);
#endif

// The name of an exception code ("access violation"), null for a code without one.
const char* exceptionName(uint32_t code);

}  // namespace kavrion::app
