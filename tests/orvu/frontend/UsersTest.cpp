// The users windows over the profiles: which characters a name may hold, names
// equal but for letter case, the eleven-unit limit, backspace, the states of OK
// and Cancel, cancelling a creation, picking by double click, Escape, deleting
// the picked user, a stored name of twelve units, and the logo's scale by view.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kavrion/app/Settings.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/frontend/Logo.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/NewUser.h"
#include "orvu/frontend/UsersList.h"
#include "support/GameSchemes.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

namespace keyboard = kavrion::input::keyboard;
using kavrion::ui::test::kPress;

// The program as the users windows see it: the list's pick for the delete question.
class PickingProgram final : public GameRequests {
 public:
  void showMainMenu() override {}
  void showWorldMap() override {}
  void showCredits() override {}
  bool playComics(int32_t) override { return false; }
  bool startLevel(int32_t) override { return false; }
  bool replayCurrentLevel() override { return false; }
  void quit() override {}
  void applySettings() override {}
  // Without a list the pick is user 0. The two delete tests set the list, so that the question
  // acts on the row picked there.
  int32_t selectedUserIndex() override { return list ? list->selected : 0; }

  // Not owned: it points at a list local to a test, and SetUp resets it for the next one.
  UsersList* list = nullptr;
};

class UsersTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The common schemes go in first, so that the newuser scheme put below replaces theirs and not
    // the other way round.
    test::putGameSchemes(files);
    // The name in a font of the printable ASCII characters.
    putFont("fonts/plain", 95);
    kavrion::video::setFontFolder("fonts");
    files.replace("interface/schemes/newuser.xml",
                  "<widget class='window'><property type='widget' name='newuser' x='0' y='0' "
                  "width='720' height='540' enable='true' opacity='1'/><childs>"
                  "<widget class='text'><property type='text' font='plain'/><property "
                  "type='widget' name='user_name' x='160' y='230' width='400' height='56' "
                  "enable='true' opacity='1'/></widget>"
                  "<widget class='text'><property type='text' font='plain'/><property "
                  "type='widget' name='cursor' x='360' y='230' width='12' height='56' "
                  "enable='true' opacity='1'/></widget>"
                  "<widget class='text'><property type='widget' name='wnd_newuser_hndl' "
                  "enable='true' opacity='1'/></widget>"
                  "<widget class='button'><property type='widget' name='mb_btn_ok' "
                  "enable='true' opacity='1'/></widget>"
                  "<widget class='button'><property type='widget' name='mb_btn_cancel' "
                  "enable='true' opacity='1'/></widget></childs></widget>");
    // The delete text carries the name token twice to show how many of them are replaced.
    ASSERT_TRUE(loadTexts("LANG_ID;EN\nwnd_dltuser_hndl;Strike?\n"
                          "wnd_dltuser_text;Strike %USER_NAME% now? %USER_NAME% stays.\n"));
    kavrion::app::settings::create();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the folder, so tests run side by side do not share profile files.
    // Removing the folder first drops what an earlier run left.
    folder_ = std::string(ORVU_TEST_BINARY_DIR) + "/scratch_users_" + info->name() + "/";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    profileStore().clear();
    profileStore().setUsersFolder(folder_.c_str());
    program_.list = nullptr;
    frontendContext().requests = &program_;
  }
  void TearDown() override {
    frontendContext().requests = nullptr;
    // The message box is a local of the test that set it, so the global pointer is cleared before
    // anything else can use it.
    frontendContext().messageBox = nullptr;
    profileStore().clear();
    kavrion::app::settings::destroy();
    UiFixture::TearDown();
  }
  // Each new profile is appended, so the last index is the one to name. The helper ends with user
  // 0 current, whatever the number of names.
  static void addUsers(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      ASSERT_TRUE(profileStore().addUser());
      profileStore().userAt(profileStore().userCount() - 1).setName(name);
    }
    profileStore().selectUser(0);
  }
  // One frame of a window with the pointer, the key pressed and characters typed.
  static void frame(kavrion::ui::Widget& window, const kavrion::Point& pointer = kavrion::ui::kFarCursor,
                    uint32_t key = 0, std::initializer_list<uint32_t> mouse = {}) {
    if (key) keyboard::pushKeyEvent(key, true);
    step(window, pointer, mouse, 0.02f);
  }
  // Only queues the characters; the window takes them at the next frame. The window's own type()
  // bypasses the queue and acts at once.
  static void type(const std::u16string& text) {
    for (char16_t unit : text) keyboard::pushChar(unit);
  }
  static std::string nameOf(const NewUser& window) { return window.utf8Name().c_str(); }
  static bool enabled(kavrion::ui::Widget& window, const char* name) {
    return window.findChild(name)->enable;
  }
  // The sign of the fade speed gives the direction as soon as a window is opened or closed, so
  // tests need not run the fade to its end.
  static bool opening(const kavrion::ui::Widget& window) { return window.fadeSpeed > 0.0f; }
  static bool closing(const kavrion::ui::Widget& window) { return window.fadeSpeed < 0.0f; }

  std::string folder_;
  PickingProgram program_;
};

