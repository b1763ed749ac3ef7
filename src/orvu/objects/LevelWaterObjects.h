#pragma once
// The water's objects: the tree of love and the water pumps.
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelTreeOfLove : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

class LevelWaterPump : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

// A lake workers fish at.
class LevelLake : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
};

class LevelWaterPumpSmall : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
};

}  // namespace orvu
