#pragma once
// A comics between levels. No comics format is read yet: every load fails, so the
// game goes on to the world map.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace orvu {

class Comics {
 public:
  // False: the file is not read.
  bool load(const char* fileName);
  void start() {}
  void update(float /*dt*/) {}
  void draw() {}
  // The view origin of the current frame's camera.
  kavrion::Point viewOrigin() const { return {}; }

  bool finished = false;
};

}  // namespace orvu
