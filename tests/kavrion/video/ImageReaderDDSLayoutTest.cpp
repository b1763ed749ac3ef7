// DDS levels as stored: block rows and columns round up, mip counts are clamped
// to what the size allows, and levels nobody asked for are skipped in place.
#include "support/ImageReaderTestSupport.h"

namespace kavrion::video {
namespace {

using test::TestSurfaces;

constexpr uint32_t kDataOffset = 128;

class ImageReaderDDSLayoutTest : public ::testing::Test {
 protected:
  void open(const char* name) {
    bytes_ = test::fixtureBytes(name);
    file_ = test::memoryFile(bytes_, name);
    ASSERT_TRUE(reader_.readInfo(file_.get(), info_));
  }
  std::string stored(uint64_t offset, uint64_t size) const { return bytes_.substr(offset, size); }

  DDSImageReader reader_;
  std::string bytes_;
  std::unique_ptr<kavrion::test::MemoryTestFile> file_;
  ImageInfo info_ = {0, 0, 0, kFormatNone};
};

// 256 x 128 in DXT1: 64 blocks of 8 bytes a row for level 0, one block for 4 x 2,
// 2 x 1 and 1 x 1; the stored bytes are copied as they are.
TEST_F(ImageReaderDDSLayoutTest, DXT1MipChainIsCopiedLevelByLevel) {
  open("dds_dxt1_mips.dds");
  ASSERT_EQ(info_.mipLevels, 9);
  const uint64_t levelSizes[9] = {16384, 4096, 1024, 256, 64, 16, 8, 8, 8};
  TestSurfaces out(info_, 9);
  ASSERT_TRUE(reader_.readPixels(file_.get(), info_, &out.surfaces, 9));
  EXPECT_EQ(levelRowBytes(kFormatS3TC1, 256), 64u * 8u);
  uint64_t offset = kDataOffset;
  for (uint32_t l = 0; l < 9; ++l) {
    uint32_t w = std::max(1, 256 >> l);
    EXPECT_EQ(out.packedRows(l, levelRowBytes(kFormatS3TC1, w)), stored(offset, levelSizes[l]))
        << "level " << l;
    offset += levelSizes[l];
  }
  EXPECT_EQ(offset, bytes_.size());
  EXPECT_TRUE(out.guardsIntact());
}

TEST_F(ImageReaderDDSLayoutTest, SizesThatAreNoMultipleOfFourRoundUpToWholeBlocks) {
  open("dds_dxt5_odd.dds");
  EXPECT_EQ(info_.width, 6);
  EXPECT_EQ(info_.height, 5);
  TestSurfaces out(info_, 1, 16);  // padded: read row by row
  ASSERT_TRUE(reader_.readPixels(file_.get(), info_, &out.surfaces, 1));
  EXPECT_EQ(out.packedRows(0, 32), stored(kDataOffset, 64));
  EXPECT_TRUE(out.guardsIntact());
}

TEST_F(ImageReaderDDSLayoutTest, LevelsNotAskedForAreSkipped) {
  open("dds_dxt1_mips.dds");
  TestSurfaces out;
  out.addLevel(info_, 2);
  out.addLevel(info_, 8);
  ASSERT_TRUE(reader_.readPixels(file_.get(), info_, &out.surfaces, 2));
  EXPECT_EQ(out.packedRows(0, 16 * 8), stored(kDataOffset + 16384 + 4096, 1024));
  EXPECT_EQ(out.packedRows(1, 8), stored(bytes_.size() - 8, 8));
}

// A level whose surface is too narrow is left out; the ones after it still come
// from their own place in the file.
TEST_F(ImageReaderDDSLayoutTest, ANarrowSurfaceDoesNotShiftLaterLevels) {
  open("dds_dxt1_mips.dds");
  TestSurfaces out;
  out.addLevel(info_, 0);
  out.addLevel(info_, 1, 0, 8);  // a row of level 1 is 256 bytes
  out.addLevel(info_, 2);
  EXPECT_FALSE(reader_.readPixels(file_.get(), info_, &out.surfaces, 3));
  EXPECT_TRUE(out.untouched(1));
  EXPECT_EQ(out.packedRows(2, 16 * 8), stored(kDataOffset + 16384 + 4096, 1024));
}

// Reads only the levels the description and the surfaces both have.
TEST_F(ImageReaderDDSLayoutTest, FewerLevelsThanStoredAreFine) {
  open("dds_dxt1_mips.dds");
  ImageInfo oneLevel = info_;
  oneLevel.mipLevels = 1;
  TestSurfaces out(info_, 2);
  EXPECT_TRUE(reader_.readPixels(file_.get(), oneLevel, &out.surfaces, 2));
  EXPECT_FALSE(out.untouched(0));
  EXPECT_TRUE(out.untouched(1));
}

// A header asking for 1000 levels of a 256 x 128 image gets the 9 its size has.
TEST_F(ImageReaderDDSLayoutTest, MipCountIsClampedToTheSize) {
  open("dds_many_mips.dds");
  EXPECT_EQ(info_.mipLevels, 9);
  // The count flag without a count still means one level.
  std::string zero = bytes_;
  zero[28] = zero[29] = zero[30] = zero[31] = 0;
  auto file = test::memoryFile(zero, "zero.dds");
  ASSERT_TRUE(reader_.readInfo(file.get(), info_));
  EXPECT_EQ(info_.mipLevels, 1);
}

// Claimed levels that the file does not hold are refused at once.
TEST_F(ImageReaderDDSLayoutTest, ShortDataIsRefusedByReadInfo) {
  open("dds_dxt1_mips.dds");
  auto file = test::memoryFile(bytes_.substr(0, bytes_.size() - 1), "short.dds");
  test::LogCapture log;
  EXPECT_FALSE(reader_.readInfo(file.get(), info_));
  EXPECT_TRUE(log.contains("shorter than its 9 levels")) << log.all();
}

}  // namespace
}  // namespace kavrion::video
