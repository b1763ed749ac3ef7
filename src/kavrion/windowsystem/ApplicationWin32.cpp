// The run loop of kavrion::windowsystem::Application.
#include "kavrion/windowsystem/Application.h"

#include <windows.h>  // Sleep

#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::windowsystem {

// Ties the window system's lifetime to the application object: construction starts it, destruction
// stops it, and run drives the frames in between. A null assert or crash callback is replaced by
// the default one.
Application::Application(app::AssertCallback assertCallback, app::CrashCallback crashCallback,
                         app::LogCallback logCallback)
    : CoreApplication(assertCallback ? assertCallback : app::defaultAssertCallback,
                      crashCallback ? crashCallback : app::defaultCrashCallback, logCallback) {
  startWindowSystem();
}

Application::~Application() { stopWindowSystem(); }

bool Application::run() {
  if (!init()) return false;
  while (frame()) Sleep(1);
  // Reached only after a successful init; a failed one returns above without a shutdown.
  shutdown();
  return true;
}

}  // namespace kavrion::windowsystem
