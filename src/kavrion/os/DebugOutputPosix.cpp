// Standard error stands in for the debugger output in a native build.
#include "kavrion/core/Log.h"

#include <cstdio>

namespace kavrion {

void writeDebugOutput(const char* line) { std::fprintf(stderr, "%s\n", line); }

}  // namespace kavrion
