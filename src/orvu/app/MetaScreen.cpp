// The menus' shared entry.
#include "orvu/app/MetaScreen.h"

#include "orvu/app/GameApp.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/ScreenState.h"

namespace orvu {

// A range test, so it depends on the menu states lying together between the splash and the
// credits.
bool MetaScreen::isMetaScreen(int32_t screen) {
  return screen >= kScreenSplash && screen <= kScreenCredits;
}

void MetaScreen::enter(int32_t from) {
  // Moves within the family reuse the existing objects. kScreenNone and the comics count as
  // outside.
  if (!isMetaScreen(from)) {
    app_.destroyLevelInterface();
    app_.destroyLevel();
    app_.destroyComics();
    app_.createMetaScreens();
  }
  open(from);
  if (playsMenuMusic_) frontendContext().mainMenu->playMusic();
}

}  // namespace orvu
