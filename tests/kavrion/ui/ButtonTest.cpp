// Buttons and tool buttons driven frame by frame: the state they end in, the
// events they raise and the mouse events they leave for others; setState; the hit
// area of a trimmed frame.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "KindsFixture.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/ToolButton.h"
#include "kavrion/ui/Window.h"

namespace kavrion::ui::test {
namespace {

// Plays scripted mouse moves and button events to a window with one button, then compares the
// button's state, the events it raised and the mouse events it did not use. The table test runs
// each script frame by frame: input goes in, the window updates, the leftovers are read, and the
// input moves on to the next frame. The remaining tests cover setState, the hit area of a trimmed
// frame and a button without an atlas.
constexpr Point kInside{110, 60};  // the button covers (100, 50) to (132, 82)
constexpr Point kOutside{10, 10};

struct Move {
  Point at;
  // Pushed in this order before the window updates, so a press and a release can fall in the same
  // frame.
  std::vector<uint32_t> events;
};

struct ButtonCase {
  const char* name;
  bool tool;
  bool disabledParent;
  std::vector<Move> moves;
  // 0 is normal, 1 hover, 2 pressed or pushed, 3 disabled.
  int32_t state;                // getState() at the end
  // In these rows 1 is a click or a tool being pushed, 2 a tool released again, and 3 a press on a
  // plain button under a disabled parent.
  std::vector<int32_t> raised;  // over all frames
  std::vector<uint32_t> left;   // in the last frame
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

using ButtonTest = KindsFixture;

// KindsFixture already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ButtonTableTest : public KindsFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTableTest, EndsInItsStateRaisingItsEvents) {
  const ButtonCase& c = GetParam();
  Window window;
  // Only the parent is disabled; the button's own enable flag stays as it was.
  window.enable = !c.disabledParent;
  Button* button =
      c.tool ? attach<ToolButton>(&window, 100, 50) : attach<Button>(&window, 100, 50, strip());
  button->setTextureAtlas(strip());
  // Frame s for state s lets the sprite's frame number be checked against the state below.
  for (int32_t s = 0; s < Button::kStateCount; ++s) button->setFrame(uint32_t(s), s);
  std::vector<int32_t> raised;
  std::vector<uint32_t> left;
  for (const Move& m : c.moves) {
    input::mouse::move(m.at);
    for (uint32_t code : m.events) input::mouse::pushButtonEvent(0, code);
    window.update(0.0f, m.at);
    // Cleared each frame, so only the last frame's leftovers remain. They are read after
    // window.update has taken what the button uses, and before input::update.
    left.clear();
    for (uint32_t i = 0; i < input::mouse::getEventCount(); ++i) {
      left.push_back(input::mouse::getEvent(i));
    }
    input::update(0.0f);
    // The window holds one frame's events at a time, so they are gathered here on every pass.
    for (int32_t code : codes(window)) raised.push_back(code);
    for (const WidgetEvent& e : window.getEvents()) EXPECT_EQ(e.sender, button);
  }
  EXPECT_EQ(button->getState(), c.state);
  EXPECT_EQ(button->getSprite()->getFrame(), uint32_t(c.state));
  EXPECT_EQ(raised, c.raised);
  EXPECT_EQ(left, c.left);
}

// A plain button clicks on a release that follows a press held inside: leaving in between drops
// the click, yet the later release inside is still used up. A tool button reacts to the release
// alone and leaves the press. In ToolClickedTwice the first release pushes it (state 2, event 1)
// and the second returns it to hover (state 1, event 2).
const ButtonCase kButtonCases[] = {
    {"Hover", false, false, {{kInside, {}}}, 1, {}, {}},
    {"PressThenRelease", false, false, {{kInside, {kPress}}, {kInside, {kRelease}}}, 1, {1}, {}},
    {"PressedLookWhileHeld", false, false, {{kInside, {kPress}}, {kInside, {}}}, 2, {}, {}},
    {"PressLeaveReturnRelease",
     false,
     false,
     {{kInside, {kPress}}, {kOutside, {}}, {kInside, {}}, {kInside, {kRelease}}},
     1,
     {},
     {}},
    {"ReleaseOutsideDoesNotClick",
     false,
     false,
     {{kInside, {kPress}}, {kOutside, {kRelease}}},
     0,
     {},
     {kRelease}},
    {"PressAndReleaseInOneFrameClick", false, false, {{kInside, {kPress, kRelease}}}, 1, {1}, {}},
    {"DisabledParentPress", false, true, {{kInside, {kPress}}}, 3, {3}, {}},
    {"DisabledParentRelease", false, true, {{kInside, {kRelease}}}, 3, {}, {kRelease}},
    {"DisabledParentPressOutside", false, true, {{kOutside, {kPress}}}, 3, {}, {kPress}},
    {"ToolClickedTwice",
     true,
     false,
     {{kInside, {}}, {kInside, {kRelease}}, {kInside, {kRelease}}},
     1,
     {1, 2},
     {}},
    {"ToolStaysPushedWhenLeft", true, false, {{kInside, {kRelease}}, {kOutside, {}}}, 2, {1}, {}},
    {"ToolHoverEndsWhenLeft", true, false, {{kInside, {}}, {kOutside, {}}}, 0, {}, {}},
    {"ToolLeavesThePress", true, false, {{kInside, {kPress}}}, 1, {}, {kPress}},
    {"DisabledToolRaisesNothing",
     true,
     true,
     {{kInside, {kPress, kRelease}}},
     3,
     {},
     {kPress, kRelease}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ButtonTableTest, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ButtonTest, SetStateDisablesWithThreeAndEnablesWithAnyOther) {
  Window window;
  auto* button = attach<Button>(&window, 0, 0, strip());
  for (int32_t s = 0; s < Button::kStateCount; ++s) button->setFrame(uint32_t(s), s);
  button->setState(Button::kDisabled);
  EXPECT_FALSE(button->enable);
  EXPECT_EQ(button->getState(), Button::kDisabled);
  EXPECT_EQ(button->getSprite()->getFrame(), 3u);
  button->setState(Button::kNormal);
  EXPECT_TRUE(button->enable);
  EXPECT_EQ(button->getState(), Button::kNormal);
  EXPECT_EQ(button->getSprite()->getFrame(), 0u);
  // A state the look tables lack is stored as normal.
  button->setState(9);
  EXPECT_EQ(button->getState(), Button::kNormal);
  // Under a disabled parent the stored state becomes 3 whatever is asked.
  window.enable = false;
  button->setState(Button::kHover);
  EXPECT_TRUE(button->enable);
  // The parent is enabled again before the state is read, so the 3 comes from the stored state and
  // not from the parent.
  window.enable = true;
  EXPECT_EQ(button->getState(), Button::kDisabled);
}

TEST_F(ButtonTest, ATrimmedFramesOffsetMovesTheHitArea) {
  Window window;
  auto* button = attach<Button>(&window, 100, 50, kinds());
  // All states share the trimmed frame, so the hit area stays the same when the state changes.
  for (int32_t s = 0; s < Button::kStateCount; ++s) button->setFrame(kTrimmed, s);
  ASSERT_EQ(button->width, 40);
  ASSERT_EQ(button->height, 20);
  // The area is (10, 5) to (50, 25) of the button: its corner is not in it...
  frame(window, Point{105, 52});
  // On screen the area runs from (110, 55) to (150, 75), so (105, 52) misses it and (145, 70)
  // hits.
  EXPECT_EQ(button->getState(), Button::kNormal);
  // ...and a point past its width is.
  frame(window, Point{145, 70});
  EXPECT_EQ(button->getState(), Button::kHover);
  // The pivot moves it as well.
  button->getSprite()->pivotX = 40;
  // The pivot shifts the 40-pixel-wide area by 40, so the point that hit before now misses.
  frame(window, Point{145, 70});
  EXPECT_EQ(button->getState(), Button::kNormal);
}

TEST_F(ButtonTest, AButtonWithoutAtlasIsEmptyAndCannotBeHit) {
  Window window;
  auto* button = attach<Button>(&window, 0, 0);
  EXPECT_EQ(button->width, 0);
  // The point is the button's own corner, yet an area of no width does not contain it, and the
  // press is left for others.
  EXPECT_EQ(frame(window, Point{0, 0}, {kPress}), std::vector<uint32_t>{kPress});
  EXPECT_EQ(button->getState(), Button::kNormal);
}

}  // namespace
}  // namespace kavrion::ui::test
