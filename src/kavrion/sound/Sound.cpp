// kavrion::sound: the facade over the driver, the volumes and the reader registry.
#include "kavrion/sound/Sound.h"

#include <atomic>
#include <cfloat>

#include "kavrion/core/CandidateWalk.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/ReportedNames.h"
#include "kavrion/filesystem/FileSystem.h"

namespace kavrion::sound {

namespace {
// Everything here works on the single state g: one driver, four volumes and an ordered list of
// readers. Starting a sound opens its file, lets the readers try it in turn and hands the file
// with the filled info to the driver, which makes the instance; a failure before that hand-over
// closes the file here. Starting again first shuts the previous driver down, while registered
// readers stay in place across a shutdown.
struct State {
  // Written by the main thread, read by the worker without the lock.
  std::atomic<float> volumes[4] = {
      {1.0f}, {1.0f}, {1.0f}, {1.0f}};  // music, effects, third, master
  IDriver* driver = nullptr;
  ISoundReader* readers[limits::kMaxReaders] = {};
  uint32_t readerCount = 0;
  // A sound a cut package lacks is asked for every frame: one line per name.
  ReportedNames refused;
};
State g;

DriverFactory<IDriver, DriverCandidate, Settings> g_factory = {
    {"kavrion::sound::createDriver", "sound", "init failed", [](IDriver* d) { delete d; }},
    driverCandidates,
    [](const DriverCandidate& c, const Settings&) { return c.make(); }};

// The comparisons are ordered so that a NaN fails the first one and becomes 0.
float clampUnit(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

float clampPan(float value) { return value > -1.0f ? (value < 1.0f ? value : 1.0f) : -1.0f; }

// Negative groups are caught before the cast, so the result stays a valid index into the four
// volumes: 2 gives 2, while -1 and 7 both give 3.
uint32_t volumeSlot(int32_t group) { return group >= 0 && group <= 2 ? uint32_t(group) : 3u; }
}  // namespace

void discardSound(filesystem::File* file, SoundInfo& info) {
  // The reader goes first because an Ogg decoder still refers to the file, and its close callback
  // leaves the file open. Closing the file is therefore left to the last step.
  if (info.reader && info.decoderState) info.reader->releaseInfo(info);
  info.decoderState = nullptr;
  filesystem::close(file);
}

bool init(const Settings& settings) {
  shutdown();
  for (auto& volume : g.volumes) volume.store(1.0f);
  g.driver = createDriver(settings);
  return g.driver != nullptr;
}

void shutdown() {
  // Deleting a null driver does nothing, so this may run before any init and twice in a row.
  delete g.driver;
  g.driver = nullptr;
  g.refused.clear();
}

bool startDriverWith(IDriver* driver, const Settings& settings) {
  shutdown();
  for (auto& volume : g.volumes) volume.store(1.0f);
  if (!driver) return false;
  // The driver is owned from the call on, so a refused one is deleted here; g.driver is still null
  // from the shutdown above.
  if (driver->getLastError() || !driver->init(settings)) {
    delete driver;
    return false;
  }
  g.driver = driver;
  return true;
}

IDriver* getDriver() { return g.driver; }

IDriver* createDriver(const Settings& settings) { return g_factory.create(settings); }

void setDriverCandidates(const DriverCandidate* candidates, size_t count) {
  g_factory.setTestRows(candidates, count);
}

void setVolume(int32_t group, float value) {
  g.volumes[volumeSlot(group)].store(clampUnit(value), std::memory_order_release);
}

float getVolume(int32_t group) { return g.volumes[volumeSlot(group)].load(); }

float getEffectiveVolume(int32_t group) { return getVolume(kMaster) * getVolume(group); }

void stopAll() {
  if (g.driver) g.driver->stopAll();
}

Volumes loadVolumes() {
  Volumes v;
  // These acquire loads pair with the release stores in setVolume. Each volume is a separate
  // atomic, so a set of four can mix values from before and after a change.
  v.music = g.volumes[0].load(std::memory_order_acquire);
  v.effects = g.volumes[1].load(std::memory_order_acquire);
  v.third = g.volumes[2].load(std::memory_order_acquire);
  v.master = g.volumes[3].load(std::memory_order_acquire);
  return v;
}

float groupFactor(const Volumes& volumes, int32_t group) {
  // An unknown group falls back to effects here, whereas volumeSlot sends it to the master. With
  // master 0.5 and music 0.5, group 0 gives 0.25.
  float volume = group == kGroupMusic   ? volumes.music
                 : group == kGroupThird ? volumes.third
                                        : volumes.effects;
  return volumes.master * volume;
}

bool addReader(ISoundReader* reader) {
  if (!reader || g.readerCount == limits::kMaxReaders) return false;
  for (uint32_t i = 0; i < g.readerCount; ++i) {
    // A duplicate is refused because removeReader takes out just the first match; a second entry
    // would leave the registry pointing at a reader its owner may delete.
    if (g.readers[i] == reader) return false;
  }
  g.readers[g.readerCount++] = reader;
  return true;
}

void removeReader(ISoundReader* reader) {
  for (uint32_t i = 0; i < g.readerCount; ++i) {
    if (g.readers[i] != reader) continue;
    // Closes the gap by shifting, since the order decides who is asked first: removing A from A,
    // B, C gives B, C, C, and then the last slot is cleared.
    for (uint32_t j = i; j + 1 < g.readerCount; ++j) g.readers[j] = g.readers[j + 1];
    g.readers[--g.readerCount] = nullptr;
    return;
  }
}

uint32_t getReaderCount() { return g.readerCount; }

ISoundReader* findReader(filesystem::File* file, SoundInfo& info) {
  if (!file) return nullptr;
  for (uint32_t i = 0; i < g.readerCount; ++i) {
    // Each reader starts from a blank info, so fields written by one that refused the file cannot
    // reach the next.
    info = SoundInfo{};
    if (g.readers[i]->readInfo(file, info)) return g.readers[i];
  }
  info = SoundInfo{};
  return nullptr;
}

Instance2D* spawnInstance(const char* name, int32_t group) {
  constexpr const char* kWhere = "kavrion::sound::spawnInstance";
  if (!name) return nullptr;
  filesystem::File* file = filesystem::open(name);
  if (!file) {
    if (g.refused.firstReport(name)) kavrion::log("%s: '%s' not found", kWhere, name);
    return nullptr;
  }
  SoundInfo info;
  if (!findReader(file, info)) {
    if (g.refused.firstReport(name)) kavrion::log("%s: '%s' not support format", kWhere, name);
    filesystem::close(file);
    return nullptr;
  }
  if (!g.driver) {
    if (g.refused.firstReport(name)) kavrion::log("%s: no sound driver for '%s'", kWhere, name);
    // A reader has accepted the file by now and may hold an open decoder, so closing the file
    // alone, as above, would leak it.
    discardSound(file, info);
    return nullptr;
  }
  return g.driver->createInstance2D(file, info, group);
}

bool play(const char* name, float volume, float pan, float startTime) {
  Instance2D* instance = spawnInstance(name, kGroupEffects);
  if (!instance) return false;
  // Written as a negated comparison so that a NaN volume also counts as silent.
  if (!(volume > FLT_EPSILON)) {
    instance->release();
    return false;
  }
  instance->volume = clampUnit(volume);
  instance->pan = clampPan(pan);
  instance->play(false, startTime);
  instance->release();
  return true;
}

}  // namespace kavrion::sound
