// Check boxes and sliders driven frame by frame: toggling on a release, the event
// before the flip, the slider's grab point, jumps, the cut back sprite, value
// changes too small to raise an event and a drag without width.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "KindsFixture.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/Slider.h"
#include "kavrion/ui/Window.h"

namespace kavrion::ui::test {
namespace {

using CheckBoxTest = KindsFixture;
using SliderTest = KindsFixture;

// Records the check box's flag at the moment its event arrives.
class FlagWatcher : public Window {
 public:
  // Handing the event on to Window keeps the window's own handling, so the tests can still read it
  // back through codes() and getEvents(). A sender that is not a check box adds no flag.
  bool onEvent(int32_t code, Widget* sender) override {
    if (auto* box = dynamic_cast<CheckBox*>(sender)) flags.push_back(box->checked);
    return Window::onEvent(code, sender);
  }
  std::vector<bool> flags;
};

// State s gets box frame s and mark frame 4 + s, so a frame number alone tells which sprite shows
// which state: the hover state, 1, gives frames 1 and 5.
CheckBox* makeBox(Window& window, video::TextureAtlas* atlas) {
  auto* box = attach<CheckBox>(&window, 100, 50, atlas);
  for (int32_t s = 0; s < CheckBox::kStateCount; ++s) {
    box->setFrame(uint32_t(s), s, false);
    box->setFrame(uint32_t(4 + s), s, true);
  }
  return box;
}

TEST_F(CheckBoxTest, AReleaseInsideTogglesWhateverThePressAndLeavesThePress) {
  FlagWatcher window;
  CheckBox* box = makeBox(window, strip());
  // Pressed elsewhere, released inside: toggled; a press in the same frame stays.
  frame(window, Point{10, 10}, {kPress});
  // What frame() returns are the input codes that no widget took. The box takes the release and
  // leaves the press, although both arrive in the same frame.
  EXPECT_EQ(frame(window, Point{110, 60}, {kPress, kRelease}), std::vector<uint32_t>{kPress});
  EXPECT_TRUE(box->checked);
  EXPECT_EQ(codes(window), std::vector<int32_t>{kEventToggled});
  EXPECT_EQ(window.getEvents()[0].sender, box);
  // The event came before the flip.
  EXPECT_EQ(window.flags, std::vector<bool>{false});
  frame(window, Point{110, 60}, {kRelease});
  EXPECT_FALSE(box->checked);
  // A release outside leaves it alone and in the list.
  EXPECT_EQ(frame(window, Point{10, 10}, {kRelease}), std::vector<uint32_t>{kRelease});
  EXPECT_FALSE(box->checked);
}

TEST_F(CheckBoxTest, LooksFollowHoverDisableAndTheFlag) {
  Window window;
  CheckBox* box = makeBox(window, strip());
  box->checked = true;
  drawTree(window);
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  // The mark is a second sprite drawn after the box at the same place, so index 0 is the box and
  // index 1 the mark.
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].frame, 0u);
  EXPECT_EQ(sprites[1].frame, 4u);
  EXPECT_EQ(sprites[1].x, 100);
  frame(window, Point{110, 60});
  EXPECT_EQ(box->getState(), CheckBox::kHover);
  EXPECT_EQ(box->getBoxSprite()->getFrame(), 1u);
  EXPECT_EQ(box->getCheckSprite()->getFrame(), 5u);
  // Only the parent is switched off. updateState() on the window carries that down to the box
  // without a frame being run, and the disabled look wins although the cursor was last over the
  // box.
  window.enable = false;
  window.updateState();
  EXPECT_EQ(box->getBoxSprite()->getFrame(), 2u);
  EXPECT_EQ(box->getCheckSprite()->getFrame(), 6u);
  // Disabled: no toggling.
  frame(window, Point{110, 60}, {kRelease});
  EXPECT_TRUE(box->checked);
  box->checked = false;
  drawTree(window);
  // An unchecked box leaves the mark out of the draw altogether instead of drawing it transparent.
  // The count also relies on drawTree() starting a new record each time.
  EXPECT_EQ(renderer().of("sprite").size(), 1u);
}

