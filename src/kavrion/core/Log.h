#pragma once
// The engine's one diagnostic function. Lines are printf-style with the qualified
// name of the reporting function first, as in
//   kavrion::log("%s: failed to parse file '%s'", "kavrion::ui::loadInTo", name);
// The text goes to the debugger output and is kept nowhere.

namespace kavrion {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where every line goes first: the debugger output on Windows (readable under Wine
// with WINEDEBUG=+debugstr), standard error in a native build. Declared here so that
// core needs no include of the OS services, which define it (os/DebugOutput*.cpp).
void writeDebugOutput(const char* line);

// Tests observe diagnostics through a hook; the program sets none.
using LogHook = void (*)(const char* line);
void setLogHook(LogHook hook);

}  // namespace kavrion
