#pragma once
// The altar by the temple.
#include "orvu/objects/LevelBuilding.h"

namespace orvu {

class LevelAltar : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelAltar(int32_t cellIndex);
};

}  // namespace orvu
