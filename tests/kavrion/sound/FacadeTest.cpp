// The sound facade over fake drivers: volumes, the reader registry, spawnInstance
// and play, the driver factory, the silent stub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/sound/DriverStub.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/sound/WAVSoundReader.h"

namespace kavrion::sound {
namespace {

// Runs the facade against drivers and readers that make no sound but count and keep what they are
// given. The fixture registers two readers and three small memory files, one of which neither
// reader takes; most tests then start a driver and call the facade as a game would. Reference
// counts, release counters and the provider's opened and closed totals show who owns what after a
// call. Log lines are gathered in g_lines and compared as whole lines.
std::vector<std::string> g_lines;
void collect(const char* line) { g_lines.push_back(line); }

// Makes instances without a device and keeps the voice's reference, as a real
// driver does; counts what it was handed.
class KeepingDriver : public IDriver {
 public:
  ~KeepingDriver() override {
    // Gives back the reference kept for the voice, so an instance that the test has already let go
    // of is freed together with the driver.
    for (Instance2D* instance : instances) instance->release();
  }
  bool init(const Settings&) override { return initResult; }
  bool isReady() override { return true; }
  Instance2D* createInstance2D(filesystem::File* file, SoundInfo& info, int32_t group) override {
    // The copy has to be made before discardSound, since releasing the info clears its decoder
    // state.
    lastInfo = info;
    discardSound(file, info);
    auto* instance = new Instance2D(group);
    // The new instance starts with the caller's reference and this adds the voice's, so the caller
    // receives it with a holder count of 2.
    instance->retain();
    instances.push_back(instance);
    return instance;
  }
  void stopAll() override { ++stops; }
  const char* getLastError() override { return error; }

  std::vector<Instance2D*> instances;
  SoundInfo lastInfo;
  int stops = 0;
  bool initResult = true;
  const char* error = nullptr;
};

// A reader that takes files starting with its tag and records the calls it gets.
class TagReader : public ISoundReader {
 public:
  explicit TagReader(char tag) : ISoundReader("tag\0", 1), tag_(tag) {}
  bool readInfo(filesystem::File* file, SoundInfo& info) override {
    // Counts the question before looking at the file, so a refusal is counted too and the order of
    // asking can be tested.
    ++asked;
    char first = 0;
    // The seek is needed because a reader asked earlier has already moved the file position.
    if (!file->seek(0) || !file->read(&first, 1) || first != tag_) return false;
    info = {2, 44100, 16, 100, this, &state_};
    return true;
  }
  void releaseInfo(SoundInfo& info) override {
    ++released;
    info.decoderState = nullptr;
  }
  uint32_t read(filesystem::File*, const SoundInfo&, void*, uint32_t, uint32_t) override {
    return 0;
  }

  int asked = 0;
  int released = 0;

 private:
  char tag_;
  int state_ = 0;
};

class SoundFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    provider_.put("sound/a.snd", "A-sound");
    provider_.put("sound/b.snd", "B-sound");
    provider_.put("sound/z.snd", "Z-sound");
    ASSERT_TRUE(filesystem::addProvider(&provider_));
    addReader(&readerA_);
    addReader(&readerB_);
    g_lines.clear();
    setLogHook(collect);
  }
  void TearDown() override {
    setLogHook(nullptr);
    shutdown();
    removeReader(&readerA_);
    removeReader(&readerB_);
    filesystem::removeProvider(&provider_);
    // The factory test passes a table that is a local array, so the setting is cleared before the
    // next test.
    setDriverCandidates(nullptr, 0);
  }
  KeepingDriver* start() {
    // The pointer is kept for looking at, and the fixture does not delete it. Calling start()
    // again in the same test puts a new driver in place of this one.
    auto* driver = new KeepingDriver;
    EXPECT_TRUE(startDriverWith(driver, Settings{}));
    return driver;
  }
  bool logged(const std::string& line) const {
    for (const auto& l : g_lines) {
      if (l == line) return true;
    }
    return false;
  }

  test::MemoryProvider provider_;
  TagReader readerA_{'A'};
  TagReader readerB_{'B'};
};