// A slider at (100, 50): front and back 100 x 10, arrow 10 x 10.
Slider* makeSlider(Window& window, video::TextureAtlas* atlas) {
  // Enabled and disabled looks share the same frames here, so a test that has to tell them apart
  // sets its own. The arrow's left edge stands at 100 + 100 x value, so at value 1 the arrow lies
  // wholly to the right of the bar.
  auto* slider = attach<Slider>(&window, 100, 50);
  slider->setTextureAtlas(atlas);
  for (bool enabled : {true, false}) {
    slider->setFrame(kBar, enabled, Slider::kFront);
    slider->setFrame(kBar, enabled, Slider::kBack);
    slider->setFrame(kKnob, enabled, Slider::kArrow);
  }
  return slider;
}

TEST_F(SliderTest, DraggingTheArrowKeepsTheGrabPoint) {
  Window window;
  Slider* slider = makeSlider(window, kinds());
  ASSERT_EQ(slider->width, 100);
  slider->setValue(0.5f);
  drawTree(window);  // the arrow at x 150
  frame(window, Point{153, 55}, {kPress});
  ASSERT_TRUE(slider->isDragging());
  // The offset is the cursor minus the arrow's top left corner: 153 - 150 and 55 - 50.
  EXPECT_EQ(slider->getDragOffset(), (Point{3, 5}));
  frame(window, Point{173, 55});
  // The offset is taken off before the position becomes a value: (173 - 3 - 100) / 100 = 0.7.
  EXPECT_FLOAT_EQ(slider->getValue(), 0.7f);
  drawTree(window);
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[2].x, 170);  // still 3 px left of the cursor
  // The window's list holds the events of the last frame only, so the one raised by setValue(0.5f)
  // is already gone.
  EXPECT_EQ(codes(window), std::vector<int32_t>{kEventValueChanged});
  // A release anywhere ends the drag.
  frame(window, Point{600, 400}, {kRelease});
  EXPECT_FALSE(slider->isDragging());
  // The release frame still follows the cursor before the drag ends: (600 - 3 - 100) / 100 = 4.97,
  // cut to 1. That is why a value change comes before the end of the drag in the list below.
  EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
  EXPECT_EQ(codes(window), (std::vector<int32_t>{kEventValueChanged, kEventDragEnded}));
}

TEST_F(SliderTest, APressOnTheBarPutsTheArrowsLeftEdgeAtTheCursor) {
  Window window;
  Slider* slider = makeSlider(window, kinds());
  drawTree(window);
  frame(window, Point{180, 55}, {kPress});
  EXPECT_EQ(slider->getDragOffset(), (Point{0, 0}));
  // The press frame only starts the drag and the value moves from the next frame on, so a second
  // frame with the cursor at rest is needed: (180 - 0 - 100) / 100 = 0.8.
  frame(window, Point{180, 55});
  EXPECT_FLOAT_EQ(slider->getValue(), 0.8f);
  drawTree(window);
  EXPECT_EQ(renderer().of("sprite")[2].x, 180);
  // A press outside the slider is left for others.
  frame(window, Point{180, 55}, {kRelease});
  // The bar spans x 100 to 200, so 300 misses it. The earlier drag has to be ended first, or
  // isDragging() would still be true from it.
  EXPECT_EQ(frame(window, Point{300, 55}, {kPress}), std::vector<uint32_t>{kPress});
  EXPECT_FALSE(slider->isDragging());
}

