#pragma once
// The loading screen of a level: the level's caption over a progress bar while
// the next level file loads in steps, one a frame once the fade has cleared; the
// level screen follows when the level and its interface are whole, the world map
// when the file fails to load.
#include "orvu/frontend/Screen.h"

namespace orvu {

class GameApp;

class LevelLoadingScreen : public Screen {
 public:
  explicit LevelLoadingScreen(GameApp& app) : app_(app) {}
  // Unmakes the comics and the meta screens; the caption names the current
  // user's level.
  void enter(int32_t from) override;
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;
  void leave(int32_t /*to*/) override {}

 private:
  // One step; progress becomes 0..1: the file's share of the bar, then the whole
  // once the level interface is made. False (progress untouched, the level gone
  // and the world map requested) when the file fails to load.
  bool loadLevelStep(float& progress);

  GameApp& app_;
};

}  // namespace orvu
