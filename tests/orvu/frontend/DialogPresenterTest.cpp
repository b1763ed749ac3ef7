// The dialog box over the recording video and sound drivers with a seeded
// generator: the reveal at 45 glyphs a second, the fade machine per speaker, the
// places in a level and on the world map, input while the box fades in, the
// level events and sounds, a line without glyphs; and the cursor presenter's
// system cursors, frames and flash with the game cursor off and on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kavrion/app/Settings.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/CursorState.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/windowsystem/Cursors.h"
#include "orvu/data/SettingsKeys.h"
#include "orvu/frontend/CursorPresenter.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/objects/LevelEvent.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::video::Sprite;
using Presenter = orvu::DialogSystemPresenter;

constexpr float kStep = 1.0f / 32.0f;  // exact in binary: sums of steps stay exact
constexpr int32_t kPortraitWidth = 190;
constexpr int32_t kViewWidth = 1366;
// Per speaker after the 189 numbered frames: eyes open, half, closed; mouth closed,
// half, and three talk shapes.
constexpr int32_t kPartFrames = 8;
constexpr int32_t kFirstPart = 189;

// Every image sits at 0,0 and overlaps the others: the tests look at frame numbers and sizes, not
// at pixels.
std::string image(int32_t n, int32_t w, int32_t h) {
  return "<image name='f" + std::to_string(n) + "' x='0' y='0' width='" + std::to_string(w) +
         "' height='" + std::to_string(h) + "'/>";
}

// The range is inclusive at both ends, so first 3 and last 6 make four frames.
std::string animation(const std::string& name, float fps, int32_t first, int32_t last) {
  return "<animation name='" + name + "' fps='" + std::to_string(fps) + "' frames_count='" +
         std::to_string(last - first + 1) + "' frames='" + std::to_string(first) + "-" +
         std::to_string(last) + "'/>";
}

// "interface/dialogs" as the art lays it out: portraits 190 wide, the parts small.
std::string dialogsAtlas() {
  std::string xml = "<texture_atlas version='1' width='256' height='256'>";
  for (int32_t n = 0; n < kFirstPart; ++n) {
    // Frames 171 to 187 are the portraits, one per speaker in order: speaker 0 shows 171 and
    // speaker 5 shows 176. Their width matters, since the place on the right side of the map is
    // worked out from it.
    xml += n >= 171 && n < 188 ? image(n, kPortraitWidth, 250) : image(n, 8, 8);
  }
  // The parts must follow the numbered frames directly, because the animations address them by
  // position: those of speaker 5 start at 189 + 5 * 8 = 229.
  for (int32_t n = 0; n < Presenter::kSpeakerCount * kPartFrames; ++n) {
    xml += image(kFirstPart + n, 8, 8);
  }
  for (int32_t s = 0; s < Presenter::kSpeakerCount; ++s) {
    // The names are built from the presenter's own prefixes, so the atlas offers the names the
    // presenter looks up.
    const std::string prefix = Presenter::animationPrefix(s);
    const int32_t base = kFirstPart + s * kPartFrames;
    xml += animation(prefix + "_eyes_open", 4.0f, base, base);
    xml += animation(prefix + "_eyes_blink", 14.0f, base, base + 2);
    for (const char* talk : {"_talk_a", "_talk_e", "_talk_o"}) {
      xml += animation(prefix + talk, 10.0f, base + 3, base + 6);  // 0.4 s each
    }
  }
  return xml + "</texture_atlas>";
}

// Three lines of 30 glyphs, words of 29 letters and a blank: each line fills the
// 306-pixel box with its 10-pixel glyphs.
std::string ninetyGlyphs() {
  // Each word with its blank is 30 glyphs, 300 pixels wide; a 31st would need 310. The trailing
  // blank counts too and brings the total to 90, which at 45 glyphs a second is exactly two
  // seconds.
  const std::string word(29, 'a');
  return word + " " + word + " " + word + " ";
}

