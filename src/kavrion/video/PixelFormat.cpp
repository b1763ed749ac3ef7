// Names, sizes and conversion of the engine's pixel formats.
#include "kavrion/video/PixelFormat.h"

#include <cstring>
#include <memory>
#include <new>

namespace kavrion::video {

namespace {
// Both tables are indexed by the format's value, so their entries must stay in the enum's order.
const char* const kNames[kPixelFormatCount] = {
    "A8R8G8B8", "X8R8G8B8", "A4R4G4B4", "R5G6B5", "A8",    "S3TC1",  "S3TC5",   "PVRTC2",
    "PVRTC4",   "D16_LOCKABLE", "D32",  "D15S1",  "D24S8", "D24X8",  "D24X4S4", "D16"};
// Zero marks the compressed formats, which have no whole number of bytes per pixel; levelRowBytes
// sizes the S3TC ones by blocks instead.
const uint8_t kBytes[kPixelFormatCount] = {4, 4, 2, 2, 1, 0, 0, 0, 0, 2, 4, 2, 4, 4, 4, 2};

bool isS3TC(PixelFormat format) { return format == kFormatS3TC1 || format == kFormatS3TC5; }

// This range test and the next depend on the enum's order: the formats that can be read run from
// A8R8G8B8 to S3TC5, those that can be written stop at R5G6B5.
bool isDecodable(PixelFormat format) { return format >= kFormatA8R8G8B8 && format <= kFormatS3TC5; }

bool isEncodable(PixelFormat format) { return format >= kFormatA8R8G8B8 && format <= kFormatR5G6B5; }

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The high bits are repeated in the low ones so that the full range is reached: 15 becomes 255,
// and in expand5 31 becomes 248 | 7 = 255 where a plain shift would stop at 248.
uint32_t expand4(uint32_t v) { return (v << 4) | v; }
uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }

// Reading byte by byte fixes the order as low byte first and needs no alignment of p.
uint32_t load16(const uint8_t* p) { return p[0] | (static_cast<uint32_t>(p[1]) << 8); }

uint32_t from565(uint32_t v) {
  return argb(255, expand5(v >> 11), expand6((v >> 5) & 0x3F), expand5(v & 0x1F));
}

// One row of an uncompressed format as 0xAARRGGBB.
void decodeRow(PixelFormat from, const uint8_t* in, uint32_t width, uint32_t* out) {
  for (uint32_t x = 0; x < width; ++x) {
    switch (from) {
      case kFormatA8R8G8B8: out[x] = argb(in[3], in[2], in[1], in[0]); in += 4; break;
      case kFormatX8R8G8B8: out[x] = argb(255, in[2], in[1], in[0]); in += 4; break;
      case kFormatA4R4G4B4: {
        uint32_t v = load16(in);
        out[x] = argb(expand4(v >> 12), expand4((v >> 8) & 15), expand4((v >> 4) & 15),
                      expand4(v & 15));
        in += 2;
        break;
      }
      case kFormatR5G6B5: out[x] = from565(load16(in)); in += 2; break;
      // An A8 byte becomes an opaque grey: 0x40 gives 0xFF404040. S3TC does not reach this
      // default, because convertBands sends it to decodeBlock.
      default: out[x] = argb(255, *in, *in, *in); in += 1; break;  // A8
    }
  }
}

// The four colours of a block; three and transparent black when c0 <= c1 and the
// block may use that mode (S3TC1).
void blockColours(const uint8_t* block, bool threeColourMode, uint32_t colours[4]) {
  uint32_t c0 = load16(block), c1 = load16(block + 2);
  uint32_t a = from565(c0), b = from565(c1);
  // Mixes red, green and blue separately and leaves alpha at 255; 255 and 0 with weights 2 and 1
  // over 3 give 170.
  auto mix = [&](uint32_t wa, uint32_t wb, uint32_t div) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
      out |= ((wa * ca + wb * cb) / div) << shift;
    }
    return out;
  };
  colours[0] = a;
  colours[1] = b;
  // The order of the two stored colours selects the mode. S3TC5 passes false and gets four opaque
  // colours in either order, since its alpha is stored apart.
  if (threeColourMode && c0 <= c1) {
    colours[2] = mix(1, 1, 2);
    colours[3] = 0;
  } else {
    colours[2] = mix(2, 1, 3);
    colours[3] = mix(1, 2, 3);
  }
}

