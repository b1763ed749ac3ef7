// The level's end windows over a level in process: the statistics window's
// widgets and numbers from the score as completion made it, its buttons, and the
// new-artefact window before it, as the level's end states drive them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/FontCache.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/hud/LevelEndWindows.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "support/GameSchemes.h"
#include "support/RecordingRequests.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"
#include "support/WidgetText.h"

namespace orvu {
namespace {

using kavrion::ui::kFarCursor;

// Runs the two end windows against a real level and checks what they show and which state they
// leave the level in. A test sets the remaining time and the stock, completes the level, then
// steps frames in which the windows update before the level does. The level's state opens a
// window, and closing the window moves that state on. Sounds and requests go to recorders, and the
// level and requests are reached through global contexts that the fixture fills and clears.
constexpr const char* kTexts =
    "LANG_ID;EN;DE\n"
    "numbers_magnitude_separator;,;.\n"
    "artefact03_title;Moon Diadem;Monddiadem\n"
    "artefact09_title;Stone Ring;Steinring\n";

class LevelEndWindowsTest : public kavrion::ui::test::UiFixture {
 protected:
  // The schemes, font, sounds and texts are put in place before the windows are made, since a
  // window looks up its widgets while it is constructed.
  void SetUp() override {
    UiFixture::SetUp();
    test::putGameSchemes(files);
    putFont("fonts/candarab32", 95);
    kavrion::video::setFontFolder("fonts");
    for (const char* name : {"sound/button_push.ogg", "sound/level_final.ogg"}) {
      files.replace(name, "sound");
    }
    sound_ = test::RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    ASSERT_TRUE(loadTexts("EN"));
    levelContext().level = &level;
    frontendContext().requests = &requests;
    // With 100 s of play time and 70 s left the level earns grade 5, the perfect one; tests that
    // need another result change only the remaining time or the stock.
    level.settings.playtime = 100.0f;
    level.settings.goldtime = 0.5f;
    level.remainingTime = 70.0f;
    statisticsWindow_ = std::make_unique<LevelStatisticsWindow>();
    artefactWindow_ = std::make_unique<LevelNewArtefactWindow>();
  }
  // The windows go first, while the contexts are still filled. The contexts outlive the fixture,
  // so their pointers to its level and requests are cleared before those members are destroyed.
  void TearDown() override {
    statisticsWindow_.reset();
    artefactWindow_.reset();
    frontendContext().requests = nullptr;
    levelContext().level = nullptr;
    test::RecordingSound::stop(sound_);
    UiFixture::TearDown();
  }
  // Unloads the former language first, so a test can switch in the middle. The parser gets a
  // writable copy of the text, and the language name picks the column.
  static bool loadTexts(const char* language) {
    kavrion::localization::unload();
    std::string csv(kTexts);
    kavrion::CsvTable table;
    return table.parse(csv.data(), static_cast<uint32_t>(csv.size())) &&
           kavrion::localization::load(table, language);
  }
  // The level completed with its banner run out and its drops in, so that the
  // next world update computes the score and asks for a window.
  void complete() {
    // Setting the state back to playing lets one test complete the same level several times.
    level.state = kLevelPlaying;
    level.completeLevel();
    level.bannerFade = -1.0f;
    // A zero step computes the score without using up any of the remaining time a test has set.
    level.updateWorld(0.0f);
  }
  // One level-screen frame: the windows as the level screen runs them, then the
  // level's own update.
  void frame(float dt = 0.1f) {
    statistics().updateFromLevel(dt, kFarCursor);
    artefact().updateFromLevel(dt, kFarCursor);
    // The windows must read the keys before this ends the input frame. The level updates last, so
    // a state it sets reaches the windows in the next frame.
    kavrion::input::update(dt);
    level.update(dt, kFarCursor);
  }
  static std::string text(kavrion::ui::Widget& window, const char* name) {
    return test::textOf(dynamic_cast<kavrion::ui::Text*>(window.findChild(name)));
  }
  static void enter() {
    // The press and the release fall within one frame, as with a quick tap.
    kavrion::input::keyboard::pushKeyEvent(kavrion::input::keyboard::kKeyEnter, true);
    kavrion::input::keyboard::pushKeyEvent(kavrion::input::keyboard::kKeyEnter, false);
  }

