#pragma once
// The artefacts screen; its slots come with the front end.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace orvu {

class ArtefactsWindow {
 public:
  // Shows the current user's artefact count.
  void refresh(int32_t artefactCount) { shownCount = artefactCount; }
  void update(float /*dt*/, const kavrion::Point& /*cursor*/) {}
  void draw() {}

  int32_t shownCount = 0;
};

}  // namespace orvu
