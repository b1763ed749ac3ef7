// The achievements and artefacts screens over fonts whose glyphs are 10 pixels
// wide, strip atlases and small schemes: the rows' columns, centring, hidden rows,
// pie-sector progress, wheel and bar scrolling, scores, amulets and way back; the
// new-achievement pop-ups' slide, order and pace; wearing, swapping and taking off
// artefacts, their tooltip at the view's edges and the design area.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/MathUtils.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/FontCache.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/AchievementsWindow.h"
#include "orvu/frontend/ArtefactsWindow.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/TooltipHost.h"
#include "support/RecordingRequests.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"
#include "support/WidgetText.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::ui::test::kPress;
using kavrion::ui::test::kRelease;
namespace keyboard = kavrion::input::keyboard;
namespace mouse = kavrion::input::mouse;

// This path is both put into the test files by SetUp and counted in the recorded sounds, so the
// two uses have to stay the same string.
constexpr const char* kClick = "sound/button_push.ogg";

// The tooltip box, recorded: what it shows and where.
struct RecordingTooltip : TooltipHost {
  // The "text " prefix tells a body-only tooltip from one with a heading, so a test sees which of
  // the two calls the window made.
  void setTooltipText(const kavrion::String& body) override {
    shown = std::string("text ") + body.c_str();
  }
  // The subtitle is dropped: "Sun / Stone" is the heading and the body, and a change in the
  // subtitle alone goes unnoticed by the tests.
  void setTooltipTitleSubtitleAndText(const kavrion::String& heading, const kavrion::String&,
                                      const kavrion::String& body) override {
    shown = std::string(heading.c_str()) + " / " + body.c_str();
  }
  // A fixed 200 x 100 makes the places computable by hand: a tooltip centred under x 320 starts at
  // 220, and one at the right edge of a 1366 view starts at 1166.
  int32_t tooltipWidth() override { return 200; }
  int32_t tooltipHeight() override { return 100; }
  // Counts each placing as well as keeping the last one, so a test can tell a tooltip left alone
  // from one placed again at the same point.
  void placeTooltip(int32_t px, int32_t py) override {
    at = {px, py};
    ++moves;
  }
  // Only the words are cleared. The last place and the count of moves stay, so an empty shown is
  // the one sign of a hidden tooltip.
  void hideTooltip() override { shown.clear(); }
  void updateTooltip(float) override {}
  std::string shown;
  Point at = {-1, -1};
  int moves = 0;
};

// An atlas of images of the given sizes stacked downwards, images "0".."n-1".
std::string stackedAtlas(const std::vector<Point>& sizes, int& width, int& height) {
  // The running height is the y of the next image and ends as the height of the atlas, while the
  // width is that of the widest image. Sizes 96 x 96, 96 x 96 and 72 x 72 give y 0, 96 and 192 and
  // an atlas of 96 x 264. The position in the list becomes the frame number, so inserting a size
  // shifts every frame after it.
  std::string images;
  width = height = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    images += "<image name='" + std::to_string(i) + "' x='0' y='" + std::to_string(height) +
              "' width='" + std::to_string(sizes[i].x) + "' height='" + std::to_string(sizes[i].y) +
              "'/>";
    width = std::max(width, sizes[i].x);
    height += sizes[i].y;
  }
  return "<texture_atlas version='1' width='" + std::to_string(width) + "' height='" +
         std::to_string(height) + "'>" + images + "</texture_atlas>";
}

std::string widget(const std::string& kind, const std::string& property, const std::string& name,
                   int x, int y, int w = 0, int h = 0) {
  // A width of 0 leaves both size attributes out of the scheme, and a height passed with it is
  // ignored.
  std::string size = w ? " width='" + std::to_string(w) + "' height='" + std::to_string(h) + "'" : "";
  return "<widget class='" + kind + "'>" + property + "<property type='widget' name='" + name +
         "' x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'" + size +
         " enable='true' opacity='1'/></widget>";
}

// All four button states use frame 0, so hovering, pressing or disabling a button does not change
// the recorded frame. The artefact tests rely on this when they take any sprite of frame 1 or more
// for a picture.
const std::string kButton =
    "<property type='button' textureatlas='interface/btn' normalframe='0' hoverframe='0' "
    "pushedframe='0' disableframe='0'/>";

