// Every reader over files written by Pillow and ImageMagick: readInfo's description
// and the B, G, R, A bytes readPixels writes for a few pixels.
#include <cstdlib>
#include <sstream>

#include "support/ImageReaderTestSupport.h"

namespace kavrion::video {
namespace {

using test::TestSurfaces;

// One expected pixel, its bytes in the order they have in memory. x and y count from the top left
// corner, also for files stored bottom row first.
struct Pin {
  uint32_t x, y;
  uint8_t b, g, r, a;  // an A8 level compares its one byte with b
};

// The format is held twice because the two steps may differ: png_grey.png is reported as A8 but
// can be read as A8R8G8B8. Size and level count stay as reported.
struct DecodeCase {
  const char* file;
  ImageInfo expected;  // what readInfo reports
  PixelFormat readAs;  // the format asked of readPixels (the driver's)
  int tolerance;       // for the lossy codecs
  std::vector<Pin> pins;
};

// The pattern of make_image_fixtures.py: corners, one inner pixel, background.
const std::vector<Pin> kPattern = {{0, 0, 0, 0, 255, 255},     {7, 0, 0, 255, 0, 128},
                                   {0, 5, 255, 0, 0, 64},      {7, 5, 255, 255, 255, 0},
                                   {3, 2, 51, 34, 17, 102},    {1, 1, 30, 160, 90, 200}};
// The colours of kPattern with alpha 255. It serves X8R8G8B8 too, so the unused fourth byte has to
// be written as 255.
const std::vector<Pin> kOpaquePattern = {{0, 0, 0, 0, 255, 255},   {7, 0, 0, 255, 0, 255},
                                         {0, 5, 255, 0, 0, 255},   {7, 5, 255, 255, 255, 255},
                                         {3, 2, 51, 34, 17, 255},  {1, 1, 30, 160, 90, 255}};
// Only the first value of each colour counts here; the zeros after it fill the struct and are not
// compared.
const std::vector<Pin> kGreyPattern = {{0, 0, 0, 0, 0, 0},     {7, 0, 255, 0, 0, 0},
                                       {0, 5, 64, 0, 0, 0},    {7, 5, 200, 0, 0, 0},
                                       {3, 2, 17, 0, 0, 0},    {1, 1, 120, 0, 0, 0}};
// The same greys widened to four bytes: 64 becomes 64, 64, 64 with alpha 255.
const std::vector<Pin> kGreyAsColour = {{0, 0, 0, 0, 0, 255},       {7, 0, 255, 255, 255, 255},
                                        {0, 5, 64, 64, 64, 255},    {7, 5, 200, 200, 200, 255},
                                        {3, 2, 17, 17, 17, 255},    {1, 1, 120, 120, 120, 255}};
// Quadrant centres of a 16 x 16 image: red, green, blue, white.
const std::vector<Pin> kQuadrants = {{4, 4, 0, 0, 255, 255},
                                     {12, 4, 0, 255, 0, 255},
                                     {4, 12, 255, 0, 0, 255},
                                     {12, 12, 255, 255, 255, 255}};
// The four greys are 85 apart, far more than the tolerance of 6, so swapped quadrants cannot pass.
const std::vector<Pin> kGreyQuadrants = {
    {4, 4, 0, 0, 0, 0}, {12, 4, 85, 0, 0, 0}, {4, 12, 170, 0, 0, 0}, {12, 12, 255, 0, 0, 0}};

// A file appears once for each target format it is tried with, so the pair of file and readAs must
// stay unique: the test names are built from it. The tolerance is 0 wherever the result must be
// exact, and above 0 just for JPEG and lossy WebP.
const DecodeCase kCases[] = {
    {"png_rgba.png", {8, 6, 1, kFormatA8R8G8B8}, kFormatA8R8G8B8, 0, kPattern},
    {"png_rgb.png", {8, 6, 1, kFormatX8R8G8B8}, kFormatX8R8G8B8, 0, kOpaquePattern},
    // Its text inflates to more than the file holds: the chunk limit must not refuse it.
    {"png_long_text.png", {8, 6, 1, kFormatA8R8G8B8}, kFormatA8R8G8B8, 0, kPattern},
    // A driver that stores X8R8G8B8 as A8R8G8B8.
    {"png_rgb.png", {8, 6, 1, kFormatX8R8G8B8}, kFormatA8R8G8B8, 0, kOpaquePattern},
    {"png_interlaced.png", {8, 6, 1, kFormatX8R8G8B8}, kFormatX8R8G8B8, 0, kOpaquePattern},
    {"png_grey.png", {8, 6, 1, kFormatA8}, kFormatA8, 0, kGreyPattern},
    {"png_grey.png", {8, 6, 1, kFormatA8}, kFormatA8R8G8B8, 0, kGreyAsColour},
    {"png_grey1.png",
     {8, 6, 1, kFormatA8},
     kFormatA8,
     0,
     {{0, 0, 0, 0, 0, 0}, {1, 0, 255, 0, 0, 0}, {7, 5, 0, 0, 0, 0}, {3, 2, 0, 0, 0, 0},
      {6, 5, 255, 0, 0, 0}}},
    // The transparent grey value stays an opaque grey: A8 has no room for alpha.
    {"png_grey_trns.png", {8, 6, 1, kFormatA8}, kFormatA8, 0, kGreyPattern},
    {"jpg_colour.jpg", {16, 16, 1, kFormatX8R8G8B8}, kFormatX8R8G8B8, 10, kQuadrants},
    {"jpg_colour.jpeg", {16, 16, 1, kFormatX8R8G8B8}, kFormatA8R8G8B8, 10, kQuadrants},
    {"jpg_grey.jpg", {16, 16, 1, kFormatA8}, kFormatA8, 6, kGreyQuadrants},
    {"jpg_grey.jpg",
     {16, 16, 1, kFormatA8},
     kFormatA8R8G8B8,
     6,
     {{4, 4, 0, 0, 0, 255}, {12, 12, 255, 255, 255, 255}, {12, 4, 85, 85, 85, 255}}},
    {"webp_lossless.webp", {8, 6, 1, kFormatA8R8G8B8}, kFormatA8R8G8B8, 0, kPattern},
    {"webp_lossy.webp", {16, 16, 1, kFormatX8R8G8B8}, kFormatX8R8G8B8, 24, kQuadrants},
    {"tga_24.tga", {8, 6, 1, kFormatX8R8G8B8}, kFormatX8R8G8B8, 0, kOpaquePattern},
    {"tga_32_rle.tga", {8, 6, 1, kFormatA8R8G8B8}, kFormatA8R8G8B8, 0, kPattern},
    {"tga_32_rle_bottom.tga", {8, 6, 1, kFormatA8R8G8B8}, kFormatA8R8G8B8, 0, kPattern},
    {"tga_8.tga", {8, 6, 1, kFormatA8}, kFormatA8, 0, kGreyPattern},
    {"tga_8.tga", {8, 6, 1, kFormatA8}, kFormatA8R8G8B8, 0, kGreyAsColour},
    {"dds_argb.dds", {8, 6, 1, kFormatA8R8G8B8}, kFormatA8R8G8B8, 0, kPattern},
    {"dds_tool_argb.dds", {8, 6, 1, kFormatA8R8G8B8}, kFormatA8R8G8B8, 0, kPattern},
    // Decoded from DXT where the driver lacks S3TC.
    {"dds_dxt1_mips.dds",
     {256, 128, 9, kFormatS3TC1},
     kFormatA8R8G8B8,
     0,
     {{64, 32, 0, 0, 255, 255},
      {192, 32, 0, 255, 0, 255},
      {64, 96, 255, 0, 0, 255},
      {192, 96, 255, 255, 255, 255}}},
    {"dds_dxt5.dds",
     {8, 8, 1, kFormatS3TC5},
     kFormatA8R8G8B8,
     0,
     {{1, 1, 0, 0, 255, 255}, {6, 1, 0, 255, 0, 128}, {1, 6, 255, 0, 0, 64},
      {6, 6, 255, 255, 255, 200}}},
    {"dds_dxt5_odd.dds",
     {6, 5, 1, kFormatS3TC5},
     kFormatA8R8G8B8,
     0,
     {{0, 0, 0, 0, 255, 255}, {5, 0, 0, 255, 0, 128}, {0, 4, 255, 0, 0, 64},
      {5, 4, 255, 255, 255, 200}}},
};

// Prints the bytes as numbers parted by spaces, as in "0 0 255 255"; without the cast the stream
// would write them as characters.
std::string describe(const uint8_t* p, uint32_t bytes) {
  std::ostringstream out;
  for (uint32_t i = 0; i < bytes; ++i) out << (i ? " " : "") << int(p[i]);
  return out.str();
}

// Compares pixels of level 0 only. The format's byte count decides how many channels are checked:
// one for A8, so just b, and four for the 32-bit formats, alpha included. Formats stored in blocks
// have no single pixel to address and cannot be passed here.
void expectPins(const TestSurfaces& out, PixelFormat format, const std::vector<Pin>& pins,
                int tolerance) {
  uint32_t bytes = pixelFormatBytes(format);
  for (const Pin& pin : pins) {
    const uint8_t* p = out.pixel(0, pin.x, pin.y, bytes);
    const uint8_t want[4] = {pin.b, pin.g, pin.r, pin.a};
    for (uint32_t c = 0; c < bytes; ++c) {
      // The bytes are widened to int so that the difference may go below zero. With a tolerance of
      // 10, a wanted 255 accepts 245 and refuses 244.
      EXPECT_LE(std::abs(int(p[c]) - int(want[c])), tolerance)
          << "pixel " << pin.x << "," << pin.y << " is " << describe(p, bytes) << ", wanted "
          << describe(want, bytes);
    }
  }
}

class ImageReaderDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageReaderDecodeTest, ReadsTheImageAndItsPixels) {
  const DecodeCase& c = GetParam();
  test::Readers readers;
  auto file = test::memoryFile(test::fixtureBytes(c.file), c.file);
  // Tells a missing fixture from a reader that refuses a good one.
  ASSERT_GT(file->getSize(), 0u) << "fixture missing";
  IImageReader* reader = readers.forName(c.file);
  ImageInfo info = {0, 0, 0, kFormatNone};
  // Starts before readInfo, so that a failure below can print the reader's own reason.
  test::LogCapture log;
  ASSERT_TRUE(reader->readInfo(file.get(), info)) << log.all();
  EXPECT_EQ(info.width, c.expected.width);
  EXPECT_EQ(info.height, c.expected.height);
  EXPECT_EQ(info.mipLevels, c.expected.mipLevels);
  EXPECT_EQ(info.format, c.expected.format);

