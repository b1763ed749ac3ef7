// Splash logos over atlases in memory and the recording renderer: the file's
// attributes, the timeline from fade-in to the next logo, skips and which events
// they consume, the colours and placement drawn, and refused files.
#include <gtest/gtest.h>

#include "kavrion/game/SplashShower.h"
#include "support/RendererFixture.h"

namespace kavrion::game {
namespace {

using Lines = std::vector<std::string>;
using video::test::imageFile;

// Each test writes a logo file, builds a SplashShower, which reads it in its constructor, and
// steps it by hand. A logo's elapsed time e starts at -1: it fades in up to 0, stands until its
// duration, fades out for one more second and then gives way to the next. The base fixture empties
// the input lists around each test, so events left pending on purpose do not reach another one.
class SplashTest : public test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    // As large as the renderer's view, so this logo leaves no border, while the 400 x 200 one
    // does.
    files_.put("logos/full.png", imageFile(1366, 768));
    files_.put("logos/small.png", imageFile(400, 200));
  }
  // Call this before building the shower. The filename attributes leave out folder and extension:
  // "full" finds logos/full.png.
  void logos(const std::string& body) { files_.replace("logos/logos.xml", "<logos>" + body + "</logos>"); }
};

TEST_F(SplashTest, AttributesAndTheirDefaults) {
  logos("<image filename=\"full\" stretch=\"yes\" backcolor=\"0x204060\" esc=\"0\" duration=\"2.5\"/>"
        "<other filename=\"small\"/>"
        "<image filename=\"small\"/>"
        "<image filename=\"small\" esc=\"\" duration=\"-3\"/>");
  SplashShower shower;
  // The "other" element is passed over, so index 1 is the third element of the file and index 2
  // the fourth.
  ASSERT_EQ(shower.getLogos().size(), 3u) << "only image children";
  const SplashLogo& a = *shower.getLogos()[0];
  EXPECT_TRUE(a.stretch);
  // The attribute holds no alpha, so 0x204060 becomes 0xFF204060. A logo without the attribute
  // keeps plain 0, alpha included.
  EXPECT_EQ(a.backColour.value, 0xFF204060u) << "alpha forced to 255";
  EXPECT_FALSE(a.skippable);
  EXPECT_FLOAT_EQ(a.duration, 2.5f);
  const SplashLogo& b = *shower.getLogos()[1];
  EXPECT_FALSE(b.stretch);
  EXPECT_EQ(b.backColour.value, 0u);
  EXPECT_TRUE(b.skippable);
  EXPECT_FLOAT_EQ(b.duration, 1.0f);
  const SplashLogo& c = *shower.getLogos()[2];
  // A missing esc means skippable, an empty one does not, so the two must not be treated alike.
  EXPECT_FALSE(c.skippable) << "an empty esc is false";
  EXPECT_FLOAT_EQ(c.duration, 0.0f) << "a negative duration becomes 0";
}

TEST_F(SplashTest, TimelineRunsEachLogoThenFinishes) {
  logos("<image filename=\"full\" duration=\"1\"/><image filename=\"small\" duration=\"0.5\"/>");
  SplashShower shower;
  ASSERT_FALSE(shower.isFinished());
  struct Step {
    float dt;
    uint32_t index;
    float elapsed;
    bool finished;
  } steps[] = {
      {0.5f, 0, -0.5f, false}, {1.0f, 0, 0.5f, false}, {1.4f, 0, 1.9f, false},
      {0.1f, 1, -1.0f, false}, {1.0f, 1, 0.0f, false}, {1.5f, 1, 1.5f, true},
  };
  for (const Step& s : steps) {
    // With duration 1 the first logo is over at e = 2: 1.9 + 0.1 reaches it and the second starts
    // at -1. That one, with duration 0.5, ends at 1.5, which finishes the shower.
    shower.update(s.dt);
    EXPECT_EQ(shower.isFinished(), s.finished) << s.dt;
    // The last row stops here, since the current index and its logo are not looked at once the
    // shower has finished.
    if (s.finished) break;
    EXPECT_EQ(shower.getCurrentIndex(), s.index);
    EXPECT_NEAR(shower.getLogos()[s.index]->elapsed, s.elapsed, 1e-5f);
  }
  renderer().take();
  shower.drawCurrent(renderer());
  EXPECT_EQ(renderer().take(), Lines{}) << "nothing once finished";
}

