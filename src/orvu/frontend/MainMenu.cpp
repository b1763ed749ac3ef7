// orvu::MainMenu: the buttons' places, the clicks, the draw, the music and the users windows.
#include "orvu/frontend/MainMenu.h"

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/moregames/MoreGames.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/NewUser.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/frontend/UsersList.h"

namespace orvu {
namespace {

using kavrion::video::Color;
using kavrion::video::Rectangle;

constexpr const char* kBackground = "interface/menu_background";
constexpr const char* kMusic = "music/menu2_loop.ogg";
constexpr const char* kButtonSound = "sound/button_push.ogg";
constexpr uint32_t kLeftButtonReleased = 0;
constexpr Color kGold = Color(0xFFD7AA46u);
constexpr Color kParchment = Color(0xFFF5E8C8u);
constexpr Color kButtonFace = Color(0xFF4678B4u);
constexpr Color kButtonEdge = Color(0xFF1E375Fu);

bool inside(const kavrion::Point& p, const Rectangle& r) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

MainMenu::MainMenu()
    : title_("adlibbt75", kavrion::video::kAlignCentre),
      user_("candarab32", kavrion::video::kAlignCentre),
      moreGames_("candarab32", kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle),
      users_("candarab32", kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle),
      settings_("candarab32", kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle),
      play_("candarab32", kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle) {
  if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(kBackground)) {
    background_ = new kavrion::video::Sprite(atlas);
  }
  newUser_ = new NewUser();
  newUser_->startHidden();
  usersList_ = new UsersList(newUser_);
  usersList_->startHidden();
}

MainMenu::~MainMenu() {
  usersList_->release();
  newUser_->release();
  delete background_;
  if (music_) {
    music_->playing = 0;
    music_->release();
  }
}

Rectangle MainMenu::moreGamesButton(const Rectangle& view) {
  return {view.right - 300, view.top + 30, view.right - 30, view.top + 100};
}

Rectangle MainMenu::playButton(const Rectangle& view) {
  const int32_t centre = view.left + view.width() / 2;
  return {centre - 180, view.top + 400, centre + 180, view.top + 470};
}

Rectangle MainMenu::usersButton(const Rectangle& view) {
  return {view.left + 40, view.bottom - 170, view.left + 400, view.bottom - 110};
}

Rectangle MainMenu::settingsButton(const Rectangle& view) {
  return {view.left + 40, view.bottom - 90, view.left + 400, view.bottom - 30};
}

bool MainMenu::isNewUserShown() const { return newUser_->isVisible(); }

int32_t MainMenu::selectedUser() const { return usersList_->selected; }

void MainMenu::update(float dt, const kavrion::Point& cursor) {
  playMusic();
  // An open users window takes the pointer from everything under it; the
  // new-user window opens over the list, so it goes first.
  kavrion::Point pointer = cursor;
  bool windowOpen = false;
  for (GameWindow* window : {static_cast<GameWindow*>(newUser_), static_cast<GameWindow*>(usersList_)}) {
    if (!window->isVisible()) continue;
    window->update(dt, pointer);
    pointer = {0, 0};
    windowOpen = true;
  }
  if (windowOpen) return;
  if (kavrion::moregames::isShown()) return;
  namespace mouse = kavrion::input::mouse;
  if (!mouse::hasEvent(kLeftButtonReleased)) return;
  if (inside(cursor, usersButton(view_))) {
    mouse::takeEvent(kLeftButtonReleased);
    usersList_->open();
  } else if (inside(cursor, settingsButton(view_)) && frontendContext().settingsMenu) {
    mouse::takeEvent(kLeftButtonReleased);
    frontendContext().settingsMenu->open();
  } else if (kavrion::moregames::isAvailable() && inside(cursor, moreGamesButton(view_))) {
    mouse::takeEvent(kLeftButtonReleased);
    kavrion::moregames::show();
  } else if (!startRequested && inside(cursor, playButton(view_))) {
    kavrion::input::mouse::takeEvent(kLeftButtonReleased);
    kavrion::sound::play(kButtonSound, 1.0f, 0.0f, 0.0f);
    startRequested = true;
    kavrion::log("%s: the voyage starts", "orvu::MainMenu::update");
  }
}

void MainMenu::drawButton(kavrion::video::IRender2D& renderer, const Rectangle& button,
                          Caption& caption, const char* key) {
  renderer.drawRect({button.left, button.top + 4, button.right, button.bottom + 4}, kButtonEdge,
                    true);
  renderer.drawRect(button, kButtonFace, true);
  caption.setText(kavrion::localization::getString(key));
  caption.draw(renderer, button, kParchment);
}

void MainMenu::draw(kavrion::video::IRender2D& renderer) {
  view_ = renderer.getViewRect();
  if (background_) {
    // The picture is as wide as the widest view; narrower views show its middle.
    const kavrion::video::TextureAtlasImage* image = background_->currentImage();
    background_->positionX = image ? view_.left + (view_.width() - image->width) / 2 : 0;
    background_->positionY = view_.top;
    renderer.drawSprite(*background_);
  }
  title_.setText(kavrion::localization::getString("app_name"));
  title_.draw(renderer, {view_.left, view_.top + 150, view_.right, view_.top + 260}, kGold);
  user_.draw(renderer, {view_.left, view_.top + 270, view_.right, view_.top + 330}, kParchment);
  drawButton(renderer, playButton(view_), play_, "menu_play");
  drawButton(renderer, usersButton(view_), users_, "menu_players");
  drawButton(renderer, settingsButton(view_), settings_, "menu_options");
  if (kavrion::moregames::isAvailable()) {
    drawButton(renderer, moreGamesButton(view_), moreGames_, "menu_more_games");
  }
  usersList_->draw();
  newUser_->draw();
}

void MainMenu::playMusic() {
  if (music_ && music_->playing) return;
  if (music_) music_->release();
  music_ = kavrion::sound::spawnInstance(kMusic, kavrion::sound::kGroupMusic);
  if (!music_) return;
  music_->volume = 1.0f;
  music_->play(true, 0.0f);
}

void MainMenu::showNewUser() {
  newUser_->userIndex = 0;
  newUser_->creating = true;
  newUser_->usersList = nullptr;
  // It opens with the menu, under the black of the screen change, so the screen's
  // fade-in is its fade; one of its own would leave the menu showing through it.
  newUser_->showAtOnce(true);
  kavrion::log("%s: the new-user window opens", "orvu::MainMenu::showNewUser");
}

}  // namespace orvu
