#pragma once
// The image targets' body: the bytes as an image file of one extension, made into
// a file texture through the reader registry and decoded into surfaces as a driver
// locks them: twice on a device that takes every format (tight and padded rows),
// then through the texture's fill on one that takes only A8R8G8B8, so that the
// readers convert.
#include <algorithm>
#include <string>

#include "VideoFuzz.h"
#include "kavrion/video/FileBasedTexture.h"
#include "kavrion/video/PixelFormat.h"
#include "support/ImageReaderTestSupport.h"

namespace kavrion::fuzz {

// Images above this many pixels are described but not filled: the surfaces are
// the driver's memory, not the reader's, and would only slow the run.
constexpr uint64_t kMaxFilledPixels = uint64_t(1) << 22;
// Bytes beyond a row in the padded surfaces, as drivers often lock them.
constexpr uint32_t kRowPadding = 12;
// What the two decodes' surfaces hold before the reader writes them.
constexpr uint8_t kTightFill = 0x00;
constexpr uint8_t kPaddedFill = 0xCD;

inline void setSubstitutes(bool everyFormat) {
  video::Caps& caps = video::capsRecord();
  for (int32_t f = 0; f < video::kPixelFormatCount; ++f) {
    bool keep = everyFormat || f == video::kFormatA8R8G8B8;
    caps.formatSubstitute[f] = keep ? uint32_t(f) : uint32_t(video::kFormatA8R8G8B8);
  }
}

// The surfaces a driver locks for the texture's levels, rows preset to fill.
inline video::test::TestSurfaces surfacesFor(const video::Texture& texture, uint32_t extraPitch,
                                             uint8_t fill) {
  video::ImageInfo info = {texture.width, texture.height, texture.mipLevels, texture.format};
  uint32_t count = std::min<uint32_t>(uint32_t(texture.mipLevels), video::kMaxMipSurfaces);
  return video::test::TestSurfaces(info, count, extraPitch, fill);
}

// The reader's decoding as the texture's fill calls it, with its result: false
// must come with a diagnostic.
inline bool decode(const video::FileBasedTexture& texture, const char* name,
                   video::test::TestSurfaces& levels) {
  filesystem::File* file = filesystem::open(name);
  check(file != nullptr, "the input is not in the registry");
  video::ImageInfo info = {texture.width, texture.height, texture.mipLevels, texture.format};
  LogMark mark;
  bool decoded = texture.reader->readPixels(file, info, &levels.surfaces, levels.surfaces.count);
  filesystem::close(file);
  check(decoded || mark.logged(), "pixels were refused without a diagnostic");
  check(levels.guardsIntact(), "a decode wrote past a level's rows");
  return decoded;
}

// Every level's rows without their padding.
inline std::string packed(const video::Texture& texture, const video::test::TestSurfaces& levels) {
  std::string out;
  for (uint32_t l = 0; l < levels.levelCount(); ++l) {
    uint32_t w = std::max(1, texture.width >> l);
    out += levels.packedRows(l, video::levelRowBytes(texture.format, w));
  }
  return out;
}

// Describes the image on a device that takes every format or only A8R8G8B8 into a
// new texture (the caller releases it); false when it is refused or too large to fill.
inline bool describe(const char* name, bool everyFormat, video::FileBasedTexture*& texture) {
  setSubstitutes(everyFormat);
  filesystem::File* file = filesystem::open(name);
  check(file != nullptr, "the input is not in the registry");
  LogMark mark;
  texture = new video::FileBasedTexture(file);
  filesystem::close(file);
  if (!texture->isLoaded()) {
    // Only the reader of the name's extension looks past it, and it must say why.
    check(mark.logged(), "an image was refused without a diagnostic");
    return false;
  }
  check(texture->width >= 1 && texture->height >= 1, "an accepted image without pixels");
  check(video::isKnownFormat(texture->format), "an accepted image without a format");
  return uint64_t(texture->width) * uint64_t(texture->height) <= kMaxFilledPixels;
}

inline void readImage(const uint8_t* data, size_t size, const char* name) {
  VideoWorld& world = VideoWorld::get();
  quietLog();
  world.files.replace(name, bytesOf(data, size));
  video::FileBasedTexture* texture = nullptr;
  if (describe(name, true, texture)) {
    // Tight rows over zeros, then padded rows over another byte: a decode that
    // succeeds twice must have written the same pixels, every one of them.
    video::test::TestSurfaces tight = surfacesFor(*texture, 0, kTightFill);
    video::test::TestSurfaces padded = surfacesFor(*texture, kRowPadding, kPaddedFill);
    bool first = decode(*texture, name, tight);
    bool second = decode(*texture, name, padded);
    check(first == second, "the same file decoded once and failed once");
    check(!first || packed(*texture, tight) == packed(*texture, padded),
          "a decode left pixels unwritten");
  }
  texture->release();
  // Through the texture's fill, converting into the one format the device takes.
  if (describe(name, false, texture)) {
    video::test::TestSurfaces levels = surfacesFor(*texture, 0, kTightFill);
    texture->fill(levels.surfaces);
    check(levels.guardsIntact(), "a fill wrote past a level's rows");
  }
  texture->release();
  world.checkAllClosed();
}

}  // namespace kavrion::fuzz
