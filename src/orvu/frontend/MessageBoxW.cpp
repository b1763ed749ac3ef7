// orvu::MessageBoxW: setting up a notice or a question, its keys and buttons, and the Yes answers.
#include "orvu/frontend/MessageBoxW.h"

#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEnterPressed;
using kavrion::input::keyboard::kKeyEscapePressed;

constexpr const char* kScheme = "interface/schemes/messagebox.xml";

void setText(kavrion::ui::Widget* widget, const kavrion::String& text) {
  auto* part = dynamic_cast<kavrion::ui::Text*>(widget);
  if (part && part->getTextBlock()) part->getTextBlock()->setTextFromString(text);
}

}  // namespace

MessageBoxW::MessageBoxW() : GameWindow(kModalDimming) {
  loadScheme(kScheme);
  ok_ = findChild("mb_btn_ok");
  yes_ = findChild("mb_btn_yes");
  no_ = findChild("mb_btn_no");
}

void MessageBoxW::setup(const kavrion::String& title, const kavrion::String& text, int32_t mode,
                        kavrion::ui::Widget* listener) {
  title_ = title;
  text_ = text;
  setText(findChild("title"), title);
  setText(findChild("text"), text);
  mode_ = mode;
  showPartAtOnce(ok_, mode != kModeYesNo);
  showPartAtOnce(yes_, mode == kModeYesNo);
  showPartAtOnce(no_, mode == kModeYesNo);
  listener_ = listener;
  kavrion::log("%s: %s: %s", "orvu::MessageBoxW::setup", title.c_str(), text.c_str());
}

void MessageBoxW::show(float speed) { setShown(true, speed); }

void MessageBoxW::update(float dt, const kavrion::Point& cursor) {
  Window::update(dt, cursor);
  if (!isVisible()) return;
  if (takeKeyOrPad(kKeyEnterPressed, kPadConfirmPressed)) {
    if (mode_ == kModeYesNo) onEvent(kavrion::ui::kEventClick, yes_);
    if (mode_ == kModeOk) onEvent(kavrion::ui::kEventClick, ok_);
  } else if (takeKeyOrPad(kKeyEscapePressed, kPadBackPressed)) {
    if (mode_ == kModeYesNo) onEvent(kavrion::ui::kEventClick, no_);
  }
}

bool MessageBoxW::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kavrion::ui::kEventClick && sender) {
    if (sender == ok_ || sender == no_) {
      close();
    } else if (sender == yes_) {
      close();
      if (levelContext().dialogs && levelContext().dialogs->presenter && levelContext().dialogs->presenter->isActive()) {
        levelContext().dialogs->stop();
      }
      if (listener_) answerYes(listener_->name.c_str());
    }
    playClick();
  }
  return Window::onEvent(code, sender);
}

void MessageBoxW::onShow(bool shown) { playShown(shown); }

void MessageBoxW::answerYes(const char* listenerName) {
  GameRequests* requests = frontendContext().requests;
  if (!requests) return;
  if (std::strcmp(listenerName, "btn_exit") == 0) {
    requests->quit();
  } else if (std::strcmp(listenerName, "btn_replay") == 0) {
    requests->replayCurrentLevel();
  } else if (std::strcmp(listenerName, "btn_map") == 0) {
    requests->showWorldMap();
  } else if (std::strcmp(listenerName, "btn_exit_to_menu") == 0) {
    requests->showMainMenu();
  } else if (std::strcmp(listenerName, "btn_deleteuser") == 0) {
    profileStore().deleteUser(requests->selectedUserIndex());
  }
}

}  // namespace orvu
