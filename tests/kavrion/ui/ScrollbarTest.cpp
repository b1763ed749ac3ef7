// The scroll bar frame by frame: grabs, jumps, the ends of its segment, the
// events it raises and where it draws its two sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScrollAtlas.h"
#include "WidgetProbe.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Window.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/UiFixture.h"

namespace kavrion::ui::test {
namespace {

// A window at (100, 200) holding a 200 x 20 scroll bar at (10, 10) whose 20 x 20
// slider runs from (0, 0) to (180, 0): the bar's screen rectangle is (110, 210)
// to (310, 230).
class ScrollbarTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putAtlas(kScrollAtlas, kScrollAtlasWidth, kScrollAtlasHeight, kScrollAtlasDescription);
    window.setPosition(Point{100, 200});
    bar = attach<Scrollbar>(&window, 10, 10, video::TextureAtlas::load(kScrollAtlas));
    // The flags are enabled, then slider: frame 1 is the disabled bar, 2 the enabled slider, 3 the
    // disabled slider. The enabled bar keeps frame 0, and the disabled colours stay white.
    bar->setFrame(1, false, false);
    bar->setFrame(2, true, true);
    bar->setFrame(3, false, true);
    bar->setColor(0xFF00FF00u, true, false);
    bar->setColor(0xFF0000FFu, true, true);
    // The bar is 200 wide and the slider 20, so the slider's left edge can travel 200 - 20 = 180.
    bar->sliderAtMax = Vector2{180.0f, 0.0f};
  }

  // A frame as the game runs it: input, then the window draws.
  void frame(const Point& pointer, std::initializer_list<uint32_t> events = {}) {
    step(window, pointer, events);
    drawTree(window);
  }
  video::test::DrawRecord slider() const {
    // The bar is drawn first and the slider second. With any other count a default record comes
    // back, so the caller's check fails instead of reading past the end.
    std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
    return sprites.size() == 2 ? sprites[1] : video::test::DrawRecord{};
  }
  std::vector<int32_t> codes() const {
    std::vector<int32_t> out;
    for (const WidgetEvent& e : window.getEvents()) {
      // Checks each sender on the way, so each test that compares codes also proves that the bar
      // raised them.
      EXPECT_EQ(e.sender, bar);
      out.push_back(e.code);
    }
    return out;
  }

  Window window;
  Scrollbar* bar = nullptr;
};

TEST_F(ScrollbarTest, TakesItsSizeFromTheBarFrame) {
  EXPECT_EQ(bar->width, 200);
  EXPECT_EQ(bar->height, 20);
}

// The bar's corner is at (110, 210), so the press at (115, 215) grabs the slider at (5, 5). At x
// 165 the slider's edge is 165 - 5 - 110 = 50 along a way of 180. The cursor's y of 240 is off the
// bar but does not matter, as the segment is level.
TEST_F(ScrollbarTest, AGrabOnTheSliderKeepsItsGrabPointUnderTheCursor) {
  frame(Point{0, 0});
  frame(Point{115, 215}, {kPress});
  EXPECT_TRUE(bar->isDragging());
  EXPECT_EQ(bar->getDragOffset(), (Point{5, 5}));
  EXPECT_FLOAT_EQ(bar->getValue(), 0.0f);
  frame(Point{165, 240});
  EXPECT_NEAR(bar->getValue(), 50.0f / 180.0f, 1e-4f);
  // One pixel of tolerance, since the drawn position is truncated and 50/180 has no exact float.
  EXPECT_NEAR(slider().x, 160, 1);
  EXPECT_EQ(slider().y, 210);
  EXPECT_EQ(codes(), std::vector<int32_t>{kEventValueChanged});
}

// A press beside the slider takes the offset (0, 0), so the slider's left edge goes to the cursor:
// 250 - 110 = 140 of 180.
TEST_F(ScrollbarTest, APressOnTheBarJumpsTheSliderToTheCursor) {
  frame(Point{0, 0});
  frame(Point{250, 215}, {kPress});
  EXPECT_TRUE(bar->isDragging());
  EXPECT_EQ(bar->getDragOffset(), (Point{0, 0}));
  frame(Point{250, 215});
  EXPECT_NEAR(bar->getValue(), 140.0f / 180.0f, 1e-4f);
  EXPECT_NEAR(slider().x, 250, 1);
}

