#pragma once
// The process's command line as UTF-8 arguments. No option changes the engine's
// behaviour; the arguments are only carried by the application.
#include <cstdint>

namespace kavrion::os {

// False when the system's command line or its splitting is unavailable. Else argc
// and a new null-terminated array of new UTF-8 copies; give them back with
// releaseCommandLineArgs.
bool getCommandLineArgs(int32_t& argc, char**& argv);
void releaseCommandLineArgs(int32_t argc, char** argv);

}  // namespace kavrion::os
