// The world map and its window over recorded neighbours: the levels it opens and
// the flag's hops, the statuses and overlays of the grades, the view's clamp,
// which input wins, the tooltips, the tutorial arrow by the dialog's lines, the
// far pointer, and the window's buttons, badge and avatar cross-fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/game/CursorState.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Badge.h"
#include "kavrion/ui/Image.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/LevelStatistics.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/WorldMap.h"
#include "orvu/frontend/WorldMapHost.h"
#include "orvu/frontend/WorldMapUI.h"
#include "orvu/level/LevelContext.h"
#include "orvu/level/TutorialAim.h"
#include "support/FakeImages.h"
#include "support/FontFiles.h"
#include "support/GameSchemes.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
using Lines = std::vector<std::string>;
namespace mouse = kavrion::input::mouse;

// The host answers these sizes whatever the text, so expected tooltip corners can be worked out:
// 100 left of a point to centre it, and a further 60 up for the height.
constexpr int32_t kTipWidth = 200;
constexpr int32_t kTipHeight = 60;
// Half of it, 32, comes back in the expected values: the reach of a point's hit box to each side,
// and the height the flag rises at the middle of a hop.
constexpr int32_t kSide = 64;  // of every map_interface frame

// The program's side, recorded: tooltips and screens as lines, the arrow as an aim.
struct RecordingHost : WorldMapHost {
  // Levels with an index at or past this number must stay closed on the map; tests lower it to cut
  // the list short.
  int32_t levelCount() override { return levels; }
  bool startLevel(int32_t index) override {
    calls.push_back("start " + std::to_string(index));
    return true;
  }
  void showArtefacts() override { calls.push_back("artefacts"); }
  void showAchievements() override { calls.push_back("achievements"); }
  void showMainMenu() override { calls.push_back("main menu"); }
  int32_t playerStatus() override { return status; }
  uint32_t nextStatusScore() override { return nextScore; }
  // The "text " prefix tells a one-part tooltip from the three-part one in comparisons of tip.
  void setTooltipText(const kavrion::String& body) override {
    tip = std::string("text ") + body.c_str();
  }
  void setTooltipTitleSubtitleAndText(const kavrion::String& heading,
                                      const kavrion::String& subtitle,
                                      const kavrion::String& body) override {
    tip = std::string(heading.c_str()) + " / " + subtitle.c_str() + " / " + body.c_str();
  }
  int32_t tooltipWidth() override { return kTipWidth; }
  int32_t tooltipHeight() override { return tipHeight; }
  // Position and visibility are recorded apart from the text, because a tooltip can get its text
  // and still not be shown when it would stand above the screen.
  void placeTooltip(int32_t x, int32_t y) override {
    tipShown = true;
    tipAt = {x, y};
  }
  // The text and position stay as they were, so a test that reuses the host resets tip and
  // tipShown itself before the next case.
  void hideTooltip() override { tipShown = false; }
  void updateTooltip(float) override {}
  TutorialAim* tutorialPointer() override { return &pointer; }
  void drawTutorialPointer() override {}

  int32_t levels = 80;
  int32_t status = 0;
  uint32_t nextScore = 0;
  // A variable and not the constant, so that a test can make the tooltip too tall for the room
  // above a point.
  int32_t tipHeight = kTipHeight;
  Lines calls;
  std::string tip;
  bool tipShown = false;
  Point tipAt;
  TutorialAim pointer;
};

// Stands in for the presenter that draws dialogs: it keeps the key of each line shown, in order,
// and counts as active from the first line until close(). The tests read lines to see which dialog
// started and how far it went.
struct RecordingPresenter : kavrion::game::strategy::DialogSystemPresenter {
  void showLine(int32_t, int32_t, const char* key, const char*) override {
    lines.push_back(key);
    active = true;
  }
  void close() override { active = false; }
  bool isActive() override { return active; }
  bool isReady() override { return true; }
  void update(float) override {}
  void draw() override {}
  Lines lines;
  bool active = false;
};

// The number of dlgNN rows under one prefix sets how often a test must call next(): two lines for
// map01_02 and map04_01, three for map03_01, and one more call ends the dialog. The status rows
// are numbered one below the player's status, so status 3 reads status_02, "Builder".
const char* const kTexts =
    "LANG_ID;EN\n"
    "lvl_tooltip;Level %LEVEL_NUMBER%\n"
    "lvl_tooltip_firstplay;Play\n"
    "lvl_tooltip_replay;Replay\n"
    "status_tooltip;You are %STATUS_NAME%\n"
    "nextstatus_scres_tooltip;Next at %NEXT_STATUS_SCORES%\n"
    "status_02;Builder\n"
    "status_08;Sage\n"
    "status_09;Elder\n"
    "numbers_magnitude_separator;,\n"
    "map01_01_dlg01_podha_lim_normal;Welcome\n"
    "map01_02_dlg01_podha_lim_normal;A trophy\n"
    "map01_02_dlg02_podha_lim_normal;Look there\n"
    "map02_01_dlg01_leader_normal;On we go\n"
    "map03_01_dlg01_podha_lim_normal;Two roads\n"
    "map03_01_dlg02_podha_lim_normal;This one\n"
    "map03_01_dlg03_podha_lim_normal;Choose\n"
    "map04_01_dlg01_podha_lim_normal;Wonders\n"
    "map04_01_dlg02_podha_lim_wonder;Up there\n";

// count square images side by side; from image `placedFrom` on, each image's middle
// (the flag's bottom middle from 57) lands on the sprite's position, as the game's
// atlas places them.
std::string stripAtlas(int count, int side, const std::string& animations, int placedFrom = -1) {
  // The images form a single row, so the page is count times side wide and image i starts at x = i
  // * side.
  std::string xml = "<texture_atlas version='1' width='" + std::to_string(count * side) +
                    "' height='" + std::to_string(side) + "'>";
  for (int i = 0; i < count; ++i) {
    xml += "<image name='" + std::to_string(i) + "' x='" + std::to_string(i * side) +
           "' y='0' width='" + std::to_string(side) + "' height='" + std::to_string(side) + "'";
    if (placedFrom >= 0 && i >= placedFrom) {
      // With side 64, image 19 gets the offset (-32, -32), which puts its middle on the position,
      // and image 57 gets (-32, -64), which puts its bottom middle there. Positions can then be
      // compared with the points' own coordinates.
      const int up = i >= 57 ? side : side / 2;
      xml += " frame_width='" + std::to_string(side) + "' frame_height='" + std::to_string(side) +
             "' offset_x='" + std::to_string(-side / 2) + "' offset_y='" + std::to_string(-up) +
             "'";
    }
    xml += "/>";
  }
  return xml + animations + "</texture_atlas>";
}