void blockAlphas(const uint8_t* block, uint8_t alphas[8]) {
  uint32_t a0 = block[0], a1 = block[1];
  alphas[0] = static_cast<uint8_t>(a0);
  alphas[1] = static_cast<uint8_t>(a1);
  // The order of the end points selects the ramp. 255 and 0 give six steps between them, the first
  // (6 x 255) / 7 = 218; otherwise there are four steps, and the last two entries are fixed at 0
  // and 255.
  if (a0 > a1) {
    for (uint32_t i = 1; i < 7; ++i) alphas[i + 1] = static_cast<uint8_t>(((7 - i) * a0 + i * a1) / 7);
  } else {
    for (uint32_t i = 1; i < 5; ++i) alphas[i + 1] = static_cast<uint8_t>(((5 - i) * a0 + i * a1) / 5);
    alphas[6] = 0;
    alphas[7] = 255;
  }
}

// One 4 x 4 block into out (rows stride apart).
void decodeBlock(PixelFormat from, const uint8_t* block, uint32_t* out, uint32_t stride) {
  uint8_t alphas[8] = {};
  uint64_t alphaBits = 0;
  if (from == kFormatS3TC5) {
    blockAlphas(block, alphas);
    // Bytes 2 to 7 hold sixteen 3-bit indices, lowest byte first, so loading from the top down
    // leaves pixel 0 in the lowest bits.
    for (int i = 7; i >= 2; --i) alphaBits = (alphaBits << 8) | block[i];
    // The colour half follows the 8 alpha bytes; from here on both formats share one layout.
    block += 8;
  }
  uint32_t colours[4];
  blockColours(block, from == kFormatS3TC1, colours);
  // The last byte is widened to unsigned before its shift, because 24 places could reach the sign
  // bit of an int.
  uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) |
                     (static_cast<uint32_t>(block[7]) << 24);
  // Pixels run row by row from the lowest bits: pixel 6 takes bits 12 and 13 and lands in row 1,
  // column 2. All 16 are written, so out needs room for a whole block.
  for (uint32_t i = 0; i < 16; ++i) {
    uint32_t colour = colours[(indices >> (2 * i)) & 3];
    if (from == kFormatS3TC5) {
      colour = (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alphas[(alphaBits >> (3 * i)) & 7]) << 24);
    }
    out[(i / 4) * stride + i % 4] = colour;
  }
}

void encodeRow(PixelFormat to, const uint32_t* in, uint32_t width, uint8_t* out) {
  for (uint32_t x = 0; x < width; ++x) {
    uint32_t c = in[x];
    uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (to == kFormatA8R8G8B8 || to == kFormatX8R8G8B8) {
      out[0] = static_cast<uint8_t>(b);
      out[1] = static_cast<uint8_t>(g);
      out[2] = static_cast<uint8_t>(r);
      out[3] = static_cast<uint8_t>(to == kFormatX8R8G8B8 ? 255 : a);
      out += 4;
      continue;
    }
    // Low bits are cut, not rounded: 0xFF8040C0 becomes 16, 16 and 24 in R5G6B5, or 0x8218.
    uint32_t v = to == kFormatA4R4G4B4
                     ? ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)
                     : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out += 2;
  }
}

void copyRows(const uint8_t* source, uint64_t sourcePitch, uint8_t* destination,
              uint64_t destinationPitch, uint64_t rowBytes, uint32_t rows) {
  // Rows are copied one at a time because the pitches may differ; padding behind a destination row
  // stays untouched.
  for (uint32_t y = 0; y < rows; ++y) {
    std::memcpy(destination + y * destinationPitch, source + y * sourcePitch,
                static_cast<size_t>(rowBytes));
  }
}

