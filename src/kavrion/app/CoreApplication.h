#pragma once
// The base of every application: owns the process-wide services (crash report,
// COM, the 1 ms timer period, the OS services) from its construction to its
// destruction, and carries the command-line arguments and the version.
#include <cstdint>

#include "kavrion/app/CrashReport.h"

namespace kavrion::app {

// Receives a zero-terminated text; carried for the application, never invoked.
using LogCallback = void (*)(const char* text);

class CoreApplication {
 public:
  // Sets the current application and installs the process services.
  CoreApplication(AssertCallback assertCallback, CrashCallback crashCallback,
                  LogCallback logCallback);
  CoreApplication(const CoreApplication&) = delete;
  CoreApplication& operator=(const CoreApplication&) = delete;
  // Removes the process services and clears the current application.
  virtual ~CoreApplication();
  virtual bool run() = 0;

  void setVersion(int32_t major, int32_t minor, int32_t build, int32_t revision);
  // Stores argc (only when positive) and argv (owned by the caller), then runs.
  bool start(int32_t argc, char** argv);

  int32_t argc = 0;
  char** argv = nullptr;
  int32_t version[4] = {0, 0, 0, 0};
  LogCallback logCallback = nullptr;
};

// The application under construction or running; null before and after.
CoreApplication* getApplication();

// Process services in their order: crash handler (filter, symbols, COM), the
// callbacks, the 1 ms timer period, the OS services and the processor description.
void installServices(AssertCallback assertCallback, CrashCallback crashCallback);
// The reverse of installServices.
void removeServices();

// "Assert Failed!" box with OK and Cancel; true when OK was pressed.
bool defaultAssertCallback(const char* text);
// "Call Stack:" box with the report.
void defaultCrashCallback(const char* report);

}  // namespace kavrion::app
