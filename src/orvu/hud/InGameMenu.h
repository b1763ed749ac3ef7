#pragma once
// The in-level menu, from "interface/schemes/ingamemenu.xml": continue, the
// settings menu, and the questions of replaying the level, leaving to the world
// map and leaving to the main menu, each asked through the message box. The level
// screen creates it with its interface, hidden, and opens it with Escape or pad
// button 7; Escape or pad button 6 closes it again.
#include "orvu/frontend/GameWindow.h"

namespace orvu {

class InGameMenu : public GameWindow {
 public:
  InGameMenu();

  void update(float dt, const kavrion::Point& cursor) override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  void onShow(bool shown) override { playShown(shown); }
};

}  // namespace orvu
