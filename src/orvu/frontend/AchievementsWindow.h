#pragma once
// The achievements screen; its rows come with the front end.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace orvu {

class AchievementsWindow {
 public:
  enum ReturnTarget : int32_t { kToMainMenu = 0, kToWorldMap = 1, kKeep = 2 };

  // Where the screen's back button leads.
  void refresh(int32_t returnTarget) {
    if (returnTarget != kKeep) this->returnTarget = returnTarget;
  }
  void update(float /*dt*/, const kavrion::Point& /*cursor*/) {}
  void draw() {}

  int32_t returnTarget = kToMainMenu;
};

}  // namespace orvu
