/*
 * Plays both driver and reader: each file is accepted with the same made-up format, and each 2D
 * instance requested is kept in a list under its file's name. Tests call start(), let the program
 * play sounds, inspect the list, then call stop(). The list holds a reference to each instance
 * until forget() or destruction.
 */
#pragma once
// A sound driver without a device that records every instance made, with the
// file it was made from, so tests can tell which sounds played how loud.
#include <string>
#include <vector>

#include "kavrion/filesystem/File.h"
#include "kavrion/sound/IDriver.h"
#include "kavrion/sound/ISoundReader.h"
#include "kavrion/sound/Sound.h"

namespace orvu::test {

class RecordingSound : public kavrion::sound::IDriver, public kavrion::sound::ISoundReader {
 public:
  struct Played {
    std::string name;
    kavrion::sound::Instance2D* instance;
  };

  RecordingSound() : ISoundReader("any\0", 1) {}
  ~RecordingSound() override { forget(); }

  // Installs the driver (the facade then owns it) and reads every file.
  static RecordingSound* start() {
    auto* driver = new RecordingSound;
    if (!kavrion::sound::startDriverWith(driver, kavrion::sound::Settings{})) return nullptr;
    kavrion::sound::addReader(driver);
    return driver;
  }
  // The reader is unregistered first, while the object still exists, since shutdown() ends the
  // facade that owns it.
  static void stop(RecordingSound* driver) {
    kavrion::sound::removeReader(driver);
    kavrion::sound::shutdown();
  }

  void forget() {
    for (Played& played : sounds) played.instance->release();
    sounds.clear();
  }
  // Repeats count separately: after a, b, a the result for a is 2.
  int count(const std::string& name) const {
    int n = 0;
    for (const Played& played : sounds) n += played.name == name;
    return n;
  }

  bool init(const kavrion::sound::Settings&) override { return true; }
  bool isReady() override { return true; }
  kavrion::sound::Instance2D* createInstance2D(kavrion::filesystem::File* file,
                                               kavrion::sound::SoundInfo& info,
                                               int32_t group) override {
    // The name is copied before the file is handed to discardSound() and not touched again.
    const std::string name = file->getName().c_str();
    kavrion::sound::discardSound(file, info);
    auto* instance = new kavrion::sound::Instance2D(group);
    // This reference belongs to the list and is paired with the release() in forget().
    instance->retain();
    sounds.push_back({name, instance});
    return instance;
  }
  void stopAll() override {}
  const char* getLastError() override { return nullptr; }

  bool readInfo(kavrion::filesystem::File*, kavrion::sound::SoundInfo& info) override {
    info = {2, 44100, 16, 100, this, &state_};
    return true;
  }
  void releaseInfo(kavrion::sound::SoundInfo& info) override { info.decoderState = nullptr; }
  uint32_t read(kavrion::filesystem::File*, const kavrion::sound::SoundInfo&, void*, uint32_t,
                uint32_t) override {
    return 0;
  }

  std::vector<Played> sounds;

 private:
  // Only its address is used, as a non-null decoder state, so releaseInfo() has nothing to free.
  int state_ = 0;
};

}  // namespace orvu::test
