// Atlases loaded from a package share the description's layout while one of them
// lives: later loads copy it instead of reading the file, and give the same atlas
// as a reading would. Descriptions of other providers, a package file shadowed by
// a later provider, a description that logs, and loads asking for names are read
// every time.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"
#include "support/AtlasTestSupport.h"
#include "support/PackageTestSupport.h"

namespace kavrion::video {
namespace {

using filesystem::test::archive;
using filesystem::test::storedEntry;
using filesystem::test::writeLoose;
using Lines = std::vector<std::string>;

const std::string kLayout =
    "<texture_atlas version=\"1\" width=\"64\" height=\"32\">"
    "<image name=\"a\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>"
    "<image name=\"b\" x=\"16\" y=\"0\" width=\"16\" height=\"16\" offset_x=\"1\" offset_y=\"2\"/>"
    "<animation name=\"walk\" fps=\"8\" frames_count=\"4\" frames=\"0-1 1 0\" tags_count=\"1\""
    " tags=\"3\"/></texture_atlas>";
// Image 1 lacks its "x": read whole, with a line.
const std::string kLoggingLayout =
    "<texture_atlas version=\"1\"><image x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
    "<image y=\"0\" width=\"4\" height=\"4\"/></texture_atlas>";

// A package that counts the files it opens.
class CountingPackage : public filesystem::PackageProvider {
 public:
  using PackageProvider::PackageProvider;
  filesystem::File* open(const char* name) override {
    ++opened[name];
    return PackageProvider::open(name);
  }
  std::map<std::string, int> opened;
};

// One file per case: CTest runs the cases as parallel processes.
std::string packagePath() {
  return std::string(ORVU_TEST_BINARY_DIR) + "/shared_layout_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".hpkg";
}

bool writePackage() {
  return writeLoose(packagePath(),
                    archive(4, {storedEntry("units/hero.png", test::imageFile(64, 32)),
                                storedEntry("units/hero.tai", kLayout),
                                storedEntry("units/odd.png", test::imageFile(8, 4)),
                                storedEntry("units/odd.tai", kLoggingLayout)}));
}

void expectSameLayout(const TextureAtlas& a, const TextureAtlas& b) {
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.texelWidth, b.texelWidth);
  EXPECT_EQ(a.texelHeight, b.texelHeight);
  ASSERT_EQ(a.imageCount, b.imageCount);
  for (uint32_t i = 0; i < a.imageCount; ++i) {
    EXPECT_EQ(std::memcmp(&a.images[i], &b.images[i], sizeof(TextureAtlasImage)), 0) << i;
  }
  ASSERT_EQ(a.animationCount, b.animationCount);
  for (uint32_t i = 0; i < a.animationCount; ++i) {
    const TextureAtlas::Animation& x = *a.animations[i];
    const TextureAtlas::Animation& y = *b.animations[i];
    EXPECT_NE(&x, &y) << "each atlas owns its records";
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.fps, y.fps);
    ASSERT_EQ(x.framesCount, y.framesCount);
    ASSERT_EQ(x.tagsCount, y.tagsCount);
    EXPECT_EQ(std::vector<int32_t>(x.frames(), x.frames() + x.framesCount + x.tagsCount),
              std::vector<int32_t>(y.frames(), y.frames() + y.framesCount + y.tagsCount));
  }
}

class AtlasSharedLayout : public test::AtlasFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(writePackage());
    package_ = new CountingPackage(packagePath().c_str());
    filesystem::addProvider(package_);
    test::AtlasFixture::SetUp();  // the memory files over the package
  }
  void TearDown() override {
    test::AtlasFixture::TearDown();
    filesystem::removeProvider(package_);
    delete package_;
  }

  CountingPackage* package_ = nullptr;
};

TEST_F(AtlasSharedLayout, LaterLoadsCopyTheLayoutWhileOneLives) {
  TextureAtlas* first = TextureAtlas::load("units/hero");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->imageCount, 2u);
  TextureAtlas* second = TextureAtlas::load("units\\hero");
  ASSERT_NE(second, nullptr);
  expectSameLayout(*first, *second);
  EXPECT_EQ(package_->opened["units/hero.tai"], 1);
  EXPECT_EQ(texturesmanager::getUseCount(first->texture), 2);
  delete first;
  // The copy outlives the atlas it came from.
  TextureAtlas* third = TextureAtlas::load("units/hero");
  ASSERT_NE(third, nullptr);
  expectSameLayout(*second, *third);
  EXPECT_EQ(package_->opened["units/hero.tai"], 1);
  delete second;
  delete third;
  EXPECT_EQ(takeLines(), Lines{});

  // None left: the next load reads the file again, the same layout.
  TextureAtlas* fresh = TextureAtlas::load("units/hero");
  TextureAtlas* reference = fresh->clone();
  EXPECT_EQ(package_->opened["units/hero.tai"], 2);
  TextureAtlas* shared = TextureAtlas::load("units/hero");
  expectSameLayout(*reference, *shared);
  delete fresh;
  delete shared;
  delete reference;
}

TEST_F(AtlasSharedLayout, WhatIsReadEveryTime) {
  // A description that logs: each load reports it.
  TextureAtlas* odd = TextureAtlas::load("units/odd");
  TextureAtlas* oddAgain = TextureAtlas::load("units/odd");
  EXPECT_EQ(package_->opened["units/odd.tai"], 2);
  EXPECT_EQ(takeLines().size(), 2u);
  delete odd;
  delete oddAgain;

  // Names asked for: a table from the file.
  TextureAtlas* hero = TextureAtlas::load("units/hero");
  TextureAtlasNames* names = nullptr;
  TextureAtlas* named = TextureAtlas::load("units/hero", &names);
  EXPECT_NE(names, nullptr);
  EXPECT_EQ(package_->opened["units/hero.tai"], 2);
  delete names;
  delete named;

  // A later provider's description shadows the package's: read from there.
  files_.put("units/hero.tai",
             "<texture_atlas version=\"1\"><image x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"
             "</texture_atlas>");
  TextureAtlas* shadowed = TextureAtlas::load("units/hero");
  EXPECT_EQ(shadowed->imageCount, 1u);
  delete shadowed;
  delete hero;
  EXPECT_EQ(takeLines(), Lines{});
}

TEST_F(AtlasSharedLayout, OtherProvidersAreReadEveryTime) {
  files_.put("loose.png", test::imageFile(8, 8));
  files_.put("loose.tai", kLayout);
  TextureAtlas* first = TextureAtlas::load("loose");
  ASSERT_EQ(first->imageCount, 2u);
  files_.replace("loose.tai", kLoggingLayout);
  TextureAtlas* second = TextureAtlas::load("loose");
  EXPECT_EQ(second->imageCount, 2u);
  EXPECT_EQ(second->animationCount, 0u);
  EXPECT_EQ(takeLines().size(), 1u);
  delete first;
  delete second;
}

}  // namespace
}  // namespace kavrion::video