  // The caller names the target format in the description, and readPixels converts to it. This
  // comes after the checks above, which need the format readInfo reported, and before the
  // surfaces, which are laid out from it.
  info.format = c.readAs;
  // Padded rows: the readers must follow the surface's pitch.
  TestSurfaces out(info, info.mipLevels, 12);
  // Not an ASSERT: when the read fails, the checks below still tell whether it wrote outside its
  // surfaces or left levels out.
  EXPECT_TRUE(reader->readPixels(file.get(), info, &out.surfaces, out.surfaces.count))
      << log.all();
  EXPECT_TRUE(out.guardsIntact());
  // The pins look at level 0 alone; this makes sure that the smaller levels, such as the other
  // eight of dds_dxt1_mips.dds, were written too.
  for (uint32_t l = 0; l < out.levelCount(); ++l) EXPECT_FALSE(out.untouched(l)) << "level " << l;
  expectPins(out, c.readAs, c.pins, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImageReaderDecodeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) {
                           std::string name = info.param.file;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           // The file name alone would not do: png_rgb.png and others occur twice,
                           // and GoogleTest wants each name once. The format read tells them
                           // apart.
                           return name + "_as_" + pixelFormatName(info.param.readAs);
                         });

// libpng's own test image (interlaced RGBA), against the pixels Pillow decodes.
TEST(ImageReaderRealWorldTest, LibpngTestImageMatchesAnotherDecoder) {
  // The fixture is optional, so a machine without it skips the test instead of failing.
  if (!test::hasFixture("real_pngtest.expected")) GTEST_SKIP() << "libpng-dev examples absent";
  test::Readers readers;
  auto file = test::memoryFile(test::fixtureBytes("real_pngtest.png"), "real_pngtest.png");
  ImageInfo info = {0, 0, 0, kFormatNone};
  ASSERT_TRUE(readers.png.readInfo(file.get(), info));
  // Also guards the comparison below, which reads four bytes for each pixel.
  EXPECT_EQ(info.format, kFormatA8R8G8B8);
  TestSurfaces out(info, 1);
  ASSERT_TRUE(readers.png.readPixels(file.get(), info, &out.surfaces, 1));
  std::istringstream expected(test::fixtureBytes("real_pngtest.expected"));
  std::vector<Pin> pins;
  // Wide integers, because extracting into uint8_t would read one character: "128" would give the
  // code of '1'.
  uint32_t x, y, b, g, r, a;
  // Each record is six numbers, x, y, b, g, r, a. The loop ends at the first record that is
  // incomplete or no number.
  while (expected >> x >> y >> b >> g >> r >> a) {
    pins.push_back({x, y, uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)});
  }
  // With no pins the comparison would pass without looking at a single pixel.
  ASSERT_FALSE(pins.empty());
  // PNG is lossless, so two decoders must agree on every byte and no tolerance is given.
  expectPins(out, kFormatA8R8G8B8, pins, 0);
}

}  // namespace
}  // namespace kavrion::video