TEST_F(SplashTest, EscapeInTheFadeInKeepsTheBrightnessOnTheFadeOutSide) {
  logos("<image filename=\"full\" duration=\"2\"/>");
  SplashShower shower;
  shower.update(0.7f);  // e = -0.3
  input::keyboard::pushKeyEvent(0x1B, true);
  input::keyboard::pushKeyEvent(0x0D, true);
  input::mouse::pushButtonEvent(0, input::mouse::kPressed);
  input::gamepad::pushEvent(0, 0, input::gamepad::kButtonPressed);
  input::gamepad::pushEvent(0, 7, input::gamepad::kButtonPressed);
  // Brightness in the fade-in is 1 + e = 0.7. The fade-out has the same brightness 0.3 s after the
  // duration, so e jumps to 2 + 0.3 = 2.3 and the picture does not flicker.
  shower.update(0.0f);
  EXPECT_NEAR(shower.getLogos()[0]->elapsed, 2.3f, 1e-5f);
  // The one update took all five events, not just the first it found. Key presses are listed as
  // 0x8000 plus the key, mouse presses as 16 plus the button, pad presses as 0x80 plus the button.
  EXPECT_FALSE(input::keyboard::hasEvent(0x801B));
  EXPECT_FALSE(input::keyboard::hasEvent(0x800D));
  EXPECT_FALSE(input::mouse::hasEvent(16));
  EXPECT_FALSE(input::gamepad::hasEvent(0x80));
  EXPECT_FALSE(input::gamepad::hasEvent(0x87));
}

TEST_F(SplashTest, EscDecidesWhetherTheSkipInputsSkipTheStandingLogo) {
  struct Input {
    const char* label;
    void (*push)();
    // Asks for the very event that push made, so a row's code must match its input: Escape let go
    // is 0x1B, without the 0x8000 of a press.
    bool (*pending)();  // the event is still in its list (null: no event)
    bool skips;
  };
  const Input inputs[] = {
      {"Escape", [] { input::keyboard::pushKeyEvent(0x1B, true); },
       [] { return input::keyboard::hasEvent(0x801B); }, true},
      {"Enter", [] { input::keyboard::pushKeyEvent(0x0D, true); },
       [] { return input::keyboard::hasEvent(0x800D); }, true},
      {"left click", [] { input::mouse::pushButtonEvent(0, input::mouse::kPressed); },
       [] { return input::mouse::hasEvent(16); }, true},
      {"pad button 0", [] { input::gamepad::pushEvent(0, 0, input::gamepad::kButtonPressed); },
       [] { return input::gamepad::hasEvent(0x80); }, true},
      {"pad button 7", [] { input::gamepad::pushEvent(0, 7, input::gamepad::kButtonPressed); },
       [] { return input::gamepad::hasEvent(0x87); }, true},
      {"Space", [] { input::keyboard::pushKeyEvent(0x20, true); },
       [] { return input::keyboard::hasEvent(0x8020); }, false},
      {"right click", [] { input::mouse::pushButtonEvent(1, input::mouse::kPressed); },
       [] { return input::mouse::hasEvent(17); }, false},
      {"Escape let go", [] { input::keyboard::pushKeyEvent(0x1B, false); },
       [] { return input::keyboard::hasEvent(0x1B); }, false},
      {"no input", [] {}, nullptr, false},
  };
  const struct {
    const char* esc;
    bool skippable;
  } logosEsc[] = {{" esc=\"1\"", true}, {" esc=\"yes\"", true}, {"", true},
                  {" esc=\"0\"", false}, {" esc=\"false\"", false}};
  for (const auto& e : logosEsc) {
    for (const Input& in : inputs) {
      // Both tables are crossed, and each pair gets a new shower so that an earlier skip cannot
      // carry over.
      logos(std::string("<image filename=\"full\" duration=\"2\"") + e.esc + "/>");
      SplashShower shower;
      shower.update(1.5f);  // standing at 0.5
      in.push();
      // Drops what loading may have logged, so the comparison below sees the lines of the next
      // update alone.
      takeLines();
      shower.update(0.0f);
      bool skipped = e.skippable && in.skips;
      std::string label = std::string(in.label) + " on esc" + e.esc;
      // A skip while standing goes to the start of the fade-out, which is the duration, 2.0;
      // otherwise the zero-length update leaves e at 0.5.
      EXPECT_FLOAT_EQ(shower.getLogos()[0]->elapsed, skipped ? 2.0f : 0.5f) << label;
      if (in.pending) {
        EXPECT_EQ(in.pending(), !skipped) << label << ": taken only by a skip";
      }
      EXPECT_EQ(takeLines(), skipped ? Lines{"kavrion::game::SplashLogo::update: the logo skips from "
                                             "0.500 s to 2.000 s of 2.000 s"}
                                     : Lines{})
          << label;
      // Events that caused no skip are still in their lists and would skip the logo of the next
      // pair.
      clearInput();
    }
  }
}

