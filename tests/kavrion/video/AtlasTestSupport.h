#pragma once
// What the atlas and font tests share: files in memory through the provider
// registry, image readers that accept a one-line "IMG width height" file under
// the engine's extension order, the recording driver under the facade, and the
// engine log collected line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RecordingDriver.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/ImageReaders.h"
#include "support/MemoryProvider.h"

namespace kavrion::video::test {

// Accepts "IMG width height" files under its extensions; the pixels stay as the
// driver prepared them.
class FakeImageReader : public IImageReader {
 public:
  explicit FakeImageReader(const char* extensions) : IImageReader(extensions) {}

  bool readInfo(filesystem::File* file, ImageInfo& info) override {
    if (!supportsExtension(filesystem::getExtension(file->getName().c_str()))) return false;
    char text[64] = {};
    uint32_t n = file->getSize() < sizeof text - 1 ? file->getSize() : sizeof text - 1;
    if (!file->read(text, n)) return false;
    int width = 0, height = 0;
    if (std::sscanf(text, "IMG %d %d", &width, &height) != 2) return false;
    info = ImageInfo{width, height, 1, kFormatA8R8G8B8};
    return true;
  }
  bool readPixels(filesystem::File* file, const ImageInfo&, MipSurfaces* surfaces,
                  uint32_t) override {
    return file && surfaces;
  }
};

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

inline std::string imageFile(int width, int height) {
  return "IMG " + std::to_string(width) + " " + std::to_string(height);
}

class AtlasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = new RecordingDriver();
    ASSERT_TRUE(startDriverWith(driver_, Settings()));
    filesystem::addProvider(&files_);
    for (auto& reader : readers_) addImageReader(reader.get());
    lines().clear();
    setLogHook(&collect);
  }

  void TearDown() override {
    setLogHook(nullptr);
    for (auto& reader : readers_) removeImageReader(reader.get());
    filesystem::removeProvider(&files_);
    shutdown();
  }

  static std::vector<std::string>& lines() {
    static std::vector<std::string> collected;
    return collected;
  }
  static void collect(const char* line) { lines().push_back(line); }
  static std::vector<std::string> takeLines() {
    std::vector<std::string> out;
    out.swap(lines());
    return out;
  }

  kavrion::test::MemoryProvider files_;
  RecordingDriver* driver_ = nullptr;

 private:
  std::unique_ptr<FakeImageReader> readers_[5] = {
      std::make_unique<FakeImageReader>("dds\0"), std::make_unique<FakeImageReader>("webp\0"),
      std::make_unique<FakeImageReader>("jpg\0jpeg\0"), std::make_unique<FakeImageReader>("png\0"),
      std::make_unique<FakeImageReader>("tga\0")};
};

}  // namespace kavrion::video::test
