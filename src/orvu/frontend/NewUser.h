#pragma once
// The new-user window, from "interface/schemes/newuser.xml": a name typed into
// "user_name" behind a blinking bar ("cursor"), OK and Cancel. It names a new
// profile or renames one; OK stays disabled while the name is empty or another
// user has it (letter case ignored). Cancelling a new user removes its profile
// again; the very first user cannot cancel. Any enabled button closes it.
#include <cstdint>

#include "kavrion/core/String.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Text;
}

namespace orvu {

class UsersList;

class NewUser : public GameWindow {
 public:
  static constexpr int32_t kNameUnits = 12;
  static constexpr int32_t kMaxLength = 11;

  // The letter of the locale test: a locale that writes it allows letters and
  // digits only.
  static constexpr char16_t kLocaleProbe = u'\u044F';

  NewUser();

  // Enter presses OK and Escape Cancel (each only while enabled), the bar blinks,
  // and the characters typed this frame go into the name.
  void update(float dt, const kavrion::Point& cursor) override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  // Shown: at most 11 units of the name of the profile being named, without the
  // characters refused.
  void onShow(bool shown) override;
  // Places the bar after the name, then the dimmed draw.
  void draw() override;

  // A character the name font shows and, with lettersOnly, a letter or digit of
  // the user's locale, else not one of the 31 signs refused.
  bool isAllowedChar(char16_t unit) const;
  // Not empty and no other user's name, letter case ignored as the user's locale
  // does.
  bool isNameValid() const;
  // The name into its text; OK and Cancel enabled as the rules say.
  void refreshState();
  kavrion::String utf8Name() const;
  // Appends (when allowed and there is room) or, for 8 and 127, removes the last.
  void type(char16_t unit);

  kavrion::ui::Text* nameText = nullptr;  // the scheme's, not owned
  kavrion::ui::Text* cursorText = nullptr;
  float cursorPhase = 0.0f;
  char16_t nameBuffer[kNameUnits] = {};
  int32_t length = 0;
  int32_t userIndex = 0;
  bool creating = true;
  UsersList* usersList = nullptr;  // not owned
  // The user's locale writes kLocaleProbe as a letter.
  bool lettersOnly = false;
};

}  // namespace orvu
