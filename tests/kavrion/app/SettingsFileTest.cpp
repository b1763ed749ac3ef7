// The settings file on disk: written through a storage file, read back as the next
// start reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kavrion/app/Settings.h"
#include "kavrion/filesystem/StorageFile.h"

namespace kavrion::app::settings {
namespace {

using filesystem::StorageFile;
using filesystem::StorageMode;

const std::string kPath = ORVU_TEST_BINARY_DIR "/settings_file_test.ini";

void setDefaults() {
  setBool("game_cursor", true);
  setFloat("snd_volume", 0.75f);
  setBool("scr_windowed", false);
  setFloat("mus_volume", 0.45f);
  setBool("scr_vsync", false);
}

bool saveTo(const std::string& path) {
  StorageFile* file = filesystem::openStorageFile(path.c_str(), StorageMode::Write);
  if (!file) return false;
  bool ok = save(file);
  delete file;
  return ok;
}

bool loadFrom(const std::string& path) {
  StorageFile* file = filesystem::openStorageFile(path.c_str(), StorageMode::Read);
  if (!file) return false;
  bool ok = load(file);
  delete file;
  return ok;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(SettingsFile, FirstRunWritesDefaultsAndAChangeSurvivesTheNextStart) {
  std::remove(kPath.c_str());

  // First start: no file, so the defaults stay and the store is dirty.
  create();
  setDefaults();
  EXPECT_FALSE(loadFrom(kPath));
  ASSERT_TRUE(isDirty());
  ASSERT_TRUE(saveTo(kPath));
  EXPECT_EQ(fileBytes(kPath),
            "game_cursor\t= true\r\n"
            "snd_volume\t= 0.75\r\n"
            "scr_windowed\t= false\r\n"
            "mus_volume\t= 0.45\r\n"
            "scr_vsync\t= false\r\n");
  setFloat("snd_volume", 0.3f);
  setBool("scr_windowed", true);
  setUserProfile(40312);
  ASSERT_TRUE(saveTo(kPath));
  destroy();

  // Next start: the file replaces the defaults.
  create();
  setDefaults();
  EXPECT_TRUE(loadFrom(kPath));
  EXPECT_FALSE(isDirty());
  EXPECT_EQ(getFloat("snd_volume"), 0.3f);
  EXPECT_TRUE(getBool("scr_windowed"));
  EXPECT_EQ(getUserProfile(), 40312);
  EXPECT_EQ(getFloat("mus_volume"), 0.45f);
  destroy();
  std::remove(kPath.c_str());
}

}  // namespace
}  // namespace kavrion::app::settings
