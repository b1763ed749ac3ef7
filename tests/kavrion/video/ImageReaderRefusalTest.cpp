// Files the readers refuse, and why: the reason reaches the log. Also the formats
// a reader will not make from a file's pixels.
#include "kavrion/video/Video.h"
#include "support/ImageReaderTestSupport.h"

namespace kavrion::video {
namespace {

using test::TestSurfaces;

struct RefusalCase {
  const char* file;
  const char* logged;  // part of the diagnostic; null when the reader stays silent
};

const RefusalCase kRefusals[] = {
    {"png_16.png", "16-bit"},
    {"png_palette.png", "colour type 3"},
    {"png_grey_alpha.png", "colour type 4"},
    {"png_big.png", "20000 x 6"},
    // Found by fuzzing: libpng allocated the 1.2 GB a chunk claimed before reading it.
    {"png_forged_chunk.png", "'png_forged_chunk.png': the file ends early"},
    {"jpg_big.jpg", "20000 x 16"},
    // Metadata blocks push the header past the part of the file the reader reads.
    {"jpg_late_header.jpg",
     "kavrion::video::JPGImageReader::readInfo: 'jpg_late_header.jpg' has no JPEG header in its "
     "first 20480 bytes"},
    {"dds_no_pixel_format.dds", "no valid header"},
    {"dds_pitch_and_size.dds", "no valid header"},
    {"dds_none.dds", "no pixel format the engine can store"},
    {"dds_big.dds", "20000 x 6"},
    {"tga_palette.tga", "File 'tga_palette.tga' has palette. Don't load palleted TGA!"},
    {"tga_rtl.tga", "File 'tga_rtl.tga' write Right to Left pixel data. Don't load!"},
    {"tga_16.tga", "no pixel format the engine can store"},
    {"tga_big.tga", "20000 x 6"},
    {"tga_rle_forged_size.tga", "'tga_rle_forged_size.tga' is shorter than its pixels"},
};

class ImageReaderRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ImageReaderRefusalTest, RefusesWithItsReason) {
  const RefusalCase& c = GetParam();
  test::Readers readers;
  auto file = test::memoryFile(test::fixtureBytes(c.file), c.file);
  ASSERT_GT(file->getSize(), 0u) << "fixture missing";
  ImageInfo info = {0, 0, 0, kFormatNone};
  test::LogCapture log;
  EXPECT_FALSE(readers.forName(c.file)->readInfo(file.get(), info));
  EXPECT_TRUE(log.contains(c.logged)) << log.all();
  // Nothing is carried into the caller's description.
  EXPECT_EQ(info.format, kFormatNone);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImageReaderRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           std::string name = info.param.file;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(ImageReaderExtensionTest, ExtensionsCompareExactly) {
  test::Readers readers;
  std::string png = test::fixtureBytes("upper.PNG");
  for (const char* name : {"upper.PNG", "upper.Png", "upper", "upper.png.bak", "dir.png/upper"}) {
    auto file = test::memoryFile(png, name);
    for (IImageReader* reader : readers.all) {
      ImageInfo info = {0, 0, 0, kFormatNone};
      EXPECT_FALSE(reader->readInfo(file.get(), info)) << name << " " << reader->getExtension(0);
    }
  }
  auto lower = test::memoryFile(png, "dir.x/upper.png");
  ImageInfo info = {0, 0, 0, kFormatNone};
  EXPECT_TRUE(readers.png.readInfo(lower.get(), info));
}

// The device's largest texture bounds every reader; without a device the engine's
// own limit does.
class ImageReaderDeviceLimitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    capsRecord().maxTextureWidth = 0;
    capsRecord().maxTextureHeight = 0;
  }
};

