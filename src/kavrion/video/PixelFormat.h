#pragma once
// The engine's pixel formats, with the names used in diagnostics and the bytes
// each pixel takes (0 for the block-compressed formats).
#include <cstdint>

namespace kavrion::video {

enum PixelFormat : int32_t {
  kFormatA8R8G8B8 = 0,
  kFormatX8R8G8B8,
  kFormatA4R4G4B4,
  kFormatR5G6B5,
  kFormatA8,
  kFormatS3TC1,
  kFormatS3TC5,
  kFormatPVRTC2,
  kFormatPVRTC4,
  kFormatD16Lockable,
  kFormatD32,
  kFormatD15S1,
  kFormatD24S8,
  kFormatD24X8,
  kFormatD24X4S4,
  kFormatD16,
  kFormatNone
};
constexpr int32_t kPixelFormatCount = 16;  // formats with table entries (None has none)

// "none" for a value outside the tables.
const char* pixelFormatName(PixelFormat format);
// 0 for the compressed formats and for values outside the tables.
uint32_t pixelFormatBytes(PixelFormat format);

}  // namespace kavrion::video
