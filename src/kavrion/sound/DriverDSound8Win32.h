#pragma once
// The DirectSound 8 driver: a primary buffer in the settings' format, one secondary
// buffer per instance holding the whole decoded sound, and a worker thread that
// every millisecond, under the driver's lock, applies the instances' requests to
// their buffers and frees the voices that have stopped and that only the driver
// still holds. "dsound.dll" is bound at run time; without it (or without a device)
// the constructor leaves an error and the factory moves on to the stub.
#include <atomic>
#include <cstdint>

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/Limits.h"
#include "kavrion/os/CriticalSection.h"
#include "kavrion/os/DynamicLibrary.h"
#include "kavrion/os/Thread.h"
#include "kavrion/sound/IDriver.h"

struct IDirectSound8;
struct IDirectSoundBuffer;

namespace kavrion::sound {

class DriverDSound8Win32 : public IDriver, public Thread {
 public:
  // libraryName: test support; the engine always binds "dsound.dll".
  explicit DriverDSound8Win32(const char* libraryName = "dsound.dll");
  ~DriverDSound8Win32() override;

  bool init(const Settings& settings) override;
  bool isReady() override;
  // Refuses (null, with a log line) a sound with other than 1 or 2 channels or 8
  // or 16 bits, one whose buffer would be empty or larger than DirectSound takes,
  // the 257th live voice, and a buffer that cannot be made or filled.
  Instance2D* createInstance2D(filesystem::File* file, SoundInfo& info, int32_t group) override;
  void stopAll() override;
  const char* getLastError() override { return lastError_; }

  // Test support: the live voices, counted under the lock.
  uint32_t getVoiceCount();

 protected:
  void run() override;

 private:
  struct Voice;

  bool fail(const char* error, long result);
  void pass();
  void updateVoice(Voice& voice, float factor);
  void startVoice(Voice& voice);
  bool isFinished(const Voice& voice) const;
  void destroyVoice(Voice* voice);
  void destroyAllVoices();
  bool fillBuffer(Voice& voice, uint32_t bytes);

  os::DynamicLibrary library_;  // outlives every object made through it
  os::CriticalSection section_;
  IDirectSound8* device_ = nullptr;
  IDirectSoundBuffer* primary_ = nullptr;
  ThreadFlag keepRunning_;
  const char* lastError_ = nullptr;
  FixedArray<Voice*, limits::kMaxSoundVoices> voices_;
};

}  // namespace kavrion::sound