TEST_F(SoundFacadeTest, VolumesClampAndGroupOutsideTheRangeIsTheMaster) {
  start();
  struct Case {
    int32_t group;
    float value;
    // The order of the cases matters: groups 3, -1 and 99 all write the master volume, so the last
    // one decides what the master holds after the loop.
    float stored;
  } cases[] = {{0, 0.25f, 0.25f}, {1, 1.5f, 1.0f},    {2, -3.0f, 0.0f},
               {3, 0.5f, 0.5f},   {-1, 0.75f, 0.75f}, {99, 2.0f, 1.0f}};
  for (const Case& c : cases) {
    setVolume(c.group, c.value);
    EXPECT_FLOAT_EQ(getVolume(c.group), c.stored) << c.group;
  }
  EXPECT_FLOAT_EQ(getVolume(kMaster), 1.0f);  // the last write, group 99
  setVolume(kMaster, 0.5f);
  setVolume(kGroupMusic, 0.5f);
  EXPECT_FLOAT_EQ(getEffectiveVolume(kGroupMusic), 0.25f);
  // An unknown group reads the master volume as its own, so the product is 0.5 x 0.5.
  EXPECT_FLOAT_EQ(getEffectiveVolume(7), 0.25f);  // master x master
  Volumes v = loadVolumes();
  EXPECT_FLOAT_EQ(groupFactor(v, kGroupMusic), 0.25f);
  EXPECT_FLOAT_EQ(groupFactor(v, kGroupEffects), 0.5f * 1.0f);
  EXPECT_FLOAT_EQ(groupFactor(v, kGroupThird), 0.0f);
  // groupFactor treats an unknown group differently from getEffectiveVolume: it falls back to
  // effects, giving 0.5 here, and not to the master, which would give 0.25.
  EXPECT_FLOAT_EQ(groupFactor(v, 42), groupFactor(v, kGroupEffects));
  // A restart puts every volume back to 1.
  start();
  for (int32_t group = 0; group < 4; ++group) EXPECT_FLOAT_EQ(getVolume(group), 1.0f);
}

TEST_F(SoundFacadeTest, ReadersAreAskedInRegistrationOrder) {
  SoundInfo info;
  filesystem::File* file = filesystem::open("sound/b.snd");
  EXPECT_EQ(findReader(file, info), &readerB_);
  EXPECT_EQ(readerA_.asked, 1);
  EXPECT_EQ(info.reader, &readerB_);
  filesystem::close(file);
  file = filesystem::open("sound/z.snd");
  EXPECT_EQ(findReader(file, info), nullptr);
  // A failed search must leave no reader in the info, even though it held readerB_ from the search
  // before.
  EXPECT_EQ(info.reader, nullptr);
  filesystem::close(file);
}

TEST_F(SoundFacadeTest, RegistryHoldsEachReaderOnceAndAtMostSixteen) {
  EXPECT_FALSE(addReader(&readerA_));
  EXPECT_EQ(getReaderCount(), 2u);
  std::vector<TagReader> more(limits::kMaxReaders, TagReader('X'));
  // Two places are already taken by the fixture's readers, so this fills the registry exactly and
  // the next one is refused.
  for (uint32_t i = 0; i < limits::kMaxReaders - 2; ++i) EXPECT_TRUE(addReader(&more[i]));
  EXPECT_FALSE(addReader(&more[limits::kMaxReaders - 2]));
  EXPECT_EQ(getReaderCount(), limits::kMaxReaders);
  // Removing the first keeps the order of the others: B is still asked before X.
  removeReader(&readerA_);
  SoundInfo info;
  filesystem::File* file = filesystem::open("sound/b.snd");
  EXPECT_EQ(findReader(file, info), &readerB_);
  filesystem::close(file);
  // The registry holds pointers into this vector, so they must go before it is destroyed. The loop
  // also removes readers that were not accepted, which has to do no harm.
  for (TagReader& reader : more) removeReader(&reader);
  addReader(&readerA_);
  EXPECT_EQ(getReaderCount(), 2u);
}

