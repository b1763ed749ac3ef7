// Debugger output of diagnostic lines.
#include "kavrion/core/Log.h"

#include <windows.h>  // OutputDebugStringA

#include <cstring>

namespace kavrion {

void writeDebugOutput(const char* line) {
  char buffer[2050];
  size_t n = std::strlen(line);
  if (n > sizeof buffer - 2) n = sizeof buffer - 2;
  std::memcpy(buffer, line, n);
  buffer[n] = '\n';
  buffer[n + 1] = 0;
  OutputDebugStringA(buffer);
}

}  // namespace kavrion
