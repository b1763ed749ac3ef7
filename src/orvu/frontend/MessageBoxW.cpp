// orvu::MessageBoxW: setting up a notice or a question, its keys and buttons, and the Yes answers.
#include "orvu/frontend/MessageBoxW.h"

#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEnterPressed;
using kavrion::input::keyboard::kKeyEscapePressed;

constexpr const char* kScheme = "interface/schemes/messagebox.xml";

// A part or text block the scheme lacks is passed over, so the box still works without its title
// or text.
void setText(kavrion::ui::Text* part, const kavrion::String& text) {
  if (part && part->getTextBlock()) part->getTextBlock()->setTextFromString(text);
}

}  // namespace

MessageBoxW::MessageBoxW() : GameWindow(kModalDimming) {
  loadScheme(kScheme);
  titlePart_ = findPart<kavrion::ui::Text>("title");
  textPart_ = findPart<kavrion::ui::Text>("text");
  ok_ = findPart<kavrion::ui::Button>("mb_btn_ok");
  yes_ = findPart<kavrion::ui::Button>("mb_btn_yes");
  no_ = findPart<kavrion::ui::Button>("mb_btn_no");
}

// Passing null releases the held listener and takes no new one.
MessageBoxW::~MessageBoxW() { setListener(nullptr); }

void MessageBoxW::setListener(kavrion::ui::Widget* listener) {
  // The new listener is retained before the old one is released. When both are the same widget,
  // the other order could drop its last reference and delete it before it is stored.
  if (listener) listener->retain();
  if (listener_) listener_->release();
  listener_ = listener;
}

// Prepares the box without opening it; show comes after. Any mode other than kModeYesNo gets the
// OK button.
void MessageBoxW::setup(const kavrion::String& title, const kavrion::String& text, int32_t mode,
                        kavrion::ui::Widget* listener) {
  title_ = title;
  text_ = text;
  setText(titlePart_, title);
  setText(textPart_, text);
  mode_ = mode;
  showPartAtOnce(ok_, mode != kModeYesNo);
  showPartAtOnce(yes_, mode == kModeYesNo);
  showPartAtOnce(no_, mode == kModeYesNo);
  setListener(listener);
  kavrion::log("%s: %s: %s", "orvu::MessageBoxW::setup", title.c_str(), text.c_str());
}

void MessageBoxW::show(float speed) { setShown(true, speed); }

void MessageBoxW::update(float dt, const kavrion::Point& cursor) {
  Window::update(dt, cursor);
  // Once the box is closing it leaves the keys alone, so a second press can't answer it again.
  if (!isVisible() || isClosing()) return;
  if (takeKeyOrPad(kKeyEnterPressed, kPadConfirmPressed)) {
    if (mode_ == kModeYesNo) answer(kAnswerYes);
    if (mode_ == kModeOk) answer(kAnswerOk);
  } else if (takeKeyOrPad(kKeyEscapePressed, kPadBackPressed)) {
    // Escape means No for a question; a notice stays open and waits for OK.
    if (mode_ == kModeYesNo) answer(kAnswerNo);
  }
}

void MessageBoxW::answer(Answer chosen) {
  if (isClosing()) return;  // answered already
  // The box starts closing before the action runs, so an answer that arrives during the action
  // stops at the test above.
  close();
  if (chosen == kAnswerYes) {
    // The question's action may leave the level: a dialog line goes first.
    if (Level::isDialogShown()) levelContext().dialogs->stop();
    if (listener_) answerYes(listener_->name.c_str());
  }
  playClick();
}

bool MessageBoxW::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kavrion::ui::kEventClick && sender) {
    // The buttons are compared by address and may be null, which is why a null sender is ruled out
    // first: it would match a missing button.
    if (sender == ok_) answer(kAnswerOk);
    if (sender == yes_) answer(kAnswerYes);
    if (sender == no_) answer(kAnswerNo);
  }
  return Window::onEvent(code, sender);
}

void MessageBoxW::onShow(bool shown) { playShown(shown); }

// The listener's name is the whole link between question and action, so renaming one of these
// widgets in a scheme turns its Yes into a plain close. Main menu example: askForExit passes
// "btn_exit", which leads to quit.
void MessageBoxW::answerYes(const char* listenerName) {
  GameRequests* requests = frontendContext().requests;
  if (!requests || !listenerName) return;
  if (std::strcmp(listenerName, "btn_exit") == 0) {
    requests->quit();
  } else if (std::strcmp(listenerName, "btn_replay") == 0) {
    requests->replayCurrentLevel();
  } else if (std::strcmp(listenerName, "btn_map") == 0) {
    requests->showWorldMap();
  } else if (std::strcmp(listenerName, "btn_exit_to_menu") == 0) {
    requests->showMainMenu();
  } else if (std::strcmp(listenerName, "btn_deleteuser") == 0) {
    // The user to delete is the one picked when Yes is pressed, as the program reports it, not one
    // remembered from when the question was asked.
    profileStore().deleteUser(requests->selectedUserIndex());
  }
}

}  // namespace orvu
