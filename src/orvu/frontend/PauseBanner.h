#pragma once
// The full-screen banner shown while the game is inactive, a window from
// "interface/schemes/pause_banner.xml": it darkens the whole view, at most to
// three quarters black, under its "pause_text" text. It starts hidden.
#include "orvu/frontend/GameWindow.h"

namespace orvu {

class PauseBanner : public GameWindow {
 public:
  static constexpr float kDarknessFactor = 0.75f;

  PauseBanner();
  // While visible: the whole view black by darkness x 0.75, then the text.
  void draw() override;
  // Sized to the view with its text; the fade of the widget base, then a fade-out
  // that has gone below the visible alpha ends at 0, so that nothing of the
  // banner stays in the sound volume.
  void update(float dt, const kavrion::Point& cursor = kavrion::ui::kFarCursor) override;
  // The banner's share of the view's darkness, 0 hidden .. 1 shown.
  float getOpacity() const { return getGlobalOpacity(); }

  // The banner's and its parents' opacities times its fade, as the last draw took
  // it, held to 0 .. 1 (an opacity above 1 darkens no further).
  float darkness = 0.0f;
};

}  // namespace orvu
