// Every fixture cut short and with single bits flipped: each read fails cleanly
// (false with a diagnostic) or yields the same pixels as the whole file, never
// writes outside its surfaces and never ends the process.
#include "kavrion/core/Limits.h"
#include "support/ImageReaderTestSupport.h"

namespace kavrion::video {
namespace {

using test::TestSurfaces;

// The name does three jobs: it finds the fixture, picks the reader and becomes the test's name.
const char* const kFixtures[] = {
    "png_rgba.png",   "png_rgb.png",        "png_grey.png",       "png_grey1.png",
    "png_interlaced.png", "jpg_colour.jpg", "jpg_grey.jpg",       "webp_lossless.webp",
    "webp_lossy.webp", "tga_24.tga",        "tga_32_rle.tga",     "tga_8.tga",
    "dds_argb.dds",   "dds_dxt1_mips.dds",  "dds_dxt5.dds",       "dds_dxt5_odd.dds",
};

// The defaults describe a refused file. guardsIntact starts true because a read that never reaches
// readPixels has no surfaces to overrun.
struct Outcome {
  bool accepted = false;  // readInfo
  bool decoded = false;   // readPixels
  ImageInfo info = {0, 0, 0, kFormatNone};
  std::vector<std::string> levels;
  bool guardsIntact = true;
};

// Runs both steps of a read as a caller would, with the same checks for whole and damaged files.
// The levels are collected even when readPixels fails, so they mean something only if decoded is
// set.
Outcome readAll(IImageReader* reader, const std::string& bytes, const std::string& name) {
  Outcome o;
  auto file = test::memoryFile(bytes, name);
  o.accepted = reader->readInfo(file.get(), o.info);
  if (!o.accepted) return o;
  // Damage may change the size a header claims, but an accepted description must still be one the
  // engine can hold.
  EXPECT_GE(o.info.width, 1);
  EXPECT_GE(o.info.height, 1);
  EXPECT_LE(o.info.width, int32_t(limits::kMaxImageSide));
  EXPECT_LE(o.info.height, int32_t(limits::kMaxImageSide));
  EXPECT_NE(o.info.format, kFormatNone);
  // A flipped size bit can claim a huge image. Above 4194304 pixels, such as 2048 x 2048, no
  // surfaces are allocated and decoded stays false; the 64-bit product cannot wrap.
  if (uint64_t(o.info.width) * uint64_t(o.info.height) > (1u << 22)) return o;
  TestSurfaces out(o.info, static_cast<uint32_t>(std::min(o.info.mipLevels, 13)));
  o.decoded = reader->readPixels(file.get(), o.info, &out.surfaces, out.surfaces.count);
  o.guardsIntact = out.guardsIntact();
  for (uint32_t l = 0; l < out.levelCount(); ++l) {
    // Each level halves the width but keeps at least one pixel: 6 gives 6, 3, 1, 1.
    uint32_t w = std::max(1, o.info.width >> l);
    o.levels.push_back(out.packedRows(l, levelRowBytes(o.info.format, w)));
  }
  return o;
}

class ImageReaderDamageTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    name_ = GetParam();
    bytes_ = test::fixtureBytes(name_);
    ASSERT_FALSE(bytes_.empty()) << "fixture missing";
    reader_ = readers_.forName(name_);
    whole_ = readAll(reader_, bytes_, name_);
    // The whole file is the yardstick for the cuts, so a fixture that does not decode stops the
    // test here.
    ASSERT_TRUE(whole_.accepted && whole_.decoded);
  }

  test::Readers readers_;
  std::string name_;
  std::string bytes_;
  IImageReader* reader_ = nullptr;
  Outcome whole_;
};

// Every length up to 300 bytes, then about a hundred more spread to the end.
std::vector<size_t> cutLengths(size_t size) {
  std::vector<size_t> lengths;
  // At least 1, since a file under 100 bytes would give a step of 0. For 21992 bytes the step is
  // 219.
  size_t step = std::max<size_t>(1, size / 100);
  for (size_t n = 0; n < size; n += n < 300 ? 1 : step) lengths.push_back(n);
  // The file short of just its last byte is always tried, even if the loop has listed it already.
  // The size must not be 0, which SetUp ensures.
  lengths.push_back(size - 1);
  return lengths;
}

TEST_P(ImageReaderDamageTest, TruncatedFilesFailOrReadTheSamePixels) {
  for (size_t n : cutLengths(bytes_.size())) {
    test::LogCapture log;
    Outcome cut = readAll(reader_, bytes_.substr(0, n), name_);
    EXPECT_TRUE(cut.guardsIntact) << "cut at " << n;
    if (cut.decoded) {
      EXPECT_EQ(cut.levels, whole_.levels) << "cut at " << n << " decoded other pixels";
    } else {
      // A reader that took the file by its name says why it refuses it.
      EXPECT_FALSE(test::LogCapture::lines().empty()) << "cut at " << n;
    }
  }
}

TEST_P(ImageReaderDamageTest, FlippedBitsNeverEscapeTheSurfaces) {
  // Files up to 512 bytes have every byte hit; longer ones are sampled, at no more than 1023
  // places.
  size_t step = bytes_.size() <= 512 ? 1 : bytes_.size() / 512;
  for (size_t at = 0; at < bytes_.size(); at += step) {
    std::string flipped = bytes_;
    // The bit follows the position: byte 10 has bit 2 flipped, a mask of 4.
    flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
    test::LogCapture log;
    Outcome o = readAll(reader_, flipped, name_);
    // Only the guards are compared, because a flipped bit may rightly decode to other pixels.
    EXPECT_TRUE(o.guardsIntact) << "bit flipped at " << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImageReaderDamageTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& ch : name) {
                             // GoogleTest takes only letters, digits and underscores in a name, so
                             // "tga_8.tga" becomes "tga_8_tga". The cast keeps negative chars out
                             // of isalnum, where they are undefined.
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kavrion::video