// Builds a small set of interface files, a 1366 x 768 screen, one fresh user and the dialog,
// pop-up and cursor objects that the map reaches through the global contexts. GoogleTest makes a
// new fixture for each test, but cases looped inside one test share it and must reset what they
// touch.
class WorldMapTest : public kavrion::game::test::RendererFixture {
 protected:
  // The base fixture comes first because the renderer and the file store used below belong to it,
  // and the files must be in place before a test constructs a WorldMap or WorldMapUI.
  void SetUp() override {
    RendererFixture::SetUp();
    // The map's size is the scale of the view: a view coordinate of 0.5 is pixel 1024, and a drag
    // of 20 pixels changes the view by 20 / 2048.
    files_.put("interface/map.png", kavrion::video::test::imageFile(2048, 2048));
    files_.put("interface/map.tai",
               "<texture_atlas version='1' width='2048' height='2048'><image name='map' x='0' "
               "y='0' width='2048' height='2048'/></texture_atlas>");
    files_.put("interface/map_interface.png", kavrion::video::test::imageFile(60 * kSide, kSide));
    // Frames 57 and 58 are the flag and 59 its shadow, so the strip needs 60 images; the placing
    // starts at 19, the lowest frame the level points use.
    files_.put("interface/map_interface.tai",
               stripAtlas(60, kSide,
                          "<animation name='flag_object' fps='4' frames_count='2' frames='57 58'/>"
                          "<animation name='flag_shadow' fps='1' frames_count='1' frames='59'/>",
                          19));
    // One image for each of the 28 overlays that the drawing test counts.
    files_.put("interface/map_overlays.png", kavrion::video::test::imageFile(28 * 16, 16));
    files_.put("interface/map_overlays.tai", stripAtlas(28, 16, ""));
    // Both avatar images share one rectangle so that one can fade over the other. It spans x 37 to
    // 153 and y 149 to 268, the numbers behind the status tooltip's expected place.
    files_.put("interface/schemes/map_interface.xml",
               test::windowScheme({{"image", "avatar", 37, 149, 116, 119},
                                   {"image", "avatar_prev", 37, 149, 116, 119},
                                   {"button", "btn_artefacts", 1200, 20, 120, 60},
                                   {"button", "btn_achivements"},
                                   {"button", "btn_menu"},
                                   {"button", "btn_start"},
                                   {"button", "btn_other"}}));
    // Renderer and screen get the same size. With a 2048 map this makes the largest view offset
    // 2048 - 1366 = 682 across and 2048 - 768 = 1280 down.
    renderer().setViewSize(1366, 768);
    kavrion::video::setScreenSize(1366, 768);
    loadTexts(kTexts);
    dialogs_.setTables(DialogSystemPresenter::kSpeakers, DialogSystemPresenter::kSpeakerCount,
                       DialogSystemPresenter::kMoods, DialogSystemPresenter::kMoodCount);
    dialogs_.setPresenter(&presenter_);
    // The contexts are global and hold plain pointers to members of this fixture, so TearDown must
    // reset them before the members are destroyed.
    levelContext().dialogs = &dialogs_;
    frontendContext().achievementPopups = &popups_;
    frontendContext().cursor = &cursor_;
    // Emptied before the user is added, so that no grades from an earlier test are left and
    // currentUser() has a profile to return.
    profileStore().clear();
    ASSERT_TRUE(profileStore().addUser());
  }
  // Undoes SetUp roughly in reverse: first the borrowed pointers, then the profile, texts and
  // fonts, and the base fixture last, while the others no longer need it.
  void TearDown() override {
    levelContext().dialogs = nullptr;
    frontendContext().achievementPopups = nullptr;
    frontendContext().cursor = nullptr;
    profileStore().clear();
    kavrion::localization::unload();
    kavrion::video::releaseFonts();
    RendererFixture::TearDown();
  }
  // The text is copied into a buffer with a closing zero, but the size handed to parse() leaves
  // that zero out. A fatal assertion here returns from this helper and not from the calling test.
  static void loadTexts(const std::string& csv) {
    std::vector<char> text(csv.begin(), csv.end());
    text.push_back('\0');
    kavrion::CsvTable table;
    ASSERT_TRUE(table.parse(text.data(), static_cast<uint32_t>(csv.size())));
    ASSERT_TRUE(kavrion::localization::load(table, "EN"));
  }
  static UserProfile& user() { return profileStore().currentUser(); }
  // Grades 2 for the levels before count, the rest 0; the current level given.
  static void completeFirst(int32_t count, int32_t current) {
    // All 80 grades are written, not just the first ones, so that a case in a loop does not
    // inherit levels opened by the case before it.
    for (int32_t i = 0; i < 80; ++i) user().grade[i] = i < count ? 2 : 0;
    user().currentLevel = current;
  }
  // One frame with these mouse events; the input lists are emptied after it.
  static void frame(WorldMap& map, const Point& cursor, std::initializer_list<uint32_t> events = {},
                    float dt = 0.02f) {
    mouse::move(cursor);
    // The low three bits of a code are the button and the rest is the event, so a code that is a
    // multiple of 8 goes to button 0.
    for (uint32_t code : events) mouse::pushButtonEvent(code % 8, code - code % 8);
    map.update(dt, cursor);
    mouse::reset();
    kavrion::input::keyboard::clear();
  }
  // Sets the cursor that the frontend context hands out, which is separate from the position
  // passed to update(); the avatar test sets both to the same place.
  void hover(const Point& view) {
    cursor_.x = view.x;
    cursor_.y = view.y;
  }

  RecordingHost host_;
  RecordingPresenter presenter_;
  kavrion::game::strategy::DialogSystem dialogs_;
  AchievementPopups popups_;
  kavrion::game::CursorState cursor_;
};

