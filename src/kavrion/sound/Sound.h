#pragma once
// The sound facade: the driver, the four volumes and the reader registry.
//
//   sound::init(settings);                      // DirectSound 8, else the silent stub
//   sound::play("sound/button_push.ogg", 1, 0, 0);  // one-shot in the effects group
//   Instance2D* music = sound::spawnInstance("music/menu2_loop.ogg", kGroupMusic);
//   if (music) music->play(true, 0);            // ... later: playing = 0, release()
//   sound::setVolume(kGroupMusic, 0.5f);
//   sound::shutdown();
//
// Volumes: groups 0 music, 1 effects, 2 a third group, under a master volume; an
// instance of a group sounds at volume x group x master. Main thread only, except
// loadVolumes, which the driver's worker thread uses.
#include <cstddef>
#include <cstdint>

#include "kavrion/sound/IDriver.h"
#include "kavrion/sound/ISoundReader.h"
#include "kavrion/sound/Instance.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion::sound {

// All four volumes to 1 and the driver from createDriver; false when none.
bool init(const Settings& settings);
// Deletes the driver (every voice stops) and forgets which names were refused.
void shutdown();

// value clamped to [0, 1]; 0, 1 and 2 set their group, any other number the master.
void setVolume(int32_t group, float value);
// The group's volume; the master for any number outside 0..2.
float getVolume(int32_t group);
// master x getVolume(group).
float getEffectiveVolume(int32_t group);
void stopAll();

// Registers a reader (at most limits::kMaxReaders; nothing when already there).
// False when it was not added. The registry does not own the readers.
bool addReader(ISoundReader* reader);
// Removes a registered reader, keeping the order of the others.
void removeReader(ISoundReader* reader);
uint32_t getReaderCount();
// Asks the readers in registration order; the first whose readInfo succeeds,
// with info filled, or null.
ISoundReader* findReader(filesystem::File* file, SoundInfo& info);

// A new instance of the group with one reference for the caller, not playing;
// null when the file is missing, no reader takes it or there is no driver. The
// log line for a refused name comes once until shutdown: a missing sound is asked
// for again every frame.
Instance2D* spawnInstance(const char* name, int32_t group);
// A one-shot in the effects group: volume clamped to [0, 1], pan to [-1, 1]. False
// when nothing was started (volume at most FLT_EPSILON, no instance).
bool play(const char* name, float volume, float pan, float startTime);

// DirectSound 8, else the silent stub: the first candidate without a constructor
// error whose init succeeds. Null when none.
IDriver* createDriver(const Settings& settings);
IDriver* getDriver();

// The four volumes as the worker reads them without the lock.
struct Volumes {
  float music = 1.0f;
  float effects = 1.0f;
  float third = 1.0f;
  float master = 1.0f;
};
Volumes loadVolumes();
// master x the group's volume (music for 0, third for 2, effects for any other).
float groupFactor(const Volumes& volumes, int32_t group);

// The factory's candidates, in trial order.
struct DriverCandidate {
  const char* label;  // names the candidate in the factory's log line
  IDriver* (*make)();
};
const DriverCandidate* driverCandidates(size_t& count);
// Test support: createDriver walks this table instead (null: the engine's again).
void setDriverCandidates(const DriverCandidate* candidates, size_t count);
// Test support: starts the facade over a given driver (owned from then on) as init
// does with the factory's: false (driver deleted) when it has an error or its init
// fails.
bool startDriverWith(IDriver* driver, const Settings& settings);

}  // namespace kavrion::sound
