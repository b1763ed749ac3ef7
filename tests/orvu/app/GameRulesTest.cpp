// The game application's rules that need no running game: the view size, the
// adapter test, the double-resolution choice, the loading caption, the file
// scans and comics lookup, the crash log text, and the screen fade.
#include <gtest/gtest.h>

#include <string>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/video/VideoTypes.h"
#include "orvu/app/GameApp.h"
#include "orvu/frontend/ScreenState.h"
#include "support/MemoryProvider.h"
#include "support/MemoryTestFile.h"

namespace orvu {
namespace {

using kavrion::String;

// The expected widths fit a fixed height of 768 and a width of 768 * screenWidth / screenHeight,
// cut to a whole number, raised to the next even one and kept within 1024 to 1366. So 1920x1080
// gives 1365.33, 1365, then 1366; 1920x1200 gives 1228.8, then 1228; 1281x768 gives 1282;
// 1280x1024 gives 960, held at 1024.
TEST(GameRules, ViewSizeFollowsTheScreensAspect) {
  struct Case {
    int32_t screenWidth, screenHeight, width;
  } cases[] = {
      {1024, 768, 1024}, {1920, 1080, 1366}, {1920, 1200, 1228}, {2560, 1080, 1366},
      {1280, 1024, 1024}, {1366, 768, 1366}, {1600, 900, 1366}, {1280, 800, 1228},
      {1440, 1080, 1024}, {1680, 1050, 1228}, {1281, 768, 1282},
  };
  for (const Case& c : cases) {
    int32_t width = 0, height = 0;
    GameApp::computeViewSize(c.screenWidth, c.screenHeight, width, height);
    EXPECT_EQ(width, c.width) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(height, 768);
  }
}

// Fields not set here stay zero, so a case depends on nothing but these four values.
kavrion::video::Caps capsOf(uint32_t stages, bool powerOfTwo, uint32_t width, uint32_t height) {
  kavrion::video::Caps caps = {};
  caps.textureStages = stages;
  caps.powerOfTwoOnly = powerOfTwo ? 1 : 0;
  caps.maxTextureWidth = width;
  caps.maxTextureHeight = height;
  return caps;
}

// The first row meets each limit exactly, and every other row breaks a single one while the rest
// stay at or above the minimum, so a failure points at its rule. The 2047 rows show that width and
// height are tested separately.
TEST(GameRules, TheAdapterTestAtItsLimits) {
  struct Case {
    const char* label;
    kavrion::video::Caps caps;
    bool adequate;
  } cases[] = {
      {"the minimum", capsOf(2, false, 2048, 2048), true},
      {"one stage", capsOf(1, false, 4096, 4096), false},
      {"powers of two only", capsOf(4, true, 4096, 4096), false},
      {"narrow textures", capsOf(2, false, 2047, 2048), false},
      {"low textures", capsOf(2, false, 2048, 2047), false},
  };
  for (const Case& c : cases) EXPECT_EQ(GameApp::isVideoAdequate(c.caps), c.adequate) << c.label;
}

// Two conditions must hold together: a height above 960 or a scale that has reached 1.5 (1.25 is
// too little), and textures of at least 4096. The last row has height to spare and still fails by
// one texel at 4095.
TEST(GameRules, DoubleResolutionNeedsATallOrScaledMonitorAndLargeTextures) {
  struct Case {
    float scale;
    int32_t height;
    uint32_t maxTexture;
    bool wanted;
  } cases[] = {
      {1.0f, 960, 4096, false}, {1.0f, 961, 4096, true},  {1.0f, 961, 2048, false},
      {1.25f, 768, 4096, false}, {1.5f, 768, 4096, true}, {1.0f, 2160, 4095, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameApp::useDoubleResolutionAssets(c.scale, c.height,
                                                 capsOf(2, false, c.maxTexture, c.maxTexture)),
              c.wanted)
        << c.scale << " " << c.height << " " << c.maxTexture;
  }
}

class TextsTest : public ::testing::Test {
 protected:
  // The file and the table are locals that end with this method, while the tests read the texts
  // later. A failed assertion here makes gtest skip the test body, so no caption is checked
  // against missing texts.
  void SetUp() override {
    kavrion::test::MemoryTestFile file(
        "LANG_ID;EN\n"
        "load_lvl_handle;Voyage %LEVEL_NUMBER%: %LEVEL_NAME%\n"
        "lvl01_name;First\n"
        "lvl41_name;Forty-first\n"
        "lvl100_name;Hundredth\n");
    kavrion::CsvTable table;
    ASSERT_TRUE(table.loadFromFile(&file));
    ASSERT_TRUE(kavrion::localization::load(table, "EN"));
  }
  void TearDown() override { kavrion::localization::unload(); }
};

// The argument is a zero-based index and the name key uses index + 1, padded to two digits: 0
// reads lvl01_name, 99 reads lvl100_name. From number 41 the caption subtracts 40 and adds (A), so
// 41 shows as 1(A) and 100 as 60(A).
TEST_F(TextsTest, TheLoadingCaptionNumbersAdvancedLevelsAgain) {
  EXPECT_EQ(GameApp::loadingCaption(0), "Voyage 1: First");
  EXPECT_EQ(GameApp::loadingCaption(40), "Voyage 1(A): Forty-first");
  EXPECT_EQ(GameApp::loadingCaption(99), "Voyage 60(A): Hundredth");
}

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override { kavrion::filesystem::addProvider(&files_); }
  // The provider was registered by address, so it has to be taken out before the fixture and its
  // files_ member are destroyed.
  void TearDown() override { kavrion::filesystem::removeProvider(&files_); }
  kavrion::test::MemoryProvider files_;
};

// Two names must not be found: lvl128 lies past the last number tried, 127, and lvl3 lacks the
// padding to two digits.
TEST_F(ScanTest, ScansSkipMissingNumbersAndKeepTheOrder) {
  for (const char* name : {"levels/lvl00.xml", "levels/lvl02.xml", "levels/lvl07.xml",
                           "levels/lvl10.xml", "levels/lvl127.xml", "levels/lvl128.xml",
                           "levels/lvl3.xml"}) {
    files_.put(name, "<level/>");
  }
  GameApp::FileList list;
  // An entry from before the scan must be gone afterwards; the count of 5 below would be 6 if the
  // scan appended.
  list.add("stale");
  GameApp::scanFiles("levels/lvl%1.xml", list);
  ASSERT_EQ(list.count(), 5u);
  EXPECT_EQ(list[0], "levels/lvl00.xml");
  EXPECT_EQ(list[1], "levels/lvl02.xml") << "index 1 is the second existing file";
  EXPECT_EQ(list[2], "levels/lvl07.xml");
  EXPECT_EQ(list[3], "levels/lvl10.xml");
  EXPECT_EQ(list[4], "levels/lvl127.xml");
}

// The digits 1 occur in all three names and 10 in two of them, so the list's ascending order
// decides: 1 finds lvl01 before lvl10, and 10 finds lvl10 before lvl100. A number in no name gives
// null.
TEST_F(ScanTest, TheFirstComicsHoldingTheNumberWins) {
  for (const char* name : {"comics/lvl01.xml", "comics/lvl10.xml", "comics/lvl100.xml"}) {
    files_.put(name, "<comics/>");
  }
  GameApp::FileList list;
  GameApp::scanFiles("comics/lvl%1.xml", list);
  ASSERT_EQ(list.count(), 3u);
  const String* one = GameApp::findComicsFile(1, list);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(*one, "comics/lvl01.xml");
  const String* ten = GameApp::findComicsFile(10, list);
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(*ten, "comics/lvl10.xml");
  const String* hundred = GameApp::findComicsFile(100, list);
  ASSERT_NE(hundred, nullptr);
  EXPECT_EQ(*hundred, "comics/lvl100.xml");
  EXPECT_EQ(GameApp::findComicsFile(5, list), nullptr);
}

TEST(GameRules, TheCrashLogIsTheHeaderAndTheReport) {
  String text = GameApp::crashLogText("report line\r\n");
  // Building the string from pointer and length keeps any embedded zero byte, which a plain C
  // string comparison would cut off.
  std::string bytes(text.c_str(), text.length());
  EXPECT_EQ(bytes, std::string("CallStack functions:\r\n\r\nreport line\r\n"));
  // With an empty report the header stays alone: 20 characters and two line ends of 2 bytes each
  // make 24.
  EXPECT_EQ(GameApp::crashLogText("").length(), 24u);
}

TEST(ScreenFadeRules, SpeedsAndDoneBounds) {
  ScreenFade fade;
  EXPECT_FLOAT_EQ(fade.alpha, 1.0f);
  EXPECT_TRUE(fade.isDone()) << "the first frame starts black";
  fade.fadeIn(0.25f);
  // The speed is the signed inverse of the duration, -1 / 0.25 = -4, so 0.1 s takes alpha from 1.0
  // to 0.6.
  EXPECT_FLOAT_EQ(fade.speed, -4.0f);
  fade.advance(0.1f);
  EXPECT_NEAR(fade.alpha, 0.6f, 1e-6f);
  EXPECT_FALSE(fade.isDone());
  // This step alone would lower alpha by 4, to -3.4; it has to stop at 0.
  fade.advance(1.0f);
  EXPECT_FLOAT_EQ(fade.alpha, 0.0f);
  EXPECT_TRUE(fade.isDone());
  // A duration of zero or less cannot be inverted, so the speed becomes a huge finite value with
  // the sign of the fade's direction.
  fade.fadeOut(0.0f);
  EXPECT_FLOAT_EQ(fade.speed, 1e30f);
  fade.fadeIn(-1.0f);
  EXPECT_FLOAT_EQ(fade.speed, -1e30f);
  fade.fadeOut(0.25f);
  // Fading out counts as done within a tiny tolerance of 1: a gap of about 1.2e-7 is enough, one
  // of about 1.8e-7 is not. The fadeOut above matters, as it sets the direction in which the end
  // is judged.
  fade.alpha = 0.99999988f;
  EXPECT_TRUE(fade.isDone());
  fade.alpha = 0.9999998f;
  EXPECT_FALSE(fade.isDone());
}

}  // namespace
}  // namespace orvu
