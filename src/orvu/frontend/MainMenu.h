#pragma once
// The main menu screen: the harbour picture with the game's name and the current
// captain, the menu music, the buttons of the users list and the settings menu,
// and the more-games button while the banner exists in the content. It owns the
// users windows: while one is open, only that one is updated.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/video/VideoTypes.h"
#include "orvu/data/DesignSize.h"
#include "orvu/frontend/Caption.h"

namespace kavrion::sound {
class Instance2D;
}
namespace kavrion::video {
class IRender2D;
class Sprite;
}  // namespace kavrion::video

namespace orvu {

class NewUser;
class UsersList;

class MainMenu {
 public:
  MainMenu();
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // An open users window takes the frame; otherwise a left click on a button
  // opens the users list, the settings menu or the more-games banner, or, on the
  // play button, asks for the first level (the world map's place until it exists).
  void update(float dt, const kavrion::Point& cursor);
  void draw(kavrion::video::IRender2D& renderer);
  // Starts "music/menu2_loop.ogg" looping unless it plays already.
  void playMusic();
  // The new-user window opens to name user 0, at full opacity at once: the menu
  // calls it as its screen enters, and the screen's fade-in shows both.
  void showNewUser();
  void setUserName(const kavrion::String& name) { user_.setText(name); }
  bool isNewUserShown() const;
  // The index selected in the users list.
  int32_t selectedUser() const;
  UsersList* getUsersList() const { return usersList_; }
  NewUser* getNewUser() const { return newUser_; }
  // The buttons in view coordinates: more games top right, users and settings
  // bottom left.
  static kavrion::video::Rectangle moreGamesButton(const kavrion::video::Rectangle& view);
  static kavrion::video::Rectangle usersButton(const kavrion::video::Rectangle& view);
  static kavrion::video::Rectangle settingsButton(const kavrion::video::Rectangle& view);
  // The play button in view coordinates (centred below the captain's name).
  static kavrion::video::Rectangle playButton(const kavrion::video::Rectangle& view);

  // Set by a click on the play button; the application starts the level.
  bool startRequested = false;

 private:
  static void drawButton(kavrion::video::IRender2D& renderer, const kavrion::video::Rectangle& button,
                         Caption& caption, const char* key);

  kavrion::video::Sprite* background_ = nullptr;
  kavrion::sound::Instance2D* music_ = nullptr;
  Caption title_;
  Caption user_;
  Caption moreGames_;
  Caption users_;
  Caption settings_;
  Caption play_;
  NewUser* newUser_ = nullptr;      // one reference each
  UsersList* usersList_ = nullptr;
  kavrion::video::Rectangle view_ = {0, 0, kDesignWidth, kDesignHeight};
};

}  // namespace orvu
