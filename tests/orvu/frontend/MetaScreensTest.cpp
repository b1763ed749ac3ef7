// The meta screens over fonts whose glyphs are 10 pixels wide and strip atlases:
// the new-achievement pop-up's pieces in their order and places; the credits'
// pages, fades, hurry and way back, and their button part at several views; the
// comics reader's malformed files and the player's fades, skips, voice, music,
// camera and caption band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/sound/Instance.h"
#include "kavrion/video/render2d/FontCache.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/Comics.h"
#include "orvu/frontend/CreditsScreen.h"
#include "orvu/frontend/FrontendContext.h"
#include "support/AtlasTestSupport.h"
#include "support/RecordingRequests.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

// Base fixture for the pop-up, credits and comics tests. Derived fixtures call its SetUp before
// adding their own files and its TearDown after removing their own state, so the services set up
// by UiFixture outlive everything built on them.
class MetaScreensTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putFont("fonts/candarab40_tooltip", 95);
    putFont("fonts/candarab32", 95);
    kavrion::video::setFontFolder("fonts");
  }
};

TEST_F(MetaScreensTest, APopupDrawsPlankIconLabelCaptionAndTitleInPlace) {
  putStripAtlas("interface/common", 17, 40);  // the plank: 40 x 40
  putStripAtlas("interface/achievements", 108, 20);
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nnew_achievement;New\nachievement07_title;Seven\n"));
  AchievementPopups popups;
  ASSERT_TRUE(popups.show(7));
  popups.update(2.0f);  // shown, between its slides
  // Only the draws of the next call may count, because the piece count and the indices below
  // assume an empty record.
  renderer().draws.clear();
  popups.draw();
  const auto& draws = renderer().draws;
  // A fatal check, since the loop below indexes five records without testing the size again.
  ASSERT_EQ(draws.size(), 5u);
  // One expected draw. For a text the frame is a filler 0 that the loop doesn't compare.
  struct Piece {
    const char* call;
    uint32_t frame;
    int32_t x, y;
  };
  // x = 1366 / 2 - 40 / 2 and y = 40 x slot 0 + 75; the rest from there.
  const Piece expected[] = {{"sprite", 15, 663, 75},
                            {"sprite", 7, 673, 85},
                            {"sprite", 16, 673, 85},
                            {"text", 0, 763, 85},
                            {"text", 0, 763, 128}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(draws[i].call, expected[i].call) << i;
    if (draws[i].call == "sprite") {
      EXPECT_EQ(draws[i].frame, expected[i].frame) << i;
    }
    EXPECT_EQ(draws[i].x, expected[i].x) << i;
    EXPECT_EQ(draws[i].y, expected[i].y) << i;
  }
  EXPECT_FLOAT_EQ(draws[1].scale, 0.7522124f) << "the icon shrunk to the ring";
  EXPECT_FLOAT_EQ(draws[1].scaleY, 0.7522124f);
}

namespace keyboard = kavrion::input::keyboard;

// The pop-up is built directly and show is never called, so what is checked here is its state
// right after construction.
TEST_F(MetaScreensTest, APopupHoldsTheTextsOfAchievement35UntilItsFirstShow) {
  putStripAtlas("interface/achievements", 108, 20);
  // The texts must be loaded before the pop-up is built, because its title is expected to be
  // filled in as soon as it exists.
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nachievement35_title;Thirty-five\n"));
  AchievementPopup popup;
  EXPECT_EQ(popup.achievement, 35);
  EXPECT_EQ(popup.title, "Thirty-five");
  EXPECT_FALSE(popup.isBusy());
  // Compared with the pop-up's own height rather than a fixed number, so the check holds for
  // whatever plank size is in use. A top edge at minus the height puts the bottom edge at 0.
  EXPECT_EQ(popup.slotY(0), -popup.backgroundHeight()) << "just above the view";
}

