// The widget tests' stage itself: the fonts, texts and frames it builds are what
// the engine reads.
#include <gtest/gtest.h>

#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "support/UiFixture.h"

namespace kavrion::ui::test {
namespace {

class UiFixtureTest : public UiFixture {};

TEST_F(UiFixtureTest, AFontBuiltInMemoryLoadsThroughTheFontCache) {
  putFont("fonts/plain", 95);
  video::setFontFolder("fonts");
  video::BitmapFont* font = video::getFont("plain");
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->name.c_str(), "plain");
  EXPECT_EQ(font->glyph('A').image, 33u);
  EXPECT_EQ(font->glyph('A').advance, 10.0f);
}

TEST_F(UiFixtureTest, TextsComeFromTheCsvString) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nbtn_ok;OK\nnumbers_magnitude_separator;\" \"\n"));
  EXPECT_STREQ(localization::getString("btn_ok").c_str(), "OK");
  EXPECT_STREQ(localization::getMagnitudeSeparator().c_str(), " ");
  EXPECT_FALSE(localization::hasString("missing"));
}

// Reads the mouse as the widget kinds do: whether a left press is listed.
class PressReader : public Widget {
 public:
  void update(float dt, const Point& cursor) override {
    sawPress = input::mouse::hasEvent(kPress);
    seen = cursor;
    Widget::update(dt, cursor);
  }
  bool sawPress = false;
  Point seen;
};

TEST_F(UiFixtureTest, AStepDeliversTheEventsForOneUpdateOnly) {
  PressReader reader;
  step(reader, Point{40, 50}, {kPress});
  EXPECT_TRUE(reader.sawPress);
  EXPECT_EQ(reader.seen, (Point{40, 50}));
  EXPECT_EQ(input::mouse::getPosition(), (Point{40, 50}));
  step(reader, Point{41, 50});
  EXPECT_FALSE(reader.sawPress);
}

}  // namespace
}  // namespace kavrion::ui::test