class DialogPresenterTest : public kavrion::ui::test::UiFixture {
 protected:
  // The atlas, the font, the sound files and the sound driver have to exist before the presenter
  // is built on them. The fixed seed makes the random blinks and talk shapes repeatable, and the
  // shared event list is emptied so that events of an earlier test are not counted.
  void SetUp() override {
    UiFixture::SetUp();
    putAtlas("interface/dialogs", 256, 256, dialogsAtlas());
    putFont("fonts/candarab32", 95);
    kavrion::video::setFontFolder("fonts");
    files.replace("sound/dialog_open.ogg", "sound");
    files.replace("sound/dialog_close.ogg", "sound");
    sound = test::RecordingSound::start();
    ASSERT_NE(sound, nullptr);
    kavrion::random::setSeed(4242);
    levelEvents().clear();
    presenter = new Presenter(dialogs);
    ASSERT_NE(presenter->portrait, nullptr);
  }
  // The presenter goes first, while the sound and video drivers and the dialog system it refers to
  // still exist. After a failed SetUp it may still be null, which delete accepts.
  void TearDown() override {
    delete presenter;
    levelEvents().clear();
    test::RecordingSound::stop(sound);
    UiFixture::TearDown();
  }

  // Steps until the box is ready; the number of steps.
  int readyAfter() {
    // Returns 0 if the box is ready already. The limit of 1000 steps keeps a box that never gets
    // ready from hanging the test; the caller's comparison then fails instead.
    int steps = 0;
    while (!presenter->isReady() && steps < 1000) {
      presenter->update(kStep);
      ++steps;
    }
    return steps;
  }
  // Rounds up to whole steps: 0.25 s is 8 steps, while 0.1 s takes 4, which is 0.125 s.
  void run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) presenter->update(kStep);
  }
  // Old records are cleared first, and the result is a copy, so later drawing does not change it.
  std::vector<kavrion::video::test::DrawRecord> drawn() {
    renderer().draws.clear();
    presenter->draw();
    return renderer().draws;
  }

  kavrion::game::strategy::DialogSystem dialogs;
  Presenter* presenter = nullptr;
  test::RecordingSound* sound = nullptr;
};

TEST_F(DialogPresenterTest, NinetyGlyphsAreRevealedTwoSecondsAfterTheBoxIsReadyAndTheMouthStops) {
  const std::string line = ninetyGlyphs();
  presenter->showLine(0, 0, "lvl_01_leader", line.c_str());
  ASSERT_EQ(presenter->text->glyphCount, 90u);
  EXPECT_FLOAT_EQ(presenter->revealDuration, 2.0f);
  // 16 steps of 1/32 make the half second; the reveal starts counting only from here.
  EXPECT_EQ(readyAfter(), 16) << "ready at fade 0.5, half a second";
  EXPECT_FLOAT_EQ(presenter->fade, 0.5f);
  bool talked = false;
  // Runs 60 steps, 1.875 s, since the next sum, 1.90625, is past the limit. The 4 steps of the run
  // after it bring the time since ready to exactly 2 s.
  for (float t = kStep; t < 1.9f; t += kStep) {
    presenter->update(kStep);
    talked = talked || presenter->mouth->animation;
  }
  EXPECT_TRUE(talked);
  EXPECT_LT(presenter->revealedFraction(), 1.0f) << "1.9 s after ready";
  run(0.1f);
  EXPECT_FLOAT_EQ(presenter->revealedFraction(), 1.0f) << "2 s after ready";
  // The talk of the last glyphs ends (0.4 s); no new one starts.
  run(0.4f);
  for (int i = 0; i < 64; ++i) {
    presenter->update(kStep);
    ASSERT_EQ(presenter->mouth->animation, nullptr) << "the mouth moves after the reveal";
  }
  const auto draws = drawn();
  ASSERT_EQ(draws.size(), 6u) << "portrait, face, eyes, mouth, box, text";
  EXPECT_EQ(draws[5].call, "text");
  // The start value of the text record carries the revealed part of the line, 1 for the whole
  // text.
  EXPECT_FLOAT_EQ(draws[5].start, 1.0f);
}

