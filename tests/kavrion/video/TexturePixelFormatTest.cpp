// Pixel formats: the name and size tables, level sizes, and the conversion a
// texture uses when the device stores another format than the file's.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kavrion/video/PixelFormat.h"

namespace kavrion::video {
namespace {

using Bytes = std::vector<uint8_t>;

// Pins the pixel-format functions to fixed tables: what each format is called and weighs, how
// large a level of it is, and which bytes a conversion writes. The size tests and the conversion
// tests rest on the same layout rule, since a block format is stored in 4 x 4 blocks and a plain
// one in pixels. Conversion tests prefill the destination with 0xEE, so a byte that was skipped,
// or written where it should not be, shows up in the comparison. The block tests build their input
// with block1 and read the result back with pixelAt, which depends on the B, G, R, A byte order in
// memory. No state passes between the tests.
TEST(TexturePixelFormatTest, TablesNameAndSizeEveryFormat) {
  struct Case {
    PixelFormat format;
    const char* name;
    uint32_t bytes;
    bool compressed, depth;
  };
  // Block formats report 0 bytes because one pixel has no whole-byte size of its own, so code must
  // test for 0 before multiplying by it. The last row casts -1 to show that a value outside the
  // table gets the same "none" answer as kFormatNone.
  const Case cases[] = {
      {kFormatA8R8G8B8, "A8R8G8B8", 4, false, false}, {kFormatX8R8G8B8, "X8R8G8B8", 4, false, false},
      {kFormatA4R4G4B4, "A4R4G4B4", 2, false, false}, {kFormatR5G6B5, "R5G6B5", 2, false, false},
      {kFormatA8, "A8", 1, false, false},             {kFormatS3TC1, "S3TC1", 0, true, false},
      {kFormatS3TC5, "S3TC5", 0, true, false},         {kFormatPVRTC2, "PVRTC2", 0, true, false},
      {kFormatPVRTC4, "PVRTC4", 0, true, false},       {kFormatD16Lockable, "D16_LOCKABLE", 2, false, true},
      {kFormatD32, "D32", 4, false, true},             {kFormatD15S1, "D15S1", 2, false, true},
      {kFormatD24S8, "D24S8", 4, false, true},         {kFormatD24X8, "D24X8", 4, false, true},
      {kFormatD24X4S4, "D24X4S4", 4, false, true},     {kFormatD16, "D16", 2, false, true},
      {kFormatNone, "none", 0, false, false},          {static_cast<PixelFormat>(-1), "none", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(pixelFormatName(c.format), c.name);
    EXPECT_EQ(pixelFormatBytes(c.format), c.bytes);
    EXPECT_EQ(isCompressedFormat(c.format), c.compressed);
    EXPECT_EQ(isDepthFormat(c.format), c.depth);
  }
  EXPECT_FALSE(isKnownFormat(kFormatNone));
}

TEST(TexturePixelFormatTest, BlockLevelsRoundUpToWholeBlocks) {
  struct Case {
    PixelFormat format;
    uint32_t width, height;
    uint64_t rowBytes;
    uint32_t rows;
  };
  // Block sizes are rounded up on each axis: S3TC1 at 5 x 3 needs 2 blocks of 8 bytes across, so
  // 16 bytes, and 1 block row. S3TC5 at 9 x 8 needs 3 blocks of 16 bytes, so 48, and 2 rows.
  // PVRTC4 gives zero for both although it is a named format, so a zero size does not mean an
  // unknown format.
  const Case cases[] = {
      {kFormatS3TC1, 256, 128, 64 * 8, 32}, {kFormatS3TC1, 2, 1, 8, 1},  {kFormatS3TC1, 5, 3, 16, 1},
      {kFormatS3TC5, 1, 1, 16, 1},          {kFormatS3TC5, 9, 8, 48, 2}, {kFormatA8R8G8B8, 3, 2, 12, 2},
      {kFormatA8, 7, 1, 7, 1},              {kFormatPVRTC4, 8, 8, 0, 0}, {kFormatNone, 8, 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << pixelFormatName(c.format) << " " << c.width << "x" << c.height);
    EXPECT_EQ(levelRowBytes(c.format, c.width), c.rowBytes);
    EXPECT_EQ(levelRows(c.format, c.height), c.rows);
    EXPECT_EQ(levelBytes(c.format, c.width, c.height), c.rowBytes * c.rows);
  }
  // Header-sized levels stay exact in 64 bits; beyond that the size saturates.
  EXPECT_EQ(levelBytes(kFormatA8R8G8B8, 0xFFFFFFFFu, 0xFFFFu), 0xFFFFFFFFull * 4 * 0xFFFF);
  // Four bytes times nearly 2^64 pixels is about 2^66, which no longer fits. The result must be
  // the maximum, since a wrapped product would look like a small, plausible size.
  EXPECT_EQ(levelBytes(kFormatA8R8G8B8, 0xFFFFFFFFu, 0xFFFFFFFFu), UINT64_MAX);
}

// One pixel converted: the source bytes, the destination bytes.
TEST(TexturePixelFormatTest, ConvertsOnePixelBetweenColourFormats) {
  struct Case {
    PixelFormat from;
    Bytes in;
    PixelFormat to;
    Bytes out;
  };
  // Sixteen-bit pixels are read low byte first: {0x3C, 0x8F} is 0x8F3C, so A=8, R=F, G=3, B=C, and
  // each nibble is doubled to give CC 33 FF 88 in B, G, R, A order. Going down keeps the high
  // bits: {0x40, 0x80, 0xC0, 0xF0} becomes 0xFC84, stored as 84 FC. The unused byte of X8R8G8B8 is
  // ignored on reading and written as 0xFF, and A8 copies its value into all three colours with
  // full alpha.
  const Case cases[] = {
      {kFormatA8, {0x80}, kFormatA8R8G8B8, {0x80, 0x80, 0x80, 0xFF}},
      {kFormatX8R8G8B8, {0x10, 0x20, 0x30, 0x00}, kFormatA8R8G8B8, {0x10, 0x20, 0x30, 0xFF}},
      {kFormatA8R8G8B8, {0x10, 0x20, 0x30, 0x40}, kFormatX8R8G8B8, {0x10, 0x20, 0x30, 0xFF}},
      {kFormatA4R4G4B4, {0x3C, 0x8F}, kFormatA8R8G8B8, {0xCC, 0x33, 0xFF, 0x88}},
      {kFormatR5G6B5, {0x00, 0xF8}, kFormatA8R8G8B8, {0x00, 0x00, 0xFF, 0xFF}},
      {kFormatR5G6B5, {0xE0, 0x07}, kFormatX8R8G8B8, {0x00, 0xFF, 0x00, 0xFF}},
      {kFormatA8R8G8B8, {0xFF, 0x00, 0xFF, 0x80}, kFormatR5G6B5, {0x1F, 0xF8}},
      {kFormatA8R8G8B8, {0x40, 0x80, 0xC0, 0xF0}, kFormatA4R4G4B4, {0x84, 0xFC}},
      {kFormatA8R8G8B8, {1, 2, 3, 4}, kFormatA8R8G8B8, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << pixelFormatName(c.from) << " to " << pixelFormatName(c.to));
    Bytes out(c.out.size(), 0xEE);
    // With a single pixel the whole buffer is one row, so its size also serves as the pitch.
    ASSERT_TRUE(convertPixels(c.from, c.in.data(), c.in.size(), c.to, out.data(), out.size(), 1, 1));
    EXPECT_EQ(out, c.out);
  }
}

TEST(TexturePixelFormatTest, RefusesPairsItCannotMakeAndWritesNothing) {
  struct Case {
    PixelFormat from, to;
  };
  // Support is not symmetric: A8 expands to A8R8G8B8, but the reverse is refused. Equal formats
  // are no free pass either, as kFormatNone to itself fails.
  const Case cases[] = {{kFormatS3TC1, kFormatA8},     {kFormatA8R8G8B8, kFormatS3TC1},
                        {kFormatA8R8G8B8, kFormatA8},  {kFormatPVRTC2, kFormatA8R8G8B8},
                        {kFormatD16, kFormatA8R8G8B8}, {kFormatNone, kFormatA8R8G8B8},
                        {kFormatNone, kFormatNone},    {kFormatA8R8G8B8, kFormatNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << pixelFormatName(c.from) << " to " << pixelFormatName(c.to));
    EXPECT_FALSE(canConvertPixels(c.from, c.to));
    // For a 2 x 2 level, 64 bytes and a pitch of 16 are ample in all these formats, so a refusal
    // here comes from the pair and not from the sizes.
    Bytes in(64, 0x55), out(64, 0xEE);
    EXPECT_FALSE(convertPixels(c.from, in.data(), 16, c.to, out.data(), 16, 2, 2));
    EXPECT_EQ(out, Bytes(64, 0xEE));
  }
  // A pitch below the row's bytes is refused too.
  Bytes in(16, 0x55), out(16, 0xEE);
  // Four A8R8G8B8 pixels need 16 bytes a row, so a destination pitch of 12 fails; in the next call
  // four A8 pixels need 4 and the source pitch is 3. Both must be caught before the first write,
  // as the untouched buffer shows.
  EXPECT_FALSE(convertPixels(kFormatA8, in.data(), 4, kFormatA8R8G8B8, out.data(), 12, 4, 1));
  EXPECT_FALSE(convertPixels(kFormatA8, in.data(), 3, kFormatA8R8G8B8, out.data(), 16, 4, 1));
  EXPECT_EQ(out, Bytes(16, 0xEE));
}

// A DXT1 block: two 5:6:5 colours and sixteen 2-bit indices, one byte per row.
Bytes block1(uint16_t c0, uint16_t c1, uint8_t row0, uint8_t row1 = 0, uint8_t row2 = 0,
             uint8_t row3 = 0) {
  // Both colours are stored low byte first. Within an index byte the leftmost pixel has the lowest
  // two bits, so 0xE4 (11 10 01 00) reads as 0, 1, 2, 3 from left to right.
  return {static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
          static_cast<uint8_t>(c1 >> 8), row0, row1, row2, row3};
}

// Joins the B, G, R, A bytes into 0xAARRGGBB. The pitch is in bytes, and x and y must lie inside
// the buffer because nothing is checked. The alpha byte is widened first, since shifting a
// promoted int by 24 could reach its sign bit.
uint32_t pixelAt(const Bytes& argbBytes, uint32_t pitch, uint32_t x, uint32_t y) {
  const uint8_t* p = argbBytes.data() + y * pitch + x * 4;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

TEST(TexturePixelFormatTest, DecodesS3TCBlocks) {
  // Indices 0, 1, 2, 3 across the first row (0b11100100).
  struct Case {
    const char* what;
    PixelFormat format;
    Bytes block;
    uint32_t row0[4];  // 0xAARRGGBB
  };
  // An alpha block is two end values, then 3-bit indices packed from the lowest bit. Bytes 88 0E
  // form 0x0E88, whose groups from the bottom are 000, 001, 010 and 111.
  Bytes alphaHigh = {255, 0, 0x88, 0x0E, 0, 0, 0, 0};  // indices 0, 1, 2, 7 across row 0
  Bytes alphaLow = {0, 255, 0xB0, 0x0E, 0, 0, 0, 0};   // indices 0, 6, 2, 7 (6: 0, 7: 255)
  // The first colour is the smaller one on purpose: in DXT1 this order would select the
  // three-colour mode, so DXT5 has to ignore it.
  Bytes fourColours = block1(0x0000, 0xFFFF, 0xE4);
  Bytes dxt5High = alphaHigh, dxt5Low = alphaLow;
  // In a DXT5 block the 8 alpha bytes come before the 8 colour bytes, so the colours are appended.
  dxt5High.insert(dxt5High.end(), fourColours.begin(), fourColours.end());
  dxt5Low.insert(dxt5Low.end(), fourColours.begin(), fourColours.end());
  // In DXT1 the order of the two colours picks the mode. With the first larger, indices 2 and 3
  // are thirds: (2 x 255 + 0) / 3 = 0xAA, then 0x55. Otherwise index 2 is the average, 0x7F, and
  // index 3 is transparent black. Alphas work alike: 255 then 0 gives seven steps, so index 2 is 6
  // x 255 / 7 = 218 (0xDA), while 0 then 255 gives five, so index 2 is 255 / 5 = 51 (0x33) and
  // indices 6 and 7 are fixed at 0 and 255.
  const Case cases[] = {
      {"four colours", kFormatS3TC1, block1(0xFFFF, 0x0000, 0xE4),
       {0xFFFFFFFF, 0xFF000000, 0xFFAAAAAA, 0xFF555555}},
      {"three colours and transparent", kFormatS3TC1, block1(0x0000, 0xFFFF, 0xE4),
       {0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F, 0x00000000}},
      {"pure red and blue", kFormatS3TC1, block1(0xF800, 0x001F, 0x00), {0xFFFF0000, 0xFFFF0000,
                                                                        0xFFFF0000, 0xFFFF0000}},
      // DXT5 colour blocks always use four colours, whatever the colour order.
      {"eight alphas", kFormatS3TC5, dxt5High, {0xFF000000, 0x00FFFFFF, 0xDA555555, 0x24AAAAAA}},
      {"six alphas with 0 and 255", kFormatS3TC5, dxt5Low,
       {0x00000000, 0x00FFFFFF, 0x33555555, 0xFFAAAAAA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out(4 * 4 * 4, 0xEE);
    ASSERT_TRUE(convertPixels(c.format, c.block.data(), c.block.size(), kFormatA8R8G8B8, out.data(),
                              16, 4, 4));
    for (uint32_t x = 0; x < 4; ++x) {
      uint32_t got = pixelAt(out, 16, x, 0);
      for (int shift = 0; shift < 32; shift += 8) {  // interpolation may round either way
        EXPECT_NEAR(static_cast<double>((got >> shift) & 0xFF), (c.row0[x] >> shift) & 0xFF, 1)
            << "pixel " << x << " bit " << shift;
      }
    }
  }
}

TEST(TexturePixelFormatTest, PartialBlocksWriteOnlyTheLevelsPixels) {
  // A 5 x 3 level: two blocks across, one block row; the second block is white.
  Bytes blocks = block1(0xF800, 0xF800, 0);
  Bytes white = block1(0xFFFF, 0xFFFF, 0);
  blocks.insert(blocks.end(), white.begin(), white.end());
  const uint32_t pitch = 24;  // 5 pixels and 4 spare bytes
  // One row more than the level has, because a decoded block is four rows high and writing its
  // unused last row would land here.
  Bytes out(pitch * 4, 0xEE);
  ASSERT_TRUE(convertPixels(kFormatS3TC1, blocks.data(), 16, kFormatX8R8G8B8, out.data(), pitch, 5, 3));
  // The four probes sit at the block edge: x = 3 is the last column of the first block, x = 4 the
  // only column kept from the second.
  EXPECT_EQ(pixelAt(out, pitch, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(pixelAt(out, pitch, 3, 2), 0xFFFF0000u);
  EXPECT_EQ(pixelAt(out, pitch, 4, 0), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(out, pitch, 4, 2), 0xFFFFFFFFu);
  for (uint32_t y = 0; y < 4; ++y) {
    // Rows 0 to 2 hold 5 x 4 = 20 bytes of pixels, so their padding starts at 20; row 3 must be
    // untouched from its first byte.
    for (uint32_t x = (y < 3 ? 20 : 0); x < pitch; ++x) EXPECT_EQ(out[y * pitch + x], 0xEE) << x << "," << y;
  }
}

}  // namespace
}  // namespace kavrion::video
