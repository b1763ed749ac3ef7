// The more-games banner over atlases in memory, the recording renderer and an
// injected link opener: loading with the localised picture, fading, closing by
// Escape, pad or clicks, overlapping areas, the links it opens and refuses, and
// what it draws; the empty service facade beside it.
#include <gtest/gtest.h>

#include "kavrion/input/Input.h"
#include "kavrion/moregames/MoreGames.h"
#include "kavrion/moregames/MoreGamesService.h"
#include "kavrion/os/Os.h"
#include "kavrion/video/Video.h"
#include "support/RendererFixture.h"

namespace kavrion::moregames {
namespace {

using Lines = std::vector<std::string>;
using video::test::imageFile;

// recordOpen is a free function, so its record has to live outside it. SetUp empties the list, so
// links opened in one test are not counted in the next.
std::vector<std::string> g_opened;
bool recordOpen(const char* link) {
  g_opened.emplace_back(link);
  return true;
}

// Picture 800 x 600, centred in the 1366 x 768 view at (283, 84).
constexpr int32_t kLeft = 283;
// (768 - 600) / 2 = 84, as (1366 - 800) / 2 = 283 gives kLeft. Another picture or view size in
// SetUp needs both worked out again.
constexpr int32_t kTop = 84;

class MoreGamesTest : public game::test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    video::setScreenSize(1366, 768);
    input::init(input::Settings{});
    g_opened.clear();
    setLinkOpener(recordOpen);
    files_.put("art/banner.png", imageFile(800, 600));
  }
  // Runs against the order of SetUp: the module's own shutdown() comes while input and video still
  // stand, because some tests end with the banner shown.
  void TearDown() override {
    shutdown();
    setLinkOpener(nullptr);
    input::shutdown();
    RendererFixture::TearDown();
  }

  // Call this before building a Banner or calling init(), which read the file. The links go in as
  // raw XML, so an ampersand in one has to be escaped.
  void pmg(const std::string& links, const char* image = "<image name=\"art/banner.png\"/>") {
    files_.replace("pmg.xml", std::string("<PelmoraMoreGames>") + image + "<links>" + links +
                                  "</links></PelmoraMoreGames>");
  }
  // Areas are measured from the picture's top left corner but the pointer from the view's, so (5,
  // 5) here puts the pointer at (288, 89).
  static void pointAt(int32_t pictureX, int32_t pictureY) {
    input::getPointer()->x = kLeft + pictureX;
    input::getPointer()->y = kTop + pictureY;
  }
  static void release() { input::mouse::pushButtonEvent(0, input::mouse::kReleased); }
};

TEST_F(MoreGamesTest, LoadsThePictureAndTheAreasInFileOrder) {
  pmg("<URL x=\"10\" y=\"20\" width=\"100\" height=\"50\">https://example.org/a</URL>"
      "<URL x=\"0\" y=\"0\" width=\"5\" height=\"5\"></URL>");
  Banner banner;
  ASSERT_NE(banner.getSprite(), nullptr);
  EXPECT_EQ(banner.getSprite()->currentImage()->width, 800);
  EXPECT_EQ(banner.getSprite()->positionX, kLeft);
  EXPECT_EQ(banner.getSprite()->positionY, kTop);
  ASSERT_EQ(banner.getAreas().size(), 2u);
  const LinkArea& a = banner.getAreas()[0];
  // The file gives a corner and a size, the area keeps edges: 10 + 100 = 110 and 20 + 50 = 70.
  EXPECT_EQ((std::vector<int32_t>{a.left, a.top, a.right, a.bottom}),
            (std::vector<int32_t>{10, 20, 110, 70}));
  EXPECT_EQ(a.link, "https://example.org/a");
  EXPECT_TRUE(banner.getAreas()[1].link.isEmpty());
  EXPECT_FLOAT_EQ(banner.getAlpha(), 0.0f);
}

TEST_F(MoreGamesTest, TheLanguageVariantOfThePictureWins) {
  // Both pictures exist, so the width tells which one was taken: 900 for the variant, 800 for the
  // plain one.
  std::string variant = std::string("art/banner_") + os::getSystemLanguage() + ".png";
  files_.put(variant.c_str(), imageFile(900, 500));
  pmg("");
  Banner banner;
  ASSERT_NE(banner.getSprite(), nullptr);
  EXPECT_EQ(banner.getSprite()->currentImage()->width, 900);
}