class MetaWindowsTest : public kavrion::ui::test::UiFixture {
 protected:
  // An ASSERT that fails here returns from this function only. A derived SetUp that called it
  // still runs on, so what follows there must not depend on the sound or the user being present.
  void SetUp() override {
    UiFixture::SetUp();
    putFont("fonts/candarab40_tooltip", 95);
    putFont("fonts/candarab32", 95);
    kavrion::video::setFontFolder("fonts");
    putAtlas("interface/btn", 40, 40,
             "<texture_atlas version='1' width='40' height='40'><image name='0' x='0' y='0' "
             "width='40' height='40'/></texture_atlas>");
    files.replace(kClick, "click");
    files.replace("sound/achieve.ogg", "fanfare");
    sound_ = test::RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    // The context is global and holds a plain pointer to a member of this fixture, so TearDown has
    // to clear it before the fixture is destroyed.
    frontendContext().requests = &requests_;
    // The profile store is shared by the whole process. Clearing it first and adding one user
    // gives each test exactly one fresh profile.
    profileStore().clear();
    ASSERT_TRUE(profileStore().addUser());
  }
  void TearDown() override {
    frontendContext().requests = nullptr;
    // Only the achievements fixture sets this pointer, to its own member. Clearing it here covers
    // that fixture without a TearDown of its own.
    frontendContext().achievements = nullptr;
    profileStore().clear();
    test::RecordingSound::stop(sound_);
    UiFixture::TearDown();
  }
  // One frame: the keys and the wheel arrive, the window updates, the input clears.
  template <typename Window>
  static void frame(Window& window, float dt, const Point& cursor,
                    std::initializer_list<uint32_t> keys = {}, int32_t wheel = 0) {
    for (uint32_t key : keys) keyboard::pushKeyEvent(key, true);
    if (wheel) mouse::pushWheelEvent(wheel);
    // The position goes both to the mouse state and to the window as an argument, so the two agree
    // within the frame.
    mouse::move(cursor);
    window.update(dt, cursor);
    // This has to follow the window's update. Run earlier, it would clear the pushed keys and
    // wheel steps before the window saw them.
    kavrion::input::update(dt);
  }

  test::RecordingSound* sound_ = nullptr;
  test::RecordingRequests requests_;
};

// The window's pieces: corners 96 x 96, amulets, the slider 22 x 30 and the bar
// 32 x 580, the row plates 427 x 140 and the rings 113 x 113.
class AchievementsWindowTest : public MetaWindowsTest {
 protected:
  // The bar's 32 pixels and 10 more make the 42 that the column sums take off the view's width.
  static constexpr int32_t kRightPart = 32 + 10;

  void SetUp() override {
    MetaWindowsTest::SetUp();
    int w = 0, h = 0;
    // The order sets the frame numbers: corners 0 and 1, amulets 2 to 5, slider 6, bar 7, plates 8
    // and 9, rings 10 and 11. The progress test checks the plates and rings by these numbers.
    const std::string menu = stackedAtlas({{96, 96}, {96, 96}, {72, 72}, {72, 72}, {72, 72}, {72, 72},
                                           {22, 30}, {32, 580}, {427, 140}, {427, 140}, {113, 113},
                                           {113, 113}},
                                          w, h);
    putAtlas("interface/achievements_menu", w, h, menu);
    // The 108 frames are two for each of the 54 rows: the coloured icon at the row's own index and
    // the grey one 54 further on, so row 2 uses 2 and 56.
    putStripAtlas("interface/achievements", 108, 20);
    std::string children = widget("text", "<property type='text' font='candarab40_tooltip'/>",
                                  "scores", 30, 60, 300, 100);
    // The amulets stand 80 pixels apart from x 30 and are 40 wide, so amulet0 spans 30 to 70 and
    // amulet3 spans 270 to 310. The tooltip test points inside the first and beyond the last.
    for (int i = 0; i < 4; ++i)
      children += widget("image", "<property type='image' textureatlas='interface/btn'/>",
                         "amulet" + std::to_string(i), 30 + 80 * i, 200);
    children += widget("button", kButton, "btn_leaderboard", 100, 560);
    children += widget("button", kButton, "btn_back", 100, 680);
    // The 366 pixels of width are the left margin of the list: the row positions in the tests add
    // 366 to their place in the remaining width.
    putScheme("interface/schemes/achievementswindow.xml",
              "<widget class='window'><property type='window' dockArea='13'/>"
              "<property type='widget' name='achievementswindow' x='0' y='0' width='366' "
              "height='768' enable='true' opacity='1'/><childs>" +
                  children + "</childs></widget>");
    // Only row 2 gets a title and a description, as it is the row whose texts the progress test
    // reads from the recorded draws.
    ASSERT_TRUE(loadTexts(
        "LANG_ID;EN\nnumbers_magnitude_separator;,\ntotal_scores;Total %TOTAL_SCORES%\n"
        "tooltip_amulet;Amulets\nachievement02_title;Two\nachievement02_text;Rule two\n"));
    frontendContext().achievements = &system_;
  }
  // The index is the row's own number, not its place among the visible rows: row 53 is the 49th
  // visible one while five rows are hidden.
  AchievementRowView& row(int32_t index) { return *window().rows()[static_cast<size_t>(index)]; }
  // The window is made at the first call, so a test can set the view, the texts and the
  // achievements beforehand. After window_.reset() the next call makes a new one.
  AchievementsWindow& window() {
    if (!window_) window_ = std::make_unique<AchievementsWindow>(&tooltip_);
    return *window_;
  }
  // Sets the state alone and leaves the value as it is. The window shows the change at its next
  // refresh.
  void complete(int32_t index) {
    system_.achievements[static_cast<size_t>(index)].state = kavrion::game::AchievementsSystem::kCompleted;
  }

