#pragma once
// The main menu screen: the harbour picture with the game's name and the current
// captain, the menu music, and the more-games button while the banner exists in
// the content. Its users windows open from here.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/video/VideoTypes.h"
#include "orvu/frontend/Caption.h"

namespace kavrion::sound {
class Instance2D;
}
namespace kavrion::video {
class IRender2D;
class Sprite;
}  // namespace kavrion::video

namespace orvu {

class MainMenu {
 public:
  MainMenu();
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // A left click on the more-games button shows the banner; one on the play
  // button asks for the first level (the world map's place until it exists).
  void update(float dt, const kavrion::Point& cursor);
  void draw(kavrion::video::IRender2D& renderer);
  // Starts "music/menu2_loop.ogg" looping unless it plays already.
  void playMusic();
  // The new-user window opens (it belongs to the users windows).
  void showNewUser();
  void setUserName(const kavrion::String& name) { user_.setText(name); }
  bool isNewUserShown() const { return newUserShown_; }
  // The more-games button in view coordinates (top right).
  static kavrion::video::Rectangle moreGamesButton(const kavrion::video::Rectangle& view);
  // The play button in view coordinates (centred below the captain's name).
  static kavrion::video::Rectangle playButton(const kavrion::video::Rectangle& view);

  // The index selected in the users list.
  int32_t selectedUser = 0;
  // Set by a click on the play button; the application starts the level.
  bool startRequested = false;

 private:
  void drawButton(kavrion::video::IRender2D& renderer, const kavrion::video::Rectangle& button,
                  Caption& caption, const char* key);

  kavrion::video::Sprite* background_ = nullptr;
  kavrion::sound::Instance2D* music_ = nullptr;
  Caption title_;
  Caption user_;
  Caption moreGames_;
  Caption play_;
  kavrion::video::Rectangle view_ = {0, 0, 1366, 768};
  bool newUserShown_ = false;
};

}  // namespace orvu