// Lines of 30 glyphs fill the 306-pixel width, 20-pixel glyphs 17 apart; more
// lines than the 99-pixel height holds shrink the text, its lines closing up with
// it, until the last laid-out line lies whole inside the block (the layout cuts a
// line at the box, so its bounds alone would not tell).
TEST_F(DialogPresenterTest, ALineTooLongForTheBoxShrinksInsideIt) {
  const std::string three = ninetyGlyphs();
  const struct {
    std::string line;
    bool shrinks;
  } cases[] = {
      {"one", false},
      {three, false},
      {three + three.substr(0, 60), false},  // five lines: 4 x 17 + 20 = 88
      {three + three, true},                 // six: 105, the last one cut at scale 1
      {three + three + three + three, true},
  };
  for (const auto& c : cases) {
    presenter->showLine(0, 0, "lvl_01_leader", c.line.c_str());
    const kavrion::video::TextMesh& block = *presenter->text;
    // At scale 1, n lines need 17 * (n - 1) + 20 pixels: 88 for five, which fits into 99, and 105
    // for six, which does not.
    EXPECT_EQ(block.scale < 1.0f, c.shrinks) << c.line;
    EXPECT_GE(block.scale, 0.5f) << c.line;
    // Only the line height scales and is cut to a whole number; the 3 pixels of overlap stay
    // fixed. Half scale would give 10 - 3 = 7.
    EXPECT_EQ(block.linePitch, static_cast<int32_t>(block.font->lineHeight * block.scale) - 3)
        << c.line;
    uint32_t lines = 0;
    // nextLine() returns where the following line begins and sets the width of the one just
    // passed, so this walks the laid-out lines until the terminating zero.
    for (uint32_t p = 0; block.text[p] != 0; ++lines) {
      float width = 0.0f;
      p = block.nextLine(p, width);
      EXPECT_LE(width, block.boxWidth) << c.line;
    }
    // The line count is unsigned: with no lines, lines - 1 below would wrap to a huge number.
    ASSERT_GT(lines, 0u);
    EXPECT_LE((lines - 1) * block.linePitch + block.font->glyphHeight * block.scale,
              block.boxHeight)
        << lines << " lines of " << c.line;
    EXPECT_EQ(block.boxWidth, 306);
    EXPECT_EQ(block.boxHeight, 99);
  }
}

TEST_F(DialogPresenterTest, TheSameSpeakerKeepsTheBoxAnotherFadesItOutAndBack) {
  presenter->showLine(0, 0, "lvl_01_leader", "one");
  readyAfter();
  // Lets the fade run on past the ready mark, so that the next line has something to pull back to
  // 0.5.
  run(0.25f);
  const float shown = presenter->fade;
  presenter->showLine(0, 2, "lvl_02_leader_wonder", "two");
  EXPECT_FALSE(presenter->closing);
  EXPECT_TRUE(presenter->isReady()) << "no fade for the same speaker";
  EXPECT_FLOAT_EQ(presenter->fade, 0.5f) << "the fade is only held at the ready mark";
  EXPECT_EQ(presenter->face->getFrame(), 2u) << "the face follows the mood at once";
  EXPECT_GT(shown, 0.5f);
  EXPECT_EQ(presenter->previousKey.c_str(), std::string("lvl_01_leader"));

  // A new speaker is not shown at once. The old portrait stays until the fade reaches the bottom,
  // and only then do portrait and face change to the waiting speaker: 171 + 5 = 176.
  presenter->showLine(5, 1, "lvl_03_indus_evil", "three");
  EXPECT_TRUE(presenter->closing);
  EXPECT_EQ(presenter->portrait->getFrame(), 171u) << "the old portrait fades out";
  int steps = 0;
  while (presenter->closing && steps < 100) {
    presenter->update(kStep);
    ++steps;
  }
  EXPECT_LE(steps * kStep, 0.25f) << "faded out within a quarter of a second";
  EXPECT_EQ(presenter->portrait->getFrame(), 176u);
  EXPECT_EQ(presenter->face->getFrame(), 51u);
  EXPECT_FALSE(presenter->isReady());
  // The fade starts again from zero, so the new speaker needs the full half second.
  EXPECT_EQ(readyAfter(), 16) << "and back in";
}

