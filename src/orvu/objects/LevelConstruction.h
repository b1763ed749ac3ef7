#pragma once
// The grade-based buildings of a level (huts, bakeries, markets, ...) and the
// classes the level's rules tell apart among them.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelConstruction : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;

  kavrion::FixedString<32> typeName;  // "hut", "bakery", ...
  uint32_t grade = 0;                 // 0 = construction site
  bool destroyed = false;
};

// Where new workers come from; parked workers leave once they can reach one.
class LevelHut : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
};

// A construction that workers walk over once it stands.
class LevelBridge : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
};

}  // namespace orvu