  Level level;
  test::RecordingRequests requests;
  test::RecordingSound* sound_ = nullptr;
  // Made once the schemes are there.
  std::unique_ptr<LevelStatisticsWindow> statisticsWindow_;
  std::unique_ptr<LevelNewArtefactWindow> artefactWindow_;
  LevelStatisticsWindow& statistics() { return *statisticsWindow_; }
  LevelNewArtefactWindow& artefact() { return *artefactWindow_; }
};

TEST_F(LevelEndWindowsTest, TheGradeChoosesTheMedalAndTheLine) {
  struct Case {
    float remaining;
    int32_t grade;
    bool perfect;
  };
  // 70 s left gives grade 5 and 10000 points, 30 s gives grade 2 and 2000.
  for (const Case& c : {Case{70.0f, 5, true}, Case{30.0f, 2, false}}) {
    level.remainingTime = c.remaining;
    complete();
    ASSERT_EQ(level.statistics.grade, c.grade);
    ASSERT_EQ(level.state, kLevelStatistics);
    frame();
    ASSERT_TRUE(statistics().isVisible());
    EXPECT_EQ(statistics().findChild("perfect_play")->enable, c.perfect) << c.grade;
    EXPECT_EQ(statistics().findChild("statistics_perfect")->isVisible(), c.perfect) << c.grade;
    EXPECT_EQ(statistics().findChild("statistics_good")->isVisible(), !c.perfect) << c.grade;
    EXPECT_EQ(statistics().gradePoints(), c.perfect ? 10000 : 2000);
    // Hides the window at once, without its fade, so that the next pass starts with it closed.
    statistics().showAtOnce(false);
  }
}

TEST_F(LevelEndWindowsTest, NoTimeLeftGivesNoTimePoints) {
  // Time counts 100 points a second, cut to a whole number. 0.004 s makes 0.4 and so nothing, and
  // a negative rest must not take points away.
  for (float remaining : {-4.0f, 0.0f, 0.004f}) {
    level.remainingTime = remaining;
    complete();
    frame();
    EXPECT_EQ(statistics().timePoints(), 0) << remaining;
    EXPECT_EQ(text(statistics(), "stat_time_val"), "0") << remaining;
    statistics().showAtOnce(false);
  }
  level.remainingTime = 12.345f;
  complete();
  frame();
  // 12.345 s makes 1234.5, which is cut to 1234.
  EXPECT_EQ(text(statistics(), "stat_time_val"), "1,234");
}

TEST_F(LevelEndWindowsTest, NumbersTakeTheSeparatorOfTheLanguage) {
  for (auto [language, shown] : {std::pair{"EN", "1,234,567"}, {"DE", "1.234.567"}}) {
    ASSERT_TRUE(loadTexts(language));
    level.stock[5] = 1234567;  // mana counts once
    complete();
    frame();
    // The total adds 10000 for the grade and 7000 for the 70 s left to the 1,234,567 of the stock,
    // which makes 1,251,567.
    EXPECT_EQ(text(statistics(), "stat_res_val"), shown) << language;
    EXPECT_EQ(text(statistics(), "stat_total_val"),
              std::string(language) == "EN" ? "1,251,567" : "1.251.567");
    statistics().showAtOnce(false);
  }
}

// The parts have to add up to the score recorded at completion: 10000 + 7000 + 26 = 17026. The
// later gains would be worth 500 * 2 + 70 = 1070 more if the window read the stock again.
TEST_F(LevelEndWindowsTest, TheShownPartsAreThoseOfTheRecordedScore) {
  level.stock[0] = 10, level.stock[1] = 2;
  complete();
  // Taken before the first frame, so it is the score as completion made it.
  const int32_t recorded = level.statistics.totalScore;
  frame();
  // A booster pressed under the window (or a late gain) changes the stock.
  level.stock[0] += 500;
  level.stock[5] += 70;
  frame();
  EXPECT_EQ(statistics().resourcePoints(), 10 * 2 + 2 * 3);
  EXPECT_EQ(statistics().gradePoints() + statistics().timePoints() + statistics().resourcePoints(),
            recorded);
  EXPECT_EQ(statistics().totalPoints(), recorded);
  EXPECT_EQ(level.statistics.totalScore, recorded);
}

TEST_F(LevelEndWindowsTest, TwoNewArtefactsShowOneWindowForTheLowerKind) {
  // Artefact kinds lie in the stock from index 16 on. The higher kind is set first, so the choice
  // of 3 cannot come from the order of the gains.
  level.stock[16 + 9] = 1;
  level.stock[16 + 3] = 1;
  complete();
  ASSERT_EQ(level.state, kLevelNewArtefact);
  EXPECT_EQ(level.newArtefact, 3);
  frame();
  ASSERT_TRUE(artefact().isVisible());
  EXPECT_FALSE(statistics().isVisible());
  auto* picture = dynamic_cast<kavrion::ui::Image*>(artefact().findChild("artifact"));
  ASSERT_NE(picture, nullptr);
  // The picture's frame is the kind plus one, while the title key uses the kind itself: kind 3
  // gives frame 4 and artefact03_title.
  EXPECT_EQ(picture->enabledFrame, 4u);
  EXPECT_EQ(picture->disabledFrame, 4u);
  EXPECT_EQ(text(artefact(), "artifact_name"), "Moon Diadem");
  // A full second passes, to show that the window does not close by itself.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(level.state, kLevelNewArtefact) << "the window waits for the player";
  artefact().onEvent(kavrion::ui::kEventClick, artefact().findChild("btn_take_artefact"));
  EXPECT_EQ(sound_->count("sound/button_push.ogg"), 1);
  frame();
  EXPECT_EQ(level.state, kLevelNewArtefact) << "still fading out";
  // With the frame before, this makes 0.6 s, enough for the fade to end; only then does the level
  // go on to the statistics.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(artefact().isVisible());
  EXPECT_EQ(level.state, kLevelStatistics);
  // The statistics window updates first in a frame, so a state set later in that frame opens it in
  // the next one.
  frame();
  EXPECT_TRUE(statistics().isVisible());
  // Artefact 9 is also new, but it must not bring up a second window.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FALSE(artefact().isVisible()) << "one new-artefact window a level";
}

TEST_F(LevelEndWindowsTest, ContinueAndEnterCloseReplayAsksForTheLevelAgain) {
  struct Case {
    const char* button;  // null: Enter
    std::vector<std::string> asked;
  };
  const Case cases[] = {{"btn_continue", {}}, {"btn_replay", {"replay"}}, {nullptr, {}}};
  for (const Case& c : cases) {
    const std::string label = c.button ? c.button : "Enter";
    // The recorders are emptied in each pass, so that the counts below belong to one way of
    // closing.
    requests.asked.clear();
    sound_->forget();
    complete();
    frame();
    ASSERT_TRUE(statistics().isVisible()) << label;
    if (c.button) {
      // The click is handed straight to the window and acts at once; Enter is read in the window's
      // update and so needs a frame.
      statistics().onEvent(kavrion::ui::kEventClick, statistics().findChild(c.button));
    } else {
      enter();
      frame();
    }
    // A negative fade speed means the window is on its way out; the level is done only after the
    // fade, also when a replay was asked for.
    EXPECT_LT(statistics().fadeSpeed, 0.0f) << label;
    EXPECT_EQ(requests.asked, c.asked) << label;
    EXPECT_EQ(sound_->count("sound/button_push.ogg"), 1) << label;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(level.state, kLevelDone) << label;
    EXPECT_FALSE(level.fireworksActive) << label;
  }
}

TEST_F(LevelEndWindowsTest, WindowsWithoutTheirWidgetsGoOnWithoutThem) {
  // The new schemes replace the fixture's before two more windows are made from them. The name of
  // the artefact picture now belongs to a text widget, so the name is found but the type does not
  // fit.
  putScheme("interface/schemes/statistics.xml", test::windowScheme({}));
  putScheme("interface/schemes/newartefact.xml", test::windowScheme({{"text", "artifact"}}));
  // Throws away the lines logged so far, so that the next count covers the two constructors alone.
  takeLines();
  LevelStatisticsWindow bare;
  LevelNewArtefactWindow plain;
  EXPECT_EQ(takeLines().size(), 7u + 2u) << "each missing widget reported once";
  // Kind 0 is new, so the level asks for the artefact window first, and updating and drawing have
  // to work without the widgets.
  level.stock[16] = 1;
  complete();
  for (int i = 0; i < 3; ++i) {
    bare.updateFromLevel(0.1f, kFarCursor);
    plain.updateFromLevel(0.1f, kFarCursor);
    bare.draw();
    plain.draw();
  }
  EXPECT_TRUE(plain.isVisible());
  // The two values just outside the range, -1 and 24, each log one line.
  plain.setArtefact(-1);
  plain.setArtefact(24);
  EXPECT_EQ(takeLines().size(), 2u) << "an artefact outside 0..23 is refused";
}

}  // namespace
}  // namespace orvu