TEST_F(MetaScreensTest, APopupShrinksATextWiderThanItsBoxToFitIt) {
  putStripAtlas("interface/common", 17, 40);
  // 30 glyphs of 10 pixels: 300 for a box of 258; 20 glyphs fit as they are.
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nnew_achievement;" + std::string(30, 'N') +
                        "\nachievement03_title;" + std::string(20, 'T') + "\n"));
  AchievementPopups popups;
  ASSERT_TRUE(popups.show(3));
  renderer().draws.clear();
  popups.draw();
  // These pointers refer to the pop-up's own meshes, not to copies. That lets the check after the
  // second draw read the same meshes again.
  std::vector<const kavrion::video::TextMesh*> texts;
  for (const auto& draw : renderer().draws) {
    // The cast from the recorded object is valid only for text draws, so sprites must be filtered
    // out first. The order kept is the drawing order: caption, then title.
    if (draw.call == "text")
      texts.push_back(static_cast<const kavrion::video::TextMesh*>(draw.object));
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_FLOAT_EQ(texts[0]->scale, 258.0f / 300.0f) << "the caption shrunk to its box";
  EXPECT_FLOAT_EQ(texts[1]->scale, 1.0f) << "the title fits";
  // Draws again to show that shrinking doesn't compound. Applying 258 / 300 = 0.86 to an already
  // shrunk mesh would give about 0.74.
  popups.draw();
  EXPECT_FLOAT_EQ(texts[0]->scale, 258.0f / 300.0f) << "and stays so";
}

class CreditsTest : public MetaScreensTest {
 protected:
  // The scheme and the button's atlas have to be in place before a test builds its CreditsScreen.
  // The button image is 140 wide, so x = 95 centres it in the part's 330: (330 - 140) / 2.
  void SetUp() override {
    MetaScreensTest::SetUp();
    putFont("fonts/adlibbt75", 95);
    putScheme("interface/schemes/credits.xml",
              "<widget class='window'><property type='window' dockArea='9'/>"
              "<property type='widget' name='credits' x='0' y='0' width='330' height='40' "
              "enable='true' opacity='1'/><childs><widget class='button'>"
              "<property type='button' textureatlas='interface/btn' normalframe='0' "
              "hoverframe='0' pushedframe='0' disableframe='0'/>"
              "<property type='widget' name='btn_menu' x='95' y='0' enable='true' opacity='1'/>"
              "</widget></childs></widget>");
    putAtlas("interface/btn", 140, 40,
             "<texture_atlas version='1' width='140' height='40'><image name='0' x='0' y='0' "
             "width='140' height='40'/></texture_atlas>");
    // The shared context borrows a member of this fixture, so the pointer must not outlive the
    // test. TearDown resets it.
    frontendContext().requests = &requests_;
  }
  void TearDown() override {
    frontendContext().requests = nullptr;
    MetaScreensTest::TearDown();
  }
  // Three pages, the second of two columns.
  static bool loadThreePages() {
    return loadTexts(
        "LANG_ID;EN\nbtn_autors;Credits\n"
        "credits01_1_headers;Roles\ncredits01_1_names;Team\n"
        "credits02_1_headers;Libraries\ncredits02_1_names;One\n"
        "credits02_2_headers;More\ncredits02_2_names;Two\n"
        "credits03_1_headers;Fonts\ncredits03_1_names;Three\n");
  }
  // One frame: the events arrive, the credits update, the input clears.
  static void frame(CreditsScreen& credits, float dt, std::initializer_list<uint32_t> keys = {},
                    bool click = false) {
    for (uint32_t key : keys) keyboard::pushKeyEvent(key, true);
    if (click) kavrion::input::mouse::pushButtonEvent(0, kavrion::input::mouse::kPressed);
    credits.update(dt, kavrion::ui::kFarCursor);
    kavrion::input::update(dt);
  }
  // Narrows each UTF-16 unit to one char, which is right only for ASCII texts such as those used
  // here. A mesh with a null text gives an empty string.
  static std::string text(const kavrion::video::TextMesh* mesh) {
    std::string out;
    for (const char16_t* p = mesh->text; p && *p; ++p) out += static_cast<char>(*p);
    return out;
  }
  test::RecordingRequests requests_;
};

