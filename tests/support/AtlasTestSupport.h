#pragma once
// What the atlas and font tests share: files in memory through the provider
// registry, the fake "IMG" image readers, the recording driver under the facade,
// and the engine log collected line by line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/ImageReaders.h"
#include "support/FakeImages.h"
#include "support/LogLines.h"
#include "support/MemoryProvider.h"
#include "support/RecordingDriver.h"

namespace kavrion::video::test {

// A test-name suffix from a case label: its words joined, each capitalised.
inline std::string caseName(const char* label) {
  std::string name;
  bool capital = true;
  for (const char* p = label; *p; ++p) {
    bool alnum = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
    if (!alnum) {
      capital = true;
      continue;
    }
    name += capital && *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
    capital = false;
  }
  return name;
}

// Names parameterised cases by their label field.
struct ByLabel {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return caseName(info.param.label);
  }
};

class AtlasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = new RecordingDriver();
    ASSERT_TRUE(startDriverWith(driver_, Settings()));
    filesystem::addProvider(&files_);
    readers_ = std::make_unique<FakeImageReaders>();
    kavrion::test::LogLines::install();
  }

  void TearDown() override {
    kavrion::test::LogLines::uninstall();
    readers_.reset();
    filesystem::removeProvider(&files_);
    shutdown();
  }

  static std::vector<std::string>& lines() { return kavrion::test::LogLines::lines(); }
  static std::vector<std::string> takeLines() { return kavrion::test::LogLines::take(); }

  kavrion::test::MemoryProvider files_;
  RecordingDriver* driver_ = nullptr;

 private:
  std::unique_ptr<FakeImageReaders> readers_;
};

}  // namespace kavrion::video::test
