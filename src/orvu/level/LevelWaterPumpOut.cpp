// Draining a level's flood.
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"

namespace orvu {

void LevelWaterLayer::pumpOut(Level& owner) {
  if (!waterPresent) return;
  waterPresent = false;
  fade = -1.0f;
  owner.rebuildNavigation();
  fade = 1.0f;
}

}  // namespace orvu
