// The main menu screen's entry, frame and drawing.
#include "orvu/app/MainMenuScreen.h"

#include "kavrion/core/Localization.h"
#include "kavrion/moregames/MoreGames.h"
#include "kavrion/os/Os.h"
#include "orvu/app/GameApp.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/SettingsMenu.h"

namespace orvu {

using kavrion::String;

void MainMenuScreen::open(int32_t /*from*/) {
  if (profileStore().hasNoNamedUser() && profileStore().userCount() > 0) {
    String account;
    if (kavrion::os::getUserName(account)) profileStore().userAt(0).setName(account.c_str());
    frontendContext().mainMenu->showNewUser();
  }
}

void MainMenuScreen::update(float dt, const kavrion::Point& cursor) {
  if (!frontendContext().mainMenu) return;
  if (kavrion::moregames::isShown()) frontendContext().mainMenu->update(dt, kOffScreen);
  if (frontendContext().messageBox && frontendContext().messageBox->isVisible()) {
    frontendContext().messageBox->update(dt, cursor);
    frontendContext().mainMenu->update(dt, kOffScreen);
  } else if (frontendContext().settingsMenu && frontendContext().settingsMenu->isVisible()) {
    frontendContext().settingsMenu->update(dt, cursor);
    frontendContext().mainMenu->update(dt, kOffScreen);
  } else {
    frontendContext().mainMenu->update(dt, cursor);
  }
  if (frontendContext().mainMenu->startRequested) {
    frontendContext().mainMenu->startRequested = false;
    app_.startLevel(0);
  }
}

void MainMenuScreen::draw(kavrion::video::IRender2D& renderer) {
  if (frontendContext().mainMenu) {
    if (profileStore().userCount() > 0) {
      String line(kavrion::localization::getString("menu_player"));
      line.arg(profileStore().currentUser().utf8Name());
      frontendContext().mainMenu->setUserName(line);
    }
    frontendContext().mainMenu->draw(renderer);
  }
  if (frontendContext().settingsMenu) frontendContext().settingsMenu->draw();
  if (frontendContext().messageBox) frontendContext().messageBox->draw();
  kavrion::moregames::draw(renderer);
}

}  // namespace orvu