// Raw positions beyond the segment are clamped: x 1000 gives 1 and draws the slider at 110 + 180 =
// 290, x -500 gives 0 and draws it at 110. Moving further out changes nothing and so raises no
// event.
TEST_F(ScrollbarTest, PastTheEndTheValueStaysOneAndOnlyRealChangesRaiseEvents) {
  frame(Point{0, 0});
  frame(Point{250, 215}, {kPress});
  frame(Point{1000, 215});
  EXPECT_EQ(bar->getValue(), 1.0f);
  EXPECT_EQ(codes(), std::vector<int32_t>{kEventValueChanged});
  EXPECT_EQ(slider().x, 290);
  frame(Point{1200, 300});
  EXPECT_EQ(bar->getValue(), 1.0f);
  EXPECT_TRUE(codes().empty());
  frame(Point{-500, 215});
  EXPECT_EQ(bar->getValue(), 0.0f);
  EXPECT_EQ(slider().x, 110);
}

TEST_F(ScrollbarTest, AReleaseAnywhereEndsTheDragAndIsTaken) {
  frame(Point{0, 0});
  frame(Point{115, 215}, {kPress});
  // Runs the frame by hand, because the event list has to be looked at after the window's update
  // and before input::update ends the frame.
  input::mouse::pushButtonEvent(0, kRelease);
  window.update(0.0f, Point{5, 700});
  EXPECT_FALSE(input::mouse::hasEvent(kRelease));
  EXPECT_FALSE(bar->isDragging());
  EXPECT_EQ(codes(), (std::vector<int32_t>{kEventDragEnded}));
  input::update(0.0f);
  // A drag still running would follow to (200 - 5 - 110) / 180 here, so a value of 0 shows that it
  // has ended.
  frame(Point{200, 215});
  EXPECT_EQ(bar->getValue(), 0.0f);
}

TEST_F(ScrollbarTest, APressOutsideIsLeftForOthers) {
  frame(Point{0, 0});
  input::mouse::pushButtonEvent(0, kPress);
  // x 400 is to the right of the bar, which ends at 310.
  window.update(0.0f, Point{400, 215});
  EXPECT_TRUE(input::mouse::hasEvent(kPress));
  EXPECT_FALSE(bar->isDragging());
}

// The polygon is in the bar's own coordinates: 260 - 110 = 150 lies outside the left half, 160 -
// 110 = 50 inside it.
TEST_F(ScrollbarTest, APressWhereItsPolygonCutsTheBarIsLeftForOthers) {
  Polygon left;  // the bar's left half
  left.setPoints(std::vector<Point>{{0, 0}, {100, 0}, {100, 20}, {0, 20}});
  bar->setBoundPolygon(left);
  frame(Point{0, 0});
  input::mouse::pushButtonEvent(0, kPress);
  window.update(0.0f, Point{260, 215});
  EXPECT_TRUE(input::mouse::hasEvent(kPress));
  EXPECT_FALSE(bar->isDragging());
  input::update(0.0f);
  frame(Point{160, 215}, {kPress});
  EXPECT_TRUE(bar->isDragging());
}

TEST_F(ScrollbarTest, TheSliderSitsAtTheTruncatedInterpolation) {
  bar->sliderAtMin = Vector2{3.0f, 4.0f};
  bar->sliderAtMax = Vector2{13.0f, 25.0f};
  // 3 + 0.25 * 10 = 5.5 and 4 + 0.25 * 21 = 9.25 are cut to 5 and 9, then added to the bar's
  // corner (110, 210), which gives (115, 219).
  bar->setValue(0.25f);  // (5.5, 9.25)
  drawTree(window);
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].x, 110);
  EXPECT_EQ(sprites[0].y, 210);
  EXPECT_EQ(sprites[0].frame, 0u);
  EXPECT_EQ(sprites[0].colour, 0xFF00FF00u);
  EXPECT_FALSE(sprites[0].clipped);
  EXPECT_EQ(sprites[1].x, 115);
  EXPECT_EQ(sprites[1].y, 219);
  EXPECT_EQ(sprites[1].frame, 2u);
  EXPECT_EQ(sprites[1].colour, 0xFF0000FFu);
}

