// orvu::NewUser: typing and checking the name, OK and Cancel, and the blinking bar.
#include "orvu/frontend/NewUser.h"

#include <cmath>

#include "kavrion/core/Log.h"
#include "kavrion/core/Strings.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/os/TextLocale.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/UsersList.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEnterPressed;
using kavrion::input::keyboard::kKeyEscapePressed;

// Signs a name may not hold (they would break the file names and texts it goes into).
constexpr char16_t kRefused[] = u" @#$%^&*()_+=\\|/'\"]}[{:;~`<>.,?";
// A full cycle of the bar takes 2 x pi / 7, about 0.9 s.
constexpr float kBlinkRate = 7.0f;  // radians per second

// The units of a stored name: up to its terminator, all of them without one.
uint32_t storedLength(const char16_t* name) {
  uint32_t n = 0;
  while (n < static_cast<uint32_t>(NewUser::kNameUnits) && name[n] != 0) ++n;
  return n;
}

}  // namespace

NewUser::NewUser() : GameWindow(kModalDimming) {
  loadScheme("interface/schemes/newuser.xml");
  nameText = findPart<kavrion::ui::Text>("user_name");
  cursorText = findPart<kavrion::ui::Text>("cursor");
  if (cursorText && cursorText->getTextBlock()) cursorText->getTextBlock()->setText("|");
  // Decided once for the window's life: if the locale knows the probe as a letter or digit, names
  // are held to the locale's letters and digits; otherwise the list of refused signs applies.
  lettersOnly = kavrion::os::isLocaleLetterOrDigit(kLocaleProbe);
}

// The font must have a picture for the character, so a name can always be displayed. Without a
// mesh or font everything is refused, the name stays empty and OK stays disabled.
bool NewUser::isAllowedChar(char16_t unit) const {
  kavrion::video::TextMesh* mesh = nameText ? nameText->getTextBlock() : nullptr;
  if (!mesh || !mesh->font || mesh->font->glyph(unit).image == kavrion::video::Glyph::kNoImage) {
    return false;
  }
  if (lettersOnly) return kavrion::os::isLocaleLetterOrDigit(unit);
  for (char16_t refused : kRefused) {
    // The loop also reaches the literal's closing zero, which is not a refused sign and is
    // skipped.
    if (refused != 0 && unit == refused) return false;
  }
  return true;
}

bool NewUser::isNameValid() const {
  if (length == 0) return false;
  const ProfileStore& users = profileStore();
  for (int32_t i = 0; i < users.userCount(); ++i) {
    const char16_t* other = profileStore().userAt(i).name;
    // The user's own entry is left out, so a rename may keep the name or change only its case.
    // Against others case doesn't count: with "Ann" stored, "ANN" is refused.
    if (i != userIndex && kavrion::os::equalIgnoringCase(other, storedLength(other), nameBuffer,
                                                         static_cast<uint32_t>(length))) {
      return false;
    }
  }
  return true;
}

kavrion::String NewUser::utf8Name() const {
  // A UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair takes 4 for its two units,
  // so this holds the longest name and its terminator.
  char text[kNameUnits * 3 + 1] = {};
  kavrion::strings::utf16ToUtf8(text, sizeof text, nameBuffer);
  return text;
}

// Called after each change of the name, so the text shown and the OK button keep in step with the
// buffer.
void NewUser::refreshState() {
  if (nameText && nameText->getTextBlock()) {
    nameText->getTextBlock()->setTextFromString(utf8Name());
    // Laid out at once because draw reads the mesh's bounds to place the bar.
    nameText->getTextBlock()->layout();
  }
  enablePart(findChild("mb_btn_ok"), isNameValid());
  // Cancelling a new user deletes it, so Cancel is disabled when that would leave no users. A
  // rename can always be cancelled.
  enablePart(findChild("mb_btn_cancel"), !creating || profileStore().userCount() > 1);
}

