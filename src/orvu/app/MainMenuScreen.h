#pragma once
// The main menu screen: the menu, the settings menu and the message box over it,
// and the more-games banner. A first user without a name is named after the
// account and asked to confirm it.
#include "orvu/app/MetaScreen.h"

namespace orvu {

class MainMenuScreen : public MetaScreen {
 public:
  explicit MainMenuScreen(GameApp& app) : MetaScreen(app, false) {}
  // An open message box or settings menu, or the more-games banner, takes the
  // cursor from the menu.
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;

 protected:
  void open(int32_t from) override;
};

}  // namespace orvu