// With no level behind it the flag has no starting point, so the hop rises and lands over point 0
// at x 149. Two updates of 0.5 s make up the one-second hop: 32 pixels up and no shadow at the
// middle, down at 328 with a full shadow at the end.
TEST_F(WorldMapTest, ANewUserGetsLevelZeroTheWelcomeAndTheFlagHopsInOnTheSpot) {
  completeFirst(0, UserProfile::kNoLevel);
  WorldMap map(host_);
  map.open();
  EXPECT_EQ(user().grade[0], 1);
  EXPECT_TRUE(user().changed);
  EXPECT_EQ(presenter_.lines, Lines{"map01_01_dlg01_podha_lim_normal"});
  EXPECT_EQ(map.flag.current, -1);
  EXPECT_EQ(map.flag.target, 0);
  EXPECT_EQ(map.clampView(), (Point{0, 0})) << "the map's top-left corner";
  EXPECT_EQ(map.points[0].status, kPointOpen);
  EXPECT_EQ(map.points[1].status, kPointHidden);
  // A cursor far outside the screen touches no point, edge or window, so the update advances time
  // without input. Other tests use the same position for this.
  map.update(0.5f, {-5000, -5000});
  EXPECT_EQ(map.flag.flagSprite.positionX, 149);
  EXPECT_EQ(map.flag.flagSprite.positionY, 328 - kSide / 2) << "half a flag up at the middle";
  EXPECT_EQ(map.flag.shadowSprite.alpha, 0);
  map.update(0.5f, {-5000, -5000});
  EXPECT_EQ(map.flag.current, 0);
  EXPECT_EQ(map.flag.flagSprite.positionY, 328);
  EXPECT_EQ(map.flag.shadowSprite.alpha, 255);
}

TEST_F(WorldMapTest, OpeningTheNextLevelFollowsTheTable) {
  struct Case {
    const char* label;
    int32_t completed;  // levels 0..completed-1 at grade 2
    int32_t current;
    int32_t listed;
    // Written after completeFirst(), so these entries override its 2s and 0s.
    std::vector<std::pair<int32_t, int32_t>> before;  // extra grades set first
    std::vector<std::pair<int32_t, int32_t>> after;   // grades expected afterwards
    // Equal values mean that the flag was put there at once; different ones mean that a hop from
    // current to target has begun.
    int32_t flagCurrent, flagTarget;
    Lines dialogLines;
  };
  // A finished main level N opens N + 1 and its alternative N + 40, each only if the level list
  // reaches it. After level 0 that is 1 and 40; with a list of 2, level 1 opens and 40 stays at 0.
  // After 39 the alternative is 79, and the flag goes to 40, which was opened earlier.
  const Case cases[] = {
      {"0 done opens 1 and 40",
       1,
       0,
       80,
       {},
       {{1, 1}, {40, 1}, {2, 0}},
       0,
       1,
       {"map02_01_dlg01_leader_normal"}},
      {"39 done jumps to 40 and opens 79", 40, 39, 80, {{40, 1}}, {{40, 1}, {79, 1}}, 40, 40, {}},
      {"nothing past 79", 80, 79, 80, {}, {{79, 2}}, 79, 79, {}},
      {"nothing past the level list", 1, 0, 1, {}, {{1, 0}, {40, 0}}, 0, 0, {}},
      {"the list reaches 40 only for the main level",
       1,
       0,
       2,
       {},
       {{1, 1}, {40, 0}},
       0,
       1,
       {"map02_01_dlg01_leader_normal"}},
      {"an open next level: the flag jumps", 3, 2, 80, {{3, 3}, {42, 1}}, {{3, 3}}, 3, 3, {}},
      {"a new user", 0, -1, 80, {}, {{0, 1}, {40, 0}}, -1, 0, {"map01_01_dlg01_podha_lim_normal"}},
  };
  for (const Case& c : cases) {
    completeFirst(c.completed, c.current);
    for (auto [index, grade] : c.before) user().grade[index] = grade;
    // Lines, presenter and dialog system live on between the cases, and a dialog left running from
    // one row could change what the next row records.
    presenter_.lines.clear();
    presenter_.active = false;
    dialogs_.stop();
    host_.levels = c.listed;
    WorldMap map(host_);
    map.open();
    for (auto [index, grade] : c.after)
      EXPECT_EQ(user().grade[index], grade) << c.label << " " << index;
    EXPECT_EQ(map.flag.current, c.flagCurrent) << c.label;
    EXPECT_EQ(map.flag.target, c.flagTarget) << c.label;
    EXPECT_EQ(presenter_.lines, c.dialogLines) << c.label;
  }
}

// Calls openNextLevel() directly, without the rest of open(). Level 1 already has grade 5, so the
// work ends there and level 40, which finishing level 0 would otherwise open, keeps grade 0.
TEST_F(WorldMapTest, AGoldOrCompletedNextLevelStopsTheOpening) {
  completeFirst(1, 0);
  user().grade[1] = 5;
  WorldMap map(host_);
  map.openNextLevel();
  EXPECT_EQ(user().grade[40], 0) << "step 1 stops before the alternative level";
}

TEST_F(WorldMapTest, StatusesFollowTheGradesForEachKind) {
  struct Case {
    int32_t grade;
    MapPointStatus status;
    // Pennant frames for an end, a main and an alternative point; 0 when unchanged.
    uint32_t pennant[3];
    uint8_t alpha;
  };
  // Completed adds 4 and gold adds 8 to the pennant's first frame of each kind: 20, 24, 28 for an
  // end, 33, 37, 41 for a main point and 46, 50, 54 for an alternative. Grades 2 to 4 look the
  // same. Grades outside 0 to 5 leave the frame alone and hide the pennant through its alpha.
  const Case cases[] = {
      {0, kPointHidden, {20, 33, 46}, 255},    {1, kPointOpen, {20, 33, 46}, 255},
      {2, kPointCompleted, {24, 37, 50}, 255}, {3, kPointCompleted, {24, 37, 50}, 255},
      {4, kPointCompleted, {24, 37, 50}, 255}, {5, kPointGold, {28, 41, 54}, 255},
      {7, kPointMarker, {20, 33, 46}, 0},      {-1, kPointMarker, {20, 33, 46}, 0},
  };
  // One point of each kind, in the order of the pennant columns: 0 is an end, 5 a main level, 45
  // an alternative.
  const int32_t kinds[3] = {0, 5, 45};
  for (const Case& c : cases) {
    for (int32_t i = 0; i < 80; ++i) user().grade[i] = c.grade;
    // A new map for each grade, so that "unchanged" frames are those from construction and not
    // what the last case left.
    WorldMap map(host_);
    map.refreshLevelPoints();
    for (int k = 0; k < 3; ++k) {
      const MapLevelPoint& point = map.points[kinds[k]];
      EXPECT_EQ(point.status, c.status) << c.grade;
      EXPECT_EQ(point.pennant.getFrame(), c.pennant[k]) << c.grade << " kind " << k;
      EXPECT_EQ(point.glow.getFrame(), c.pennant[k] + 2) << c.grade << " kind " << k;
      EXPECT_EQ(point.pennant.alpha, c.alpha) << c.grade;
    }
    // Each kind's base sits one frame below its first pennant: 19 under 20, 32 under 33, 45 under
    // 46. Point 40 takes the alternative base although it starts its row.
    EXPECT_EQ(map.points[0].base.getFrame(), 19u);
    EXPECT_EQ(map.points[40].base.getFrame(), 45u);
    EXPECT_EQ(map.points[5].base.getFrame(), 32u);
    EXPECT_EQ(map.points[45].base.getFrame(), 45u);
    EXPECT_EQ(map.points[45].pennant.positionX, 1000 - 26);
    EXPECT_EQ(map.points[45].pennant.positionY, 415 - 30);
    EXPECT_EQ(map.points[79].pennant.positionX, 1547) << "on point 39";
  }
}