  AchievementsSystem system_;
  RecordingTooltip tooltip_;
  std::unique_ptr<AchievementsWindow> window_;
};

struct ColumnCase {
  int32_t viewWidth;
  bool twoColumns;
  Point row0, row1, row2;
  bool row1Mirrored;
};

// At view 1024 the width left is 1024 - 42 - 366 = 616, too little for two plates of 427, so the
// single column is centred: (616 - 427) / 2 = 94, plus 366 gives 460. At 1366 it is 958, split
// into halves of 479 with a plate centred in each: 26 + 366 = 392 and 479 + 26 + 366 = 871. Lines
// are 150 pixels apart.
TEST_F(AchievementsWindowTest, OneOrTwoColumnsByTheViewWidth) {
  // w = view - 42 - 366 against the plate's 427; the list starts 95 pixels down.
  const ColumnCase cases[] = {
      {1024, false, {460, 95}, {460, 245}, {460, 395}, false},
      {1366, true, {392, 95}, {871, 95}, {392, 245}, true},
  };
  for (const ColumnCase& c : cases) {
    renderer().setViewSize(c.viewWidth, 768);
    // A new window for each width keeps the layout of the case before from hiding a missing
    // relayout.
    window_.reset();
    window().refresh(AchievementsWindow::kToMainMenu);
    EXPECT_EQ(window().isTwoColumns(), c.twoColumns) << c.viewWidth;
    EXPECT_EQ(window().rightPart()->width, kRightPart);
    const Point got[] = {{row(0).x, row(0).y}, {row(1).x, row(1).y}, {row(2).x, row(2).y}};
    const Point want[] = {c.row0, c.row1, c.row2};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << c.viewWidth << " row " << i;
      EXPECT_EQ(got[i].y, want[i].y) << c.viewWidth << " row " << i;
    }
    EXPECT_EQ(row(1).mirrored, c.row1Mirrored) << c.viewWidth;
    EXPECT_FALSE(row(0).mirrored);
  }
}

// Pairs are formed by the place among visible rows, counted from 0. With 49 rows the last has
// place 48, a left one without a partner, and is centred over both columns: 265 + 366 = 631. One
// more visible row moves it to place 49, the mirrored right side.
TEST_F(AchievementsWindowTest, AnOddCountCentresTheLastRowAndAnEvenOneMirrorsIt) {
  renderer().setViewSize(1366, 768);
  window().refresh(AchievementsWindow::kToMainMenu);
  ASSERT_EQ(window().visibleCount(), 49) << "rows 42 to 46 hidden";
  // The last visible row is 53, the 49th: k = 48, alone on line 24, centred.
  EXPECT_EQ(row(53).x, (958 - 427) / 2 + 366);
  EXPECT_EQ(row(53).y, 24 * 150 + 95);
  EXPECT_FALSE(row(53).mirrored);
  // Any of rows 42 to 46 would do: each is hidden until completed, and each comes before row 53.
  complete(44);
  window().refresh(AchievementsWindow::kKeep);
  ASSERT_EQ(window().visibleCount(), 50);
  EXPECT_EQ(row(53).x, 871) << "50 rows: the last one is the right of a pair";
  EXPECT_TRUE(row(53).mirrored);
}

// The view of 1024 gives one column, so a row's y tells directly how many visible rows precede it:
// 42 of them give 42 x 150 + 95 = 6395.
TEST_F(AchievementsWindowTest, AHiddenRowAppearsOnceCompletedAtItsPlaceInRowOrder) {
  renderer().setViewSize(1024, 768);
  window().refresh(AchievementsWindow::kToMainMenu);
  EXPECT_FALSE(row(43).visible);
  EXPECT_EQ(row(47).y, 42 * 150 + 95) << "row 47 follows row 41 while 42 to 46 hide";
  renderer().draws.clear();
  window().draw();
  // Kept as a copy, since the recorded draws are cleared before the second drawing it is compared
  // with.
  const auto plates = renderer().of("sprite");
  complete(43);
  window().refresh(AchievementsWindow::kKeep);
  EXPECT_TRUE(row(43).visible);
  EXPECT_EQ(row(43).y, 42 * 150 + 95) << "after the 42 rows before it";
  EXPECT_EQ(row(47).y, 43 * 150 + 95) << "and the rows after it move down one";
  renderer().draws.clear();
  window().draw();
  // Greater rather than one more, because a row draws several sprites. The row lies far below the
  // 768 pixel view, so this also needs the list to draw rows outside it.
  EXPECT_GT(renderer().of("sprite").size(), plates.size()) << "its row is drawn";
}

struct ProgressCase {
  int32_t value;
  bool completed;
  std::vector<std::string> calls;  // after the plate: the icon parts, then the two texts
  std::vector<uint32_t> frames;
  float sectorEnd;
};

