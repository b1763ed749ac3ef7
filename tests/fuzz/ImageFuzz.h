#pragma once
// The image targets' body: the bytes as an image file of one extension, made into
// a file texture through the reader registry and filled into surfaces as a driver
// locks them, first on a device that takes every format, then on one that lacks
// all but A8R8G8B8 (so the readers convert), then with padded rows.
#include <algorithm>
#include <vector>

#include "VideoFuzz.h"
#include "kavrion/video/FileBasedTexture.h"
#include "kavrion/video/PixelFormat.h"

namespace kavrion::fuzz {

// Images above this many pixels are described but not filled: the surfaces are
// the driver's memory, not the reader's, and would only slow the run.
constexpr uint64_t kMaxFilledPixels = uint64_t(1) << 22;

class Levels {
 public:
  Levels(const video::Texture& texture, uint32_t extraPitch) {
    uint32_t count = std::min<uint32_t>(uint32_t(texture.mipLevels), video::kMaxMipSurfaces);
    for (uint32_t level = 0; level < count; ++level) {
      uint32_t w = std::max(1, texture.width >> level);
      uint32_t h = std::max(1, texture.height >> level);
      uint64_t row = video::levelRowBytes(texture.format, w) + extraPitch;
      // Each level exactly as large as its rows: a write past them is a finding.
      memory_.emplace_back(size_t(row) * video::levelRows(texture.format, h));
      surfaces.add({memory_.back().data(), int32_t(row), level});
    }
  }

  video::MipSurfaces surfaces;

 private:
  std::vector<std::vector<uint8_t>> memory_;
};

inline void setSubstitutes(bool everyFormat) {
  video::Caps& caps = video::capsRecord();
  for (int32_t f = 0; f < video::kPixelFormatCount; ++f) {
    bool keep = everyFormat || f == video::kFormatA8R8G8B8;
    caps.formatSubstitute[f] = keep ? uint32_t(f) : uint32_t(video::kFormatA8R8G8B8);
  }
}

inline void fillOnce(const char* name, bool everyFormat, uint32_t extraPitch) {
  setSubstitutes(everyFormat);
  LogMark mark;
  filesystem::File* file = filesystem::open(name);
  check(file != nullptr, "the input is not in the registry");
  video::FileBasedTexture texture(file);
  filesystem::close(file);
  if (!texture.isLoaded()) {
    // Only the reader of the name's extension looks past it, and it must say why.
    check(mark.logged(), "an image was refused without a diagnostic");
    return;
  }
  check(texture.width >= 1 && texture.height >= 1, "an accepted image without pixels");
  check(video::isKnownFormat(texture.format), "an accepted image without a format");
  if (uint64_t(texture.width) * uint64_t(texture.height) > kMaxFilledPixels) return;
  Levels levels(texture, extraPitch);
  texture.fill(levels.surfaces);
}

inline void readImage(const uint8_t* data, size_t size, const char* name) {
  VideoWorld& world = VideoWorld::get();
  quietLog();
  world.files.replace(name, bytesOf(data, size));
  fillOnce(name, true, 0);
  fillOnce(name, false, 0);
  fillOnce(name, true, 12);
}

}  // namespace kavrion::fuzz