// Decodes the source band by band (one row, or one block row of four) into 32-bit
// pixels and encodes each pixel row into the destination.
bool convertBands(PixelFormat from, const uint8_t* source, uint64_t sourcePitch, PixelFormat to,
                  uint8_t* destination, uint64_t destinationPitch, uint32_t width,
                  uint32_t height) {
  uint32_t band = isS3TC(from) ? 4 : 1;
  // Rounded up to whole blocks, since decodeBlock writes four pixels across even at the right
  // edge: a width of 5 needs 8. The 64-bit sum keeps a huge width from wrapping.
  uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
  uint64_t count = stride * band;
  if (count > SIZE_MAX / sizeof(uint32_t)) return false;
  // A failed allocation turns into false instead of an exception, and it happens before the first
  // write to the destination.
  std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[static_cast<size_t>(count)]);
  if (!pixels) return false;
  uint32_t blockBytes = from == kFormatS3TC1 ? 8 : 16;
  for (uint32_t row = 0; row < levelRows(from, height); ++row) {
    const uint8_t* in = source + row * sourcePitch;
    if (band == 1) {
      decodeRow(from, in, width, pixels.get());
    } else {
      for (uint64_t x = 0; x < stride; x += 4) {
        decodeBlock(from, in + (x / 4) * blockBytes, pixels.get() + x, static_cast<uint32_t>(stride));
      }
    }
    // The second condition drops the rows that pad the last block: with a height of 6 the second
    // band writes two rows, not four, and so stays inside the destination.
    for (uint32_t y = 0; y < band && row * band + y < height; ++y) {
      encodeRow(to, pixels.get() + y * stride, width,
                destination + (static_cast<uint64_t>(row) * band + y) * destinationPitch);
    }
  }
  return true;
}
}  // namespace

const char* pixelFormatName(PixelFormat format) {
  return isKnownFormat(format) ? kNames[format] : "none";
}

uint32_t pixelFormatBytes(PixelFormat format) {
  return isKnownFormat(format) ? kBytes[format] : 0;
}

// Guards the table lookups above, so both bounds matter: a value below zero is rejected too.
bool isKnownFormat(PixelFormat format) { return format >= 0 && format < kPixelFormatCount; }

bool isCompressedFormat(PixelFormat format) {
  return format >= kFormatS3TC1 && format <= kFormatPVRTC4;
}

bool isDepthFormat(PixelFormat format) { return format >= kFormatD16Lockable && format <= kFormatD16; }

uint64_t levelRowBytes(PixelFormat format, uint32_t width) {
  if (isS3TC(format)) {
    // Partial blocks count as whole ones: an S3TC1 row 5 pixels wide takes 2 blocks, or 16 bytes.
    return ((static_cast<uint64_t>(width) + 3) / 4) * (format == kFormatS3TC1 ? 8 : 16);
  }
  return static_cast<uint64_t>(width) * pixelFormatBytes(format);
}

// Counts block rows for S3TC, so a height of 6 gives 2. A format without a byte size gives 0.
uint32_t levelRows(PixelFormat format, uint32_t height) {
  if (isS3TC(format)) return static_cast<uint32_t>((static_cast<uint64_t>(height) + 3) / 4);
  return pixelFormatBytes(format) ? height : 0;
}

uint64_t levelBytes(PixelFormat format, uint32_t width, uint32_t height) {
  uint64_t row = levelRowBytes(format, width);
  uint32_t rows = levelRows(format, height);
  // A product too large for 64 bits is reported as the maximum, so that it cannot wrap to a small
  // size; testing row first avoids a division by zero.
  if (row != 0 && rows > UINT64_MAX / row) return UINT64_MAX;
  return row * rows;
}

bool canConvertPixels(PixelFormat from, PixelFormat to) {
  // A known format can be copied to itself even if it cannot be decoded; a real conversion needs a
  // readable source and a writable target.
  if (from == to) return isKnownFormat(from);
  return isDecodable(from) && isEncodable(to);
}

bool convertPixels(PixelFormat from, const uint8_t* source, uint64_t sourcePitch,
                   PixelFormat to, uint8_t* destination, uint64_t destinationPitch,
                   uint32_t width, uint32_t height) {
  if (!canConvertPixels(from, to) || !source || !destination) return false;
  // A pitch shorter than its row would make rows overlap or run past their end. The buffers' total
  // sizes are not known here, so the caller must provide levelRows rows of each pitch.
  if (sourcePitch < levelRowBytes(from, width) || destinationPitch < levelRowBytes(to, width)) {
    return false;
  }
  // Equal formats skip the decoding, which keeps the bytes exact and lets S3TC through although it
  // cannot be encoded.
  if (from == to) {
    copyRows(source, sourcePitch, destination, destinationPitch, levelRowBytes(from, width),
             levelRows(from, height));
    return true;
  }
  return convertBands(from, source, sourcePitch, to, destination, destinationPitch, width, height);
}

}  // namespace kavrion::video