TEST_F(CreditsTest, ThreePagesRunInTurnEachForEightSecondsInOneOrTwoColumns) {
  ASSERT_TRUE(loadThreePages());
  CreditsScreen credits;
  credits.open();
  struct Page {
    int32_t number;
    bool oneColumn;
    const char* headers;
  };
  // The list runs past page 3 to show the wrap to page 1 and that page 2 gets its two-column
  // layout again after a one-column page.
  for (Page page : {Page{1, true, "Roles"},
                    {2, false, "Libraries"},
                    {3, true, "Fonts"},
                    {1, true, "Roles"},
                    {2, false, "Libraries"}}) {
    EXPECT_EQ(credits.pageNumber(), page.number);
    EXPECT_EQ(credits.isOneColumn(), page.oneColumn) << page.number;
    EXPECT_EQ(text(credits.column(1, false)), page.headers);
    // Headers and names share one width: 706 for a single column, and half of it, 353, when two
    // columns stand side by side.
    EXPECT_EQ(credits.column(1, false)->boxWidth, page.oneColumn ? 706 : 353) << page.number;
    EXPECT_EQ(credits.column(1, true)->boxWidth, page.oneColumn ? 706 : 353) << page.number;
    if (!page.oneColumn) {
      EXPECT_EQ(text(credits.column(2, true)), "Two");
    }
    // 7.9 s leaves a tenth of a second on the page's timer, so the page must still be there. The
    // next 0.1 s uses it up and the following page opens in that same update.
    frame(credits, 7.9f);
    EXPECT_EQ(credits.pageNumber(), page.number) << "8 s a page";
    frame(credits, 0.1f);
  }
  EXPECT_EQ(requests_.asked, std::vector<std::string>{});
}

TEST_F(CreditsTest, APageFadesInAndOutAndItsTextsFollow) {
  ASSERT_TRUE(loadThreePages());
  CreditsScreen credits;
  credits.open();
  struct Case {
    float after;  // seconds into the page
    uint8_t alpha;
  };
  // The cases give times from the start of the page, while frame takes a step, so this holds the
  // time already reached. The steps are 0, 0.5, 0.5, 3 and 3.5 s.
  float at = 0.0f;
  // The fades last one second each and alpha is truncated: 0.5 s in gives 0.5 x 255 = 127.5, so
  // 127. At 7.5 s half a second is left of the 8, which gives 127 again.
  for (Case c : {Case{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {4.0f, 255}, {7.5f, 127}}) {
    frame(credits, c.after - at);
    at = c.after;
    EXPECT_EQ(credits.pageAlpha(), c.alpha) << c.after;
    // The alpha is widened to uint32_t before the shift, because a uint8_t would be promoted to a
    // signed int and 255 << 24 doesn't fit in one. Headers are 0xFFBB00 and names white, and both
    // take the page's alpha.
    EXPECT_EQ(credits.column(1, false)->colour.value, (uint32_t{c.alpha} << 24) | 0xFFBB00u);
    EXPECT_EQ(credits.column(1, true)->colour.value, (uint32_t{c.alpha} << 24) | 0xFFFFFFu);
  }
}

TEST_F(CreditsTest, AClickHurriesThePageAndEscapeLeaves) {
  ASSERT_TRUE(loadThreePages());
  CreditsScreen credits;
  credits.open();
  frame(credits, 0.4f);
  EXPECT_NEAR(credits.pageTimer(), 7.6f, 1e-5f);
  const uint8_t before = credits.pageAlpha();
  // A step of zero isolates the hurry from the passing of time. At 7.6 s left, 0.4 s of fade-in
  // have passed, so the timer becomes 0.4 and the alpha for 0.4 of a fade is the same on both
  // sides.
  frame(credits, 0.0f, {}, true);
  EXPECT_NEAR(credits.pageTimer(), 0.4f, 1e-5f) << "the fade-in turns into the fade-out";
  EXPECT_EQ(credits.pageAlpha(), before) << "from the same alpha";
  frame(credits, 0.39f);
  EXPECT_EQ(credits.pageNumber(), 1);
  frame(credits, 0.02f);
  EXPECT_EQ(credits.pageNumber(), 2) << "the page left 0.4 s later";
  // The hurry is applied after the countdown. The new page has about 8 s, so about 5 remain after
  // this step, and Enter cuts them to the 1 s of the fade-out. Applied before the countdown, the 3
  // s step would have ended the page.
  frame(credits, 3.0f, {keyboard::kKeyEnter});
  EXPECT_FLOAT_EQ(credits.pageTimer(), 1.0f) << "Enter on a shown page: its fade-out starts";
  EXPECT_EQ(requests_.asked, std::vector<std::string>{});
  frame(credits, 0.1f, {keyboard::kKeyEscape, keyboard::kKeyEnter});
  EXPECT_EQ(requests_.asked, std::vector<std::string>{"main menu"});
  EXPECT_NEAR(credits.pageTimer(), 0.9f, 1e-5f) << "Escape first: no hurry in that frame";
}

TEST_F(CreditsTest, WithoutCreditsTextsTheFirstPageShowsTheNotFoundTextAndRepeats) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nbtn_autors;Credits\n"));
  CreditsScreen credits;
  credits.open();
  EXPECT_EQ(credits.pageNumber(), 1);
  EXPECT_TRUE(credits.isOneColumn());
  const std::string shown = text(credits.column(1, false));
  // Compared with what the localization returns for the missing key, so the test doesn't depend on
  // the wording of that text.
  EXPECT_EQ(shown, kavrion::localization::getString("credits01_1_headers").c_str());
  // No page 2 is found when the time runs out, so the search falls back to page 1 instead of
  // showing an empty page.
  frame(credits, 8.0f);
  EXPECT_EQ(credits.pageNumber(), 1) << "page 1 again";
}