TEST_F(SliderTest, TheBackIsCutToTheValue) {
  Window window;
  Slider* slider = makeSlider(window, kinds());
  struct Row {
    float value;
    bool clipped;
    int32_t right;
    int32_t arrowX;
  };
  // The cut keeps the left 100 x value pixels, so 0.5 gives a right edge of 50. At 1 no clip is
  // used at all, while at 0 the back is still drawn, with an empty clip, and the count stays at
  // three.
  for (const Row& row :
       {Row{1.0f, false, 0, 200}, Row{0.5f, true, 50, 150}, Row{0.0f, true, 0, 100}}) {
    slider->setValue(row.value);
    drawTree(window);
    std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_FALSE(sprites[0].clipped);  // the front, whole
    EXPECT_EQ(sprites[1].clipped, row.clipped) << row.value;
    if (row.clipped) {
      EXPECT_EQ(sprites[1].clip, (video::Rectangle{0, 0, row.right, 10})) << row.value;
    }
    EXPECT_EQ(sprites[2].x, row.arrowX) << row.value;
    EXPECT_EQ(sprites[2].frame, uint32_t(kKnob));
  }
}

TEST_F(SliderTest, OnlyARealChangeRaisesAnEvent) {
  Window window;
  Slider* slider = makeSlider(window, kinds());
  slider->setValue(0.5f);
  EXPECT_EQ(window.getEvents().size(), 1u);
  slider->setValue(0.5f);
  slider->setValue(0.5f + 1e-8f);
  // A NaN leaves both the stored value and the event list as they were.
  slider->setValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(window.getEvents().size(), 1u);
  EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
  // A value above the range is cut to 1. The step from 0.5 to 1 is a real change, hence the second
  // event.
  slider->setValue(7.0f);
  EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
  EXPECT_EQ(window.getEvents().size(), 2u);
}

TEST_F(SliderTest, ADragWithoutWidthKeepsTheValue) {
  Window window;
  Slider* slider = makeSlider(window, kinds());
  slider->setValue(0.25f);
  frame(window, Point{150, 55}, {kPress});
  ASSERT_TRUE(slider->isDragging());
  // The cursor is 50 pixels right of the slider's left edge, and 50 / 0 as a float is infinite,
  // which a clamp would turn into 1. The value has to stay at 0.25 instead.
  slider->width = 0;
  frame(window, Point{150, 55});
  EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
  EXPECT_TRUE(codes(window).empty());
  frame(window, Point{150, 55}, {kRelease});
  EXPECT_EQ(codes(window), std::vector<int32_t>{kEventDragEnded});
  drawTree(window);
  // The arrow still lands at 100 + 0.25 x 100 = 125, despite the width set to 0 above.
  EXPECT_EQ(renderer().of("sprite")[2].x, 125);
}

TEST_F(SliderTest, ADisabledSliderShowsItsDisabledLooksAndIgnoresPresses) {
  Window window;
  Slider* slider = makeSlider(window, kinds());
  // The disabled arrow gets a frame other than the enabled one, so the check below can tell which
  // look is in use.
  slider->setFrame(kSmall, false, Slider::kArrow);
  slider->setColor(video::Color(0xFF808080), false, Slider::kBack);
  slider->enable = false;
  slider->updateState();
  EXPECT_EQ(slider->getSprite(Slider::kArrow)->getFrame(), uint32_t(kSmall));
  EXPECT_EQ(slider->getSprite(Slider::kBack)->colour.value, 0xFF808080u);
  // The same point starts a drag on an enabled slider. Here the press comes back unused.
  EXPECT_EQ(frame(window, Point{150, 55}, {kPress}), std::vector<uint32_t>{kPress});
  EXPECT_FALSE(slider->isDragging());
}

TEST_F(SliderTest, WithoutAtlasNothingIsDrawnOrHit) {
  Window window;
  auto* slider = attach<Slider>(&window, 0, 0);
  auto* box = attach<CheckBox>(&window, 0, 0);
  EXPECT_EQ(slider->width, 0);
  EXPECT_EQ(box->width, 0);
  // The cursor is exactly on the top left corner of both widgets, yet a widget of width 0 contains
  // no point, so both codes come back.
  EXPECT_EQ(frame(window, Point{0, 0}, {kPress, kRelease}),
            (std::vector<uint32_t>{kPress, kRelease}));
  drawTree(window);
  EXPECT_TRUE(renderer().draws.empty());
}

}  // namespace
}  // namespace kavrion::ui::test