TEST_F(DialogPresenterTest, OnTheMapSpeakersAlternateSidesInALevelTheBoxStaysLeft) {
  struct Case {
    const char* key;
    int32_t speaker;
    Point portrait, box, text;
    bool mirrored;
  };
  // The left margin of 116 mirrored to the right side: 1366 - 190 - 116 = 1060. The box then
  // stands at 842 and the text at 857.
  const int32_t x = kViewWidth - kPortraitWidth - 116;
  const Case level[] = {
      {"lvl_01_leader", 0, {116, 665}, {174, 690}, {192, 616}, false},
      {"lvl_02_indus", 5, {116, 665}, {174, 690}, {192, 616}, false},
      {"lvl_03_leader", 0, {116, 665}, {174, 690}, {192, 616}, false},
  };
  // The same speakers as in the level, 100 pixels higher. The fourth line repeats the speaker of
  // the third and therefore stays on the left; the side changes with the speaker, not with each
  // line.
  const Case map[] = {
      {"map_01_leader", 0, {116, 565}, {174, 590}, {192, 516}, false},
      {"map_02_indus", 5, {x, 565}, {x - 218, 590}, {x - 203, 516}, true},
      {"map_03_leader", 0, {116, 565}, {174, 590}, {192, 516}, false},
      {"map_04_leader", 0, {116, 565}, {174, 590}, {192, 516}, false},
  };
  // The two lists differ in length, so they are copied into vectors to share one loop.
  for (const auto& cases : {std::vector<Case>(std::begin(level), std::end(level)),
                            std::vector<Case>(std::begin(map), std::end(map))}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      presenter->showLine(c.speaker, 0, c.key, "text");
      // A change of speaker first fades the old box out, and the places are those of the new
      // speaker only after that; then the fade-in is waited for.
      run(0.25f);
      readyAfter();
      // The four parts share one position and one mirroring, so the face, eyes and mouth stay on
      // the portrait.
      for (const Sprite* s :
           {presenter->portrait, presenter->face, presenter->eyes, presenter->mouth}) {
        EXPECT_EQ((Point{s->positionX, s->positionY}), c.portrait);
        EXPECT_EQ((s->flags & kavrion::video::kSpriteMirrorX) != 0, c.mirrored);
      }
      EXPECT_EQ((Point{presenter->box->positionX, presenter->box->positionY}), c.box);
      EXPECT_EQ((presenter->box->flags & kavrion::video::kSpriteMirrorX) != 0, c.mirrored);
      EXPECT_EQ((Point{presenter->text->positionX, presenter->text->positionY}), c.text);
    }
    // Closes the box and lets it fade out, so the map lines start with nothing on screen.
    presenter->close();
    run(0.5f);
  }
}

TEST_F(DialogPresenterTest, EnterWhileTheBoxFadesInDoesNotAdvance) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nt01_leader;first\nt02_indus;second\n"));
  dialogs.start("t");
  ASSERT_EQ(presenter->currentKey.c_str(), std::string("t01_leader"));
  // Fifteen steps bring the fade to 15/32, one short of ready. The dialog system steps the
  // presenter itself, so the test must not update it a second time.
  for (int i = 0; i < 15; ++i) {
    kavrion::input::keyboard::pushKeyEvent(0x0D, true);
    dialogs.update(kStep);
    ASSERT_EQ(presenter->currentKey.c_str(), std::string("t01_leader")) << "step " << i;
    EXPECT_TRUE(kavrion::input::keyboard::hasEvent(kavrion::input::keyboard::kKeyEnterPressed))
        << "left for others";
    // The refused key press is still pending and would otherwise be carried into the next step.
    kavrion::input::keyboard::clear();
  }
  kavrion::input::keyboard::pushKeyEvent(0x0D, true);
  // The fade moves before the readiness is asked: this one update both reaches 0.5 and takes the
  // key. The press is used up this time, so nobody else reacts to it.
  dialogs.update(kStep);  // fade 0.5: ready
  EXPECT_EQ(presenter->currentKey.c_str(), std::string("t02_indus"));
  EXPECT_FALSE(kavrion::input::keyboard::hasEvent(kavrion::input::keyboard::kKeyEnterPressed));
  kavrion::input::keyboard::clear();
}