TEST_F(CreditsTest, TheButtonPartSitsInTheLeftMarginOrCentredAtTheBottom) {
  ASSERT_TRUE(loadThreePages());
  CreditsScreen credits;
  CreditsUILeftPart* part = credits.leftPart();
  kavrion::ui::Widget* button = part->findChild("btn_menu");
  ASSERT_NE(button, nullptr);
  struct Case {
    int32_t view;
    int32_t width;
    uint32_t dock;
    int32_t buttonX;
  };
  // a = (view - 1366) / 4; the margin of 330 less a, when the button fits it.
  for (Case c : {Case{1366, 330, 9, 95}, {1024, 415, 9, 137}, {2200, 140, 11, 0}}) {
    // The same part is placed for each view in turn, so every call has to start from the base
    // margin of 330 and not from the width left by the call before.
    part->placeFor(c.view);
    EXPECT_EQ(part->width, c.width) << c.view;
    EXPECT_EQ(part->dockFlags, c.dock) << c.view;
    EXPECT_EQ(button->x, c.buttonX) << c.view;
    EXPECT_EQ(button->y, 0) << c.view;
  }
}

TEST_F(CreditsTest, TheDesignAreaIsCentredInANarrowView) {
  ASSERT_TRUE(loadThreePages());
  CreditsScreen credits;
  credits.open();
  // The offset is half of what the view lacks to the design width: (1366 - 1024) / 2 = 171.
  for (auto [view, offset] : {std::pair{1366, 0}, {1024, 171}}) {
    renderer().setViewSize(view, 768);
    renderer().offsets.clear();
    credits.draw();
    // Two offsets are expected per draw: one that moves the design area into place and one that
    // puts the origin back to 0, 0, so later drawing isn't shifted.
    ASSERT_EQ(renderer().offsets.size(), 2u) << view;
    EXPECT_EQ(renderer().offsets[0], (kavrion::Point{offset, 0})) << view;
    EXPECT_EQ(renderer().offsets[1], (kavrion::Point{0, 0})) << view;
  }
}

TEST_F(CreditsTest, AClickOnTheButtonPartGoesBackToTheMainMenu) {
  ASSERT_TRUE(loadThreePages());
  CreditsScreen credits;
  // The event is handed straight to the part, without a cursor or an open screen, so only the link
  // from the button's name to the request is tested.
  credits.leftPart()->onEvent(kavrion::ui::kEventClick, credits.leftPart()->findChild("btn_menu"));
  EXPECT_EQ(requests_.asked, std::vector<std::string>{"main menu"});
}