// 15000 of 30000 is half a turn, so the coloured icon and ring are sectors from 0 to pi over their
// whole grey versions. 100 of 30000 is about 0.0033, under the 0.01 limit, and leaves only the
// grey parts. A completed row has only the coloured parts, drawn whole.
TEST_F(AchievementsWindowTest, ProgressDrawsTheIconAndTheRingsAsItsShare) {
  const float pi = kavrion::math::kPi;
  // Row 2: a target of 30000. Frames: plate 9 or 8, icon 2, grey icon 56, ring 10, grey ring 11.
  const ProgressCase cases[] = {
      {15000, false, {"sprite", "sector", "sprite", "sector"}, {56, 2, 11, 10}, pi},
      {100, false, {"sprite", "sprite"}, {56, 11}, 0.0f},  // below 0.01
      {30000, true, {"sprite", "sprite"}, {2, 10}, 0.0f},
  };
  renderer().setViewSize(1366, 768);
  for (const ProgressCase& c : cases) {
    auto& achievement = system_.achievements[2];
    achievement.value = c.value;
    // Set in both directions, because the cases share one achievement and would otherwise depend
    // on their order.
    achievement.state = c.completed ? kavrion::game::AchievementsSystem::kCompleted
                                    : kavrion::game::AchievementsSystem::kActive;
    window().refresh(AchievementsWindow::kToMainMenu);
    renderer().draws.clear();
    // Drawing the row by itself makes its plate the first record, so the indices below count the
    // parts of this row alone.
    row(2).draw();
    const auto& draws = renderer().draws;
    // Three more than the listed parts: the plate before them and the title and description after
    // them. It is an ASSERT since the lines below index into the records.
    ASSERT_EQ(draws.size(), c.calls.size() + 3) << c.value;
    EXPECT_EQ(draws[0].frame, c.completed ? 8u : 9u) << "the plate";
    for (size_t i = 0; i < c.calls.size(); ++i) {
      EXPECT_EQ(draws[i + 1].call, c.calls[i]) << c.value << " part " << i;
      EXPECT_EQ(draws[i + 1].frame, c.frames[i]) << c.value << " part " << i;
      EXPECT_EQ(draws[i + 1].x, row(2).x + 9);
      if (draws[i + 1].call == "sector") {
        EXPECT_FLOAT_EQ(draws[i + 1].start, 0.0f);
        EXPECT_FLOAT_EQ(draws[i + 1].end, c.sectorEnd);
      }
      if (draws[i + 1].frame == 56) {
        EXPECT_FLOAT_EQ(draws[i + 1].scale, 1.1078432f);
        EXPECT_EQ(draws[i + 1].alpha, 191);
      }
    }
    // The texts are counted from the end because the number of icon parts before them is two or
    // four.
    EXPECT_EQ(draws[draws.size() - 2].call, "text");
    EXPECT_EQ(draws[draws.size() - 2].x, row(2).x + 127) << "the title";
    EXPECT_EQ(draws[draws.size() - 1].y, row(2).y + 43) << "the description";
    EXPECT_EQ(draws[draws.size() - 2].colour,
              c.completed ? 0xFFFAD049u : 0xFFCDCDCDu);
  }
}

// Each wheel step is worth 0.0035, so three give a target of 0.0105. The position follows at 0.2 x
// 0.02 = 0.004 a frame: 0.004, 0.008, and then the remaining 0.0025 is less than a step and is
// taken whole. The bar shows the target from the first frame, not the gliding position.
TEST_F(AchievementsWindowTest, TheWheelMovesTheTargetAndTheListGlidesToIt) {
  renderer().setViewSize(1366, 768);
  window().refresh(AchievementsWindow::kToMainMenu);
  frame(window(), 0.02f, {10, 10}, {}, -3);  // three steps toward the user
  EXPECT_FLOAT_EQ(window().scrollTarget(), 0.0105f);
  EXPECT_FLOAT_EQ(window().scrollPosition(), 0.004f) << "0.2 a second";
  EXPECT_FLOAT_EQ(window().rightPart()->scrollbar()->getValue(), 0.0105f);
  frame(window(), 0.02f, {10, 10});
  EXPECT_FLOAT_EQ(window().scrollPosition(), 0.008f);
  frame(window(), 0.02f, {10, 10});
  EXPECT_FLOAT_EQ(window().scrollPosition(), 0.0105f) << "snapped when closer than a step";
  // Range: 25 lines of 150 less the view, plus 190, at that position, less 95.
  const int32_t offset = static_cast<int32_t>((25 * 150 - 768 + 190) * 0.0105f) - 95;
  EXPECT_EQ(row(0).y, -offset);
  // 3000 steps upwards would move the target by 10.5, far past the start of the range.
  frame(window(), 0.02f, {10, 10}, {}, 3000);
  EXPECT_FLOAT_EQ(window().scrollTarget(), 0.0f) << "kept at the top";
}