TEST_F(WorldMapTest, TheViewIsClampedSoThatTheMapCoversTheScreen) {
  struct Case {
    kavrion::Vector2 view;
    Point offset;
    kavrion::Vector2 after;
  };
  // The view is the map position at the screen's centre, half a screen being 683 x 384. For x =
  // 0.75: 1536 - 683 = 853 is past the limit 682, so the offset becomes 682 and the centre moves
  // to 682 + 683 = 1365. For y = 0.5: 1024 - 384 = 640 fits and stays.
  const Case cases[] = {
      {{0.75f, 0.5f}, {682, 640}, {1365.0f / 2048.0f, 0.5f}},
      {{0.0f, 0.0f}, {0, 0}, {683.0f / 2048.0f, 384.0f / 2048.0f}},
      {{0.5f, 0.5f}, {341, 640}, {0.5f, 0.5f}},
      {{2.0f, 1.0f}, {682, 1280}, {1365.0f / 2048.0f, 1664.0f / 2048.0f}},
  };
  WorldMap map(host_);
  for (const Case& c : cases) {
    map.view = c.view;
    // clampView() both returns the pixel offset and writes the corrected centre back to view.
    // Calling it again gives the same offset, which is how other tests turn map positions into
    // screen positions.
    EXPECT_EQ(map.clampView(), c.offset) << c.view.x << "," << c.view.y;
    EXPECT_FLOAT_EQ(map.view.x, c.after.x);
    EXPECT_FLOAT_EQ(map.view.y, c.after.y);
  }
}

TEST_F(WorldMapTest, ProgressOverlaysSwapAtTheirKeyLevelsAndFourOfThemPulse) {
  WorldMap map(host_);
  completeFirst(0, 0);
  map.refreshProgressOverlays();
  std::string shown;
  for (kavrion::video::Sprite* overlay : map.progressOverlays) shown += overlay->alpha ? '1' : '0';
  // Character i stands for overlay i. Between the two strings the first eight swap within their
  // pairs, 8 to 11 appear, and the rest keep their state.
  EXPECT_EQ(shown, "10101010000010111100");
  completeFirst(20, 19);
  map.refreshProgressOverlays();
  shown.clear();
  for (kavrion::video::Sprite* overlay : map.progressOverlays) shown += overlay->alpha ? '1' : '0';
  EXPECT_EQ(shown, "01010101111110111100");
  EXPECT_EQ(map.progressOverlays[10]->blendMode, 2);
  EXPECT_EQ(map.progressOverlays[12]->blendMode, 0);
  EXPECT_EQ(map.progressOverlays[3]->getFrame(), 11u);
  map.progressOverlays[17]->alpha = 20;  // below 0.1: left alone
  map.update(1.0f, {-5000, -5000});
  // The brightness swings between 0.3 and 1.0 with the time passed. After 1 s it is 0.84 * 0.35 +
  // 0.65 = 0.94, or alpha 240. The ambient overlay checked below runs on the same curve, 0.8
  // ahead.
  const uint8_t pulse = static_cast<uint8_t>((std::sin(1.0f) * 0.35f + 0.65f) * 255.0f);
  EXPECT_EQ(map.progressOverlays[16]->alpha, pulse);
  EXPECT_EQ(map.progressOverlays[10]->alpha, pulse);
  EXPECT_EQ(map.progressOverlays[17]->alpha, 20);
  EXPECT_EQ(map.ambientOverlays[2]->alpha,
            static_cast<uint8_t>((std::sin(0.8f + 1.0f) * 0.35f + 0.65f) * 255.0f));
}

TEST_F(WorldMapTest, TheFlagHopsBetweenPointsInOneSecond) {
  MapFlag flag;
  flag.jumpTo(0);
  flag.moveTo(1);
  flag.update(0.5f);
  // Halfway the flag is at the mean of both points, 453 / 2 = 226 in whole pixels, and 32 above
  // the mean height: 267 - 32 = 235.
  EXPECT_EQ(flag.flagSprite.positionX, (149 + 304) / 2);
  EXPECT_EQ(flag.flagSprite.positionY, static_cast<int32_t>((328.0f + 206.0f) / 2 - 32.0f));
  // Repeated calls with the current target must not restart the hop, or a caller repeating the
  // move each frame would keep the flag in the air.
  flag.moveTo(1);
  EXPECT_FLOAT_EQ(flag.progress, 0.5f) << "the same target again changes nothing";
  flag.update(0.5f);
  EXPECT_EQ(flag.current, 1);
  EXPECT_EQ(flag.flagSprite.positionY, 206);
  EXPECT_EQ(flag.shadowSprite.colour.value, 0xff000000u);
  // jumpTo() ends with current and target equal, so no hop is running afterwards.
  flag.jumpTo(1);
  EXPECT_FALSE(flag.isHopping());
}

TEST_F(WorldMapTest, ClicksMoveTheFlagThenStartAndDoubleClicksStartAtOnce) {
  completeFirst(2, 1);  // 0 and 1 done, 2 opened by the visit
  user().grade[2] = 1;
  WorldMap map(host_);
  map.open();
  // One full second, so that the hop to level 2 started by open() is over; clicks are ignored as
  // starts while the flag is still on its way.
  map.update(1.0f, {-5000, -5000});
  ASSERT_EQ(map.flag.current, 2);
  const Point offset = map.clampView();
  // Points are fixed on the map, so the screen position is the map position minus the view's
  // offset.
  const Point p0{149 - offset.x, 328 - offset.y};
  frame(map, p0, {mouse::kPressed});
  frame(map, p0, {mouse::kReleased});
  EXPECT_EQ(map.flag.target, 0) << "a click moves the flag";
  frame(map, p0, {mouse::kPressed});
  frame(map, p0, {mouse::kReleased});
  EXPECT_EQ(host_.calls, Lines{}) << "a second click while it hops does nothing";
  map.update(1.0f, {-5000, -5000});
  frame(map, p0, {mouse::kPressed});
  frame(map, p0, {mouse::kReleased});
  EXPECT_EQ(host_.calls, Lines{"start 0"}) << "once it stands there a click starts";
  host_.calls.clear();
  const Point p1{304 - offset.x, 206 - offset.y};
  // Both events arrive in one frame and must give one start: the release that belongs to the
  // double click does not start the level again.
  frame(map, p1, {mouse::kDoubleClick, mouse::kReleased});
  EXPECT_EQ(host_.calls, Lines{"start 1"}) << "a double click starts at once";
  host_.calls.clear();
  // Level 3 still has grade 0, because finishing level 1 opens 2 and 41. A hidden point takes no
  // double click.
  const Point p3{769 - offset.x, 230 - offset.y};
  frame(map, p3, {mouse::kDoubleClick});
  EXPECT_EQ(host_.calls, Lines{}) << "a hidden point starts nothing";
}

