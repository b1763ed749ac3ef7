// Standard error stands in for the debugger output in a native build.
#include "kavrion/os/DebugOutput.h"

#include <cstdio>

namespace kavrion::os {

void debugOutput(const char* line) { std::fprintf(stderr, "%s\n", line); }

}  // namespace kavrion::os