TEST_F(SplashTest, SkipWhileStandingGoesToTheFadeOutAndAZeroLogoOnlySkipsInItsFadeIn) {
  logos("<image filename=\"full\" duration=\"3\"/><image filename=\"small\" duration=\"0\"/>");
  SplashShower shower;
  shower.update(2.0f);  // e = 1
  input::mouse::pushButtonEvent(0, input::mouse::kPressed);
  shower.update(0.0f);
  EXPECT_FLOAT_EQ(shower.getLogos()[0]->elapsed, 3.0f);
  // 3 + 1 = 4 is the duration plus the second of fade-out, so the shower moves on.
  shower.update(1.0f);  // over: the second logo starts at -1
  ASSERT_EQ(shower.getCurrentIndex(), 1u);
  SplashLogo& zero = *shower.getLogos()[1];
  // Set by hand to the exact end of the fade-in. With a duration of 0 the fade-out begins at the
  // same moment, so a skip would have nowhere to go.
  zero.elapsed = 0.0f;
  input::keyboard::pushKeyEvent(0x1B, true);
  zero.update(0.0f);
  EXPECT_FLOAT_EQ(zero.elapsed, 0.0f) << "no standing time to skip";
  EXPECT_TRUE(input::keyboard::hasEvent(0x801B)) << "and the event stays";
  zero.elapsed = -0.25f;
  // Updates the logo directly, not through the shower. The Escape pushed above is still pending
  // and is used now: a brightness of 0.75 returns at 0 + 0.25.
  zero.update(0.0f);
  EXPECT_FLOAT_EQ(zero.elapsed, 0.25f);
}

TEST_F(SplashTest, ANonSkippableLogoLeavesTheEventsForOthers) {
  logos("<image filename=\"small\" esc=\"no\" duration=\"2\"/>");
  SplashShower shower;
  // Brings e to exactly 0, so the 0.1 s after the events shows plain running time and no jump.
  shower.update(1.0f);
  input::keyboard::pushKeyEvent(0x1B, true);
  input::mouse::pushButtonEvent(0, input::mouse::kPressed);
  input::gamepad::pushEvent(0, 7, input::gamepad::kButtonPressed);
  shower.update(0.1f);
  EXPECT_NEAR(shower.getLogos()[0]->elapsed, 0.1f, 1e-5f);
  EXPECT_TRUE(input::keyboard::hasEvent(0x801B));
  EXPECT_TRUE(input::mouse::hasEvent(16));
  EXPECT_TRUE(input::gamepad::hasEvent(0x87));
}

