// The main menu screen's entry, frame and drawing.
#include "orvu/app/MainMenuScreen.h"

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
  MainMenu* menu = frontendContext().mainMenu;
  if (!menu) return;
  // An open message box or settings menu, or the more-games banner, takes the
  // pointer from the menu; the menu goes on living under it.
  kavrion::Point pointer = cursor;
  if (frontendContext().messageBox && frontendContext().messageBox->isVisible()) {
    frontendContext().messageBox->update(dt, cursor);
    pointer = kOffScreen;
  } else if (frontendContext().settingsMenu && frontendContext().settingsMenu->isVisible()) {
    frontendContext().settingsMenu->update(dt, cursor);
    pointer = kOffScreen;
  } else if (kavrion::moregames::isShown()) {
    pointer = kOffScreen;
  }
  menu->update(dt, pointer);
}

void MainMenuScreen::draw(kavrion::video::IRender2D& renderer) {
  if (frontendContext().mainMenu) frontendContext().mainMenu->draw();
  if (frontendContext().settingsMenu) frontendContext().settingsMenu->draw();
  if (frontendContext().messageBox) frontendContext().messageBox->draw();
  kavrion::moregames::draw(renderer);
}

}  // namespace orvu