TEST_F(SoundFacadeTest, SpawnInstanceReportsMissingAndUnknownFiles) {
  start();
  EXPECT_EQ(spawnInstance("sound/none.snd", kGroupEffects), nullptr);
  EXPECT_TRUE(logged("kavrion::sound::spawnInstance: 'sound/none.snd' not found"));
  EXPECT_EQ(spawnInstance("sound/z.snd", kGroupEffects), nullptr);
  EXPECT_TRUE(logged("kavrion::sound::spawnInstance: 'sound/z.snd' not support format"));
  EXPECT_EQ(provider_.opened, provider_.closed);  // the file went back
}

// A cut package asks for its missing music every frame: each refused name is one
// line until the sound system shuts down, and a new start reports it again.
TEST_F(SoundFacadeTest, ARefusedNameIsLoggedOncePerStart) {
  const std::vector<std::string> once = {
      "kavrion::sound::spawnInstance: 'music/menu2_loop.ogg' not found",
      "kavrion::sound::spawnInstance: 'sound/z.snd' not support format",
      "kavrion::sound::spawnInstance: 'sound/none.snd' not found"};
  for (int run = 0; run < 2; ++run) {
    start();
    // Drops whatever starting the driver logged, so the comparison below sees only the refusals.
    g_lines.clear();
    for (int frame = 0; frame < 100; ++frame) {
      for (const char* name : {"music/menu2_loop.ogg", "sound/z.snd", "sound/none.snd"}) {
        EXPECT_EQ(spawnInstance(name, kGroupMusic), nullptr);
      }
      EXPECT_FALSE(play("sound/none.snd", 1.0f, 0.0f, 0.0f));
    }
    // Each run makes 400 calls, 300 to spawnInstance and 100 to play, and leaves three lines in
    // the order of first refusal. The second run gets the same three, so starting again must
    // forget the names.
    EXPECT_EQ(g_lines, once) << "run " << run;
  }
  shutdown();
  g_lines.clear();
  // Without a driver the message is a different one, but it too appears once for two calls.
  EXPECT_EQ(spawnInstance("sound/a.snd", kGroupEffects), nullptr);
  EXPECT_EQ(spawnInstance("sound/a.snd", kGroupEffects), nullptr);
  EXPECT_EQ(g_lines, std::vector<std::string>{
                         "kavrion::sound::spawnInstance: no sound driver for 'sound/a.snd'"});
  EXPECT_EQ(provider_.opened, provider_.closed);
}

TEST_F(SoundFacadeTest, SpawnInstanceHandsTheFileToTheDriver) {
  KeepingDriver* driver = start();
  Instance2D* instance = spawnInstance("sound/a.snd", kGroupMusic);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->group, kGroupMusic);
  EXPECT_EQ(instance->playing, 0);
  EXPECT_FLOAT_EQ(instance->volume, 1.0f);
  EXPECT_EQ(instance->getHolderCount(), 2u);  // the caller and the voice
  EXPECT_EQ(driver->lastInfo.reader, &readerA_);
  EXPECT_EQ(readerA_.released, 1);
  EXPECT_EQ(provider_.opened, provider_.closed);
  instance->release();
  // Reading the instance after release is valid here because the driver still holds the voice's
  // reference.
  EXPECT_EQ(instance->getHolderCount(), 1u);
}

TEST_F(SoundFacadeTest, PlayStartsAOneShotAndLetsGo) {
  KeepingDriver* driver = start();
  EXPECT_TRUE(play("sound/a.snd", 1.7f, -4.0f, 0.5f));
  ASSERT_EQ(driver->instances.size(), 1u);
  Instance2D* instance = driver->instances[0];
  EXPECT_EQ(instance->group, kGroupEffects);
  EXPECT_FLOAT_EQ(instance->volume, 1.0f);
  EXPECT_FLOAT_EQ(instance->pan, -1.0f);
  EXPECT_EQ(instance->playing, 1);
  EXPECT_EQ(instance->paused, 0);
  EXPECT_EQ(instance->loop, 0);
  EXPECT_FLOAT_EQ(instance->startTime, 0.5f);
  EXPECT_EQ(instance->getHolderCount(), 1u);  // only the voice holds it
}

