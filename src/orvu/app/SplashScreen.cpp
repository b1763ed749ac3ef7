// The splash screen's logos and the meta screens made under them.
#include "orvu/app/SplashScreen.h"

#include "kavrion/game/SplashShower.h"
#include "orvu/app/GameApp.h"
#include "orvu/frontend/FrontendContext.h"

namespace orvu {

void SplashScreen::enter(int32_t /*from*/) {
  delete frontendContext().splash;
  frontendContext().splash = new kavrion::game::SplashShower();
  app_.createMetaScreens();
}

void SplashScreen::update(float dt, const kavrion::Point& /*cursor*/) {
  if (frontendContext().splash) {
    frontendContext().splash->update(dt);
    if (frontendContext().splash->isFinished()) gameContext().requestedScreen = kScreenMainMenu;
  }
}

void SplashScreen::draw(kavrion::video::IRender2D& renderer) {
  if (frontendContext().splash) frontendContext().splash->drawCurrent(renderer);
}

void SplashScreen::leave(int32_t /*to*/) { destroy(frontendContext().splash); }

}  // namespace orvu