class ComicsTest : public MetaScreensTest {
 protected:
  // Only the first picture gets a voice file, which lets the tests cover both a voiced and a
  // silent picture. The recording sound is started before any comics is loaded, since loading
  // already creates the music and the voice.
  void SetUp() override {
    MetaScreensTest::SetUp();
    putFont("fonts/candarab40_tooltip", 95);
    sound_ = test::RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    for (const char* picture : {"comics/one", "comics/two"}) putStripAtlas(picture, 1, 16);
    files.replace("sound/vo/cmx_one.ogg", "voice");
    files.replace("music/story.ogg", "music");
    ASSERT_TRUE(loadTexts("LANG_ID;EN\ncmx_one;First\ncmx_two;Second\n"));
  }
  void TearDown() override {
    test::RecordingSound::stop(sound_);
    MetaScreensTest::TearDown();
  }
  // A comics of those frames under a music.
  void putComics(const std::string& frames) {
    files.replace("comics/lvl00.xml", "<comics name='intro'><music filename='music/story.ogg'/>" +
                                          frames + "</comics>");
  }
  static void frame(Comics& comics, float dt, bool enter = false) {
    // The player reacts to the release of Enter, so a key-up event is pushed; the credits helper
    // pushes key-downs.
    if (enter) keyboard::pushKeyEvent(keyboard::kKeyEnter, false);
    comics.update(dt);
    kavrion::input::update(dt);
  }
  // Set by start in SetUp and handed back to stop in TearDown.
  test::RecordingSound* sound_ = nullptr;
};

// One refused file: its content and the single log line that load must write for it.
struct MalformedComics {
  const char* label;
  const char* bytes;  // null: no such file
  const char* line;
};

class ComicsMalformedTest : public ComicsTest,
                            public ::testing::WithParamInterface<MalformedComics> {};

TEST_P(ComicsMalformedTest, IsRefusedWithItsLine) {
  const MalformedComics& c = GetParam();
  if (c.bytes) files.replace("comics/bad.xml", c.bytes);
  // Drops what was logged during setup, so the comparison below sees only the lines written by
  // load.
  takeLines();
  Comics comics;
  EXPECT_FALSE(comics.load("comics/bad.xml"));
  EXPECT_EQ(takeLines(), std::vector<std::string>{c.line});
  EXPECT_EQ(files.opened, files.closed) << "no file stays open";
  EXPECT_TRUE(comics.frames.empty());
}

// The cases follow the order of the reader's checks: opening, parsing, root node, its name, then
// the music. The music case therefore has a valid name, so that it gets as far as the music node.
INSTANTIATE_TEST_SUITE_P(
    Files, ComicsMalformedTest,
    ::testing::Values(
        MalformedComics{"no file", nullptr,
                        "orvu::Comics::load: cannot open file 'comics/bad.xml'"},
        MalformedComics{"bad xml", "<comics name='a'><frame",
                        "orvu::Comics::load: failed to parse file 'comics/bad.xml'"},
        MalformedComics{"empty", "", "orvu::Comics::load: failed to parse file 'comics/bad.xml'"},
        MalformedComics{"no root", "<story name='a'/>",
                        "orvu::Comics::load: no <comics> node in file 'comics/bad.xml'"},
        MalformedComics{"no name", "<comics><frame image='comics/one'/></comics>",
                        "orvu::Comics::load: no attribute 'name' in <comics> node in file "
                        "'comics/bad.xml'"},
        MalformedComics{"music without filename", "<comics name='a'><music file='x.ogg'/></comics>",
                        "orvu::Comics::load: no attribute 'filename' in <music> node in file "
                        "'comics/bad.xml'"}),
    kavrion::video::test::ByLabel());

TEST_F(ComicsTest, FramesWithoutAPictureAreSkippedAndAComicsOfNoneEndsAtOnce) {
  putComics(
      "<frame/><frame image='comics/two' camera_position='0.3'/><frame camera_position='1'/>");
  Comics comics;
  ASSERT_TRUE(comics.load("comics/lvl00.xml"));
  EXPECT_EQ(comics.name, "intro");
  ASSERT_EQ(comics.frames.size(), 1u);
  EXPECT_EQ(comics.frames[0]->title, "two");
  EXPECT_FLOAT_EQ(comics.frames[0]->camera.initialPosition.x, 0.3f);
  // A single number in camera_position sets only x; y keeps its default of 0.5.
  EXPECT_FLOAT_EQ(comics.frames[0]->camera.initialPosition.y, 0.5f);

  putComics("<frame/><frame camera_position='0.5'/>");
  Comics empty;
  // A comics without usable frames still loads, because a missing picture is no error in the file.
  // It's start that finds nothing to show and finishes at once.
  ASSERT_TRUE(empty.load("comics/lvl00.xml"));
  EXPECT_TRUE(empty.frames.empty());
  empty.start();
  EXPECT_TRUE(empty.finished) << "nothing to show: the map follows";
  empty.draw();  // without a frame: nothing, and no fault
}