TEST_F(AchievementsWindowTest, DraggingTheBarMovesTheListAtOnce) {
  renderer().setViewSize(1366, 768);
  window().refresh(AchievementsWindow::kToMainMenu);
  // The part docks right, centred: x 1324, y 94, the bar at (5, 0) in it. A press on
  // the bar grabs the slider's top-left, which follows the pointer down its run from
  // y 4 to 545.
  const Point press = {1324 + 5 + 15, 94 + 4};
  mouse::pushButtonEvent(0, kPress);
  frame(window(), 0.0f, press);
  const Point down = {press.x, press.y + 270};
  frame(window(), 0.0f, down);
  // Pushed before a frame at the unchanged point, so the release itself adds no movement to the
  // 270 pixels.
  mouse::pushButtonEvent(0, kRelease);
  frame(window(), 0.016f, down);
  // 270 of the 541 pixels of run is about 0.499. Gliding at 0.2 a second for 0.016 s would have
  // covered only 0.0032, so an equal position shows that the drag skips the glide.
  EXPECT_NEAR(window().scrollTarget(), 270.0f / 541.0f, 1e-5f);
  EXPECT_FLOAT_EQ(window().scrollPosition(), window().scrollTarget()) << "no glide";
}

struct ScoresCase {
  const char* separator;
  const char* shown;
};

TEST_F(AchievementsWindowTest, TheTotalScoreWithTheLanguagesSeparator) {
  const ScoresCase cases[] = {{",", "Total 1,234,567"}, {".", "Total 1.234.567"}};
  system_.statistics.totalScore = 1234567;
  for (const ScoresCase& c : cases) {
    // The earlier texts are dropped before the new ones load, so the separator can come only from
    // this case.
    kavrion::localization::unload();
    ASSERT_TRUE(loadTexts(std::string("LANG_ID;EN\nnumbers_magnitude_separator;") + c.separator +
                          "\ntotal_scores;Total %TOTAL_SCORES%\n"));
    window_.reset();
    window().refresh(AchievementsWindow::kToMainMenu);
    EXPECT_EQ(test::textOf(dynamic_cast<kavrion::ui::Text*>(window().findChild("scores"))), c.shown)
        << c.separator;
  }
}

// Rows 47 and 49 light amulets 0 and 2, leaving the two others hidden. The tooltip would start at
// 50 - 100 = -50 and is moved to 0; its y is the amulet's lower edge, 200 + 40.
TEST_F(AchievementsWindowTest, AmuletsShowForTheirRowsAndTheFirstHasTheTooltip) {
  complete(47);
  complete(49);
  renderer().setViewSize(1366, 768);
  window().refresh(AchievementsWindow::kToMainMenu);
  const bool shown[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(window().findChild(("amulet" + std::to_string(i)).c_str())->isVisible(), shown[i]) << i;
  }
  // amulet0 at (30, 200) in the window docked left at y 0: 40 x 40.
  frame(window(), 0.0f, {45, 215});
  EXPECT_EQ(tooltip_.shown, "text Amulets");
  EXPECT_EQ(tooltip_.at.x, 0) << "centred under it, kept inside the view";
  EXPECT_EQ(tooltip_.at.y, 240);
  // This point is right of the last amulet's place, so the tooltip has to disappear.
  frame(window(), 0.0f, {345, 215});
  EXPECT_EQ(tooltip_.shown, "");
}

struct BackCase {
  int32_t origin;
  const char* asked;
};

// The order of the cases matters: kKeep leaves the origin of the refresh before it, which here is
// the world map.
TEST_F(AchievementsWindowTest, EscapeGoesBackToWhereTheScreenWasOpenedFrom) {
  const BackCase cases[] = {{AchievementsWindow::kToMainMenu, "main menu"},
                            {AchievementsWindow::kToWorldMap, "world map"},
                            {AchievementsWindow::kKeep, "world map"}};  // kept from before
  renderer().setViewSize(1366, 768);
  int clicks = 0;
  for (const BackCase& c : cases) {
    window().refresh(c.origin);
    requests_.asked.clear();
    frame(window(), 0.0f, {10, 10}, {keyboard::kKeyEscapePressed});
    EXPECT_EQ(requests_.asked, std::vector<std::string>{c.asked}) << c.origin;
    // The recorder is not emptied between cases, so the expected count grows by one for each
    // Escape.
    EXPECT_EQ(sound_->count(kClick), ++clicks);
  }
}

// Pop-ups over a plank 40 pixels high: slot 0 rests at y 75, slot 1 at 115.
class PopupsTest : public MetaWindowsTest {
 protected:
  // The pop-ups are built last, once the atlases and the text are in place, which is why they are
  // held by a pointer and not as a plain member.
  void SetUp() override {
    MetaWindowsTest::SetUp();
    putStripAtlas("interface/common", 17, 40);
    putStripAtlas("interface/achievements", 108, 20);
    ASSERT_TRUE(loadTexts("LANG_ID;EN\nnew_achievement;New\n"));
    popups = std::make_unique<AchievementPopups>();
  }
  // The planks' y in drawing order.
  std::vector<int32_t> plankYs() {
    // Planks are recognised by frame 15 alone, whichever atlas it comes from. A test using this
    // should not show an achievement whose own icon could carry that number.
    renderer().draws.clear();
    popups->draw();
    std::vector<int32_t> ys;
    for (const auto& d : renderer().of("sprite"))
      if (d.frame == 15) ys.push_back(d.y);
    return ys;
  }
  std::unique_ptr<AchievementPopups> popups;  // made over the fixture's art
};