TEST_F(UsersTest, ANameHoldsWhatTheFontShowsAndTheLocaleAllows) {
  NewUser window;
  struct Case {
    char16_t unit;
    bool signsRule, lettersRule;
  };
  // The hyphen and the exclamation mark separate the two rules: allowed when only certain signs
  // are refused, refused when only letters and digits pass. Space, @, # and the full stop fail
  // under both, and a missing glyph refuses a unit under either rule.
  const Case cases[] = {
      {u'a', true, true},  {u'Q', true, true},     {u'7', true, true},
      {u' ', false, false}, {u'@', false, false},  {u'#', false, false},
      {u'.', false, false}, {u'-', true, false},   {u'!', true, false},
      {char16_t(0xE9), false, false},   // a letter without a glyph
      {char16_t(0x44F), false, false},  // the locale's probe: no glyph either
      {char16_t(0), false, false},
  };
  for (bool lettersOnly : {false, true}) {
    // Set by hand, so both rules are tried on one window whatever value it started with.
    window.lettersOnly = lettersOnly;
    for (const Case& c : cases) {
      EXPECT_EQ(window.isAllowedChar(c.unit), lettersOnly ? c.lettersRule : c.signsRule)
          << "unit " << int(c.unit) << (lettersOnly ? " letters only" : " signs refused");
    }
  }
}

TEST_F(UsersTest, ANameEqualToAnothersButForLetterCaseLeavesOkDisabled) {
  addUsers({"Anna", "Ola"});
  NewUser window;
  struct Case {
    int32_t user;
    std::u16string typed;
    bool ok;
  };
  // For user 1 the name Anna is taken in any letter case, but Ann and Annab differ in length and
  // pass. User 0 may retype their own name, as a user is not compared with themselves. An empty
  // name fails.
  const Case cases[] = {
      {1, u"ANNA", false}, {1, u"aNna", false}, {1, u"Annab", true}, {1, u"Ann", true},
      {0, u"anna", true},  // the user's own name
      {0, u"OLA", false},  {1, u"", false},
  };
  for (const Case& c : cases) {
    window.userIndex = c.user;
    window.creating = false;
    window.showAtOnce(true);
    // Twelve backspaces outnumber the eleven units a name may have, so the typing starts from an
    // empty name whatever was loaded.
    for (int i = 0; i < 12; ++i) window.type(8);
    for (char16_t unit : c.typed) window.type(unit);
    EXPECT_EQ(window.isNameValid(), c.ok) << nameOf(window) << " for user " << c.user;
    EXPECT_EQ(enabled(window, "mb_btn_ok"), c.ok) << nameOf(window);
  }
}

TEST_F(UsersTest, TypingTakesTheFramesCharactersUpToElevenAndBackspaceStopsAtEmpty) {
  addUsers({"Anna"});
  NewUser window;
  window.userIndex = 0;
  window.creating = false;
  window.open();
  // One backspace more than the four letters of Anna, so the last already meets an empty name.
  for (int i = 0; i < 5; ++i) window.type(8);
  EXPECT_EQ(window.length, 0);
  window.type(127);
  EXPECT_EQ(window.length, 0) << "backspace on an empty name does nothing";
  EXPECT_FALSE(enabled(window, "mb_btn_ok"));
  // Both characters wait for the same frame, so a window that took one character a frame would
  // show only "a".
  type(u"ab");
  frame(window);
  EXPECT_EQ(nameOf(window), "ab") << "every character of the frame";
  frame(window);
  EXPECT_EQ(nameOf(window), "ab") << "the queue is empty";
  // Ten characters after two make twelve: the k fills the eleventh place and the l is dropped. The
  // twelfth unit of the buffer stays the terminator.
  type(u"cdefghijkl");
  frame(window);
  EXPECT_EQ(nameOf(window), "abcdefghijk") << "the twelfth is ignored";
  EXPECT_EQ(window.length, 11);
  EXPECT_EQ(window.nameBuffer[11], 0);
  // Backspace arrives here as a character through the queue, the way typed letters do, not through
  // a direct call.
  keyboard::pushChar(8);
  frame(window);
  EXPECT_EQ(nameOf(window), "abcdefghij");
  EXPECT_EQ(std::u16string(window.nameText->getTextBlock()->text), u"abcdefghij")
      << "the text follows";
}

