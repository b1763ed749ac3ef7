// The start-up and shutdown steps every game on the engine shares.
#include "kavrion/game/GameApplication.h"

#include <ctime>

#include "kavrion/app/Leaderboard.h"
#include "kavrion/app/Settings.h"
#include "kavrion/core/Random.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/moregames/MoreGames.h"
#include "kavrion/os/LocalTime.h"
#include "kavrion/os/MessageBox.h"
#include "kavrion/os/Os.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::game {

// The record is copied, but its name stays a pointer, so the caller's string must still exist when
// init reads it.
Application::Application(const ApplicationDescription& description)
    : windowsystem::Application(description.assertCallback, description.crashCallback,
                                description.logCallback),
      description_(description),
      guard_(description.name) {}

Application::~Application() { guard_.close(); }

bool Application::checkOrientation() const {
  const windowsystem::MonitorInfo* monitor = windowsystem::getMonitorInfo(-1);
  // Without monitor data the display counts as landscape.
  int32_t orientation = monitor ? monitor->orientation : windowsystem::kLandscape;
  // Rejects an orientation with a bit outside the mask; an orientation of 0 passes whatever the
  // mask.
  if ((orientation & ~description_.orientationMask) == 0) return true;
  os::messageBox("Game doesn't support portrait mode!", "Error", os::kIconError, os::kButtonsOk);
  return false;
}

// Two starts in the same second differ only by the process id.
void Application::seedRandom() {
  os::LocalTime local;
  std::time_t now = std::time(nullptr);
  // Falls back to the unconverted time when the calendar conversion fails, so there is still a
  // seed.
  std::time_t calendar = local.fromCalendarTime(now) ? local.toCalendarTime() : now;
  random::setSeed(uint32_t(calendar) ^ os::getProcessId());
}

bool Application::init() {
  const char* name = description_.name;
  // A null or empty name skips the instance check. With a name, a guard without the mutex means
  // another process holds it.
  if (name && *name && !guard_.hasMutex()) {
    windowsystem::activateProcessWindow(guard_.getOtherProcessId());
    return false;
  }
  // Both refusals come before the first subsystem starts, so a false return leaves none of the
  // steps below to undo.
  if (!checkOrientation()) return false;
  filesystem::init();
  seedRandom();
  registerReaders();
  // The store has to exist before the settings hooks run, because they fill it.
  app::settings::create();
  setDefaultSettings();
  loadSettings();
  leaderboard::clearState();
  afterSettingsLoaded();
  // Cleared again so that nothing afterSettingsLoaded put into the leaderboard state reaches
  // afterEngineInit.
  leaderboard::clearState();
  // Nothing is mounted yet: the game checks again after mounting its packages.
  moregames::init();
  afterEngineInit();
  return true;
}

// Undoes init in reverse order, with the file system last. The instance mutex stays held until
// closeInstanceGuard or the destructor.
bool Application::shutdown() {
  moregames::shutdown();
  leaderboard::clearState();
  app::settings::destroy();
  unregisterReaders();
  filesystem::shutdown();
  return true;
}

void Application::setDefaultSettings() {}
void Application::loadSettings() {}
void Application::afterSettingsLoaded() {}
void Application::afterEngineInit() {}

}  // namespace kavrion::game
