#pragma once
// The world map screen; its map and level markers come with the front end.
#include "kavrion/core/Geometry.h"

namespace orvu {

class WorldMap {
 public:
  // Prepares the map for the current user.
  void open() {}
  void update(float /*dt*/, const kavrion::Point& /*cursor*/) {}
  void draw() {}
};

}  // namespace orvu
