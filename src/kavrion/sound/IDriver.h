#pragma once
// The one interface every sound driver implements, in the engine's slot order.
// The facade (kavrion/sound/Sound.h) creates the driver and calls it on the main
// thread; a driver may run a worker thread of its own.
#include <cstdint>

#include "kavrion/sound/ISoundReader.h"
#include "kavrion/sound/Instance.h"

namespace kavrion::windowsystem {
class Window;
}
namespace kavrion::filesystem {
class File;
}

namespace kavrion::sound {

// The format the device mixes to, and the window whose focus the sound follows.
struct Settings {
  uint16_t channels = 2;
  uint32_t sampleRate = 44100;
  uint16_t bitsPerSample = 16;
  windowsystem::Window* window = nullptr;  // none: the desktop window
};

class IDriver {
 public:
  // Stops and frees every voice; instances still held by owners live on silent.
  virtual ~IDriver() = default;

  // Opens the device in the settings' format; false with a getLastError text.
  virtual bool init(const Settings& settings) = 0;
  // The device is open.
  virtual bool isReady() = 0;
  // Decodes the whole sound into a new voice and returns its instance, with one
  // reference for the caller, not yet playing. The driver takes the file and the
  // info over in every case: the reader state is released and the file given back
  // to its provider also when the result is null (full, refused or failed).
  virtual Instance2D* createInstance2D(filesystem::File* file, SoundInfo& info, int32_t group) = 0;
  // Clears paused and playing of every instance; the next pass stops them.
  virtual void stopAll() = 0;
  // Why the constructor or init failed; null when nothing failed. Reading does
  // not clear it.
  virtual const char* getLastError() = 0;
};

// Hands back what a refused createInstance2D was given: the reader state and the file.
void discardSound(filesystem::File* file, SoundInfo& info);

}  // namespace kavrion::sound
