#pragma once
// Constructions that produce by themselves in rounds, and the quarry among them
// that the scripts point at.
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelSelfWorkedConstruction : public LevelConstruction, public BuildingProblemSlot {
 public:
  using LevelConstruction::LevelConstruction;
};

class LevelQuarry : public LevelSelfWorkedConstruction {
 public:
  using LevelSelfWorkedConstruction::LevelSelfWorkedConstruction;
};

}  // namespace orvu
