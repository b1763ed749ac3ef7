// Every demo sound the content build makes (tools/make-sounds) is taken by one of
// the engine's readers: the WAV files have the plain 44-byte header.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SoundTestSupport.h"
#include "kavrion/sound/OGGSoundReader.h"
#include "kavrion/sound/WAVSoundReader.h"

namespace kavrion::sound {
namespace {

// Walks the recipe list, takes the first word of each line that is neither empty nor a comment as
// a file name, loads the built file and has the reader chosen by its ending describe it. The final
// count keeps an empty list from passing.
TEST(SoundDemoContentTest, EveryDemoSoundIsReadable) {
  const std::string content = std::string(ORVU_TEST_SOURCE_DIR) + "/content/";
  const std::string made = std::string(ORVU_BUILD_DIR) + "/content-generated/sounds/";
  std::ifstream recipes(content + "sound-sources/sounds.txt");
  ASSERT_TRUE(recipes.good());
  OGGSoundReader ogg;
  WAVSoundReader wav;
  int sounds = 0;
  for (std::string line; std::getline(recipes, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::string name;
    std::istringstream(line) >> name;
    std::string bytes = test::loadBytes(made + name);
    ASSERT_FALSE(bytes.empty()) << name << " was not made";
    test::MemoryTestFile file(bytes, name.c_str());
    // The size check must come first: for a name shorter than four characters the unsigned
    // subtraction wraps, and compare throws when its start lies past the end.
    bool isWav = name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
    ISoundReader& reader = isWav ? static_cast<ISoundReader&>(wav) : ogg;
    SoundInfo info;
    ASSERT_TRUE(reader.readInfo(&file, info)) << name;
    EXPECT_GT(info.frameCount, 0u) << name;
    EXPECT_TRUE(info.channels == 1 || info.channels == 2) << name;
    reader.releaseInfo(info);
    ++sounds;
  }
  EXPECT_GT(sounds, 0);
}

}  // namespace
}  // namespace kavrion::sound