TEST_F(SplashTest, DrawFadesColoursAndCentresASmallerLogoOnItsBackColour) {
  logos("<image filename=\"full\" duration=\"1\"/>"
        "<image filename=\"small\" backcolor=\"0x204060\" duration=\"1\"/>");
  SplashShower shower;
  // Nothing has been updated yet, so e = -1 and the brightness is 0. Fading works on the colour
  // channels, while alpha stays at 255.
  shower.drawCurrent(renderer());
  EXPECT_EQ(renderer().take(), Lines{"sprite 0 0 1 FF000000 255 0"})
      << "the view-sized logo starts black and fills nothing";
  // e = -0.5 gives half brightness: 255 / 2 cut down to 127, which is 7F.
  shower.update(0.5f);
  shower.drawCurrent(renderer());
  EXPECT_EQ(renderer().take(), Lines{"sprite 0 0 1 FF7F7F7F 255 0"});
  shower.update(2.5f);  // the first is over at e = 2
  ASSERT_EQ(shower.getCurrentIndex(), 1u);
  // The middle of the standing time, so colours are full. The logo is centred at (1366 - 400) / 2
  // = 483 and (768 - 200) / 2 = 284.
  shower.getLogos()[1]->elapsed = 0.5f;
  shower.drawCurrent(renderer());
  EXPECT_EQ(renderer().take(), (Lines{"fill FF204060", "sprite 483 284 1 FFFFFFFF 255 0"}));
  // Halfway through the fade-out the back colour dims along with the logo: 20 40 60 becomes 10 20
  // 30, again with alpha kept at FF.
  shower.getLogos()[1]->elapsed = 1.5f;
  shower.drawCurrent(renderer());
  EXPECT_EQ(renderer().take(), (Lines{"fill FF102030", "sprite 483 284 1 FF7F7F7F 255 0"}));
}

TEST_F(SplashTest, StretchScalesToFitTheView) {
  logos("<image filename=\"small\" stretch=\"1\"/>");
  SplashShower shower;
  // Standing time under the default duration of 1, so no fade alters the colour. The height leaves
  // 768 - 683 = 85 rows, half of which is cut down to 42, and the bare strips are why the view is
  // still filled.
  shower.getLogos()[0]->elapsed = 0.5f;
  shower.drawCurrent(renderer());
  // min(1366 / 400, 768 / 200) = 3.415: 1366 x 683, centred vertically.
  EXPECT_EQ(renderer().take(), (Lines{"fill 00000000", "sprite 0 42 3.415 FFFFFFFF 255 0"}));
}

TEST_F(SplashTest, RefusedFilesFinishAtOnce) {
  struct Case {
    const char* label;
    const char* xml;  // null: no file
    Lines log;
  } cases[] = {
      {"no file", nullptr, {}},
      {"not XML", "<logos><image", {"kavrion::game::SplashShower::scanXML: failed to parse file 'logos/logos.xml'"}},
      {"no loadable image", "<logos><image filename=\"gone\"/></logos>",
       {"kavrion::video::texturesmanager::load: can't find texture file: 'logos/gone.dds'"}},
      {"no logos root", "<images><image filename=\"full\"/></images>", {}},
  };
  for (const Case& c : cases) {
    // The file stays once written, so the row without one has to come first.
    if (c.xml) files_.replace("logos/logos.xml", c.xml);
    // Has to come before the shower is built, because its constructor does the loading that logs.
    // A wrong root or a missing file is passed over in silence; a parse failure or a missing
    // picture leaves one line.
    takeLines();
    SplashShower shower;
    EXPECT_TRUE(shower.isFinished()) << c.label;
    EXPECT_TRUE(shower.getLogos().empty()) << c.label;
    EXPECT_EQ(takeLines(), c.log) << c.label;
    EXPECT_EQ(files_.opened, files_.closed) << c.label;
  }
}

}  // namespace
}  // namespace kavrion::game
