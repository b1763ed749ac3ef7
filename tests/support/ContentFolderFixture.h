#pragma once
// The facade over the recording driver with the PNG reader and a folder provider,
// for the tests that load what the build's content tools wrote to disk.
#include <gtest/gtest.h>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/render2d/FontCache.h"
#include "support/RecordingDriver.h"

namespace kavrion::video::test {

class ContentFolderFixture : public ::testing::Test {
 protected:
  explicit ContentFolderFixture(const char* root) : root_(root) {}

  void SetUp() override {
    ASSERT_TRUE(startDriverWith(new RecordingDriver(), Settings()));
    addImageReader(&png_);
    folder_ = new filesystem::StorageProvider(root_);
    filesystem::addProvider(folder_);
  }
  void TearDown() override {
    releaseFonts();
    filesystem::removeProvider(folder_);
    delete folder_;
    removeImageReader(&png_);
    shutdown();
  }

  PNGImageReader png_;
  filesystem::StorageProvider* folder_ = nullptr;

 private:
  const char* root_;
};

}  // namespace kavrion::video::test
