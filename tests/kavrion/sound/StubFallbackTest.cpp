// With dsound.dll unavailable (the test's environment disables it in Wine) the
// factory falls back to the silent driver, and every call answers without sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/sound/DriverStub.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/sound/WAVSoundReader.h"

namespace kavrion::sound {
namespace {

// Starts the sound system where DirectSound cannot load and checks that init still succeeds with a
// DriverStub. The log hook gathers lines here, so the reason for the fallback can be read
// afterwards. Playing then yields null or false, while volumes are still kept.
std::vector<std::string> g_lines;
void collect(const char* line) { g_lines.push_back(line); }

TEST(SoundStubFallbackTest, FactoryFallsBackToTheSilentDriver) {
  filesystem::StorageProvider provider(test::soundFixture("device").c_str());
  ASSERT_TRUE(filesystem::addProvider(&provider));
  WAVSoundReader wav;
  addReader(&wav);
  // Cleared before init, so that g_lines[0] is the first line init logs.
  g_lines.clear();
  setLogHook(collect);
  ASSERT_TRUE(init(Settings{}));
  EXPECT_NE(dynamic_cast<DriverStub*>(getDriver()), nullptr);
  ASSERT_FALSE(g_lines.empty());
  EXPECT_EQ(g_lines[0],
            "kavrion::sound::createDriver: sound dsound8 driver create error: Invalid dsound.dll.");
  EXPECT_TRUE(getDriver()->isReady());
  EXPECT_EQ(getDriver()->getLastError(), nullptr);
  // Shows that the file can be found, so the null and false below come from the silent driver.
  ASSERT_TRUE(filesystem::exists("tone_0.5s.wav"));
  EXPECT_EQ(spawnInstance("tone_0.5s.wav", kGroupMusic), nullptr);
  EXPECT_FALSE(play("tone_0.5s.wav", 1.0f, 0.0f, 0.0f));
  stopAll();
  setVolume(kGroupMusic, 0.5f);
  EXPECT_FLOAT_EQ(getEffectiveVolume(kGroupMusic), 0.5f);
  shutdown();
  setLogHook(nullptr);
  // The reader and the provider are locals, so both are unregistered before they go out of scope.
  removeReader(&wav);
  filesystem::removeProvider(&provider);
}

}  // namespace
}  // namespace kavrion::sound
