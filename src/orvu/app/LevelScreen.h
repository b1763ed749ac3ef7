#pragma once
// The level screen: the running level with its interface around its draw passes.
// A modal window (the message box, the settings menu, the in-game menu) advances
// alone; otherwise the interface, the level's rules and its world move, Escape or
// the pad's start button opens the in-game menu, and a level done records its
// result and goes on to its comics or the world map. Leaving it unmakes the level.
#include "orvu/frontend/Screen.h"

namespace orvu {

class GameApp;

class LevelScreen : public Screen {
 public:
  explicit LevelScreen(GameApp& app) : app_(app) {}
  // The tutorial pointer aims at nothing of an earlier level or of the map; the
  // level's play starts.
  void enter(int32_t from) override;
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;
  void leave(int32_t to) override;

 private:
  GameApp& app_;
};

}  // namespace orvu
