#pragma once
// The full-screen banner shown while the game is inactive: it dims the view and
// shows the "pause_text" text. Fades in or out over 1 s.
#include <cstdint>

#include "orvu/frontend/Caption.h"

namespace kavrion::video {
class IRender2D;
}

namespace orvu {

class PauseBanner {
 public:
  PauseBanner();
  PauseBanner(const PauseBanner&) = delete;
  PauseBanner& operator=(const PauseBanner&) = delete;

  // Towards shown or hidden over the given seconds.
  void fade(bool show, float seconds);
  void update(float dt);
  void draw(kavrion::video::IRender2D& renderer);
  // 0 hidden .. 1 shown.
  float getOpacity() const { return opacity_; }

 private:
  float opacity_ = 0.0f;
  float speed_ = 0.0f;
  Caption text_;
};

}  // namespace orvu