TEST_F(ImageReaderDeviceLimitTest, ImagesAboveTheDeviceMaximumAreRefused) {
  test::Readers readers;
  for (const char* name : {"png_rgba.png", "jpg_colour.jpg", "webp_lossless.webp", "tga_24.tga",
                           "dds_argb.dds"}) {
    auto file = test::memoryFile(test::fixtureBytes(name), name);
    IImageReader* reader = readers.forName(name);
    ImageInfo info = {0, 0, 0, kFormatNone};
    capsRecord().maxTextureWidth = 4096;
    capsRecord().maxTextureHeight = 4096;
    EXPECT_TRUE(reader->readInfo(file.get(), info)) << name;
    capsRecord().maxTextureWidth = 4096;
    capsRecord().maxTextureHeight = 5;  // every fixture is at least 6 high
    test::LogCapture log;
    EXPECT_FALSE(reader->readInfo(file.get(), info)) << name;
    EXPECT_TRUE(log.contains("images must be 1 x 1 to 4096 x 5")) << log.all();
  }
}

// What a reader cannot make from the file's pixels it refuses; the surface is
// left as it was.
TEST(ImageReaderFormatTest, UnmakeableTargetsLeaveTheSurfaceUntouched) {
  struct Case {
    const char* file;
    PixelFormat target;
    const char* logged;
  };
  const Case cases[] = {
      {"png_grey.png", kFormatR5G6B5, "PNGImageReader can't read A8 png in R5G6B5 format."},
      {"png_rgba.png", kFormatX8R8G8B8,
       "PNGImageReader can't read A8R8G8B8 png in X8R8G8B8 format."},
      {"jpg_colour.jpg", kFormatS3TC1, "can't make S3TC1 pixels"},
      {"webp_lossless.webp", kFormatA8, "can't make A8 pixels"},
      {"tga_24.tga", kFormatA8, "can't make A8 pixels"},
      {"dds_argb.dds", kFormatS3TC5, "can't make S3TC5 pixels"},
  };
  test::Readers readers;
  for (const Case& c : cases) {
    auto file = test::memoryFile(test::fixtureBytes(c.file), c.file);
    IImageReader* reader = readers.forName(c.file);
    ImageInfo info = {0, 0, 0, kFormatNone};
    ASSERT_TRUE(reader->readInfo(file.get(), info)) << c.file;
    info.format = c.target;
    TestSurfaces out(info, 1);
    test::LogCapture log;
    EXPECT_FALSE(reader->readPixels(file.get(), info, &out.surfaces, 1)) << c.file;
    EXPECT_TRUE(out.untouched(0)) << c.file;
    EXPECT_TRUE(log.contains(c.logged)) << c.file << "\n" << log.all();
  }
}

// readPixels re-reads the file: a description that no longer fits it, or no
// file or surfaces, writes nothing.
TEST(ImageReaderFormatTest, ReadPixelsNeedsTheImageItWasDescribed) {
  test::Readers readers;
  for (const char* name : {"png_rgba.png", "jpg_colour.jpg", "webp_lossless.webp",
                           "tga_32_rle.tga", "dds_argb.dds"}) {
    auto file = test::memoryFile(test::fixtureBytes(name), name);
    IImageReader* reader = readers.forName(name);
    ImageInfo info = {0, 0, 0, kFormatNone};
    ASSERT_TRUE(reader->readInfo(file.get(), info)) << name;
    ImageInfo wider = info;
    wider.width += 1;
    TestSurfaces out(wider, 1);
    EXPECT_FALSE(reader->readPixels(file.get(), wider, &out.surfaces, 1)) << name;
    EXPECT_TRUE(out.untouched(0)) << name;
    EXPECT_FALSE(reader->readPixels(nullptr, info, &out.surfaces, 1)) << name;
    EXPECT_FALSE(reader->readPixels(file.get(), info, nullptr, 1)) << name;
    TestSurfaces none;
    EXPECT_FALSE(reader->readPixels(file.get(), info, &none.surfaces, 0)) << name;
    // A pitch below the row: nothing is read into it.
    TestSurfaces narrow;
    narrow.addLevel(info, 0, 0, static_cast<int32_t>(levelRowBytes(info.format, info.width) - 1));
    EXPECT_FALSE(reader->readPixels(file.get(), info, &narrow.surfaces, 1)) << name;
    EXPECT_TRUE(narrow.untouched(0)) << name;
  }
}

}  // namespace
}  // namespace kavrion::video