TEST_F(WorldMapTest, ADragGlidesOnAndADialogLineTakesNoInput) {
  completeFirst(0, 0);
  user().grade[0] = 1;
  WorldMap map(host_);
  map.open();
  // The middle of the map, away from the limits, so that clamping does not shorten the measured
  // step.
  map.view = {0.5f, 0.5f};
  frame(map, {600, 400}, {mouse::kPressed});
  mouse::setButtonDown(0, true);
  // Two moves are needed: the first sets the place to measure from and the second gives the step
  // of (-20, 10). The map follows the pointer, so moving left raises view.x by 20 / 2048.
  mouse::move({600, 400});
  mouse::move({580, 410});
  // Called directly and not through frame(), which would empty the mouse state before the step and
  // its duration are checked.
  map.update(0.1f, {580, 410});
  const kavrion::Vector2 before = map.dragPrevious;
  EXPECT_FLOAT_EQ(map.view.x - before.x, 20.0f / 2048.0f);
  EXPECT_FLOAT_EQ(map.dragStep, 0.1f);
  const kavrion::Vector2 step{map.view.x - before.x, map.view.y - before.y};
  mouse::reset();
  frame(map, {580, 410}, {mouse::kReleased}, 0.02f);
  // The glide was set after this frame's own move and decay.
  EXPECT_FLOAT_EQ(map.velocity.x, step.x / 0.1f);
  EXPECT_FLOAT_EQ(map.velocity.y, step.y / 0.1f);
  EXPECT_FLOAT_EQ(map.dragStep, 0.0f);
  const float vx = map.velocity.x;
  const float x = map.view.x;
  // The view moves with the old velocity first, then the velocity decays by 4 times dt: 4 * 0.05 =
  // 0.2 is taken off, leaving 80 percent.
  map.update(0.05f, {-5000, -5000});
  EXPECT_FLOAT_EQ(map.view.x, x + vx * 0.05f);
  EXPECT_FLOAT_EQ(map.velocity.x, vx * (1.0f - 0.2f));

  // A dialog line: the events stay for others, the map still glides.
  dialogs_.start("map01_01_dlg");
  ASSERT_TRUE(presenter_.active);
  map.velocity = {};
  mouse::pushButtonEvent(0, mouse::kPressed);
  kavrion::input::keyboard::pushKeyEvent(0x25, true);
  // The cursor lies in the left edge band and the left arrow is pressed, so either would scroll if
  // input were read. The press is still in the list afterwards, so the map did not consume it.
  map.update(0.1f, {5, 384});
  EXPECT_TRUE(mouse::hasEvent(mouse::kPressed));
  EXPECT_FLOAT_EQ(map.velocity.x, 0.0f) << "no edge, key or stick input";
  mouse::reset();
  kavrion::input::keyboard::clear();
}

TEST_F(WorldMapTest, ADragEndingOverAnOpenPointIsAClickOnIt) {
  completeFirst(1, 0);
  WorldMap map(host_);
  map.open();
  dialogs_.stop();                   // the region dialog of level 1 would take the input
  map.update(1.0f, {-5000, -5000});  // the flag stands on point 1
  ASSERT_EQ(map.flag.current, 1);
  frame(map, {400, 400}, {mouse::kPressed});
  mouse::setButtonDown(0, true);
  mouse::move({400, 400});
  mouse::move({390, 400});
  map.update(0.1f, {390, 400});
  mouse::reset();
  // Taken after the drag, because the drag has moved the view and point 0 is now elsewhere on the
  // screen.
  const Point offset = map.clampView();
  frame(map, {149 - offset.x, 328 - offset.y}, {mouse::kReleased});
  EXPECT_EQ(map.flag.target, 0) << "released over point 0";
  EXPECT_NE(map.velocity.x, 0.0f) << "and the drag glides on";
  // A dialog line: the hop and the glide go on, the input waits.
  dialogs_.start("map01_01_dlg");
  const float vx = map.velocity.x;
  // Progress is exactly 0.5, so the 0.02 s of the release frame did not count towards the hop: the
  // release is handled after the flag's own update. The decay is capped at 1, as 4 * 0.5 = 2 would
  // turn the glide round.
  map.update(0.5f, {149 - offset.x, 328 - offset.y});
  EXPECT_FLOAT_EQ(map.flag.progress, 0.5f);
  EXPECT_FLOAT_EQ(map.velocity.x, vx * (1.0f - 1.0f)) << "4 x 0.5 s decays it all";
}

TEST_F(WorldMapTest, EdgesAndKeysScrollWithinTheirBands) {
  struct Case {
    const char* label;
    Point cursor;
    uint32_t key;  // 0 none
    kavrion::Vector2 velocity;
  };
  const float dt = 0.1f;
  // An edge adds 1 times dt to the velocity and an arrow key 3 times dt, here 0.1 and 0.3. An edge
  // counts only while the cursor is within the middle band of the other axis, so a corner scrolls
  // neither way.
  const Case cases[] = {
      {"left edge, middle band", {10, 384}, 0, {-dt, 0.0f}},
      {"right edge", {1360, 300}, 0, {dt, 0.0f}},
      {"top edge", {683, 5}, 0, {0.0f, -dt}},
      {"bottom edge", {683, 760}, 0, {0.0f, dt}},
      {"a corner", {5, 5}, 0, {0.0f, 0.0f}},
      {"off the screen", {-5, 384}, 0, {0.0f, 0.0f}},
      {"left arrow", {683, 384}, 0x25, {-3 * dt, 0.0f}},
      {"down arrow", {683, 384}, 0x28, {0.0f, 3 * dt}},
  };
  for (const Case& c : cases) {
    // A new map starts at rest, so the velocity read afterwards is this case's push alone.
    WorldMap map(host_);
    map.view = {0.5f, 0.5f};
    if (c.key) kavrion::input::keyboard::pushKeyEvent(c.key, true);
    frame(map, c.cursor, {}, dt);
    EXPECT_FLOAT_EQ(map.velocity.x, c.velocity.x) << c.label;
    EXPECT_FLOAT_EQ(map.velocity.y, c.velocity.y) << c.label;
  }
  WorldMap map(host_);
  map.velocity = {-2.99f, 0.0f};
  frame(map, {10, 384}, {}, 0.0f);
  EXPECT_FLOAT_EQ(map.velocity.x, -2.99f);
  // Starts each round at the limit of 3 while the left edge keeps pushing, so a push that went
  // past the limit would show at once.
  for (int i = 0; i < 50; ++i) {
    map.velocity.x = -3.0f;
    frame(map, {10, 384}, {}, 0.1f);
    EXPECT_GE(map.velocity.x, -3.0f);
  }
}

