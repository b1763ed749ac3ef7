#pragma once
// Where diagnostic lines go: the debugger output on Windows (readable under Wine
// with WINEDEBUG=+debugstr), standard error in a native build.

namespace kavrion::os {

void debugOutput(const char* line);

}  // namespace kavrion::os
