#pragma once
// The achievements screen: the achievements window with the tooltip over it; its
// back button leads where the screen was entered from (the world map or the main
// menu, else where it led before).
#include "orvu/app/MetaScreen.h"

namespace orvu {

class AchievementsScreen : public MetaScreen {
 public:
  explicit AchievementsScreen(GameApp& app) : MetaScreen(app, true) {}
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;

 protected:
  void open(int32_t from) override;
};

}  // namespace orvu