TEST_F(UsersTest, OkAndCancelFollowTheNameTheModeAndTheUserCount) {
  struct Case {
    std::vector<const char*> users;
    int32_t index;
    bool creating;
    bool ok, cancel;
  };
  // OK needs a name that is neither empty nor another user's. Cancel is off only while the sole
  // user is being created, since cancelling would leave no user at all. Renaming can be cancelled
  // even with a single user.
  const Case cases[] = {
      {{""}, 0, true, false, false},               // the very first user must be named
      {{"Anna"}, 0, true, true, false},
      {{"Anna", ""}, 1, true, false, true},        // a new user from the list
      {{"Anna", "Anna"}, 1, true, false, true},
      {{"Anna"}, 0, false, true, true},            // renaming
      {{"Anna", "Ola"}, 1, false, true, true},
  };
  for (const Case& c : cases) {
    profileStore().clear();
    for (const char* name : c.users) {
      ASSERT_TRUE(profileStore().addUser());
      profileStore().userAt(profileStore().userCount() - 1).setName(name);
    }
    NewUser window;
    window.userIndex = c.index;
    window.creating = c.creating;
    window.open();
    EXPECT_EQ(enabled(window, "mb_btn_ok"), c.ok) << c.users.size() << " users, user " << c.index;
    EXPECT_EQ(enabled(window, "mb_btn_cancel"), c.cancel) << c.users.size() << " users, user " << c.index;
    EXPECT_EQ(window.findChild("wnd_newuser_hndl")->isVisible(), c.creating);
  }
}

// The list holds one unnamed user, so both keys have to leave the window open: Enter because the
// name is empty, Escape because there is no other user to go back to.
TEST_F(UsersTest, EnterPressesOkOnlyWhileItIsEnabledAndSavesTheName) {
  addUsers({""});
  NewUser window;
  window.open();
  frame(window, kavrion::ui::kFarCursor, keyboard::kKeyEnterPressed);
  EXPECT_TRUE(opening(window)) << "an empty name: Enter does nothing";
  frame(window, kavrion::ui::kFarCursor, keyboard::kKeyEscapePressed);
  EXPECT_TRUE(opening(window)) << "the first user cannot cancel";
  type(u"Ola");
  // The typed name needs a frame of its own before Enter, so that OK is enabled by the time the
  // key is read.
  frame(window);
  frame(window, kavrion::ui::kFarCursor, keyboard::kKeyEnterPressed);
  EXPECT_TRUE(closing(window));
  EXPECT_STREQ(profileStore().userAt(0).utf8Name().c_str(), "Ola");
  EXPECT_EQ(profileStore().currentUserIndex(), 0);
}

TEST_F(UsersTest, CancellingACreationRemovesTheNewProfile) {
  addUsers({"Anna", "Ola"});
  // The list takes a reference of its own and the release gives up the creator's. The raw pointer
  // stays usable for as long as the list lives.
  auto* newUser = new NewUser();
  UsersList list(newUser);
  newUser->release();  // the list holds it
  list.open();
  // The click is raised directly and adds the profile at once, before any name is typed. The
  // creation window gets its index, 2, the last of three.
  list.onEvent(kavrion::ui::kEventClick, list.findChild("btn_newuser"));
  ASSERT_EQ(profileStore().userCount(), 3);
  EXPECT_EQ(newUser->userIndex, 2);
  EXPECT_TRUE(newUser->creating);
  EXPECT_TRUE(opening(*newUser));
  // Only the creation window is updated, so the Escape cannot close the list as well.
  frame(*newUser, kavrion::ui::kFarCursor, keyboard::kKeyEscapePressed);
  EXPECT_TRUE(closing(*newUser));
  EXPECT_EQ(profileStore().userCount(), 2) << "no unnamed profile survives";
  EXPECT_TRUE(opening(list)) << "the list stays";
}

