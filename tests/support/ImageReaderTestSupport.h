#pragma once
// Shared pieces of the image reader tests: the fixtures made at build time, the
// five readers, surfaces with guard bytes, and the log lines a call produced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/image/JPGImageReader.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/image/TGAImageReader.h"
#include "kavrion/video/image/WEBPImageReader.h"
#include "support/LogCapture.h"
#include "support/MemoryTestFile.h"

namespace kavrion::video::test {

inline std::string fixtureBytes(const std::string& name) {
  std::ifstream in(std::string(ORVU_TEST_BINARY_DIR) + "/image_fixtures/" + name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool hasFixture(const std::string& name) {
  return std::ifstream(std::string(ORVU_TEST_BINARY_DIR) + "/image_fixtures/" + name).good();
}

// A fixture (or changed bytes of one) as an engine file of the given name.
inline std::unique_ptr<kavrion::test::MemoryTestFile> memoryFile(const std::string& bytes,
                                                                 const std::string& name) {
  return std::make_unique<kavrion::test::MemoryTestFile>(bytes, name.c_str());
}

// The levels a driver would lock for an image: each level's rows at a pitch of
// the row's bytes plus extraPitch, preset to rowFill, followed by guard bytes of
// kFill.
class TestSurfaces {
 public:
  static constexpr uint8_t kFill = 0xCD;
  static constexpr size_t kGuard = 64;

  TestSurfaces(const ImageInfo& info, uint32_t levels, uint32_t extraPitch = 0,
               uint8_t rowFill = kFill)
      : rowFill_(rowFill) {
    for (uint32_t l = 0; l < levels; ++l) addLevel(info, l, extraPitch);
  }
  TestSurfaces() = default;

  void addLevel(const ImageInfo& info, uint32_t level, uint32_t extraPitch = 0,
                int32_t pitchOverride = -1) {
    uint32_t w = std::max(1, info.width >> level), h = std::max(1, info.height >> level);
    Level l;
    l.width = w;
    l.pitch = pitchOverride >= 0 ? pitchOverride
                                 : static_cast<int32_t>(levelRowBytes(info.format, w) + extraPitch);
    l.rows = levelRows(info.format, h);
    l.bytes.assign(static_cast<size_t>(l.pitch) * l.rows, rowFill_);
    l.bytes.resize(l.bytes.size() + kGuard, kFill);
    l.number = level;
    levels_.push_back(std::move(l));
    surfaces.count = 0;
    for (Level& each : levels_) surfaces.add({each.bytes.data(), each.pitch, each.number});
  }

  bool guardsIntact() const {
    for (const Level& l : levels_) {
      size_t used = static_cast<size_t>(l.pitch) * l.rows;
      if (!std::all_of(l.bytes.begin() + used, l.bytes.end(), [](uint8_t b) { return b == kFill; }))
        return false;
    }
    return true;
  }

  bool untouched(uint32_t entry) const {
    const auto& b = levels_[entry].bytes;
    return std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == kFill; });
  }

  // The bytes of a pixel of an uncompressed level.
  const uint8_t* pixel(uint32_t entry, uint32_t x, uint32_t y, uint32_t bytesPerPixel) const {
    return levels_[entry].bytes.data() + static_cast<size_t>(levels_[entry].pitch) * y +
           x * bytesPerPixel;
  }

  // The rows of a level without their padding.
  std::string packedRows(uint32_t entry, uint64_t rowBytes) const {
    std::string out;
    const Level& l = levels_[entry];
    for (uint32_t y = 0; y < l.rows; ++y) {
      out.append(reinterpret_cast<const char*>(l.bytes.data()) + size_t(l.pitch) * y, rowBytes);
    }
    return out;
  }

  uint32_t levelCount() const { return static_cast<uint32_t>(levels_.size()); }

  MipSurfaces surfaces;

 private:
  struct Level {
    std::vector<uint8_t> bytes;
    int32_t pitch = 0;
    uint32_t rows = 0;
    uint32_t width = 0;
    uint32_t number = 0;
  };
  std::vector<Level> levels_;
  uint8_t rowFill_ = kFill;
};

// The engine log while a capture lives.
using kavrion::test::LogCapture;

// The five readers, in the application's order.
struct Readers {
  DDSImageReader dds;
  WEBPImageReader webp;
  JPGImageReader jpg;
  PNGImageReader png;
  TGAImageReader tga;

  IImageReader* all[5] = {&dds, &webp, &jpg, &png, &tga};

  // The reader for a fixture, by its extension.
  IImageReader* forName(const std::string& name) {
    std::string ext = name.substr(name.rfind('.') + 1);
    for (IImageReader* reader : all) {
      if (reader->supportsExtension(ext.c_str())) return reader;
    }
    return nullptr;
  }
};

}  // namespace kavrion::video::test
