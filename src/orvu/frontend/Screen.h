#pragma once
// One screen of the game. The program keeps one per screen state, updates and
// draws the current one each frame, and changes screens under the black of the
// fade: it leaves the old one, then enters the new one.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::video {
class IRender2D;
}

namespace orvu {

class Screen {
 public:
  // Where a frame's cursor goes for the windows that must not react to it.
  static constexpr kavrion::Point kOffScreen = {-2147483647 - 1, -2147483647 - 1};

  virtual ~Screen() = default;

  // Made current, coming from the screen state `from` (kScreenNone at the start).
  virtual void enter(int32_t from) = 0;
  // One frame while current; the cursor is in view coordinates.
  virtual void update(float dt, const kavrion::Point& cursor) = 0;
  virtual void draw(kavrion::video::IRender2D& renderer) = 0;
  // No longer current, before the screen state `to` enters.
  virtual void leave(int32_t to) = 0;
};

}  // namespace orvu
