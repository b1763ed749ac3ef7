#pragma once
// The main menu screen: a small village played without the player behind the
// buttons of "interface/schemes/mainmenu.xml", a band of clouds drifting over
// it, the logo, and details of the picture that come alive on random timers
// (two eye pictures, Miru's eyes, three spear pictures with an evil face). The
// account button greets the current user and opens the users list; the menu
// owns the users windows and, while one is open, keeps the pointer from the rest.
// It is not in the root widget tree: the program updates and draws it.
#include <cstdint>
#include <memory>

#include "kavrion/core/ReportedNames.h"
#include "kavrion/core/String.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::sound {
class Instance2D;
}
namespace kavrion::video {
class Sprite;
}

namespace orvu {

class Level;
class NewUser;
class UsersList;

// The idle curves of a fraction p in [0, 1], with s = sin(p x pi).
struct EyesPose {
  float first = 0.0f;
  float second = 0.0f;
};
struct SpearPose {
  float face = 0.0f;
  float spear0 = 1.0f;
  float spear1 = 0.0f;
  float spear2 = 0.0f;
};
// A blink: the second picture rises through the middle of s.
EyesPose blinkCurve(float p);
// A glance: the first picture at s x 4, clamped.
EyesPose glanceCurve(float p);
// The face at s x 3 clamped; the spear goes from picture 0 over 1 to 2 and back.
SpearPose spearCurve(float p);

class MainMenu : public GameWindow {
 public:
  static constexpr const char* kScheme = "interface/schemes/mainmenu.xml";
  static constexpr const char* kScene = "levels/mainmenu.xml";
  static constexpr const char* kCloudsAtlas = "interface/main_menu_clouds.tai";
  static constexpr const char* kMusic = "music/menu2_loop.ogg";
  // The clouds' picture is 1024 wide; the view's design width is 1366.
  static constexpr float kCloudsScaleX = 1.3339844f;
  static constexpr float kCloudsSpeed = 0.003f;  // texture widths per second
  // The scene's passes: background, road, ground objects, shadows, objects.
  static constexpr uint32_t kScenePasses = 55;
  static constexpr uint32_t kPadPlay = 135;  // pad button 7 pressed
  static constexpr uint32_t kPadExit = 134;  // pad button 6 pressed
  static constexpr float kHighlightMax = 0.5f;
  static constexpr int32_t kRows = 6;
  struct ButtonRow {
    const char* button;
    const char* highlight;
    uint32_t bit;
  };
  static const ButtonRow kButtons[kRows];
  static constexpr uint32_t kAllButtons = 63;
  static constexpr uint32_t kMoreGamesBit = 16;

  MainMenu();
  ~MainMenu() override;

  // The music, the open users window, the buttons, the users list when asked
  // for, the scene, the clouds, the idle animations, the highlights and the
  // account button, in that order.
  void update(float dt, const kavrion::Point& cursor) override;
  // The scene under its camera with the clouds, the menu's tree, then the users
  // list and the new-user window.
  void draw() override;
  // Clicks by the sender's name; each click plays the button sound.
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;

  // The new-user window names user 0, at full opacity at once: the menu's screen
  // calls it as it enters, and the screen's fade-in shows both.
  void showNewUser();
  // Starts the music from its beginning, looping, unless it plays already.
  void playMusic();
  // The rows whose bit is in the set shown, spread from the play button's place
  // over the scheme's play-to-exit distance in steps of 1 / their count; the
  // others hidden. Signed: an exit placed above play spreads them upward.
  void layoutButtons(uint32_t shownBits);
  // Pad 135 presses play, 134 exit; a highlight rises by dt under the pointer on
  // an enabled button and falls by dt otherwise, within [0, 0.5].
  void updateHighlights(float dt);
  // Disabled while a users window is visible; hidden for a user without a name,
  // else greeting the user by name.
  void updateAccountButton();
  // A new eyes timer in [4, 6) and, at random, the next eyes animation.
  void startEyes();
  // One frame of the scene as the menu plays it: never started, its update with the
  // pointer at (0, 0), its world update, then its events dropped, as nobody reads them.
  static void updateScene(Level& scene, float dt);

  bool isNewUserShown() const;
  // The index picked in the users list.
  int32_t selectedUser() const;
  UsersList* getUsersList() const { return usersList; }
  NewUser* getNewUser() const { return newUser; }
  Level* getScene() const { return scene.get(); }
  // The row's button and highlight of the scheme (null without them).
  kavrion::ui::Widget* button(int32_t row) const { return buttons_[row]; }
  kavrion::ui::Widget* highlight(int32_t row) const { return highlights_[row]; }

  UsersList* usersList = nullptr;  // one reference each
  NewUser* newUser = nullptr;
  std::unique_ptr<Level> scene;
  std::unique_ptr<kavrion::video::Sprite> clouds;
  float cloudOffset = 0.0f;
  kavrion::sound::Instance2D* music = nullptr;  // counted
  kavrion::ui::Widget* eyes1 = nullptr;         // the scheme's, not owned
  kavrion::ui::Widget* eyes2 = nullptr;
  float eyesProgress = 0.0f;
  float eyesTimer = 0.0f;
  uint8_t eyesMode = 0;  // 0 blink, 1 glance
  kavrion::ui::Widget* spear0 = nullptr;
  kavrion::ui::Widget* spear1 = nullptr;
  kavrion::ui::Widget* spear2 = nullptr;
  kavrion::ui::Widget* evilFace = nullptr;
  float spearProgress = 0.0f;
  float spearTimer = 0.0f;
  kavrion::ui::Widget* miruEyes050 = nullptr;
  kavrion::ui::Widget* miruEyes100 = nullptr;
  float miruProgress = 0.0f;
  float miruTimer = 0.0f;
  bool usersListRequested = false;
  kavrion::ui::Widget* accountButton = nullptr;
  kavrion::String greeting;  // the account button's last caption

 private:
  void loadScene();
  void updateIdle(float dt);
  // A click on the named button of the menu, as the pad shortcuts press it.
  void pressButton(const char* buttonName);
  void askForExit(kavrion::ui::Widget* sender);
  // One line the first time the program had no such screen to show.
  void reportMissingScreen(const char* screen);

  kavrion::ui::Widget* buttons_[kRows] = {};
  kavrion::ui::Widget* highlights_[kRows] = {};
  // The scheme's places of play and exit, which each layout spreads between.
  kavrion::Point firstPlace_;
  int32_t span_ = 0;
  kavrion::ReportedNames missingScreens_;
};

}  // namespace orvu