TEST_F(ComicsTest, EnterDuringTheFadeInFadesOutFromThereAndTheNextFollows) {
  putComics("<frame image='comics/one'/><frame image='comics/two'/>");
  Comics comics;
  ASSERT_TRUE(comics.load("comics/lvl00.xml"));
  comics.start();
  frame(comics, 0.5f);
  EXPECT_FLOAT_EQ(comics.fade, 0.5f);
  // With a step of zero the skip only turns the direction of the fade, leaving it at 0.5. The 0.25
  // s step that follows then brings it to 0.25, so there is no jump to full opacity first.
  frame(comics, 0.0f, true);
  EXPECT_TRUE(comics.fadingOut);
  EXPECT_FALSE(keyboard::hasEvent(keyboard::kKeyEnterReleased)) << "the release was taken";
  frame(comics, 0.25f);
  EXPECT_FLOAT_EQ(comics.fade, 0.25f) << "out from where it was";
  EXPECT_EQ(comics.current, 0);
  // The update that reaches 0 also changes the picture, resets the fade and clears the fading-out
  // flag, so the next frame begins a normal fade-in.
  frame(comics, 0.25f);
  EXPECT_EQ(comics.current, 1) << "at 0 the next picture";
  EXPECT_FLOAT_EQ(comics.fade, 0.0f);
  EXPECT_FALSE(comics.fadingOut);
  frame(comics, 0.5f);
  EXPECT_FLOAT_EQ(comics.fade, 0.5f) << "and it fades in";
  EXPECT_EQ(comics.frames[1]->sprite.alpha, 127);
  EXPECT_FALSE(comics.finished);
}

TEST_F(ComicsTest, TheVoiceStartsOnceWhenThePictureIsInAndTheMusicFadesWithTheEnds) {
  putComics("<frame image='comics/one'/><frame image='comics/two'/>");
  Comics comics;
  ASSERT_TRUE(comics.load("comics/lvl00.xml"));
  ASSERT_NE(comics.music, nullptr);
  // The first picture's voice is already there after load, before start. Later voices are looked
  // up when their picture becomes current.
  ASSERT_NE(comics.voice, nullptr);
  comics.start();
  EXPECT_TRUE(comics.music->playing);
  EXPECT_TRUE(comics.music->loop);
  frame(comics, 0.4f);
  EXPECT_FLOAT_EQ(comics.music->volume, 0.4f) << "in with the first picture";
  EXPECT_FALSE(comics.voice->playing);
  frame(comics, 0.6f);
  EXPECT_TRUE(comics.voice->playing) << "at fade 1";
  EXPECT_FALSE(comics.voice->loop);
  // Stands for a voice that has run out. If the player started it again while the picture stays at
  // full fade, the flag would be set after the next frame.
  comics.voice->playing = 0;  // it ended
  frame(comics, 1.0f);
  EXPECT_FALSE(comics.voice->playing) << "once per picture";
  EXPECT_EQ(sound_->count("sound/vo/cmx_one.ogg"), 1);
  // Skipping takes two frames: the first only starts the fade-out, and the second runs it for the
  // full second down to 0.
  frame(comics, 0.0f, true);
  frame(comics, 1.0f);
  ASSERT_EQ(comics.current, 1);
  EXPECT_EQ(comics.voice, nullptr) << "no voice file for the second picture";
  frame(comics, 1.0f);
  EXPECT_FLOAT_EQ(comics.music->volume, 1.0f);
  frame(comics, 0.0f, true);
  frame(comics, 0.75f);
  // 0.75 s into the last fade-out the fade is 1 - 0.75 = 0.25, and the music's volume follows it.
  EXPECT_FLOAT_EQ(comics.music->volume, 0.25f) << "out with the last picture";
  EXPECT_FALSE(comics.finished);
  frame(comics, 0.25f);
  EXPECT_TRUE(comics.finished);
  EXPECT_EQ(comics.current, 1) << "the last stays current";
}

