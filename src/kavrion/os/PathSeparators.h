#pragma once
// Paths as the system gives them, made engine paths: "/" is the only separator.
#include "kavrion/core/String.h"

namespace kavrion::os {

// In place: every "\\" becomes "/"; "c:/..." gets an upper-case drive letter.
void toEngineSeparators(String& path);

}  // namespace kavrion::os
