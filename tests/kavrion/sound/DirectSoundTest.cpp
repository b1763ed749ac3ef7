// The DirectSound 8 driver under Wine, played into an ALSA file sink (raw S16_LE,
// 44100 Hz, stereo; the test's environment names it) and judged by what reached it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SoundTestSupport.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/sound/DriverDSound8Win32.h"
#include "kavrion/sound/OGGSoundReader.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/sound/WAVSoundReader.h"

namespace kavrion::sound {
namespace {

// Sends sounds through the facade to a real driver, then shuts down so that the sink file can be
// read back. The recording is cut into bursts at long silences, and the tests compare the number,
// length and loudness of these bursts with what the fixtures hold. Voices are freed on another
// thread, so the tests poll for the voice count and leave pauses between sounds that should be
// heard apart. A test calls finish() last, because it ends the driver.
constexpr double kToneRms = 16383.5 / 1.41421356;  // the fixtures' 1 kHz sine at half scale
constexpr uint32_t kBlock = 64;                    // frames judged together
constexpr uint32_t kGapBlocks = 48;  // about 70 ms of silence parts two bursts

struct Burst {
  uint32_t frames = 0;
  double rms[2] = {0, 0};  // left, right
};

// Runs of sounding blocks in the sink, split at kGapBlocks silent blocks or more.
std::vector<Burst> bursts(const std::string& raw) {
  const auto* samples = reinterpret_cast<const int16_t*>(raw.data());
  // A stereo frame is two 16-bit samples, four bytes, so 176400 bytes are 44100 frames or one
  // second. An incomplete frame at the end is dropped.
  size_t frames = raw.size() / 4;
  std::vector<Burst> out;
  double sums[2] = {0, 0};
  // Starting at the threshold makes the first sounding block open a burst, so out.back() below has
  // an element to refer to.
  uint32_t silent = kGapBlocks;
  for (size_t block = 0; block + kBlock <= frames; block += kBlock) {
    int peak = 0;
    for (size_t i = block * 2; i < (block + kBlock) * 2; ++i)
      peak = std::max(peak, std::abs(int(samples[i])));
    // The peak covers both channels, so a sound panned fully to one side still counts. The limit
    // is about one percent of full scale; a quieter block adds to the silence and not to any
    // burst.
    if (peak < 300) {
      ++silent;
      continue;
    }
    if (silent >= kGapBlocks) {
      out.push_back(Burst{});
      sums[0] = sums[1] = 0;
    }
    // A silence shorter than kGapBlocks ends here without splitting the burst. Its blocks stay out
    // of the frame count, so small dropouts shorten a burst.
    silent = 0;
    Burst& burst = out.back();
    for (size_t i = block; i < block + kBlock; ++i) {
      for (int c = 0; c < 2; ++c) sums[c] += double(samples[i * 2 + c]) * samples[i * 2 + c];
    }
    burst.frames += kBlock;
    // The sums run over the whole burst, so the value stored after the last block is the RMS of
    // all its counted frames.
    for (int c = 0; c < 2; ++c) burst.rms[c] = std::sqrt(sums[c] / burst.frames);
  }
  return out;
}

// Half the amplitude gives 20 x log10(0.5), about -6.02 dB. An RMS of zero gives minus infinity,
// so a channel expected to be silent is compared as a plain number instead.
double decibels(double rms, double reference) { return 20.0 * std::log10(rms / reference); }

// Checks the condition before looking at the clock, so it succeeds at once when the condition
// already holds. The predicate runs on the calling thread about every 2 ms.
bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::vector<std::string> g_lines;
void collect(const char* line) { g_lines.push_back(line); }

// Takes memory files starting with "FAKE": reports what the test sets and checks
// that the buffer it decodes into holds silence, writing only a few bytes.
class FakeReader : public ISoundReader {
 public:
  FakeReader() : ISoundReader("fake\0", 1) {}
  bool readInfo(filesystem::File* file, SoundInfo& info) override {
    char tag[4];
    if (!file->seek(0) || !file->read(tag, 4) || std::memcmp(tag, "FAKE", 4) != 0) return false;
    // The copy comes first because the reported values carry null for the reader and the decoder
    // state, which the next two lines fill in.
    info = reported;
    info.reader = this;
    info.decoderState = &state_;
    return true;
  }
  void releaseInfo(SoundInfo& info) override {
    ++released;
    info.decoderState = nullptr;
  }
  uint32_t read(filesystem::File*, const SoundInfo& info, void* destination, uint32_t,
                uint32_t count) override {
    uint32_t bytes = count * info.channels * info.bitsPerSample / 8;
    const auto* p = static_cast<const uint8_t*>(destination);
    uint8_t silence = info.bitsPerSample == 8 ? 0x80 : 0;
    // The buffer has to be examined before the memset below changes it. The flag starts out false
    // in the class, so finding it true also proves that read was called.
    silentBefore = true;
    for (uint32_t i = 0; i < bytes; ++i) silentBefore = silentBefore && p[i] == silence;
    std::memset(destination, 0x7F, 4);
    return 4;
  }