TEST_F(DialogPresenterTest, LinesAndTheCloseGoOutAsEventsAndSounds) {
  presenter->close();
  EXPECT_TRUE(levelEvents().empty()) << "nothing was shown";
  EXPECT_EQ(sound->count("sound/dialog_close.ogg"), 0);

  // No update runs between these calls. The second line's event and sound go out at once, although
  // its speaker still has to wait for the first box to fade.
  presenter->showLine(0, 0, "lvl_01_leader", "one");
  presenter->showLine(1, 0, "lvl_02_luche_zara", "two");
  presenter->close();
  ASSERT_EQ(levelEvents().size(), 3u);
  EXPECT_EQ(levelEvents()[0].code, kEventDialog);
  EXPECT_EQ(levelEvents()[0].text.c_str(), std::string("lvl_01_leader"));
  EXPECT_EQ(levelEvents()[1].code, kEventDialog);
  EXPECT_EQ(levelEvents()[1].text.c_str(), std::string("lvl_02_luche_zara"));
  EXPECT_EQ(levelEvents()[2].code, kEventDialogClose);
  // The close event carries the key of the line that was showing; that key then moves to
  // previousKey and currentKey is emptied.
  EXPECT_EQ(levelEvents()[2].text.c_str(), std::string("lvl_02_luche_zara"));
  EXPECT_EQ(sound->count("sound/dialog_open.ogg"), 2);
  EXPECT_EQ(sound->count("sound/dialog_close.ogg"), 1);
  EXPECT_FALSE(presenter->isActive());
  // With no line showing the presenter counts as ready, so nothing waits for it.
  EXPECT_TRUE(presenter->isReady());
  EXPECT_EQ(presenter->previousKey.c_str(), std::string("lvl_02_luche_zara"));
  EXPECT_TRUE(presenter->currentKey.isEmpty());
}

TEST_F(DialogPresenterTest, TheBoxFadesInOverTheLastEighthAndOutAfterTheClose) {
  presenter->showLine(0, 1, "lvl_01_leader_evil", "one");
  EXPECT_EQ(presenter->face->getFrame(), 1u);
  struct Case {
    float fade;  // reached after the steps
    size_t draws;
    uint8_t portraitAlpha, boxAlpha;
  };
  // The portrait's alpha is fade * 2 * 255 cut to a whole number: 0.25 gives 127. The box runs
  // from 0.375 to 0.5: at 0.4375 it is halfway, again 127. Up to the start of its fade it is drawn
  // with alpha 0, which is why it counts among the four draws.
  const Case cases[] = {
      {0.25f, 4, 127, 0},   // portrait, face, box, text
      {0.375f, 4, 191, 0},  // the box starts at three quarters of the fade-in
      {0.4375f, 4, 223, 127},
      {0.5f, 6, 255, 255},  // eyes and mouth come with the box complete
  };
  // One fade-in serves the whole table, so the rows must be in rising order. The marks are
  // multiples of 1/32 and are hit exactly.
  for (const Case& c : cases) {
    while (presenter->fade < c.fade) presenter->update(kStep);
    SCOPED_TRACE(c.fade);
    const auto draws = drawn();
    ASSERT_EQ(draws.size(), c.draws);
    // The portrait is drawn first and the text last, with the box just before it, whether or not
    // the eyes and mouth are drawn.
    EXPECT_EQ(draws[0].alpha, c.portraitAlpha);
    EXPECT_EQ(draws[draws.size() - 2].alpha, c.boxAlpha);
    EXPECT_EQ(draws[draws.size() - 2].frame, Presenter::kBoxFrame);
  }
  presenter->close();
  EXPECT_EQ(drawn().back().start, 0.0f) << "the text goes with its line";
  run(0.25f);
  EXPECT_TRUE(drawn().empty()) << "closed within a quarter of a second";
}

TEST_F(DialogPresenterTest, ALineWithoutGlyphsIsRevealedAtOnceAndTheMouthStaysStill) {
  for (const char* line : {"", "^C", "\n", "^I^C"}) {
    SCOPED_TRACE(line);
    presenter->showLine(3, 0, "lvl_01_fimi_am", line);
    // With no glyphs the duration is 0, and dividing the elapsed time by it could give 0 / 0. The
    // fraction must be 1 instead, and the check for NaN below guards the value handed to the
    // renderer.
    EXPECT_EQ(presenter->revealDuration, 0.0f);
    EXPECT_FLOAT_EQ(presenter->revealedFraction(), 1.0f);
    for (int i = 0; i < 48; ++i) {
      presenter->update(kStep);
      ASSERT_EQ(presenter->mouth->animation, nullptr);
    }
    EXPECT_TRUE(presenter->isReady());
    const auto draws = drawn();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().call, "text");
    EXPECT_FALSE(std::isnan(draws.back().start));
    EXPECT_FLOAT_EQ(draws.back().start, 1.0f);
    presenter->close();
    // Long enough for the box to fade out, so the next line starts from nothing.
    run(0.5f);
  }
}

