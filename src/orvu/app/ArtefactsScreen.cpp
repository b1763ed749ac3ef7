// The artefacts screen's entry, frame and drawing.
#include "orvu/app/ArtefactsScreen.h"

#include "orvu/frontend/ArtefactsWindow.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/Tooltip.h"

namespace orvu {

// Passes entry, frame and drawing on to the shared artefacts window. Entry refreshes it without a
// null check, so the window must exist by then; later calls skip whatever is null, and the tooltip
// is drawn last.
void ArtefactsScreen::open(int32_t /*from*/) { frontendContext().artefactsWindow->refresh(); }

void ArtefactsScreen::update(float dt, const kavrion::Point& cursor) {
  if (frontendContext().artefactsWindow) frontendContext().artefactsWindow->update(dt, cursor);
}

void ArtefactsScreen::draw(kavrion::video::IRender2D& /*renderer*/) {
  if (frontendContext().artefactsWindow) frontendContext().artefactsWindow->draw();
  if (hudContext().tooltip) hudContext().tooltip->draw();
}

}  // namespace orvu