TEST_F(UsersTest, ADoubleClickOnANamePicksItMakesItCurrentAndCloses) {
  addUsers({"Anna", "Ola", "Per"});
  UsersList list(nullptr);
  list.open();
  EXPECT_EQ(list.selected, 0);
  // y 120 falls on slot 1 and y 170 on slot 2. A single press moves only the pick; the current
  // user changes when the list closes.
  frame(list, {150, 120}, 0, {kPress});
  EXPECT_EQ(list.selected, 1) << "a press picks";
  EXPECT_TRUE(opening(list));
  EXPECT_EQ(profileStore().currentUserIndex(), 0);
  EXPECT_TRUE(list.slots[1]->enable) << "the picked name in the enabled look";
  EXPECT_FALSE(list.slots[0]->enable);
  // This lands on another row than the press before it, so the double click has to pick as well as
  // confirm.
  frame(list, {150, 170}, 0, {kavrion::input::mouse::kDoubleClick});
  EXPECT_EQ(list.selected, 2);
  EXPECT_EQ(profileStore().currentUserIndex(), 2);
  EXPECT_TRUE(closing(list));
}

TEST_F(UsersTest, EscapeClosesTheListAndMakesThePickCurrent) {
  addUsers({"Anna", "Ola"});
  UsersList list(nullptr);
  list.open();
  // The pick is set without the mouse to show that Escape confirms it and does not discard it.
  list.selected = 1;
  frame(list, kavrion::ui::kFarCursor, keyboard::kKeyEscapePressed);
  EXPECT_TRUE(closing(list));
  EXPECT_EQ(profileStore().currentUserIndex(), 1);
}

TEST_F(UsersTest, TheButtonsFollowTheUserCount) {
  struct Case {
    int32_t users;
    bool add, remove;
  };
  // One user cannot be deleted, so the store does not become empty from here, and at five users no
  // more can be added. Two users allow both.
  for (Case c : {Case{1, true, false}, Case{2, true, true}, Case{5, false, true}}) {
    profileStore().clear();
    for (int32_t i = 0; i < c.users; ++i) {
      profileStore().addUser();
      profileStore().userAt(i).setName(std::string(1, char('A' + i)).c_str());
    }
    UsersList list(nullptr);
    list.open();
    EXPECT_EQ(enabled(list, "btn_newuser"), c.add) << c.users;
    EXPECT_EQ(enabled(list, "btn_deleteuser"), c.remove) << c.users;
    for (int32_t i = 0; i < UsersList::kSlots; ++i) {
      EXPECT_EQ(list.slots[i]->isVisible(), i < c.users) << c.users << " users, slot " << i;
    }
  }
}

TEST_F(UsersTest, DeletingThePickedUserKeepsTheListOpenAndBringsThePickIntoRange) {
  addUsers({"Anna", "Ola", "Per"});
  MessageBoxW box;
  box.startHidden();
  frontendContext().messageBox = &box;
  UsersList list(nullptr);
  // The answer finds the user to delete through the program's selected index, so the list has to
  // be registered before the question is asked.
  program_.list = &list;
  list.open();
  list.selected = 2;
  // The click only asks; the profiles change when Yes is answered.
  list.onEvent(kavrion::ui::kEventClick, list.findChild("btn_deleteuser"));
  EXPECT_EQ(box.getText(), "Strike Per now? %USER_NAME% stays.") << "the first token only";
  EXPECT_EQ(box.getTitle(), "Strike?");
  EXPECT_EQ(box.getMode(), MessageBoxW::kModeYesNo);
  // The answer is given directly with the button's name, so the box's fade and its own buttons
  // play no part here.
  MessageBoxW::answerYes("btn_deleteuser");
  EXPECT_EQ(profileStore().userCount(), 2);
  EXPECT_TRUE(opening(list));
  // The list corrects its pick during an update: with two users left, 2 is out of range and
  // becomes 1.
  frame(list);
  EXPECT_EQ(list.selected, 1);
  EXPECT_FALSE(list.slots[2]->isVisible());
  // File numbers start at 1, so two users own profile_1 and profile_2, and the third file has to
  // be gone.
  EXPECT_TRUE(std::filesystem::exists(folder_ + "profile_2.sav")) << "files renumbered";
  EXPECT_FALSE(std::filesystem::exists(folder_ + "profile_3.sav"));
}

