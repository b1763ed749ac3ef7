#pragma once
// The in-level menu, from "interface/schemes/ingamemenu.xml": continue, the
// settings menu, and the questions of replaying the level, leaving to the world
// map and leaving to the main menu, each asked through the message box. The level
// screen creates it with its interface, hidden, and opens it with Escape or pad
// button 7; Escape or pad button 6 closes it again.
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Button;
}  // namespace kavrion::ui

namespace orvu {

class InGameMenu : public GameWindow {
 public:
  InGameMenu();

  // Escape or pad button 7 pressed (both taken) fades the menu in; false when
  // neither came. The caller asks only while none of the level's windows shows.
  bool openOnRequest();
  void update(float dt, const kavrion::Point& cursor) override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  void onShow(bool shown) override { playShown(shown); }

  // The level's modal windows, topmost first: the message box, the settings menu,
  // this menu. The topmost visible one alone is updated, and true says that one
  // was (nothing else of the level moves in that frame).
  static bool updateTopmost(float dt, const kavrion::Point& cursor);
  // The three drawn over the rest of the interface, the topmost last.
  static void drawAll();

 private:
  kavrion::ui::Button* continue_ = nullptr;  // the scheme's, not owned
  kavrion::ui::Button* settings_ = nullptr;
  kavrion::ui::Button* questions_[3] = {};  // in the order of the questions' table
};

}  // namespace orvu
