#pragma once
// The engine's pixel formats, with the names used in diagnostics and the bytes
// each pixel takes (0 for the block-compressed formats), the sizes of a level in
// each format, and the conversion used when a device stores an image in another
// format than its file's.
//
// Uncompressed colour pixels are little-endian words in the order the name gives
// from the high byte down: A8R8G8B8 is the bytes B, G, R, A. S3TC1 and S3TC5 store
// 4 x 4 blocks of 8 and 16 bytes; a level's block rows and columns round up.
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

// A value with table entries (0 .. 15).
bool isKnownFormat(PixelFormat format);
// S3TC1, S3TC5, PVRTC2, PVRTC4.
bool isCompressedFormat(PixelFormat format);
// D16_LOCKABLE .. D16.
bool isDepthFormat(PixelFormat format);

// The bytes of one row of a level (for S3TC one row of blocks) and the number of
// such rows; 0 for formats whose layout the engine does not know (PVRTC, none).
uint64_t levelRowBytes(PixelFormat format, uint32_t width);
uint32_t levelRows(PixelFormat format, uint32_t height);
// levelRowBytes x levelRows; UINT64_MAX when that does not fit.
uint64_t levelBytes(PixelFormat format, uint32_t width, uint32_t height);

// True when convertPixels can turn pixels of one format into the other: the colour
// formats A8R8G8B8, X8R8G8B8, A4R4G4B4, R5G6B5, A8, S3TC1 and S3TC5 into
// A8R8G8B8, X8R8G8B8, A4R4G4B4 or R5G6B5, and any format into itself.
bool canConvertPixels(PixelFormat from, PixelFormat to);

// Converts a level of width x height pixels, source rows sourcePitch apart
// (S3TC: block rows), into destination rows destinationPitch apart. A8 becomes
// grey (B = G = R = the value) and opaque; formats without alpha give alpha 255.
// False, with nothing written, when canConvertPixels refuses the pair or a pitch
// is below its row's bytes.
bool convertPixels(PixelFormat from, const uint8_t* source, uint64_t sourcePitch,
                   PixelFormat to, uint8_t* destination, uint64_t destinationPitch,
                   uint32_t width, uint32_t height);

}  // namespace kavrion::video