// Yes, then Enter again and Escape while the question fades out, each frame the
// box first and the list under it as on the menu screen: one user goes, and the
// Escape reaches the list.
TEST_F(UsersTest, KeysInTheDeleteQuestionsFadeOutDeleteNoOneElseAndReachTheList) {
  addUsers({"Anna", "Ola", "Per"});
  MessageBoxW box;
  box.startHidden();
  frontendContext().messageBox = &box;
  UsersList list(nullptr);
  program_.list = &list;
  list.open();
  list.selected = 0;
  list.onEvent(kavrion::ui::kEventClick, list.findChild("btn_deleteuser"));
  // Both windows update before the input is cleared, so a key that the box does not use up reaches
  // the list in the same frame. The frame() helper steps only one window.
  auto screenFrame = [&](uint32_t key) {
    if (key) keyboard::pushKeyEvent(key, true);
    if (box.isVisible()) box.update(0.02f, kavrion::ui::kFarCursor);
    list.update(0.02f, kavrion::ui::kFarCursor);
    kavrion::input::update(0.02f);
  };
  // Fifteen frames of 0.02 s are 0.3 s of fading in. The Enter after them therefore meets an open
  // question.
  for (int i = 0; i < 15; ++i) screenFrame(0);  // the question fully in
  screenFrame(keyboard::kKeyEnterPressed);
  EXPECT_EQ(profileStore().userCount(), 2);
  EXPECT_TRUE(box.isClosing());
  screenFrame(keyboard::kKeyEnterPressed);
  EXPECT_EQ(profileStore().userCount(), 2) << "a second Yes in the fade";
  EXPECT_FALSE(list.isClosing());
  // The box is still visible and updated first, so the list can close only if a closing box leaves
  // the key alone.
  screenFrame(keyboard::kKeyEscapePressed);
  EXPECT_TRUE(box.isVisible()) << "still fading";
  EXPECT_TRUE(list.isClosing()) << "the Escape went to the list";
}

// A valid profile may fill all twelve units without a terminator: the window
// copies eleven, then drops what is refused.
TEST_F(UsersTest, AStoredNameOfTwelveUnitsOpensCutToEleven) {
  struct Case {
    const char16_t* stored;
    const char* shown;
  };
  // The cut comes before the filter: AB@DEFGHIJKL is cut to AB@DEFGHIJK and then loses the @,
  // leaving ten units. The L is not brought in to fill the gap.
  const Case cases[] = {
      {u"ABCDEFGHIJKL", "ABCDEFGHIJK"},
      {u"AB@DEFGHIJKL", "ABDEFGHIJK"},
      {u"A B", "AB"},
  };
  for (const Case& c : cases) {
    profileStore().clear();
    ASSERT_TRUE(profileStore().addUser());
    UserProfile& user = profileStore().userAt(0);
    std::memset(user.name, 0, sizeof user.name);
    // The units are written straight into the profile and stop at twelve, so the long names leave
    // no zero behind them. The memset ends the short one.
    for (int i = 0; i < UserProfile::kNameUnits && c.stored[i]; ++i) user.name[i] = c.stored[i];
    NewUser window;
    window.lettersOnly = false;
    window.userIndex = 0;
    window.open();
    EXPECT_EQ(nameOf(window), c.shown);
    EXPECT_EQ(window.length, int32_t(std::strlen(c.shown)));
    EXPECT_EQ(window.nameBuffer[window.length], 0);
  }
}

TEST_F(UsersTest, TheLogoScalesWithTheViewWidth) {
  // The image has to be in place before the logo is made, because the constructor takes the
  // widget's size from it.
  files.replace("localized/EN/logo.dds", kavrion::video::test::imageFile(600, 230));
  Logo logo;
  EXPECT_EQ(logo.width, 600);
  EXPECT_EQ(logo.height, 230);
  EXPECT_EQ(logo.getAnchor(), (kavrion::Point{0, Logo::kTop}));
  EXPECT_EQ(logo.dockFlags, kavrion::ui::kDockCentreX);
  ASSERT_NE(logo.image->getSprite(), nullptr);
  struct Case {
    int32_t view;
    float scale;
  };
  // The scale is not one smooth curve: it is 0.65 at exactly 1024, full from 1025 on, and below
  // 1024 it falls from 0.3 at 1023 to 0 at 1000.
  for (Case c : {Case{1024, 0.65f}, Case{1025, 1.0f}, Case{1366, 1.0f}, Case{1023, 0.3f},
                 Case{1000, 0.0f}}) {
    renderer().setViewSize(c.view, 768);
    // The scale is set in update, and with no time passed, so it follows a new view width at once.
    logo.update(0.0f, kavrion::ui::kFarCursor);
    EXPECT_NEAR(logo.image->getSprite()->scaleX, c.scale, 1e-5f) << c.view;
    EXPECT_NEAR(logo.image->getSprite()->scaleY, c.scale, 1e-5f) << c.view;
  }
}

}  // namespace
}  // namespace orvu