TEST_F(DialogPresenterTest, EyesBlinkByTheGeneratorNeverWhileClosingAndOddLinesStayInTheTables) {
  presenter->showLine(0, 0, "lvl_01_leader", "one");
  readyAfter();
  int blinks = 0;
  // About 16 blinks are to be expected from 3200 steps, so a run without one is very unlikely, and
  // the fixed seed keeps the outcome the same.
  for (int i = 0; i < 3200; ++i) {  // 100 s at a half-percent chance a frame
    const bool before = presenter->eyes->animation != nullptr;
    presenter->update(kStep);
    // Counts starts only: a blink lasting several steps is one, from no animation to an animation.
    blinks += !before && presenter->eyes->animation != nullptr;
  }
  EXPECT_GT(blinks, 0);
  presenter->close();
  // A blink begun before the close may finish; just a new one is an error.
  while (presenter->fade > 0.0f) {
    const bool before = presenter->eyes->animation != nullptr;
    presenter->update(kStep);
    EXPECT_FALSE(!before && presenter->eyes->animation) << "a blink while closing";
  }
  // The speakers end at 16. Taken as it is, 17 would pick frame 171 + 17 = 188, which is no
  // portrait; speaker and mood both fall back to 0.
  presenter->showLine(17, 3, "lvl_09_nobody", "one");
  run(0.5f);
  EXPECT_EQ(presenter->speaker, 0) << "outside the table";
  EXPECT_EQ(presenter->portrait->getFrame(), Presenter::kPortraitFrame) << "not the box";
  EXPECT_EQ(presenter->face->getFrame(), 0u);
  const std::string longKey(80, 'k');
  presenter->showLine(0, 0, longKey.c_str(), "two");
  // Keys are cut to 63 characters, so two keys that differ only after that would look the same
  // here.
  EXPECT_EQ(presenter->currentKey.c_str(), longKey.substr(0, 63));
  EXPECT_STREQ(Presenter::animationPrefix(7), "ghost_leader");
  EXPECT_STREQ(Presenter::animationPrefix(16), "giant");
  EXPECT_EQ(Presenter::animationPrefix(17), nullptr);
  EXPECT_EQ(Presenter::faceFrame(16, 2), 162u);
  EXPECT_EQ(Presenter::faceFrame(16, 0), 0u);
}

// The cursor presenter with its system cursor calls recorded.
class RecordedCursor : public CursorPresenter {
 public:
  RecordedCursor() : CursorPresenter(nullptr) {}
  std::vector<uint32_t> ids;

 protected:
  void setSystemCursor(uint32_t id) override { ids.push_back(id); }
};

class CursorPresenterTest : public kavrion::ui::test::UiFixture {
 protected:
  // The settings must exist before a cursor presenter is built, because it reads the game cursor
  // setting then.
  void SetUp() override {
    UiFixture::SetUp();
    kavrion::app::settings::create();
    kavrion::video::setScreenSize(683, 384);  // the window at half the view's size
    putStripAtlas("interface/cursors", 4, 32);
    // Two frames at 10 a second: the flash lasts 0.2 s.
    putAtlas("interface/cursor_flash", 64, 64,
             "<texture_atlas version='1' width='64' height='64'>" + image(0, 16, 16) +
                 image(1, 16, 16) + animation("flash", 10.0f, 0, 1) + "</texture_atlas>");
  }
  void TearDown() override {
    kavrion::app::settings::destroy();
    UiFixture::TearDown();
  }
  // The pointer is in window pixels; the window is half the view, so 300, 200 is drawn at 600,
  // 400.
  static kavrion::game::CursorState at(int32_t kind, bool visible = true) {
    kavrion::game::CursorState state;
    state.visible = visible;
    state.kind = kind;
    state.x = 300;
    state.y = 200;
    return state;
  }
  // The records stay in the renderer after the count, and tests look at them there.
  size_t drawnSprites(CursorPresenter& cursor) {
    renderer().draws.clear();
    cursor.draw(renderer());
    return renderer().draws.size();
  }
};