TEST_F(WorldMapTest, TheFarPointerLandsOffTheMapIn64Bits) {
  completeFirst(40, 39);
  WorldMap map(host_);
  map.open();
  // Clamped to the bottom right, the offset is (682, 1280). It has to be positive here, because
  // adding it to the largest 32-bit coordinate is what would overflow.
  map.view = {1.0f, 1.0f};
  const Point offset = map.clampView();
  ASSERT_GT(offset.x, 0);
  const Point far{2147483647, 2147483647};
  frame(map, far, {mouse::kPressed});
  frame(map, far, {mouse::kReleased});
  frame(map, far, {mouse::kDoubleClick});
  EXPECT_EQ(host_.calls, Lines{});
  EXPECT_FALSE(host_.tipShown);
  EXPECT_EQ(map.pointAt({2147483647LL + offset.x, 2147483647LL + offset.y}), -1);
  // Past the int32 range by exactly 2^32 would wrap onto point 0 in 32 bits.
  EXPECT_EQ(map.pointAt({149 + (1LL << 32), 328}), -1);
  EXPECT_EQ(map.pointAt({149, 328}), 0);
  // The box reaches 32 pixels from the point with the edge included, so 32 hits and 33 misses.
  EXPECT_EQ(map.pointAt({149 + 32, 328 + 32}), 0) << "the pennant's edge";
  EXPECT_EQ(map.pointAt({149 + 33, 328}), -1);
}

TEST_F(WorldMapTest, LevelTooltipsNameTheLevelAndItsRecord) {
  struct Case {
    const char* label;
    int32_t index;
    int32_t grade;
    std::string tip;
  };
  // The number is the index plus one, and an alternative takes the number of its main level: 45 -
  // 40 + 1 = 6 with (A). Grade 5 has a different subtitle from the others, and a level not yet won
  // says Play instead of Replay.
  const Case cases[] = {
      {"an alternative level", 45, 1, "Level 6(A) / | / Play"},
      {"a gold level", 5, 5, "Level 6 / } / Replay"},
      {"a completed level", 5, 2, "Level 6 / | / Replay"},
  };
  for (const Case& c : cases) {
    completeFirst(0, 0);
    user().grade[c.index] = c.grade;
    WorldMap map(host_);
    map.refreshLevelPoints();
    const Point at = MapLevelPoint::positionOf(c.index);
    map.view = {static_cast<float>(at.x) / 2048.0f, static_cast<float>(at.y) / 2048.0f};
    const Point offset = map.clampView();
    host_.tipShown = false;
    // No time passes, so the view cannot move between reading the offset and placing the tooltip.
    map.update(0.0f, {at.x - offset.x, at.y - offset.y});
    EXPECT_EQ(host_.tip, c.tip) << c.label;
    EXPECT_TRUE(host_.tipShown) << c.label;
    // The tooltip is centred on the point and ends 25 pixels above it: its corner is 100 left and
    // 25 + 60 = 85 up, taken into screen coordinates by the offset.
    EXPECT_EQ(host_.tipAt,
              (Point{at.x - kTipWidth / 2 - offset.x, at.y - 25 - kTipHeight - offset.y}))
        << c.label;
  }
  // Point 8 near the map's top under a tall tooltip: above the screen, so not shown.
  host_.tipHeight = 120;
  completeFirst(0, 0);
  user().grade[8] = 1;
  WorldMap map(host_);
  map.refreshLevelPoints();
  map.view = {0.7f, 0.0f};
  const Point offset = map.clampView();
  ASSERT_EQ(offset.y, 0);
  // Set to true beforehand, so that false can come only from the map hiding the tooltip. The place
  // would be 121 - 25 - 120 = -24, above the screen.
  host_.tipShown = true;
  map.update(0.0f, {1478 - offset.x, 121});
  EXPECT_FALSE(host_.tipShown) << "y below 0";
  host_.tipShown = true;
  map.update(0.0f, {-5000, -5000});
  EXPECT_FALSE(host_.tipShown) << "no point: hidden";
}

TEST_F(WorldMapTest, TheStatusTooltipOverTheAvatar) {
  struct Case {
    int32_t status;
    bool shown;
    std::string tip;
  };
  // Status 0 has no tooltip, and statuses 9 and 10 leave out the line about the next one even
  // though the host still gives a score. The score 12345 is grouped with the separator from the
  // texts.
  const Case cases[] = {
      {0, false, ""},
      {3, true, "text You are Builder\nNext at 12,345"},
      {9, true, "text You are Sage"},
      {10, true, "text You are Elder"},
  };
  WorldMap map(host_);
  hover({100, 200});
  for (const Case& c : cases) {
    host_.status = c.status;
    host_.nextScore = 12345;
    host_.tip.clear();
    host_.tipShown = false;
    map.update(0.0f, {100, 200});
    EXPECT_EQ(host_.tipShown, c.shown) << c.status;
    EXPECT_EQ(host_.tip, c.tip) << c.status;
    if (c.shown) {
      // 173 is 20 pixels right of the avatar's right edge at 153. The y value centres the tooltip
      // on the avatar: (149 + 268 - 60) / 2 = 178 in whole pixels.
      EXPECT_EQ(host_.tipAt, (Point{173, (149 + 268 - kTipHeight) / 2}));
    }
  }
}