void NewUser::onShow(bool shown) {
  if (shown) {
    length = 0;
    ProfileStore& users = profileStore();
    // An index outside the store starts with an empty name.
    if (userIndex >= 0 && userIndex < users.userCount()) {
      // At most 11 units: a stored name may fill all 12 without a terminator.
      const char16_t* name = users.userAt(userIndex).name;
      for (int32_t i = 0; i < kMaxLength && name[i] != 0; ++i) {
        // Characters not allowed now are dropped and the rest close up, so the buffer may be
        // shorter than the stored name.
        if (isAllowedChar(name[i])) nameBuffer[length++] = name[i];
      }
    }
    // Clears what an earlier opening left and terminates the name; the length is at most
    // kMaxLength, so one unit at least is zeroed.
    for (int32_t i = length; i < kNameUnits; ++i) nameBuffer[i] = 0;
    showPartAtOnce(findChild("wnd_newuser_hndl"), creating);
    refreshState();
    kavrion::log("%s: %s user %d, '%s'", "orvu::NewUser::onShow", creating ? "naming" : "renaming",
                 userIndex, utf8Name().c_str());
  }
  playShown(shown);
}

void NewUser::type(char16_t unit) {
  if (unit == 0) return;
  // Backspace and delete both remove the last character, as there is no caret to move within the
  // name.
  if (unit == 8 || unit == 127) {
    if (length == 0) return;
    nameBuffer[--length] = 0;
  } else {
    // The limit leaves the last unit of the buffer for the terminator written below.
    if (length >= kMaxLength || !isAllowedChar(unit)) return;
    nameBuffer[length++] = unit;
    nameBuffer[length] = 0;
  }
  refreshState();
}

void NewUser::update(float dt, const kavrion::Point& cursor) {
  Window::update(dt, cursor);
  if (!isVisible() || isClosing()) return;
  namespace keyboard = kavrion::input::keyboard;
  if (keyboard::hasEvent(kKeyEnterPressed)) {
    keyboard::takeEvent(kKeyEnterPressed);
    // Sent as a click on the button, so Enter does nothing while OK is disabled for an empty or
    // taken name, and Escape does nothing while Cancel is. A button missing from the scheme gives
    // null, which onEvent ignores.
    onEvent(kavrion::ui::kEventClick, findChild("mb_btn_ok"));
  } else if (keyboard::hasEvent(kKeyEscapePressed)) {
    keyboard::takeEvent(kKeyEscapePressed);
    onEvent(kavrion::ui::kEventClick, findChild("mb_btn_cancel"));
  }
  cursorPhase += kBlinkRate * dt;
  if (cursorText) {
    // Moves the sine from [-1, 1] to [0, 1]; the bar starts at half opacity.
    float blink = 0.5f + 0.5f * std::sin(cursorPhase);
    cursorText->opacity = blink < 0.0f ? 0.0f : (blink > 1.0f ? 1.0f : blink);
    cursorText->update(dt, {0, 0});
  }
  // Every character of the frame, in order: the input empties its queue at the
  // end of each frame, so one a frame would lose what fast typing brings.
  for (char16_t unit = keyboard::popChar(); unit != 0; unit = keyboard::popChar()) type(unit);
}

bool NewUser::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  // The cast comes before the enabled test, so a null sender or one that isn't a button never
  // reaches it. The closing test keeps a second click from saving or deleting twice.
  if (code == kavrion::ui::kEventClick && !isClosing() && dynamic_cast<kavrion::ui::Button*>(sender) &&
      sender->isEnabledInHierarchy()) {
    if (sender->name == "mb_btn_ok" && userIndex < profileStore().userCount()) {
      // The name is stored first, then its user becomes the current one. When the window was
      // opened from the users list, that list closes with it.
      profileStore().userAt(userIndex).setName(utf8Name().c_str());
      profileStore().selectUser(userIndex);
      if (usersList) usersList->close();
    } else if (sender->name == "mb_btn_cancel" && creating) {
      // Only a user being created is removed; cancelling a rename leaves the stored name as it
      // was, since typing changes just the buffer.
      profileStore().deleteUser(userIndex);
    }
    close();
    playClick();
  }
  return Window::onEvent(code, sender);
}

void NewUser::draw() {
  if (isVisible() && nameText && cursorText && nameText->getTextBlock()) {
    const kavrion::video::TextMesh* mesh = nameText->getTextBlock();
    bool empty = mesh->bounds.right <= mesh->bounds.left;
    // The bounds count from the text's own x. For a field at 100 that is 200 wide, the bar stands
    // at 200 while the name is empty, and at 230 once the text's right edge is at 130.
    cursorText->x = nameText->x + (empty ? nameText->width / 2 : mesh->bounds.right);
    cursorText->y = nameText->y;
  }
  GameWindow::draw();
}

}  // namespace orvu
