#pragma once
// The game's message box, a window from "interface/schemes/messagebox.xml": a
// title and a text with OK (a notice) or Yes and No (a question) over the dimmed
// screen. Yes carries out what the question asked, chosen by the name of the
// widget that asked it ("btn_exit", "btn_replay", "btn_map", "btn_exit_to_menu",
// "btn_deleteuser"). Enter or pad button 7 presses OK or Yes, Escape or pad
// button 6 presses No; the keys answer even when the scheme lacks the button.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Button;
class Text;
}  // namespace kavrion::ui

namespace orvu {

class MessageBoxW : public GameWindow {
 public:
  enum Mode : int32_t { kModeOk = 0, kModeYesNo = 1 };

  MessageBoxW();
  // Lets the listener go.
  ~MessageBoxW() override;
  // Fills the texts, shows the buttons of the mode at once and logs what it will
  // show. The listener (may be null) is held by a counted reference until the next
  // setup: the window it sits in may be deleted while the question is open.
  void setup(const kavrion::String& title, const kavrion::String& text, int32_t mode,
             kavrion::ui::Widget* listener);
  // Fades in at speed per second; the box is told it is shown.
  void show(float speed);
  // Hidden at once.
  void hide() { showAtOnce(false); }

  void update(float dt, const kavrion::Point& cursor) override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  void onShow(bool shown) override;

  // What Yes does for a question asked by the widget of that name, asked of the
  // program through the front end's record; other names, or no program in the
  // record, do nothing.
  static void answerYes(const char* listenerName);

  const kavrion::String& getTitle() const { return title_; }
  const kavrion::String& getText() const { return text_; }
  int32_t getMode() const { return mode_; }
  kavrion::ui::Widget* getListener() const { return listener_; }
  kavrion::ui::Button* getOkButton() const { return ok_; }
  kavrion::ui::Button* getYesButton() const { return yes_; }
  kavrion::ui::Button* getNoButton() const { return no_; }

 private:
  enum Answer { kAnswerOk, kAnswerYes, kAnswerNo };
  void answer(Answer chosen);
  void setListener(kavrion::ui::Widget* listener);

  kavrion::ui::Text* titlePart_ = nullptr;  // the scheme's, not owned
  kavrion::ui::Text* textPart_ = nullptr;
  kavrion::ui::Button* ok_ = nullptr;
  kavrion::ui::Button* yes_ = nullptr;
  kavrion::ui::Button* no_ = nullptr;
  kavrion::ui::Widget* listener_ = nullptr;  // counted
  int32_t mode_ = kModeOk;
  kavrion::String title_;
  kavrion::String text_;
};

}  // namespace orvu