TEST_F(MoreGamesTest, RefusedFilesAndAFileWithoutPicture) {
  struct Case {
    const char* label;
    const char* xml;  // null: no file
    bool loads;
  } cases[] = {
      {"no file", nullptr, false},
      {"not XML", "<PelmoraMoreGames><image", false},
      {"another root", "<MoreGames><image name=\"art/banner.png\"/></MoreGames>", false},
      {"no picture", "<PelmoraMoreGames/>", true},
  };
  for (const Case& c : cases) {
    // Nothing removes pmg.xml again, so the row without a file has to stay first.
    if (c.xml) files_.replace("pmg.xml", c.xml);
    Banner banner;
    // The constructor has loaded once already, so this is a second pass over the same file.
    EXPECT_EQ(banner.load(), c.loads) << c.label;
    EXPECT_EQ(banner.getSprite(), nullptr) << c.label;
    EXPECT_EQ(files_.opened, files_.closed) << c.label;
  }
  // Without a picture a click closes nothing; Escape does.
  Banner bare;
  // The file left by the last row is still in place, so bare has loaded without a picture.
  release();
  bare.update(0.1f);
  EXPECT_FALSE(bare.isClosing());
  input::keyboard::pushKeyEvent(0x1B, true);
  bare.update(0.1f);
  EXPECT_TRUE(bare.isClosing());
}

TEST_F(MoreGamesTest, AvailabilityFollowsTheFile) {
  init();
  EXPECT_FALSE(isAvailable());
  show();
  EXPECT_FALSE(isShown());
  pmg("");
  // The first init() ran before the file existed, so it has to be repeated.
  init();
  EXPECT_TRUE(isAvailable());
  show();
  EXPECT_TRUE(isShown());
}

TEST_F(MoreGamesTest, FadesInAndEscapeTurnsItToFadingOutUntilItIsDeleted) {
  pmg("");
  init();
  show();
  // Alpha rises by 1.2 per second: 0.5 * 1.2 = 0.6, and 0.6 * 255 = 153 for the sprite.
  update(0.5f);
  EXPECT_FLOAT_EQ(getBanner()->getAlpha(), 0.6f);
  EXPECT_EQ(getBanner()->getSprite()->alpha, 153);
  input::keyboard::pushKeyEvent(0x1B, true);
  // A step of no length handles the key without moving alpha, so the fade-out below starts from
  // exactly 0.6.
  update(0.0f);
  EXPECT_TRUE(getBanner()->isClosing());
  EXPECT_FALSE(input::keyboard::hasEvent(0x801B));
  update(0.25f);
  EXPECT_NEAR(getBanner()->getAlpha(), 0.15f, 1e-5f) << "1.8 per second";
  // 0.15 - 0.25 * 1.8 falls below 0, which ends the banner; getBanner() must not be followed after
  // this.
  update(0.25f);
  EXPECT_FALSE(isShown());
}

TEST_F(MoreGamesTest, PadButtonSixAndAClickBesideThePictureClose) {
  pmg("");
  Banner byPad;
  // A pad press is listed as 0x80 plus the button, here 0x86. Two are pushed to show that one
  // update takes just one.
  input::gamepad::pushEvent(0, 6, input::gamepad::kButtonPressed);
  input::gamepad::pushEvent(0, 6, input::gamepad::kButtonPressed);
  byPad.update(0.1f);
  EXPECT_TRUE(byPad.isClosing());
  EXPECT_TRUE(input::gamepad::hasEvent(0x86)) << "only the first is consumed";

  // A fresh banner is needed because byPad is closing already.
  Banner byClick;
  input::getPointer()->x = 10;
  input::getPointer()->y = 10;
  release();
  byClick.update(0.1f);
  EXPECT_TRUE(byClick.isClosing());
  EXPECT_FALSE(input::mouse::hasEvent(0));
}

TEST_F(MoreGamesTest, TheEarlierOfOverlappingAreasTakesTheHighlightAndTheClick) {
  pmg("<URL x=\"0\" y=\"0\" width=\"100\" height=\"100\">https://example.org/first</URL>"
      "<URL x=\"50\" y=\"50\" width=\"100\" height=\"100\">https://example.org/second</URL>");
  Banner banner;
  // The first area spans 0 to 100 and the second 50 to 150 on both axes, so this point lies in
  // both.
  pointAt(100, 100);  // the bounds are inclusive
  banner.update(0.5f);
  EXPECT_FLOAT_EQ(banner.getAreas()[0].highlight, 0.6f);
  EXPECT_FLOAT_EQ(banner.getAreas()[1].highlight, 0.0f);
  release();
  // Alpha stands at 0.6 here and no time passes, so a mere fade would leave it there; the 0 below
  // comes from following the link.
  banner.update(0.0f);
  EXPECT_EQ(g_opened, Lines{"https://example.org/first"});
  EXPECT_TRUE(banner.isClosing());
  EXPECT_FLOAT_EQ(banner.getAlpha(), 0.0f) << "a followed link makes it vanish at once";
}

