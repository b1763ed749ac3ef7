#pragma once
// The grove, a building that a gardener works by itself.
#include "orvu/objects/LevelBuilding.h"

namespace orvu {

class LevelGrove : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelGrove(int32_t cellIndex);
};

}  // namespace orvu
