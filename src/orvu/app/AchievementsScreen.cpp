// The achievements screen's entry, frame and drawing.
#include "orvu/app/AchievementsScreen.h"

#include "orvu/frontend/AchievementsWindow.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/ScreenState.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/Tooltip.h"

namespace orvu {

// Forwards the screen's entry, frame and drawing to the one shared achievements window. Entry
// turns the screen come from into the window's back target and needs the window to exist already,
// while the frame and drawing skip a null window. The tooltip is drawn after the window, so it
// stays on top.
void AchievementsScreen::open(int32_t from) {
  frontendContext().achievementsWindow->refresh(
      from == kScreenWorldMap   ? AchievementsWindow::kToWorldMap
      : from == kScreenMainMenu ? AchievementsWindow::kToMainMenu
                                : AchievementsWindow::kKeep);
}

void AchievementsScreen::update(float dt, const kavrion::Point& cursor) {
  if (frontendContext().achievementsWindow)
    frontendContext().achievementsWindow->update(dt, cursor);
}

void AchievementsScreen::draw(kavrion::video::IRender2D& /*renderer*/) {
  if (frontendContext().achievementsWindow) frontendContext().achievementsWindow->draw();
  if (hudContext().tooltip) hudContext().tooltip->draw();
}

}  // namespace orvu
