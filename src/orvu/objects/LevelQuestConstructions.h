#pragma once
// The story constructions a level's quests count.
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

// Becomes a decoration once its rite is done.
class LevelCeremonialArea : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
};

class LevelQuestColumnWithBall : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;

  bool hasBall = false;
};

// Charged by wizards; complete once fully charged.
class LevelQuestStaff : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;

  bool complete = false;
};

}  // namespace orvu
