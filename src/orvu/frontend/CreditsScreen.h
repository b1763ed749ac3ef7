#pragma once
// The credits screen; its roll comes with the front end.
#include "kavrion/core/Geometry.h"

namespace orvu {

class CreditsScreen {
 public:
  void open() {}
  void update(float /*dt*/, const kavrion::Point& /*cursor*/) {}
  void draw() {}
};

}  // namespace orvu