TEST_F(MoreGamesTest, AnAreaWithoutLinkClosesByFading) {
  pmg("<URL x=\"0\" y=\"0\" width=\"100\" height=\"100\"></URL>");
  Banner banner;
  // Raises alpha to 0.6 first, so that the click's zero-length update can show it unchanged while
  // the banner is already closing.
  banner.update(0.5f);
  pointAt(20, 20);
  release();
  banner.update(0.0f);
  EXPECT_TRUE(banner.isClosing());
  EXPECT_FLOAT_EQ(banner.getAlpha(), 0.6f);
  EXPECT_TRUE(g_opened.empty());
}

// The rows show that the scheme is compared without regard to case, that something must follow the
// two slashes as a host, and that control characters are refused while a blank is not.
TEST_F(MoreGamesTest, OnlyWebLinksAreOpened) {
  struct Case {
    const char* link;
    bool safe;
  } cases[] = {
      {"https://example.org/more", true},
      {"HTTP://Example.org", true},
      {"hTtPs://example.org/?q=a b", true},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"ftp://example.org", false},
      {"file:///C:/Windows/notepad.exe", false},
      {"C:\\Windows\\System32\\cmd.exe", false},
      {"notepad.exe", false},
      {"mailto:someone@example.org", false},
      {"javascript:alert(1)", false},
      {"https://example.org/\r\nsecond", false},
      {"https://example.org/\x7f", false},
      {"", false},
  };
  for (const Case& c : cases) {
    g_opened.clear();
    takeLines();
    EXPECT_EQ(isLinkSafe(c.link), c.safe) << c.link;
    EXPECT_EQ(openLink(c.link), c.safe) << c.link;
    EXPECT_EQ(g_opened.size(), c.safe ? 1u : 0u) << c.link;
    Lines log = takeLines();
    // isLinkSafe and openLink have both run by now, so the one line for a refused link, which
    // names openLink, shows that the check by itself logs nothing.
    EXPECT_EQ(log.size(), c.safe ? 0u : 1u) << c.link;
    if (!c.safe && !log.empty()) {
      EXPECT_EQ(log[0].rfind("kavrion::moregames::openLink: refused to open", 0), 0u) << log[0];
    }
  }
  EXPECT_FALSE(isLinkSafe(nullptr));
}

TEST_F(MoreGamesTest, DrawDimsTheViewThenAddsTheHighlightsLastAreaFirst) {
  pmg("<URL x=\"0\" y=\"0\" width=\"100\" height=\"100\">https://example.org/a</URL>"
      "<URL x=\"200\" y=\"0\" width=\"10\" height=\"10\">https://example.org/b</URL>");
  init();
  show();
  pointAt(5, 5);
  update(1.0f);  // alpha 1, first highlight 1
  renderer().take();
  draw(renderer());
  // A highlight is the same sprite drawn again with blend 2, clipped to its area in picture
  // coordinates. A full highlight gives alpha 76; the area without the pointer is still drawn,
  // with alpha 0.
  EXPECT_EQ(renderer().take(), (Lines{"fill 7F000000", "sprite 283 84 1 FFFFFFFF 255 0",
                                      "sprite 283 84 1 FFFFFFFF 0 2 clip 200 0 210 10",
                                      "sprite 283 84 1 FFFFFFFF 76 2 clip 0 0 100 100"}));
  // The highlights borrow the banner's own sprite, so its blend mode has to be back at 0 for the
  // next frame's picture.
  EXPECT_EQ(getBanner()->getSprite()->blendMode, 0);
}

TEST(MoreGamesService, IsAnEmptyFacadeThatInitAndShutdownClear) {
  service::clearState();
  EXPECT_TRUE(service::start());
  EXPECT_FALSE(service::startOffline());
  EXPECT_FALSE(service::isActive());
  EXPECT_EQ(service::pendingCount(), 0u);
  service::poll();
  service::stop();
  service::reset();
  // This test has no fixture, so the module starts and stops here without the renderer and files
  // the others set up.
  init();
  shutdown();
  EXPECT_FALSE(service::isActive());
}

}  // namespace
}  // namespace kavrion::moregames
