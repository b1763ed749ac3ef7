#pragma once
// Shared by the game data tests: the demo data of content/data served from memory
// with single files replaced or left out, the fixtures of malformed/, and the
// diagnostics of a load.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "orvu/data/GameData.h"
#include "support/LogCapture.h"
#include "support/MemoryProvider.h"

namespace orvu::test {

inline const char* const kDataFiles[] = {"resources.xml",  "buildings.xml", "decorations.xml",
                                         "exchangers.xml", "obstacles.xml", "settings.xml"};

inline std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string demoFile(const char* name) {
  return readHostFile(std::string(ORVU_TEST_SOURCE_DIR) + "/content/data/" + name);
}

inline std::string fixtureFile(const std::string& name) {
  return readHostFile(std::string(ORVU_TEST_SOURCE_DIR) + "/tests/orvu/data/malformed/" + name);
}

inline std::vector<std::string>& loggedLines() { return kavrion::test::LogCapture::lines(); }

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(kavrion::filesystem::addProvider(&files_)); }
  void TearDown() override {
    GameData::free();
    kavrion::filesystem::removeProvider(&files_);
  }

  // The six demo files but the one left out; put replaces one of them.
  void putDemoData(const char* except = "") {
    for (const char* name : kDataFiles) {
      if (std::string(name) != except) files_.replace(name, demoFile(name));
    }
  }
  void put(const char* name, const std::string& bytes) { files_.replace(name, bytes); }

  // The load over the demo data with the given replacements.
  bool loadWith(const char* name, const std::string& bytes) {
    putDemoData();
    put(name, bytes);
    return GameData::load();
  }

  bool logged(const std::string& part) const { return capture_.contains(part); }
  std::string log() const { return capture_.all(); }

  kavrion::test::LogCapture capture_;
  kavrion::test::MemoryProvider files_;
};

}  // namespace orvu::test
