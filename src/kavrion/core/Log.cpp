// The diagnostic line: formatted on the stack, handed to the debugger output.
#include "kavrion/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace kavrion {

namespace {
LogHook g_hook = nullptr;
}

void setLogHook(LogHook hook) { g_hook = hook; }

void log(const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  writeDebugOutput(line);
  if (g_hook) g_hook(line);
}

}  // namespace kavrion