TEST_F(CursorPresenterTest, TheSystemCursorFollowsTheKindUnlessTheGameCursorIsOn) {
  namespace ws = kavrion::windowsystem;
  struct Case {
    bool gameCursor;
    bool visible;
    int32_t kind;
    uint32_t id;
    uint32_t frame;
    size_t drawn;
  };
  // Kinds outside the known ones, 7 and -1, fall back to the arrow or to frame 0. With the game
  // cursor on, the system cursor is blank in each row. A hidden cursor still gets its frame but is
  // not drawn.
  const Case cases[] = {
      {false, true, kCursorKindNone, ws::kCursorArrow, 0, 0},
      {false, true, kCursorKindAction, ws::kCursorHand, 0, 0},
      {false, true, kCursorKindGhost, ws::kCursorHand, 0, 0},
      {false, true, kCursorKindZap, ws::kCursorHand, 0, 0},
      {false, true, 7, ws::kCursorArrow, 0, 0},
      {false, false, kCursorKindAction, ws::kCursorBlank, 0, 0},
      {true, true, kCursorKindNone, ws::kCursorBlank, 0, 1},
      {true, true, kCursorKindAction, ws::kCursorBlank, 1, 1},
      {true, true, kCursorKindGhost, ws::kCursorBlank, 2, 1},
      {true, true, -1, ws::kCursorBlank, 0, 1},
      {true, false, kCursorKindAction, ws::kCursorBlank, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameCursor) + " " + std::to_string(c.visible) + " " +
                 std::to_string(c.kind));
    kavrion::app::settings::setBool(settingskeys::kGameCursor, c.gameCursor);
    // A fresh presenter for each row, built after the setting is changed; an existing one would
    // keep the old choice.
    RecordedCursor cursor;
    EXPECT_EQ(cursor.useSystemCursor, !c.gameCursor);
    kavrion::game::CursorState state = at(c.kind, c.visible);
    cursor.update(0.02f, state);
    // Comparing the whole list also proves that one update sets the system cursor exactly once.
    EXPECT_EQ(cursor.ids, std::vector<uint32_t>{c.id});
    EXPECT_EQ(cursor.cursor->getFrame(), c.frame);
    EXPECT_EQ(drawnSprites(cursor), c.drawn);
    if (c.drawn) {
      EXPECT_EQ(renderer().draws[0].x, 600) << "the pointer scaled into the view";
      EXPECT_EQ(renderer().draws[0].y, 400);
    }
  }
}

TEST_F(CursorPresenterTest, AZapFlashesOnceWithTheOverlay) {
  kavrion::app::settings::setBool(settingskeys::kGameCursor, true);
  RecordedCursor cursor;
  kavrion::game::CursorState zap = at(kCursorKindZap);
  cursor.update(0.02f, zap);
  ASSERT_TRUE(cursor.flashing());
  // A zap has no frame of its own: it shows the ghost frame, with the overlay on top and the flash
  // beneath.
  EXPECT_EQ(cursor.cursor->getFrame(), CursorPresenter::kGhostFrame);
  EXPECT_EQ(cursor.overlay->getFrame(), CursorPresenter::kOverlayFrame);
  ASSERT_EQ(drawnSprites(cursor), 3u) << "flash, cursor, overlay";
  EXPECT_EQ(renderer().draws[0].object, cursor.flash);
  EXPECT_EQ(renderer().draws[2].object, cursor.overlay);
  // Over nothing while it flashes: still the ghost frame.
  kavrion::game::CursorState away = at(kCursorKindNone);
  // At most 0.07 s have passed, so the flash still holds the frame although the pointer has left
  // its target. The next update goes past 0.2 s, and the arrow returns without flash or overlay.
  cursor.update(0.05f, away);
  EXPECT_TRUE(cursor.flashing());
  EXPECT_EQ(cursor.cursor->getFrame(), CursorPresenter::kGhostFrame);
  cursor.update(0.2f, away);  // the flash's 0.2 s are over
  EXPECT_FALSE(cursor.flashing());
  EXPECT_EQ(cursor.cursor->getFrame(), CursorPresenter::kArrowFrame);
  EXPECT_EQ(drawnSprites(cursor), 1u);
}

}  // namespace
}  // namespace orvu