TEST_F(WorldMapTest, TheTutorialArrowFollowsTheDialogLines) {
  completeFirst(0, 0);
  user().grade[0] = 1;
  WorldMap map(host_);
  map.open();
  const Point far{2147483647, 2147483647};
  // Showing achievement 0 is what makes the next update start the map01_02 dialog; open() itself
  // starts none for a level that is open but not finished.
  popups_.show(0);
  map.update(0.02f, far);
  ASSERT_EQ(presenter_.lines, Lines{"map01_02_dlg01_podha_lim_normal"}) << "step 13";
  EXPECT_FALSE(host_.pointer.shown);
  dialogs_.next();
  map.update(0.02f, far);
  EXPECT_TRUE(host_.pointer.shown);
  // This arrow points at a place on the screen, 320 from the right edge, so it does not depend on
  // the view.
  EXPECT_EQ(host_.pointer.target, (Point{1366 - 320, 150}));
  EXPECT_FLOAT_EQ(host_.pointer.angle, 3.926991f);
  dialogs_.next();  // the dialog ends
  map.update(0.02f, far);
  EXPECT_FALSE(host_.pointer.shown);
  EXPECT_EQ(presenter_.lines.size(), 2u) << "the pop-up still runs: no second start";

  // The trophy's pop-up gone: else its dialog comes back whenever no line shows.
  for (AchievementPopup& popup : popups_.popups) popup.timer = 0.0f;
  dialogs_.start("map03_01_dlg");
  dialogs_.next();
  map.view = {0.5f, 0.5f};
  map.update(0.0f, far);
  const Point offset = map.clampView();
  EXPECT_TRUE(host_.pointer.shown);
  // This target is a place on the map, so the offset is subtracted and the arrow follows the map
  // when it scrolls.
  EXPECT_EQ(host_.pointer.target, (Point{278 - offset.x, 176 - offset.y}));
  EXPECT_FLOAT_EQ(host_.pointer.angle, 0.7853982f);
  dialogs_.next();
  map.update(0.0f, far);
  EXPECT_TRUE(host_.pointer.shown) << "line 3 keeps it";
  dialogs_.next();
  map.update(0.0f, far);
  EXPECT_FALSE(host_.pointer.shown) << "hidden after line 3";

  dialogs_.start("map04_01_dlg");
  dialogs_.next();
  map.update(0.0f, far);
  EXPECT_EQ(host_.pointer.target, (Point{320, 150}));
  EXPECT_FLOAT_EQ(host_.pointer.angle, 2.3561945f);
  dialogs_.next();
  map.update(0.0f, far);
  EXPECT_FALSE(host_.pointer.shown);
  // The key of the last line shown is still kept after the dialog has ended.
  EXPECT_EQ(map.previousLineKey().c_str(), std::string("map04_01_dlg02_podha_lim_wonder"));
}

TEST_F(WorldMapTest, TheFirstAchievementStartsItsDialogOnlyOnce) {
  WorldMap map(host_);
  popups_.show(3);
  map.update(0.02f, {-5000, -5000});
  EXPECT_EQ(presenter_.lines, Lines{}) << "another achievement";
  popups_.show(0);
  map.update(0.02f, {-5000, -5000});
  dialogs_.next();
  map.update(0.02f, {-5000, -5000});
  dialogs_.next();
  // The pop-up is still running after the dialog has ended. Further updates must not start the
  // dialog again, so the count stays at its two lines.
  for (int i = 0; i < 3; ++i) map.update(0.02f, {-5000, -5000});
  EXPECT_EQ(presenter_.lines.size(), 2u);
}

TEST_F(WorldMapTest, TheStartButtonStartsTheLevelTheFlagStandsOnOrLeaves) {
  MapFlag flag;
  // The window keeps reading the host and the flag it was built with, so both must outlive it. The
  // tests give it up through release() and not delete.
  WorldMapUI* ui = new WorldMapUI(host_, flag);
  kavrion::ui::Widget* start = ui->findChild("btn_start");
  ASSERT_NE(start, nullptr);
  // Event 1 is the click the buttons act on; event 3 further down is ignored. With no level under
  // the flag the button falls back to level 0.
  ui->onEvent(1, start);
  EXPECT_EQ(host_.calls, Lines{"start 0"}) << "the flag stands nowhere";
  flag.jumpTo(4);
  // current stays 4 until the hop lands, and the button goes by current and not by target.
  flag.moveTo(5);
  ui->onEvent(1, start);
  EXPECT_EQ(host_.calls.back(), "start 4") << "the level the flag is leaving";
  host_.calls.clear();
  ui->onEvent(1, ui->findChild("btn_other"));
  ui->onEvent(3, ui->findChild("btn_menu"));
  EXPECT_EQ(host_.calls, Lines{}) << "another name, or not a click";
  ui->onEvent(1, ui->findChild("btn_menu"));
  // The spelling must match the scheme in SetUp, since buttons are found and told apart by name.
  ui->onEvent(1, ui->findChild("btn_achivements"));
  ui->onEvent(1, ui->findChild("btn_artefacts"));
  EXPECT_EQ(host_.calls, (Lines{"main menu", "achievements", "artefacts"}));
  ui->release();
}

TEST_F(WorldMapTest, TheBadgeCountsNewArtefacts) {
  files_.put("interface/common.png", kavrion::video::test::imageFile(30 * 48, 48));
  files_.put("interface/common.tai", stripAtlas(30, 48, ""));
  // "candarab40": ten digit-wide glyphs from code 32.
  std::vector<kavrion::video::test::FntRecord> glyphs;
  // The codes run from 32 to 61, so the digits, 48 to 57, are among them and the badge's number
  // can be laid out.
  for (uint16_t i = 0; i < 30; ++i) glyphs.push_back({static_cast<uint16_t>(32 + i), 0, 1280});
  files_.put("fonts/candarab40.png", kavrion::video::test::imageFile(256, 32));
  files_.put("fonts/candarab40.tai",
             kavrion::video::test::glyphAtlas(kavrion::video::test::numberedImages(30)));
  files_.put("fonts/candarab40.fnt", kavrion::video::test::fntFile(1, {}, glyphs));
  // Must be set before the window is built, because the badge's text needs the font from there.
  kavrion::video::setFontFolder("fonts");
  for (int32_t count : {0, 3}) {
    user().newArtefacts = count;
    const MapFlag flag;
    WorldMapUI* ui = new WorldMapUI(host_, flag);
    ASSERT_NE(ui->badge, nullptr);
    kavrion::ui::Widget* button = ui->findChild("btn_artefacts");
    EXPECT_EQ(ui->badge->getParent(), button);
    EXPECT_EQ(ui->badge->enabledFrame, 28u);
    EXPECT_EQ(ui->badge->width, 48);
    // The badge is 48 wide, so starting 32 before the button's right edge it sticks out by 16, the
    // same as above the top.
    EXPECT_EQ(ui->badge->getPosition(), (Point{button->width - 32, -16}));
    ui->update(0.0f, {-5000, -5000});
    EXPECT_EQ(ui->badge->isVisible(), count > 0) << count;
    ASSERT_NE(ui->badge->getNumberText(), nullptr);
    const char16_t* number = ui->badge->getNumberText()->text;
    // A count of 0 may leave the text null or empty; both are read as an empty string.
    EXPECT_EQ(std::u16string(number ? number : u""), count ? u"3" : u"") << count;
    EXPECT_EQ(WorldMapUI::newArtefactCount(0), count);
    ui->release();
  }
}

