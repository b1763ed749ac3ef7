#pragma once
// The buildings whose numbers come from their own classes (altar, grove, quest
// and simple buildings) on their thin construction base.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelBuildingProblem.h"

namespace orvu {

class LevelConstructionNew : public GameLevelObject, public BuildingProblemSlot {
 public:
  using GameLevelObject::GameLevelObject;

  kavrion::FixedString<32> typeName;
  uint32_t grade = 0;
  bool destroyed = false;
};

class LevelBuilding : public LevelConstructionNew {
 public:
  using LevelConstructionNew::LevelConstructionNew;
};

// Chopped down in whole rows; workers walk around it, but it does not keep the
// building graph's units out.
class LevelStockade : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

}  // namespace orvu