struct SlideCase {
  float elapsed;  // since the show
  int32_t slot0, slot1;
};

// A pop-up lasts 4.3 s, with 0.4 s of sliding at each end. Halfway through a slide sin(pi / 4) is
// 0.7071: slot 0 gives int(115 x 0.7071) - 40 = 41 and slot 1 gives int(155 x 0.7071) - 40 = 69.
TEST_F(PopupsTest, TheySlideDownAndBackUpAndSlotZeroIsDrawnLast) {
  // y = int((rest + 40) x sin(share of the 0.4 s slide x pi / 2)) - 40.
  const SlideCase cases[] = {
      {0.0f, -40, -40},  // t = 4.3
      {0.2f, 41, 69},    // t = 4.1: sin(pi / 4)
      {2.3f, 75, 115},   // t = 2.0: at rest
      {4.1f, 41, 69},    // t = 0.2
  };
  for (const SlideCase& c : cases) {
    // Ending both pop-ups makes the next two shows take slots 0 and 1 again in every case.
    for (AchievementPopup& popup : popups->popups) popup.timer = 0.0f;
    ASSERT_TRUE(popups->show(1));
    // A second show in the same instant succeeds: the cooldown is for the caller to respect, as
    // the next test does.
    ASSERT_TRUE(popups->show(2));
    popups->update(c.elapsed);
    EXPECT_EQ(plankYs(), (std::vector<int32_t>{c.slot1, c.slot0})) << c.elapsed;
  }
}

// The first shows at 0.05 s and three more follow at half-second steps, filling the slots. The
// fifth waits until the first has had its 4.3 s, at about 4.35 s. The tolerance is one step, since
// shows happen only on steps.
TEST_F(PopupsTest, FiveAtOnceShowFourHalfASecondApartAndTheFifthWhenASlotFrees) {
  // The achievements' side: one row per update while the cooldown is over and a
  // slot is free, lowest first.
  std::vector<int32_t> waiting = {10, 11, 12, 13, 14};
  std::vector<float> shownAt;
  const float dt = 0.05f;
  // The 120 steps make 6 s, enough for the fifth show, and keep a stuck queue from looping
  // forever.
  for (int step = 1; step <= 120 && !waiting.empty(); ++step) {
    popups->update(dt);
    bool free = false;
    for (const AchievementPopup& popup : popups->popups) free = free || !popup.isBusy();
    if (popups->cooldown <= 0.0f && free) {
      ASSERT_TRUE(popups->show(waiting.front()));
      waiting.erase(waiting.begin());
      shownAt.push_back(static_cast<float>(step) * dt);
    }
  }
  ASSERT_EQ(shownAt.size(), 5u);
  for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 0.5f, dt + 1e-4f) << i;
  EXPECT_NEAR(shownAt[4] - shownAt[0], 4.3f, dt + 1e-4f) << "the first slot's time is over";
  EXPECT_EQ(popups->popups[0].achievement, 14) << "in the slot that freed";
  EXPECT_EQ(sound_->count("sound/achieve.ogg"), 5);
}

// The design area: 24 inventory slots of 40 x 40, slot i at (100 + 50 x (i mod 6),
// 100 + 50 x (i / 6)) but slot 00 at the view's top-left and slot 23 at its
// bottom-right; the body slots at (600 + 50 j, 300); pictures 40 x 40.
class ArtefactsWindowTest : public MetaWindowsTest {
 protected:
  // Slot 4 is at (300, 100), slot 5 at (350, 100) and slot 7 at (150, 150). Slots 0 and 23 sit in
  // the corners so that their tooltips would leave the view.
  static Point inventoryAt(int32_t i) {
    if (i == 0) return {0, 0};
    if (i == 23) return {1326, 728};
    return {100 + 50 * (i % 6), 100 + 50 * (i / 6)};
  }
  static Point bodyAt(int32_t j) { return {600 + 50 * j, 300}; }

