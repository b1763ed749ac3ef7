// The credits screen's entry, frame and drawing.
#include "orvu/app/CreditsRollScreen.h"

#include "orvu/frontend/CreditsScreen.h"
#include "orvu/frontend/FrontendContext.h"

namespace orvu {

void CreditsRollScreen::open(int32_t /*from*/) { frontendContext().credits->open(); }

void CreditsRollScreen::update(float dt, const kavrion::Point& cursor) {
  if (frontendContext().credits) frontendContext().credits->update(dt, cursor);
}

void CreditsRollScreen::draw(kavrion::video::IRender2D& /*renderer*/) {
  if (frontendContext().credits) frontendContext().credits->draw();
}

}  // namespace orvu