  SoundInfo reported{1, 22050, 8, 1000, nullptr, nullptr};
  int released = 0;
  bool silentBefore = false;

 private:
  int state_ = 0;
};

class SoundDirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A recording left by an earlier test would otherwise be counted among this test's bursts.
    std::remove(ORVU_SOUND_SINK);
    provider_ = new filesystem::StorageProvider(test::soundFixture("device").c_str());
    ASSERT_TRUE(filesystem::addProvider(provider_));
    memory_.put("fake.snd", "FAKE and some bytes");
    ASSERT_TRUE(filesystem::addProvider(&memory_));
    addReader(&ogg_);
    addReader(&wav_);
    addReader(&fake_);
    g_lines.clear();
    setLogHook(collect);
    driver_ = new DriverDSound8Win32();
    ASSERT_EQ(driver_->getLastError(), nullptr);
    ASSERT_TRUE(startDriverWith(driver_, Settings{}));
    ASSERT_TRUE(driver_->isReady());
  }
  void TearDown() override {
    // Goes first so that the driver stops before the readers and providers it may be using are
    // unregistered. After a test that called finish() this is a second shutdown.
    shutdown();
    setLogHook(nullptr);
    removeReader(&fake_);
    removeReader(&wav_);
    removeReader(&ogg_);
    filesystem::removeProvider(&memory_);
    filesystem::removeProvider(provider_);
    delete provider_;
  }
  // Stops the driver (closing the device flushes the sink) and reads the sink. When
  // nothing was played the device may close before the sink received any silence.
  std::vector<Burst> finish(bool expectOutput = true) {
    shutdown();
    std::string raw = test::loadBytes(ORVU_SOUND_SINK);
    if (expectOutput) {
      EXPECT_FALSE(raw.empty()) << "nothing reached " << ORVU_SOUND_SINK;
    }
    return bursts(raw);
  }
  bool voicesGone() {
    return waitFor([this] { return driver_->getVoiceCount() == 0; });
  }
  bool logged(const std::string& part) const {
    for (const auto& line : g_lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // A one-shot that has ended and been freed.
  void playOneShot(const char* name) {
    // A fatal assertion in a helper returns from the helper alone, so the calling test carries on
    // and a failure here can cause more failures further down.
    ASSERT_TRUE(play(name, 1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(voicesGone());
    // 150 ms are 6615 frames, well over the 3072 silent frames that part two bursts, so the next
    // sound is counted as a new one.
    pause(150);
  }

  filesystem::StorageProvider* provider_ = nullptr;
  test::MemoryProvider memory_;
  OGGSoundReader ogg_;
  WAVSoundReader wav_;
  FakeReader fake_;
  DriverDSound8Win32* driver_ = nullptr;
};

TEST_F(SoundDirectSoundTest, OneShotsPlayIntoTheSinkAndAreFreed) {
  for (const char* name : {"tone_0.5s.wav", "tone_0.5s.ogg"}) {
    ASSERT_TRUE(play(name, 1.0f, 0.0f, 0.0f)) << name;
    EXPECT_EQ(driver_->getVoiceCount(), 1u);
    EXPECT_TRUE(voicesGone()) << name;  // freed after its end
    pause(150);
  }
  std::vector<Burst> heard = finish();
  ASSERT_EQ(heard.size(), 2u);
  for (const Burst& burst : heard) {
    // Half a second at the sink's 44100 Hz is 22050 frames; the tolerance of 2205 frames is 50 ms.
    EXPECT_NEAR(burst.frames, 22050.0, 22050 * 0.1);
    for (double rms : burst.rms) EXPECT_NEAR(decibels(rms, kToneRms), 0.0, 1.0);
  }
}

TEST_F(SoundDirectSoundTest, LoopingInstanceKeepsPlaying) {
  Instance2D* instance = spawnInstance("tone_0.1s.wav", kGroupEffects);
  ASSERT_NE(instance, nullptr);
  ASSERT_TRUE(instance->play(true, 0.0f));
  pause(600);
  EXPECT_EQ(instance->playing, 1);  // a loop never reports an end
  EXPECT_EQ(driver_->getVoiceCount(), 1u);
  instance->playing = 0;
  instance->release();
  EXPECT_TRUE(voicesGone());
  std::vector<Burst> heard = finish();
  ASSERT_EQ(heard.size(), 1u);  // seamless
  // One round of the sound is 4410 frames. The 600 ms pause has room for about six, and more than
  // four must arrive as one burst, so a loop that stops early or leaves long gaps fails.
  EXPECT_GT(heard[0].frames, 4 * 4410u);
}

TEST_F(SoundDirectSoundTest, PauseKeepsThePosition) {
  Instance2D* instance = spawnInstance("tone_1s.wav", kGroupEffects);
  ASSERT_NE(instance, nullptr);
  ASSERT_TRUE(instance->play(false, 0.0f));
  pause(120);
  instance->paused = 1;
  pause(400);
  EXPECT_EQ(instance->playing, 1);
  instance->paused = 0;
  EXPECT_TRUE(waitFor([instance] { return instance->playing == 0; }));
  instance->release();
  EXPECT_TRUE(voicesGone());
  std::vector<Burst> heard = finish();
  ASSERT_EQ(heard.size(), 2u);  // before and after the pause
  // About 5292 frames play before the pause. A sound that began again from the start would total
  // about 49392, beyond the tolerance of 3528, so the sum tells resuming from restarting.
  EXPECT_NEAR(heard[0].frames + heard[1].frames, 44100.0, 44100 * 0.08);
}

TEST_F(SoundDirectSoundTest, StartTimeSkipsIntoTheSound) {
  ASSERT_TRUE(play("tone_1s.wav", 1.0f, 0.0f, 0.5f));
  EXPECT_TRUE(voicesGone());
  std::vector<Burst> heard = finish();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].frames, 22050.0, 22050 * 0.1);
}

TEST_F(SoundDirectSoundTest, PlayAtVolumeZeroReturnsFalseAndLeavesNoVoice) {
  EXPECT_FALSE(play("tone_0.5s.wav", 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(voicesGone());
  EXPECT_TRUE(finish(false).empty());
}

TEST_F(SoundDirectSoundTest, The257thLiveVoiceIsRefused) {
  std::vector<Instance2D*> held;
  // The instances are created but not played: holding one is enough to occupy a voice. Once all
  // are let go and freed, a new one can be made again.
  for (uint32_t i = 0; i < limits::kMaxSoundVoices; ++i) {
    held.push_back(spawnInstance("tone_0.1s.wav", kGroupEffects));
    ASSERT_NE(held.back(), nullptr) << i;
  }
  EXPECT_EQ(spawnInstance("tone_0.1s.wav", kGroupEffects), nullptr);
  EXPECT_TRUE(logged("every voice is in use"));
  for (Instance2D* instance : held) instance->release();
  EXPECT_TRUE(voicesGone());
  Instance2D* again = spawnInstance("tone_0.1s.wav", kGroupEffects);
  EXPECT_NE(again, nullptr);
  if (again) again->release();
}

TEST_F(SoundDirectSoundTest, GroupAndMasterVolumesChangeWhatIsHeard) {
  playOneShot("tone_0.5s.wav");  // reference
  setVolume(kGroupEffects, 0.5f);
  playOneShot("tone_0.5s.wav");  // -7.52 dB
  setVolume(kGroupEffects, 1.0f);
  setVolume(kMaster, 0.25f);
  playOneShot("tone_0.5s.wav");  // -15.05 dB
  setVolume(kMaster, 1.0f);
  setVolume(kGroupMusic, 0.0f);
  playOneShot("tone_0.5s.wav");  // the music volume leaves effects alone
  setVolume(kGroupEffects, 0.0f);
  playOneShot("tone_0.5s.wav");  // silent
  std::vector<Burst> heard = finish();
  // Five sounds were played but four are heard, since the last one has an effects volume of zero
  // and leaves no burst.
  ASSERT_EQ(heard.size(), 4u);
  const double expected[] = {0.0, -7.52, -15.05, 0.0};
  for (size_t i = 0; i < 4; ++i) {
    for (int c = 0; c < 2; ++c) {
      // Levels are taken relative to the first burst, which cancels any fixed gain on the way to
      // the sink. The expected values follow 25 x log10(volume): about -7.53 dB for 0.5 and -15.05
      // dB for 0.25.
      EXPECT_NEAR(decibels(heard[i].rms[c], heard[0].rms[c]), expected[i], 0.5) << i << " " << c;
    }
  }
}

TEST_F(SoundDirectSoundTest, PanAttenuatesTheOtherChannel) {
  ASSERT_TRUE(play("tone_0.5s.wav", 1.0f, 1.0f, 0.0f));  // right only
  ASSERT_TRUE(voicesGone());
  pause(150);
  ASSERT_TRUE(play("tone_0.5s.wav", 1.0f, -0.5f, 0.0f));  // right at -7.52 dB
  ASSERT_TRUE(voicesGone());
  std::vector<Burst> heard = finish();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_LT(heard[0].rms[0], 50.0);
  EXPECT_NEAR(decibels(heard[0].rms[1], kToneRms), 0.0, 1.0);
  EXPECT_NEAR(decibels(heard[1].rms[0], kToneRms), 0.0, 1.0);
  EXPECT_NEAR(decibels(heard[1].rms[1], kToneRms), -7.52, 1.0);
}

TEST_F(SoundDirectSoundTest, BufferIsSilenceWhereTheReaderDeliversNothing) {
  Instance2D* instance = spawnInstance("fake.snd", kGroupEffects);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(fake_.silentBefore);  // 8-bit silence is 0x80, not zeroed memory
  instance->release();
  EXPECT_TRUE(voicesGone());
  // The sound was not played, yet its decoder state has to be handed back once when the voice is
  // freed.
  EXPECT_EQ(fake_.released, 1);
}

TEST_F(SoundDirectSoundTest, UnplayableSoundsAreRefusedAndHandedBack) {
  const struct {
    const char* what;
    SoundInfo info;
  } cases[] = {
      {"six channels", {6, 22050, 16, 1000, nullptr, nullptr}},
      {"no channels", {0, 22050, 16, 1000, nullptr, nullptr}},
      {"24 bits", {2, 22050, 24, 1000, nullptr, nullptr}},
      {"no frames", {2, 22050, 16, 0, nullptr, nullptr}},
      {"beyond DirectSound's size", {2, 44100, 16, 0x04000000, nullptr, nullptr}},
      {"a size that wraps in 32 bits", {2, 44100, 16, 0x40000001, nullptr, nullptr}},
      {"a buffer DirectSound refuses to make (rate 0)", {2, 0, 16, 1000, nullptr, nullptr}},
  };
  int released = 0;
  for (const auto& c : cases) {
    fake_.reported = c.info;
    int closed = memory_.closed;
    EXPECT_EQ(spawnInstance("fake.snd", kGroupEffects), nullptr) << c.what;
    // A refusal has to release the decoder state and close the file exactly once. Counting per
    // case catches a leak as well as a double release on each path.
    EXPECT_EQ(fake_.released, ++released) << c.what;
    EXPECT_EQ(memory_.closed, closed + 1) << c.what;
    EXPECT_EQ(driver_->getVoiceCount(), 0u) << c.what;
  }
}

TEST_F(SoundDirectSoundTest, StopAllStopsAndFreesWhatNobodyHolds) {
  Instance2D* held = spawnInstance("tone_1s.wav", kGroupMusic);
  ASSERT_NE(held, nullptr);
  held->play(true, 0.0f);
  ASSERT_TRUE(play("tone_1s.wav", 1.0f, 0.0f, 0.0f));
  pause(50);
  stopAll();
  // The one-shot goes away because the test holds no reference to it. The held instance is stopped
  // but keeps its voice until the release below.
  EXPECT_TRUE(waitFor([this] { return driver_->getVoiceCount() == 1; }));
  EXPECT_EQ(held->playing, 0);
  held->release();
  EXPECT_TRUE(voicesGone());
}

TEST_F(SoundDirectSoundTest, ManyOneShotsWhileTheWorkerFreesThem) {
  // Creating, letting go and freeing race between the two threads here.
  int started = 0;
  for (int i = 0; i < 200; ++i) {
    // The pan steps through -1, -0.5, 0, 0.5 and 1. Long and short sounds overlap, and the limit
    // after the loop leaves room for up to 49 calls that return false.
    if (play(i % 2 ? "tone_0.1s.wav" : "tone_0.5s.ogg", 0.2f, (i % 5 - 2) * 0.5f, 0.0f)) ++started;
    if (i == 150) stopAll();
    pause(1);
  }
  EXPECT_GT(started, 150);
  EXPECT_TRUE(voicesGone());
  EXPECT_FALSE(finish().empty());
}

TEST(SoundDirectSoundLibraryTest, MissingLibraryLeavesAnError) {
  DriverDSound8Win32 driver("kavrion_no_such_sound.dll");
  ASSERT_NE(driver.getLastError(), nullptr);
  // The text is the same whatever library name was passed in. The driver object stays usable
  // afterwards: init returns false and isReady keeps saying no.
  EXPECT_STREQ(driver.getLastError(), "Invalid dsound.dll.");
  EXPECT_FALSE(driver.init(Settings{}));
  EXPECT_FALSE(driver.isReady());
}

}  // namespace
}  // namespace kavrion::sound