  void SetUp() override {
    MetaWindowsTest::SetUp();
    // One frame more than there are artefacts: the picture of artefact a is frame a + 1, so
    // artefact 4 shows frame 5.
    putStripAtlas("interface/artefacts_menu1", 25, 40);
    std::string children;
    for (int i = 0; i < 24; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "btn_artefact_slot%02d", i);
      children += widget("button", kButton, name, inventoryAt(i).x, inventoryAt(i).y);
    }
    // The order matches the indices of equipped and bodySlot, so the neck is 1 in the tests.
    const char* body[] = {"head", "neck", "hand_left", "hand_right", "belt", "feet"};
    for (int j = 0; j < 6; ++j)
      children += widget("button", kButton, std::string("btn_artefact_") + body[j], bodyAt(j).x,
                         bodyAt(j).y);
    children += widget("button", kButton, "btn_back", 660, 700);
    children += widget("text", "<property type='text' font='candarab40_tooltip'/>",
                       "artefacts_count", 500, 20, 400, 50);
    putScheme("interface/schemes/artefactswindow.xml",
              "<widget class='window'><property type='window' dockArea='0'/>"
              "<property type='widget' name='artefactswindow' x='0' y='0' width='1366' "
              "height='768' enable='true' opacity='1'/><childs>" +
                  children + "</childs></widget>");
    ASSERT_TRUE(loadTexts(
        "LANG_ID;EN\nnumbers_magnitude_separator;,\ntotal_artefacts;Found %ARTIFACT_COUNT%\n"
        "artefact04_title;Reed\nartefact04_text;Wood\nartefact05_title;Tide\nartefact05_text;Time\n"
        "artefact00_title;Sun\nartefact00_text;Stone\nartefact23_title;Cloud\n"
        "artefact23_text;Walk\n"));
    // A view as wide as the design area leaves no offset, so view points and slot places are the
    // same until a test narrows the view.
    renderer().setViewSize(1366, 768);
    for (int32_t a : {0, 4, 5, 23}) user().owned[a] = 1;
    window_ = std::make_unique<ArtefactsWindow>(&tooltip_);
    window_->showAtOnce(true);
    window_->refresh();
    // Cleared last, so whatever set it during the preparation is not taken for a change made by
    // the test.
    user().changed = 0;
  }
  static UserProfile& user() { return profileStore().currentUser(); }
  ArtefactsWindow& window() { return *window_; }
  // A press and a release on a view point.
  void click(const Point& at) {
    // The pointer first rests on the button for a frame; the press and the release then come in
    // separate frames, each seen by its own update.
    frame(window(), 0.0f, at);
    mouse::pushButtonEvent(0, kPress);
    frame(window(), 0.0f, at);
    mouse::pushButtonEvent(0, kRelease);
    frame(window(), 0.0f, at);
  }
  static Point centre(const Point& at) { return {at.x + 20, at.y + 20}; }

  // Declared before window_, so it is destroyed after the window that was given its address.
  RecordingTooltip tooltip_;
  std::unique_ptr<ArtefactsWindow> window_;
};

TEST_F(ArtefactsWindowTest, AnOwnedArtefactSwapsWithTheOneItsSlotHeld) {
  click(centre(inventoryAt(4)));
  EXPECT_EQ(user().equipped[1], 4);
  user().changed = 0;
  click(centre(inventoryAt(5)));
  EXPECT_EQ(user().equipped[1], 5) << "the neck slot holds the new one";
  EXPECT_EQ(user().changed, 1);
  EXPECT_EQ(sound_->count(kClick), 2);
  renderer().draws.clear();
  window().draw();
  std::vector<std::pair<uint32_t, float>> pictures;
  for (const auto& d : renderer().of("sprite"))
    if (d.scale != 0.0f && (d.frame == 5 || d.frame == 6)) pictures.emplace_back(d.frame, d.scale);
  // The order is the drawing order: the inventory comes before the body slots. Frames 5 and 6 are
  // artefacts 4 and 5.
  const std::vector<std::pair<uint32_t, float>> want = {{5, 1.0f}, {6, 0.8f}};
  EXPECT_EQ(pictures, want) << "4 back in its slot, 5 worn";
}

struct ChangeCase {
  const char* what;
  int32_t wornBefore;  // in the neck slot
  bool onInventory;    // a click on inventory slot 5, else on the neck slot
  int32_t wornAfter;
  bool changed;
  int sounds;
};

// Clicking the worn artefact again changes nothing and is silent, while clicking an empty body
// slot also changes nothing but still sounds. The flag and the sound therefore have to be checked
// apart.
TEST_F(ArtefactsWindowTest, TheChangedFlagExactlyWhenTheEquipmentChanged) {
  const ChangeCase cases[] = {
      {"put on", -1, true, 5, true, 1},
      {"the worn one again", 5, true, 5, false, 0},
      {"swapped", 4, true, 5, true, 1},
      {"taken off", 5, false, -1, true, 1},
      {"an empty slot", -1, false, -1, false, 1},
  };
  for (const ChangeCase& c : cases) {
    user().equipped[1] = c.wornBefore;
    user().changed = 0;
    // Unlike the Escape test, each case here counts its sounds from zero.
    sound_->forget();
    kavrion::ui::Widget* button = c.onInventory ? window().inventorySlot(5) : window().bodySlot(1);
    // What a click on the button raises (a disabled one raises no click).
    window().onEvent(kavrion::ui::kEventClick, button);
    EXPECT_EQ(user().equipped[1], c.wornAfter) << c.what;
    EXPECT_EQ(user().changed != 0, c.changed) << c.what;
    EXPECT_EQ(sound_->count(kClick), c.sounds) << c.what;
  }
}

TEST_F(ArtefactsWindowTest, ButtonsOfArtefactsNotOwnedDoNotReact) {
  EXPECT_FALSE(window().inventorySlot(7)->enable);
  EXPECT_FALSE(window().bodySlot(1)->enable) << "nothing worn";
  click(centre(inventoryAt(7)));
  EXPECT_EQ(user().equipped[1], -1);
  EXPECT_EQ(user().changed, 0);
  EXPECT_EQ(sound_->count(kClick), 0);
  renderer().draws.clear();
  window().draw();
  for (const auto& d : renderer().of("sprite")) EXPECT_NE(d.frame, 8u) << "no picture of 7";
}

