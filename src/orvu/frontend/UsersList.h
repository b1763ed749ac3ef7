#pragma once
// The main menu's users list, from "interface/schemes/userslist.xml": the five
// names ("user1" to "user5"), a picked one, and the buttons for a new user,
// renaming and deleting the picked one, and closing, which makes the picked user
// current. A double click on a name picks it and closes; Escape closes.
#include <cstdint>

#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Text;
}

namespace orvu {

class NewUser;

class UsersList : public GameWindow {
 public:
  static constexpr int32_t kSlots = 5;

  // Retains the new-user window (may be null).
  explicit UsersList(NewUser* newUserWindow);
  ~UsersList() override;

  void update(float dt, const kavrion::Point& cursor) override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  // Shown: the current user is the picked one.
  void onShow(bool shown) override;
  // The buttons' enable flags and the names in the slots.
  void refresh();

  kavrion::ui::Text* slots[kSlots] = {};  // the scheme's, not owned
  int32_t selected = 0;
  NewUser* newUser = nullptr;  // one reference
};

}  // namespace orvu
