#pragma once
// The game's own mouse cursor: an arrow drawn at the pointer over everything else,
// or nothing when the system cursor is used.
#include "kavrion/game/CursorState.h"

namespace kavrion::video {
class IRender2D;
class Sprite;
}  // namespace kavrion::video
namespace kavrion::windowsystem {
class Window;
}

namespace orvu {

class CursorPresenter : public kavrion::game::CursorPresenter {
 public:
  // The window is not owned.
  explicit CursorPresenter(kavrion::windowsystem::Window* window);
  ~CursorPresenter() override;

  void draw() override;
  void draw(kavrion::video::IRender2D& renderer);
  void update(float dt, kavrion::game::CursorState& state) override;

  bool useSystemCursor = false;
  kavrion::windowsystem::Window* window;

 private:
  kavrion::video::Sprite* arrow_ = nullptr;
  bool visible_ = false;
  int32_t x_ = 0;
  int32_t y_ = 0;
};

}  // namespace orvu
