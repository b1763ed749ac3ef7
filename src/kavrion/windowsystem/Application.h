#pragma once
// The application with a window system and the run loop: init once, then frames
// until one returns false, sleeping 1 ms between them (the only frame limiter),
// then shutdown.
#include <cstdint>

#include "kavrion/app/CoreApplication.h"

namespace kavrion::windowsystem {

class Application : public app::CoreApplication {
 public:
  // Null callbacks select the engine's default assert and crash boxes. Starts the
  // window system.
  Application(app::AssertCallback assertCallback, app::CrashCallback crashCallback,
              app::LogCallback logCallback);
  // Stops the window system.
  ~Application() override;

  // False when init failed (shutdown is then not called); true after shutdown.
  bool run() override;
  virtual bool init() = 0;
  // False ends the run loop.
  virtual bool frame() = 0;
  virtual bool shutdown() = 0;

  // The process exit code the entry point returns.
  int32_t exitCode = 0;
};

}  // namespace kavrion::windowsystem
