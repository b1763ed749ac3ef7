// The meta screens over fonts whose glyphs are 10 pixels wide and strip atlases:
// the new-achievement pop-up's pieces in their order and places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/video/render2d/FontCache.h"
#include "orvu/frontend/AchievementPopups.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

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
  renderer().draws.clear();
  popups.draw();
  const auto& draws = renderer().draws;
  ASSERT_EQ(draws.size(), 5u);
  struct Piece {
    const char* call;
    uint32_t frame;
    int32_t x, y;
  };
  // x = 1366 / 2 - 40 / 2 and y = 40 x slot 0 + 75; the rest from there.
  const Piece expected[] = {{"sprite", 15, 663, 75}, {"sprite", 7, 673, 85}, {"sprite", 16, 673, 85},
                            {"text", 0, 763, 85},    {"text", 0, 763, 128}};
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

}  // namespace
}  // namespace orvu
