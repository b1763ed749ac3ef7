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
  // Sized to the view with its text; the fade of the widget base, then a fade-out
  // that has gone below the visible alpha ends at 0, so that nothing of the
  // banner stays in the sound volume.
  void update(float dt, const kavrion::Point& cursor = kavrion::ui::kFarCursor) override;
  // The banner's share of the view's darkness, 0 hidden .. 1 shown.
  float getOpacity() const { return getGlobalOpacity(); }
};

}  // namespace orvu
