// orvu::InGameMenu: the scheme, Escape or pad back to close, and the buttons' questions.
#include "orvu/hud/InGameMenu.h"

#include "kavrion/core/Localization.h"
#include "kavrion/input/Keyboard.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/SettingsMenu.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEscapePressed;

// The buttons that ask a question, with its title and text keys.
struct Question {
  const char* button;
  const char* title;
  const char* text;
};
constexpr Question kQuestions[] = {
    {"btn_replay", "wnd_replay_hndl", "wnd_replay_text"},
    {"btn_map", "wnd_exit_to_map_hndl", "wnd_exit_to_map_text"},
    {"btn_exit_to_menu", "wnd_exit_to_menu_hndl", "wnd_exit_to_menu_text"},
};

}  // namespace

InGameMenu::InGameMenu() : GameWindow(kModalDimming) { loadScheme("interface/schemes/ingamemenu.xml"); }

void InGameMenu::update(float dt, const kavrion::Point& cursor) {
  Window::update(dt, cursor);
  if (!isVisible()) return;
  if (takeKeyOrPad(kKeyEscapePressed, kPadBackPressed)) close();
}

bool InGameMenu::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (sender && code == kavrion::ui::kEventClick) {
    if (sender->name == "btn_continue") close();
    if (sender->name == "btn_settings" && frontendContext().settingsMenu) frontendContext().settingsMenu->open();
    for (const Question& question : kQuestions) {
      if (sender->name != question.button || !frontendContext().messageBox) continue;
      frontendContext().messageBox->setup(kavrion::localization::getString(question.title),
                            kavrion::localization::getString(question.text),
                            MessageBoxW::kModeYesNo, sender);
      frontendContext().messageBox->open();
    }
    playClick();
  }
  return Window::onEvent(code, sender);
}

}  // namespace orvu