TEST_F(ComicsTest, AComicsOfOnePictureShowsItOpaqueWhileTheCaptionFades) {
  putComics("<frame image='comics/one'/>");
  Comics comics;
  ASSERT_TRUE(comics.load("comics/lvl00.xml"));
  comics.start();
  // With just one picture the sprite is opaque from the start and only the caption follows the
  // fade: at 0.5 s its alpha is 127 while the picture's stays 255. With two pictures the sprite
  // fades as well.
  EXPECT_EQ(comics.frames[0]->sprite.alpha, 255);
  EXPECT_EQ(comics.caption->colour.alpha(), 0);
  frame(comics, 0.5f);
  EXPECT_EQ(comics.frames[0]->sprite.alpha, 255);
  EXPECT_EQ(comics.caption->colour.alpha(), 127);
}

TEST_F(ComicsTest, TheCameraKeepsTheViewOnThePicture) {
  struct Case {
    int32_t view;
    float position;
    int32_t originX;
  };
  // The origin is the position times what the view lacks to 1366. For 1024 that is 342 pixels, so
  // 0.5 gives 171 and 1 gives 342. A view of 1366 has nothing to spare, and the position has no
  // effect.
  for (Case c : {Case{1024, 0.0f, 0},
                 {1024, 1.0f, 342},
                 {1024, 0.5f, 171},
                 {1366, 0.0f, 0},
                 {1366, 1.0f, 0}}) {
    // The view size is set before the comics starts, because the origin is checked right after
    // start, with no update in between.
    renderer().setViewSize(c.view, 768);
    putComics("<frame image='comics/one' camera_position='" + std::to_string(c.position) + "'/>");
    Comics comics;
    ASSERT_TRUE(comics.load("comics/lvl00.xml"));
    comics.start();
    EXPECT_EQ(comics.viewOrigin(), (kavrion::Point{c.originX, 0})) << c.view << " " << c.position;
  }
}

TEST_F(ComicsTest, TheBandHoldsAShortCaptionAndGrowsUpForALongOne) {
  std::string lines = "L";
  // The backslash is escaped so that the text file holds the two characters \n. A real line break
  // would end the entry in the table.
  for (int i = 0; i < 9; ++i) lines += "\\nL";  // ten lines of 20 pixels
  // SetUp has already loaded other captions for these keys, so they are unloaded before the new
  // table comes in.
  kavrion::localization::unload();
  ASSERT_TRUE(loadTexts("LANG_ID;EN\ncmx_one;Short\ncmx_two;" + lines + "\n"));
  struct Case {
    const char* picture;
    kavrion::video::Rectangle band;
    int32_t captionY;
  };
  // The band normally runs from 620 to 763, 143 high, and a 20-pixel caption is centred in it at
  // 620 + 61 = 681. Ten lines need 200, so the bottom stays at 763, the top rises to 561 and the
  // text starts one pixel below it at 562.
  for (Case c : {Case{"comics/one", {0, 620, 1366, 763}, 620 + (143 - 20) / 2},
                 Case{"comics/two", {0, 763 - 200 - 2, 1366, 763}, 763 - 200 - 1}}) {
    putComics(std::string("<frame image='") + c.picture + "'/>");
    Comics comics;
    ASSERT_TRUE(comics.load("comics/lvl00.xml"));
    comics.start();
    // One second completes the fade-in, so the colours below are checked at full strength.
    frame(comics, 1.0f);
    renderer().draws.clear();
    comics.draw();
    const auto& draws = renderer().draws;
    // The order is part of the check: background, picture, band, caption. A band drawn after the
    // text would cover it.
    ASSERT_EQ(draws.size(), 4u) << c.picture;
    EXPECT_EQ(draws[0].call, "fill") << "black under the picture";
    EXPECT_EQ(draws[0].colour, 0xFF000000u);
    EXPECT_EQ(draws[1].call, "sprite");
    EXPECT_EQ(draws[2].call, "rect");
    EXPECT_EQ(draws[2].clip, c.band) << c.picture;
    EXPECT_EQ(draws[2].colour, 0xE0322216u) << "the band's colour at 224";
    EXPECT_EQ(draws[3].call, "text");
    EXPECT_EQ(draws[3].x, 5);
    EXPECT_EQ(draws[3].y, c.captionY) << c.picture;
  }
}

}  // namespace
}  // namespace orvu
