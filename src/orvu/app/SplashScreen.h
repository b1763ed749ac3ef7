#pragma once
// The splash screen: the logos, shown once at the start while the meta screens
// are made under it; the main menu follows when they have finished.
#include "orvu/frontend/Screen.h"

namespace orvu {

class GameApp;

class SplashScreen : public Screen {
 public:
  explicit SplashScreen(GameApp& app) : app_(app) {}
  void enter(int32_t from) override;
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;
  // The logos go.
  void leave(int32_t to) override;

 private:
  GameApp& app_;
};

}  // namespace orvu
