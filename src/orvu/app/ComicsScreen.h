#pragma once
// The comics screen between levels: the comics of the next comics file, played to
// its end; the world map follows, at once when the comics does not load.
#include "orvu/frontend/Screen.h"

namespace orvu {

class GameApp;

class ComicsScreen : public Screen {
 public:
  explicit ComicsScreen(GameApp& app) : app_(app) {}
  // Unmakes the level, its interface and the meta screens, then loads the comics.
  void enter(int32_t from) override;
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;
  void leave(int32_t /*to*/) override {}

 private:
  // Nothing without a next comics file; a comics that fails to load is deleted
  // and the world map requested.
  void createComics();

  GameApp& app_;
};

}  // namespace orvu