// The text counts the four owned artefacts, not the three new ones, so clearing the new count
// leaves it at 4.
TEST_F(ArtefactsWindowTest, ShowingTheWindowClearsTheNewArtefactCount) {
  user().newArtefacts = 3;
  window().showAtOnce(true);
  EXPECT_EQ(user().newArtefacts, 0);
  EXPECT_EQ(test::textOf(dynamic_cast<kavrion::ui::Text*>(window().findChild("artefacts_count"))),
            "Found 4");
}

struct TooltipCase {
  int32_t viewWidth;
  Point pointer;  // in the view
  const char* shown;
  Point at;
};

TEST_F(ArtefactsWindowTest, TheTooltipUnderTheButtonKeptInsideTheView) {
  user().equipped[1] = 5;
  window().showAtOnce(true);
  // A 200 x 100 tooltip; at view 1024 the design area starts 171 pixels left of it.
  const TooltipCase cases[] = {
      {1366, {20, 20}, "Sun / Stone", {0, 40}},               // left edge
      {1366, {1346, 748}, "Cloud / Walk", {1166, 668}},       // bottom right
      {1366, centre(inventoryAt(4)), "Reed / Wood", {220, 140}},
      {1366, centre(bodyAt(1)), "Tide / Time", {570, 340}},  // the worn one, on its body slot
      {1366, centre(inventoryAt(5)), "", {0, 0}},            // worn: not in the inventory
      {1366, {60, 60}, "", {0, 0}},                          // no button
      {1024, {320 - 171, 120}, "Reed / Wood", {220 - 171, 140}},
      {1024, {1346 - 171, 748}, "Cloud / Walk", {824, 668}},
  };
  for (const TooltipCase& c : cases) {
    renderer().setViewSize(c.viewWidth, 768);
    frame(window(), 0.0f, c.pointer);
    EXPECT_EQ(tooltip_.shown, c.shown) << c.pointer.x << "," << c.pointer.y;
    // Hiding leaves the old place recorded, so the place is compared only when a tooltip is
    // expected.
    if (*c.shown) {
      EXPECT_EQ(tooltip_.at.x, c.at.x) << c.pointer.x << "," << c.pointer.y;
      EXPECT_EQ(tooltip_.at.y, c.at.y) << c.pointer.x << "," << c.pointer.y;
    }
  }
  const int moves = tooltip_.moves;
  frame(window(), 0.0f, {1346 - 171, 748});
  EXPECT_EQ(tooltip_.moves, moves) << "moved only when its place changes";
}

TEST_F(ArtefactsWindowTest, PicturesAtScaleOneInTheirSlotsAndWornOnesCentredAtFourFifths) {
  user().equipped[1] = 5;
  window().showAtOnce(true);
  renderer().setViewSize(1024, 768);
  renderer().offsets.clear();
  renderer().draws.clear();
  window().draw();
  // The shift is set before the window's drawing and put back to zero after it, so later drawing
  // is not moved. The pictures' own coordinates stay those of the design area.
  const std::vector<Point> offsets = {{171, 0}, {0, 0}};
  EXPECT_EQ(renderer().offsets.size(), 2u);
  for (size_t i = 0; i < offsets.size() && i < renderer().offsets.size(); ++i) {
    EXPECT_EQ(renderer().offsets[i].x, offsets[i].x) << i;
    EXPECT_EQ(renderer().offsets[i].y, offsets[i].y) << i;
  }
  struct Picture {
    uint32_t frame;
    int32_t x, y;
    float scale;
  };
  // Owned and not worn: 0, 4 and 23 at their slots; 5 worn on the neck, 32 pixels wide
  // in a 40-pixel button.
  const Picture want[] = {{1, 0, 0, 1.0f},
                          {5, inventoryAt(4).x, inventoryAt(4).y, 1.0f},
                          {24, 1326, 728, 1.0f},
                          {6, bodyAt(1).x + 4, bodyAt(1).y + 4, 0.8f}};
  std::vector<kavrion::video::test::DrawRecord> pictures;
  for (const auto& d : renderer().of("sprite"))
    if (d.frame >= 1) pictures.push_back(d);  // the buttons show frame 0 of theirs
  ASSERT_EQ(pictures.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pictures[i].frame, want[i].frame) << i;
    EXPECT_EQ(pictures[i].x, want[i].x) << i;
    EXPECT_EQ(pictures[i].y, want[i].y) << i;
    EXPECT_FLOAT_EQ(pictures[i].scale, want[i].scale) << i;
  }
  // A click in the view lands in the design area.
  click({centre(inventoryAt(4)).x - 171, centre(inventoryAt(4)).y});
  EXPECT_EQ(user().equipped[1], 4);
}

}  // namespace
}  // namespace orvu