TEST_F(ScrollbarTest, ADisabledParentShowsTheDisabledLookAndIgnoresPresses) {
  window.enable = false;
  window.updateState();
  frame(Point{0, 0});
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].frame, 1u);
  // White, as the setup gives colours to the enabled looks only.
  EXPECT_EQ(sprites[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(sprites[1].frame, 3u);
  frame(Point{115, 215}, {kPress});
  EXPECT_FALSE(bar->isDragging());
}

TEST_F(ScrollbarTest, ADragStaysMarkedWhileDisabledAndIsNotFollowed) {
  frame(Point{0, 0});
  frame(Point{115, 215}, {kPress});
  bar->enable = false;
  // A disabled bar does not handle the release, so the drag outlives it.
  frame(Point{200, 215}, {kRelease});
  EXPECT_TRUE(bar->isDragging());
  EXPECT_EQ(bar->getValue(), 0.0f);
  bar->enable = true;
  // The grab offset has been kept too: 205 - 5 - 110 = 90, half of the way.
  frame(Point{205, 215});
  EXPECT_NEAR(bar->getValue(), 90.0f / 180.0f, 1e-4f);
}

TEST_F(ScrollbarTest, SpritesTakeTheAlphaOfTheGlobalOpacity) {
  window.opacity = 0.5f;
  frame(Point{0, 0});
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  ASSERT_EQ(sprites.size(), 2u);
  // The window's 0.5 reaches the sprites of its child: 0.5 * 255 = 127.5, cut to 127.
  EXPECT_EQ(sprites[0].alpha, 127);
  EXPECT_EQ(sprites[1].alpha, 127);
}

// No update runs between the calls, so the window's list gathers the events of all of them. Just
// two changes are reported: from 1e-8 to 1 and from 1 to 0. NaN is ignored and does not reset the
// value.
TEST_F(ScrollbarTest, SetValueClampsAndRaisesOnlyOnAChange) {
  bar->setValue(0.0f);
  bar->setValue(1e-8f);
  EXPECT_TRUE(window.getEvents().empty());
  EXPECT_EQ(bar->getValue(), 1e-8f);  // kept, though too small a change to report
  bar->setValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(bar->getValue(), 1e-8f);
  EXPECT_TRUE(window.getEvents().empty());
  bar->setValue(7.0f);
  EXPECT_EQ(bar->getValue(), 1.0f);
  bar->setValue(-3.0f);
  EXPECT_EQ(bar->getValue(), 0.0f);
  EXPECT_EQ(codes(), (std::vector<int32_t>{kEventValueChanged, kEventValueChanged}));
}

// With both ends in one place a division by the segment's length would give NaN, so the value has
// to stay 0 even though the drag itself starts.
TEST_F(ScrollbarTest, ASegmentOfLengthZeroKeepsTheValueZero) {
  bar->sliderAtMax = bar->sliderAtMin;
  frame(Point{0, 0});
  frame(Point{250, 215}, {kPress});
  EXPECT_TRUE(bar->isDragging());
  frame(Point{280, 215});
  EXPECT_EQ(bar->getValue(), 0.0f);
  EXPECT_FALSE(std::isnan(bar->getValue()));
  EXPECT_TRUE(codes().empty());
}

TEST_F(ScrollbarTest, WithoutAnAtlasItIsEmptyDrawsNothingAndIgnoresPresses) {
  bar->setTextureAtlas(nullptr);
  EXPECT_EQ(bar->width, 0);
  EXPECT_EQ(bar->height, 0);
  frame(Point{0, 0});
  EXPECT_TRUE(renderer().draws.empty());
  input::mouse::pushButtonEvent(0, kPress);
  // The bar's top left corner, a point that a bar of any size above zero would contain.
  window.update(0.0f, Point{110, 210});
  EXPECT_TRUE(input::mouse::hasEvent(kPress));
  EXPECT_FALSE(bar->isDragging());
}

TEST_F(ScrollbarTest, SettingTheAtlasInUseAgainKeepsTheSprites) {
  const video::Sprite* before = bar->getBarSprite();
  // getAtlases gives const pointers while the setter wants a mutable one, hence the cast. The
  // atlas has to come from the bar sprite, as the slider's is a different object.
  bar->setTextureAtlas(const_cast<video::TextureAtlas*>(bar->getBarSprite()->getAtlases()[0]));
  EXPECT_EQ(bar->getBarSprite(), before);
  // The slider shows a clone of its own.
  EXPECT_NE(bar->getSliderSprite()->getAtlases()[0], bar->getBarSprite()->getAtlases()[0]);
}

}  // namespace
}  // namespace kavrion::ui::test
