// The reader registry: order, duplicates, capacity, removal and lookup by
// extension.
#include "kavrion/core/Limits.h"
#include "support/ImageReaderTestSupport.h"

namespace kavrion::video {
namespace {

// Drives the shared list of image readers through its free functions and checks what each call
// leaves behind. The list outlives a single test, so TearDown removes entry 0 until the count is
// zero; that works because removal moves the later entries down. The list hands back the very
// pointers it was given, and readers_ supplies one object per format in the order dds, webp, jpg,
// png, tga.
class ImageReaderRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    while (getImageReaderCount() > 0) removeImageReader(getImageReader(0));
  }
  test::Readers readers_;
};

TEST_F(ImageReaderRegistryTest, KeepsRegistrationOrderAndLogsEachNewReaderOnce) {
  test::LogCapture log;
  for (IImageReader* reader : readers_.all) EXPECT_TRUE(addImageReader(reader));
  // Adding the same pointer again, or null, returns false and writes no line, so the log expected
  // below still has five entries.
  EXPECT_FALSE(addImageReader(&readers_.png));
  EXPECT_FALSE(addImageReader(nullptr));
  ASSERT_EQ(getImageReaderCount(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(getImageReader(i), readers_.all[i]);
  EXPECT_EQ(getImageReader(5), nullptr);
  const std::vector<std::string> expected = {
      "Add new texture reader for: dds", "Add new texture reader for: webp",
      "Add new texture reader for: jpg", "Add new texture reader for: png",
      "Add new texture reader for: tga"};
  EXPECT_EQ(test::LogCapture::lines(), expected);
}

TEST_F(ImageReaderRegistryTest, RemovalMovesLaterReadersDown) {
  for (IImageReader* reader : readers_.all) addImageReader(reader);
  // jpg is at index 2 of five, so its removal brings png from 3 to 2 and tga from 4 to 3.
  removeImageReader(&readers_.jpg);
  removeImageReader(&readers_.jpg);  // no longer there: nothing
  ASSERT_EQ(getImageReaderCount(), 4u);
  EXPECT_EQ(getImageReader(2), &readers_.png);
  EXPECT_EQ(getImageReader(3), &readers_.tga);
}

TEST_F(ImageReaderRegistryTest, AReaderPastTheCapacityIsLoggedButNotStored) {
  std::vector<std::unique_ptr<TGAImageReader>> many;
  // Separate objects of one type fill the list: a duplicate is recognised by its address, not by
  // its extension.
  for (uint32_t i = 0; i < limits::kMaxReaders; ++i) {
    many.push_back(std::make_unique<TGAImageReader>());
    ASSERT_TRUE(addImageReader(many.back().get()));
  }
  test::LogCapture log;
  EXPECT_FALSE(addImageReader(&readers_.dds));
  EXPECT_EQ(getImageReaderCount(), limits::kMaxReaders);
  EXPECT_TRUE(log.contains("Add new texture reader for: dds"));
}

TEST_F(ImageReaderRegistryTest, LookupByExtensionIsExactAndFollowsTheOrder) {
  for (IImageReader* reader : readers_.all) addImageReader(reader);
  EXPECT_EQ(findImageReader("jpeg"), &readers_.jpg);
  EXPECT_EQ(findImageReader("jpg"), &readers_.jpg);
  EXPECT_EQ(findImageReader("webp"), &readers_.webp);
  // Case counts, so the upper-case spelling finds nothing although a png reader is registered.
  EXPECT_EQ(findImageReader("PNG"), nullptr);
  EXPECT_EQ(findImageReader(""), nullptr);
  EXPECT_EQ(findImageReader(nullptr), nullptr);
}

TEST(ImageReaderExtensionListTest, ListsAreCountedAndWalked) {
  test::Readers readers;
  EXPECT_EQ(readers.jpg.extensionCount, 2u);
  EXPECT_STREQ(readers.jpg.getExtension(1), "jpeg");
  // The index equal to the count gives null, so a walk over the extensions can end there.
  EXPECT_EQ(readers.jpg.getExtension(2), nullptr);
  for (IImageReader* reader : readers.all) EXPECT_FALSE(reader->supportsExtension(nullptr));
  EXPECT_EQ(readers.dds.extensionCount, 1u);
}

}  // namespace
}  // namespace kavrion::video
