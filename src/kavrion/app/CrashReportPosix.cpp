// Native-build stand-in: there is no unhandled-exception filter to install, so the
// handler only keeps the callbacks.
#include "kavrion/app/CrashReport.h"

namespace kavrion::app {

void installCrashHandler() { setCrashCallbacks(nullptr, nullptr); }

void uninstallCrashHandler() { setCrashCallbacks(nullptr, nullptr); }

}  // namespace kavrion::app
