// Window pixels to view coordinates.
#include <gtest/gtest.h>

#include "kavrion/video/ViewConversion.h"

namespace kavrion::video {
namespace {

// Runs windowToView over a table: each coordinate is multiplied by view size over screen size and
// cut toward zero, so 512 x 1024 / 800 = 655.36 gives 655 and -10 gives -7, while a view or screen
// of size 0 returns the point unchanged.
TEST(ViewConversion, ScalesByViewOverScreenAndTruncates) {
  struct Case {
    const char* label;
    Point window;
    int32_t viewWidth, viewHeight, screenWidth, screenHeight;
    Point want;
  } cases[] = {
      {"view equals screen", {700, 500}, 1366, 768, 1366, 768, {700, 500}},
      {"no view set", {700, 500}, 0, 0, 1920, 1080, {700, 500}},
      {"full HD", {1919, 1079}, 1366, 768, 1920, 1080, {1365, 767}},
      {"smaller screen", {512, 384}, 1024, 768, 800, 600, {655, 491}},
      {"empty screen", {5, 6}, 1366, 768, 0, 0, {5, 6}},
      {"negative", {-10, -10}, 1366, 768, 1920, 1080, {-7, -7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowToView(c.window, c.viewWidth, c.viewHeight, c.screenWidth, c.screenHeight),
              c.want)
        << c.label;
  }
}

}  // namespace
}  // namespace kavrion::video
