#pragma once
// The application frame of a game: before the game opens its window, init makes
// sure no other instance runs (and brings that one to the front), checks the
// display orientation, starts the file system, seeds the random generator,
// registers the image and sound readers and creates the settings store, and calls
// the game's settings hooks in this order:
//   setDefaultSettings, loadSettings   (reading a settings file replaces the defaults)
//   afterSettingsLoaded, afterEngineInit
// A game derives from it, calls Application::init first in its own init and
// Application::shutdown last in its own shutdown.
#include <cstdint>

#include "kavrion/os/SingleInstanceGuard.h"
#include "kavrion/windowsystem/Application.h"
#include "kavrion/windowsystem/MonitorInfo.h"

namespace kavrion::video {
class IImageReader;
}
namespace kavrion::sound {
class ISoundReader;
}

namespace kavrion::game {

struct ApplicationDescription {
  app::AssertCallback assertCallback = nullptr;  // null: the engine's assert box
  app::CrashCallback crashCallback = nullptr;    // null: the engine's crash box
  app::LogCallback logCallback = nullptr;
  const char* name = "";       // names the single-instance mutex; "" disables it
  // The accepted windowsystem::Orientation bits.
  int32_t orientationMask = windowsystem::kLandscape | windowsystem::kLandscapeFlipped;
};

class Application : public windowsystem::Application {
 public:
  explicit Application(const ApplicationDescription& description);
  // Closes the single-instance mutex.
  ~Application() override;

  // False when another instance runs or the display orientation is not accepted.
  bool init() override;
  bool shutdown() override;

  virtual void setDefaultSettings();
  virtual void loadSettings();
  virtual void afterSettingsLoaded();
  virtual void afterEngineInit();

  const ApplicationDescription& getDescription() const { return description_; }
  const os::SingleInstanceGuard& getInstanceGuard() const { return guard_; }

 protected:
  // Closes the single-instance mutex early; the destructor then closes nothing.
  void closeInstanceGuard() { guard_.close(); }

 private:
  bool checkOrientation() const;
  static void seedRandom();
  // The readers' own areas fill these (GameApplicationReaders.cpp).
  void registerReaders();
  void unregisterReaders();

  ApplicationDescription description_;
  os::SingleInstanceGuard guard_;
  // DDS, WebP, JPEG, PNG, TGA: the order in which a texture without an extension is
  // tried.
  video::IImageReader* imageReaders_[5] = {};
  // Ogg, WAV.
  sound::ISoundReader* soundReaders_[2] = {};
};

}  // namespace kavrion::game