TEST_F(WorldMapTest, AStatusUpByTwoFadesInFromThePictureJustBelowIt) {
  host_.status = 2;
  const MapFlag flag;
  WorldMapUI* ui = new WorldMapUI(host_, flag);
  ASSERT_NE(ui->avatar, nullptr);
  ASSERT_NE(ui->avatarPrevious, nullptr);
  // Showing the window takes the current status at once without a fade. The picture's frame is the
  // status plus 8, so status 2 gives 10.
  ui->onShow(true);
  EXPECT_EQ(ui->avatar->enabledFrame, 10u);
  EXPECT_FLOAT_EQ(ui->avatarPrevious->opacity, 0.0f);
  host_.status = 4;
  // The update that notices the change starts the fade at 1, sets the opacities from that value
  // and then subtracts dt. That is why the new picture is still at 0 while avatarFade is already
  // 0.75.
  ui->update(0.25f, {-5000, -5000});
  EXPECT_EQ(ui->avatar->enabledFrame, 12u);
  EXPECT_EQ(ui->avatarPrevious->enabledFrame, 11u) << "status 3's picture, not 2's";
  EXPECT_FLOAT_EQ(ui->avatar->opacity, 0.0f);
  EXPECT_FLOAT_EQ(ui->avatarPrevious->opacity, 1.0f);
  EXPECT_FLOAT_EQ(ui->avatarFade, 0.75f);
  ui->update(0.25f, {-5000, -5000});
  EXPECT_FLOAT_EQ(ui->avatar->opacity, 0.25f);
  EXPECT_FLOAT_EQ(ui->avatarPrevious->opacity, 0.75f);
  // The fade reaches 0 in the second of these updates, but the opacities are set before the
  // subtraction, so it takes the third to bring the avatar to 1. The last one shows that it stays
  // there.
  for (int i = 0; i < 4; ++i) ui->update(0.25f, {-5000, -5000});
  EXPECT_FLOAT_EQ(ui->avatarFade, 0.0f);
  EXPECT_FLOAT_EQ(ui->avatar->opacity, 1.0f);
  EXPECT_EQ(ui->avatarPrevious->enabledFrame, 12u);
  ui->release();
}

TEST_F(WorldMapTest, DrawingGoesMapWaterOverlaysPointsFlagThenTheWindow) {
  completeFirst(1, 0);
  WorldMap map(host_);
  map.open();
  // Clears what was recorded before, so that index 0 is the first thing draw() itself sends.
  renderer().draws.clear();
  renderer().offsets.clear();
  map.draw();
  ASSERT_FALSE(renderer().draws.empty());
  EXPECT_EQ(renderer().draws[0].frame, 0u) << "the map first";
  // Map, 28 overlays; points 0, 1 (open) and 40 (open, not drawn): 3 + 3; the flag 2.
  EXPECT_EQ(renderer().of("sprite").size(), 1u + 28u + 6u + 2u);
  // Two offsets are set in one draw: the view's for everything on the map, then zero, because the
  // window is placed in screen coordinates.
  ASSERT_EQ(renderer().offsets.size(), 2u);
  EXPECT_EQ(renderer().offsets[1], (Point{0, 0})) << "back to none for the window";
}

// A profile played through in the map's order, each level won with gold as the
// solver wins it, the flag's level next: N done opens N+1 and N(A), the flag goes
// onto 1(A) once 1-40 are done and onto 40(A) after 39(A), and no point past the
// level list ever opens.
TEST_F(WorldMapTest, AProfilePlayedThroughOpensThePointsInTheMapsOrder) {
  constexpr int32_t kMain = 40;
  // The full list, a list that ends among the alternatives, one with a single alternative, main
  // levels only, and just two levels.
  for (const int32_t listed : {80, 60, 41, 40, 2}) {
    completeFirst(0, UserProfile::kNoLevel);
    host_.levels = listed;
    std::vector<int32_t> played;
    // One step more than there are levels, since the last visit plays nothing and just finds the
    // flag on a won level. The bound also ends the loop if the map keeps offering levels.
    for (int32_t step = 0; step <= 80; ++step) {
      // Grades before the visit, so that what open() itself opened can be told from what was open
      // already.
      int32_t before[80];
      std::copy(std::begin(user().grade), std::begin(user().grade) + 80, before);
      presenter_.active = false;
      dialogs_.stop();
      WorldMap map(host_);
      map.open();
      map.update(1.5f, {-5000, -5000});  // the flag's hop
      std::vector<int32_t> opened, expected;
      for (int32_t i = 0; i < 80; ++i) {
        if (before[i] == 0 && user().grade[i] != 0) opened.push_back(i);
        EXPECT_TRUE(i < listed || user().grade[i] == 0) << listed << ": " << i << " has no level";
      }
      const int32_t last = played.empty() ? -1 : played.back();
      if (last == -1) expected = {0};
      // After level 3 these are 4 and 43. With 60 levels listed, after level 25 they would be 26
      // and 65, and the filter below drops 65.
      if (last >= 0 && last < kMain - 1) expected = {last + 1, last + kMain};
      // Level 40 was opened long before, after level 0, so finishing 39 newly opens 79 alone.
      if (last == kMain - 1) expected = {79};
      expected.erase(
          std::remove_if(expected.begin(), expected.end(), [&](int32_t i) { return i >= listed; }),
          expected.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(opened, expected) << listed << ": after " << last;
      const int32_t at = map.flag.current;
      ASSERT_GE(at, 0) << listed << ": after " << last;
      // The flag on a level that is already won means that the visit found no open level to go to,
      // so the playthrough is complete.
      if (user().grade[at] == 2 || user().grade[at] == 5) break;  // nothing left to open
      user().setCurrentLevel(at);
      LevelStatistics won;
      won.grade = 5;
      user().recordLevelResult(at, won, nullptr, 0);
      played.push_back(at);
    }
    // Main levels first, then alternatives, each in index order. With 41 levels that is 0 to 39
    // followed by 40.
    std::vector<int32_t> order;
    for (int32_t i = 0; i < std::min(listed, kMain); ++i) order.push_back(i);
    for (int32_t i = kMain; i < listed; ++i) order.push_back(i);
    EXPECT_EQ(played, order) << listed << " levels";
  }
}

}  // namespace
}  // namespace orvu
