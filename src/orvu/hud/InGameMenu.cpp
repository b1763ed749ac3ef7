// orvu::InGameMenu: the scheme, Escape or pad back to close, and the buttons' questions.
#include "orvu/hud/InGameMenu.h"

#include "kavrion/core/Localization.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Button.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/hud/HudContext.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEscapePressed;

// The buttons that ask a question, with its title and text keys.
struct Question {
  const char* button;
  const char* title;
  const char* text;
};
// A row's index is the button's index in questions_: the constructor finds each button by its
// row's name, and onEvent uses the same index to pick the title and text.
constexpr Question kQuestions[] = {
    {"btn_replay", "wnd_replay_hndl", "wnd_replay_text"},
    {"btn_map", "wnd_exit_to_map_hndl", "wnd_exit_to_map_text"},
    {"btn_exit_to_menu", "wnd_exit_to_menu_hndl", "wnd_exit_to_menu_text"},
};
// The loops over questions_ use a literal 3, as does the array in the class, so a new row needs
// all of them changed together.
static_assert(sizeof(kQuestions) / sizeof(kQuestions[0]) == 3, "one button per question");

}  // namespace

InGameMenu::InGameMenu() : GameWindow(kModalDimming) {
  loadScheme("interface/schemes/ingamemenu.xml");
  continue_ = findPart<kavrion::ui::Button>("btn_continue");
  settings_ = findPart<kavrion::ui::Button>("btn_settings");
  for (int i = 0; i < 3; ++i) questions_[i] = findPart<kavrion::ui::Button>(kQuestions[i].button);
}

bool InGameMenu::openOnRequest() {
  if (!takeKeyOrPad(kavrion::input::keyboard::kKeyEscapePressed, kPadConfirmPressed)) return false;
  open();
  return true;
}

void InGameMenu::update(float dt, const kavrion::Point& cursor) {
  Window::update(dt, cursor);
  // The base update has already run, so a closing menu goes on fading; but it takes no key then,
  // and an Escape pressed meanwhile is left for others.
  if (!isVisible() || isClosing()) return;
  if (takeKeyOrPad(kKeyEscapePressed, kPadBackPressed)) close();
}

bool InGameMenu::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (sender && code == kavrion::ui::kEventClick && !isClosing()) {
    if (sender == continue_) {
      close();
      playClick();
    }
    if (sender == settings_) {
      if (frontendContext().settingsMenu) frontendContext().settingsMenu->open();
      playClick();
    }
    for (int i = 0; i < 3; ++i) {
      // The sender is not null here, so a button missing from the scheme, held as null, never
      // matches.
      if (sender != questions_[i]) continue;
      if (MessageBoxW* box = frontendContext().messageBox) {
        box->setup(kavrion::localization::getString(kQuestions[i].title),
                   kavrion::localization::getString(kQuestions[i].text), MessageBoxW::kModeYesNo,
                   sender);
        box->open();
      }
      // The click sounds even when there is no message box to open.
      playClick();
    }
  }
  return Window::onEvent(code, sender);
}

bool InGameMenu::updateTopmost(float dt, const kavrion::Point& cursor) {
  // This order is the reverse of drawAll's, and the two must change together. With the settings
  // open over the menu, the menu's update does not run, so one Escape cannot close both.
  GameWindow* const windows[] = {frontendContext().messageBox, frontendContext().settingsMenu,
                                 hudContext().inGameMenu};
  for (GameWindow* window : windows) {
    if (!window || !window->isVisible()) continue;
    window->update(dt, cursor);
    return true;
  }
  return false;
}

void InGameMenu::drawAll() {
  if (hudContext().inGameMenu) hudContext().inGameMenu->draw();
  if (frontendContext().settingsMenu) frontendContext().settingsMenu->draw();
  if (frontendContext().messageBox) frontendContext().messageBox->draw();
}

}  // namespace orvu
