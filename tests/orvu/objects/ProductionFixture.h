#pragma once
// The production buildings' stage: a playing level of one element over the demo
// data and the test atlases (0.2 s animations), the recording sound, reports
// cleared, and the demo data patched for a case.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelProductionUnit.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {

class ProductionFixture : public LevelObjectsFixture {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    LevelProductionUnit::clearReports();
    construction::clearTableReports();
  }
  void TearDown() override {
    level_.reset();
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  // The first T of the elements on a playing level, reachable.
  template <typename T>
  T* place(const std::string& elements, const std::string& maximum = "") {
    level_ = std::make_unique<Level>();
    EXPECT_TRUE(loadLevel(*level_, "<maximum_grade " + maximum + "/>" + elements));
    level_->state = kLevelPlaying;
    T* made = find<T>(*level_);
    if (made) made->unreachable = false;
    return made;
  }
  // Replaces a piece of a demo data file and loads the data again.
  void patchData(const char* file, const std::string& from, const std::string& to) {
    std::string text = demoFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    files_.replace(file, text);
    GameData::free();
    ASSERT_TRUE(GameData::load());
  }
  // How many of the lines logged since the last call hold the text.
  int saidLines(const char* text) {
    int said = 0;
    for (const std::string& line : takeLines()) said += line.find(text) != std::string::npos;
    return said;
  }
  void wear(std::initializer_list<int32_t> artefacts) {
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    for (int32_t a : artefacts) profileStore().currentUser().equipped[a / 4] = a;
  }

  std::unique_ptr<Level> level_;
  RecordingSound* sound_ = nullptr;
};

}  // namespace orvu::test
