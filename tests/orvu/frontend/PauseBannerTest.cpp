// The pause banner's darkness over the recording renderer: black of three quarters
// of its opacity and fade at most, nothing while hidden.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "orvu/frontend/PauseBanner.h"
#include "support/GameSchemes.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

class PauseBannerTest : public kavrion::game::test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    test::putGameSchemes(files_);
  }
};

TEST_F(PauseBannerTest, TheViewDarkensToAtMostThreeQuartersBlack) {
  struct Case {
    float opacity;     // the banner's own
    float fade;        // seconds of a 1 s fade-in
    const char* fill;  // the first draw, or "" for none
  };
  const Case cases[] = {
      {1.0f, 0.0f, ""},                // hidden
      {1.0f, 0.25f, "fill 2F000000"},  // 0.25 x 0.75
      {1.0f, 0.5f, "fill 5F000000"},
      {1.0f, 1.0f, "fill BF000000"},
      {0.5f, 1.0f, "fill 5F000000"},
      {1.5f, 1.0f, "fill BF000000"},  // a bright scheme darkens no further
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, "fill 00000000"},
  };
  for (const Case& c : cases) {
    PauseBanner banner;
    banner.opacity = c.opacity;
    if (c.fade > 0.0f) {
      banner.fade(true, 1.0f);
      banner.update(c.fade);
    }
    renderer().take();
    banner.draw();
    const std::vector<std::string> drawn = renderer().take();
    EXPECT_EQ(drawn.empty() ? std::string() : drawn[0], c.fill)
        << "opacity " << c.opacity << " after " << c.fade << " s";
    EXPECT_LE(banner.darkness, 1.0f);
  }
}

}  // namespace
}  // namespace orvu
