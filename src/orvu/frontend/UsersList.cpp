// orvu::UsersList: the five names from the profiles, picking, the buttons and closing.
#include "orvu/frontend/UsersList.h"

#include "kavrion/core/Localization.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/NewUser.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEscapePressed;

using kavrion::String;

constexpr uint32_t kLeftDoubleClick = kavrion::input::mouse::kDoubleClick;
constexpr uint32_t kLeftPress = kavrion::input::mouse::kPressed;
constexpr uint32_t kPadFirstPressed = 0x80;
constexpr char kUserNameToken[] = "%USER_NAME%";

}  // namespace

UsersList::UsersList(NewUser* newUserWindow) : GameWindow(kModalDimming), newUser(newUserWindow) {
  loadScheme("interface/schemes/userslist.xml");
  // This reference is given back in the destructor, so the window outlives the list's use of it.
  if (newUser) newUser->retain();
  for (int32_t i = 0; i < kSlots; ++i) {
    // The scheme counts names from 1: slot 0 is "user1" and slot 4 "user5". The later loops step
    // over a slot that is null.
    String slotName("user%1");
    slotName.argInt(i + 1);
    slots[i] = findPart<kavrion::ui::Text>(slotName.c_str());
  }
}

UsersList::~UsersList() {
  if (newUser) newUser->release();
}

void UsersList::onShow(bool shown) {
  // Picking changes this index alone; the store learns of it when btn_close is handled, so each
  // showing starts again from the store's current user.
  if (shown) selected = profileStore().currentUserIndex();
  playShown(shown);
}

void UsersList::update(float dt, const kavrion::Point& cursor) {
  Window::update(dt, cursor);
  if (!isVisible() || isClosing()) return;
  int32_t count = profileStore().userCount();
  // The number of profiles can shrink while the list is open. With 3 users a pick of 4 becomes 2;
  // with none it becomes -1 and the next line makes it 0, so the order of the two tests matters.
  if (selected > count - 1) selected = count - 1;
  if (selected < 0) selected = 0;
  namespace mouse = kavrion::input::mouse;
  kavrion::Point local = toLocal(cursor);
  if (containsLocalPoint(local)) {
    // The double click is looked for first, and while one waits neither the mouse press nor the
    // pad press is taken.
    bool doubleClick = mouse::hasEvent(kLeftDoubleClick);
    bool press = false;
    if (doubleClick) {
      mouse::takeEvent(kLeftDoubleClick);
    } else {
      bool mousePress = mouse::hasEvent(kLeftPress);
      bool padPress = kavrion::input::gamepad::hasEvent(kPadFirstPressed);
      if (mousePress) mouse::takeEvent(kLeftPress);
      if (padPress) kavrion::input::gamepad::takeEvent(kPadFirstPressed);
      press = mousePress || padPress;
    }
    if (doubleClick || press) {
      for (int32_t i = 0; i < kSlots; ++i) {
        kavrion::ui::Text* slot = slots[i];
        // Slots without a user are hidden by refresh, so passing over them keeps the pick on an
        // existing profile. Each slot converts from the window's coordinates, not from the view's.
        if (!slot || !slot->isVisible() || !slot->containsLocalPoint(slot->toLocal(local))) continue;
        selected = i;
        // Closing goes through the button's own click path, so the user is selected in one place.
        // The pick must be set before, as that path hands it to the store.
        if (doubleClick) onEvent(kavrion::ui::kEventClick, findChild("btn_close"));
        break;
      }
    }
  }
  if (kavrion::input::keyboard::hasEvent(kKeyEscapePressed)) {
    kavrion::input::keyboard::takeEvent(kKeyEscapePressed);
    onEvent(kavrion::ui::kEventClick, findChild("btn_close"));
  }
  // Last, so that the names and buttons show the pick made in this same frame.
  refresh();
}

void UsersList::refresh() {
  const ProfileStore& users = profileStore();
  int32_t count = users.userCount();
  enablePart(findChild("btn_newuser"), count < users.userCapacity());
  // The last remaining profile cannot be deleted.
  enablePart(findChild("btn_deleteuser"), count > 1);
  for (int32_t i = 0; i < kSlots; ++i) {
    kavrion::ui::Text* slot = slots[i];
    if (!slot) continue;
    bool exists = i < count;
    showPartAtOnce(slot, exists);
    if (!exists) continue;
    if (slot->getTextBlock()) {
      slot->getTextBlock()->setTextFromString(profileStore().userAt(i).utf8Name());
    }
    // The enabled state marks the picked name. The hit test in update does not ask for it, so the
    // disabled names can still be picked.
    enablePart(slot, i == selected);
  }
}

bool UsersList::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kavrion::ui::kEventClick && sender && !isClosing()) {
    // The profile is added inside the condition, before it has a name; if addUser fails no window
    // opens. The new profile is the last one, hence the index count - 1, and it is set before open
    // because showing the window reads that profile's name.
    if (sender->name == "btn_newuser" && newUser && profileStore().addUser()) {
      newUser->userIndex = profileStore().userCount() - 1;
      newUser->creating = true;
      newUser->usersList = this;
      newUser->open();
    } else if (sender->name == "btn_renameuser" && newUser) {
      newUser->userIndex = selected;
      newUser->creating = false;
      newUser->usersList = this;
      newUser->open();
    } else if (sender->name == "btn_deleteuser" && frontendContext().messageBox &&
               selected < profileStore().userCount()) {
      String text(kavrion::localization::getString("wnd_dltuser_text"));
      int32_t at = text.find(kUserNameToken);
      if (at >= 0) {
        // The length is the token's 11 characters without the terminating zero. A text without the
        // token is shown unchanged.
        text.replaceString(static_cast<uint32_t>(at), sizeof kUserNameToken - 1,
                           profileStore().userAt(selected).utf8Name());
      }
      // Nothing is deleted here; the box just asks, and is given the delete button as the sender.
      frontendContext().messageBox->setup(kavrion::localization::getString("wnd_dltuser_hndl"), text,
                            MessageBoxW::kModeYesNo, sender);
      frontendContext().messageBox->open();
    } else if (sender->name == "btn_close") {
      profileStore().selectUser(selected);
      close();
    }
    playClick();
  }
  return Window::onEvent(code, sender);
}

}  // namespace orvu