TEST_F(SoundFacadeTest, PlayAtVolumeZeroStartsNothing) {
  KeepingDriver* driver = start();
  // 1e-8 shows that a volume close enough to zero counts as zero, and -1 that a negative one does
  // as well.
  for (float volume : {0.0f, 1e-8f, -1.0f}) {
    EXPECT_FALSE(play("sound/a.snd", volume, 0.0f, 0.0f)) << volume;
  }
  // Creating no instance at all passes too; what matters is that any instance made was not started
  // and was let go by the caller.
  for (Instance2D* instance : driver->instances) {
    EXPECT_EQ(instance->playing, 0);
    EXPECT_EQ(instance->getHolderCount(), 1u);  // the driver frees it on its next pass
  }
  EXPECT_FALSE(play("sound/none.snd", 1.0f, 0.0f, 0.0f));
}

TEST_F(SoundFacadeTest, InstancePlayRefusesWhilePlaying) {
  // Lives on the stack, so the test does not call release on it. No driver is needed, since play
  // just sets the fields that a driver would read.
  Instance2D instance(kGroupEffects);
  instance.paused = 1;
  EXPECT_TRUE(instance.play(true, 0.25f));
  EXPECT_EQ(instance.loop, 1);
  EXPECT_EQ(instance.paused, 0);
  EXPECT_FLOAT_EQ(instance.startTime, 0.25f);
  EXPECT_FALSE(instance.play(false, 0.0f));
  // The refused call asked for no loop; the field still being 1 shows that a refusal changes
  // nothing.
  EXPECT_EQ(instance.loop, 1);
}

TEST_F(SoundFacadeTest, StopAllGoesToTheDriver) {
  KeepingDriver* driver = start();
  stopAll();
  EXPECT_EQ(driver->stops, 1);
}

// ---- the factory

KeepingDriver* g_made[3];
IDriver* makeBroken() {
  auto* d = new KeepingDriver;
  // A driver can fail in two ways: with an error present straight after construction, as here, or
  // by returning false from init, as in makeFailing. The first logs the driver's own text, the
  // second a fixed one.
  d->error = "Invalid dsound.dll.";
  return g_made[0] = d;
}
IDriver* makeFailing() {
  auto* d = new KeepingDriver;
  d->initResult = false;
  return g_made[1] = d;
}
IDriver* makeWorking() { return g_made[2] = new KeepingDriver; }

TEST_F(SoundFacadeTest, FactoryTakesTheFirstCandidateThatInitialises) {
  const DriverCandidate candidates[] = {
      {"broken", makeBroken}, {"failing", makeFailing}, {"working", makeWorking}};
  setDriverCandidates(candidates, 3);
  ASSERT_TRUE(init(Settings{}));
  EXPECT_EQ(getDriver(), g_made[2]);
  EXPECT_TRUE(logged(
      "kavrion::sound::createDriver: sound broken driver create error: Invalid dsound.dll."));
  EXPECT_TRUE(
      logged("kavrion::sound::createDriver: sound failing driver create error: init failed"));
  // Leaves out the working candidate. The failed init must also take away the driver that was
  // running, so getDriver returns null and not the earlier one.
  setDriverCandidates(candidates, 2);
  EXPECT_FALSE(init(Settings{}));
  EXPECT_EQ(getDriver(), nullptr);
}

TEST_F(SoundFacadeTest, StubAnswersEveryCallWithoutSound) {
  ASSERT_TRUE(startDriverWith(new DriverStub, Settings{}));
  IDriver* stub = getDriver();
  EXPECT_TRUE(stub->isReady());
  EXPECT_EQ(stub->getLastError(), nullptr);
  EXPECT_EQ(spawnInstance("sound/a.snd", kGroupEffects), nullptr);
  EXPECT_FALSE(play("sound/a.snd", 1.0f, 0.0f, 0.0f));
  // Both calls above got as far as readerA_ reading the info, so the stub has two decoder states
  // to hand back although it makes no instance.
  EXPECT_EQ(readerA_.released, 2);  // each decoder state was released
  EXPECT_EQ(provider_.opened, provider_.closed);
  stopAll();
  setVolume(kGroupEffects, 0.5f);
  EXPECT_FLOAT_EQ(getVolume(kGroupEffects), 0.5f);
}

}  // namespace
}  // namespace kavrion::sound
