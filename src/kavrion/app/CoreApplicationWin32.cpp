// The process services of kavrion::app::CoreApplication.
#include "kavrion/app/CoreApplication.h"

#include <windows.h>   // timeBeginPeriod comes with mmsystem.h
#include <mmsystem.h>  // timeBeginPeriod, timeEndPeriod

#include "kavrion/os/MessageBox.h"
#include "kavrion/os/Os.h"

namespace kavrion::app {

namespace {
CoreApplication* g_application = nullptr;
}

CoreApplication* getApplication() { return g_application; }

CoreApplication::CoreApplication(AssertCallback assertCallback, CrashCallback crashCallback,
                                 LogCallback log)
    : logCallback(log) {
  // Set before installServices, so getApplication already answers while the services start. The
  // derived class's own members are not constructed yet at that moment.
  g_application = this;
  installServices(assertCallback, crashCallback);
}

CoreApplication::~CoreApplication() { removeServices(); }

void CoreApplication::setVersion(int32_t major, int32_t minor, int32_t build,
                                 int32_t revision) {
  version[0] = major;
  version[1] = minor;
  version[2] = build;
  version[3] = revision;
}

bool CoreApplication::start(int32_t count, char** arguments) {
  // A count of 0 or less leaves argc at its earlier value, while argv is replaced in either case.
  if (count > 0) argc = count;
  argv = arguments;
  return run();
}

void installServices(AssertCallback assertCallback, CrashCallback crashCallback) {
  installCrashHandler();
  // Must follow installCrashHandler, which clears both callbacks; until this line crashFilter
  // finds none and passes exceptions on.
  setCrashCallbacks(assertCallback, crashCallback);
  timeBeginPeriod(1);
  os::init();
  os::logProcessorDescription();
}

void removeServices() {
  os::shutdown();
  // Windows requires the same period that was given to timeBeginPeriod.
  timeEndPeriod(1);
  setCrashCallbacks(nullptr, nullptr);
  uninstallCrashHandler();
  // Cleared last, so getApplication still answers while the services shut down.
  g_application = nullptr;
}

bool defaultAssertCallback(const char* text) {
  // Any result other than kResultOk counts as false.
  return os::messageBox(text, "Assert Failed!", os::kIconError, os::kButtonsOkCancel) ==
         os::kResultOk;
}

void defaultCrashCallback(const char* report) {
  os::messageBox(report, "Call Stack:", os::kIconInformation, os::kButtonsOk);
}

}  // namespace kavrion::app
