#pragma once
// What the player clears with workers: obstacles disappear after their last
// clearing step, a chopped tree stays as scenery.
#include "kavrion/core/FixedString.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelObstacle : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;

  kavrion::FixedString<32> typeName;  // the row of the obstacle table
};

class LevelCrystals : public LevelObstacle {
 public:
  using LevelObstacle::LevelObstacle;
};

class LevelQuestRocksDam : public LevelObstacle {
 public:
  using LevelObstacle::LevelObstacle;
};

class LevelStoneDam : public LevelObstacle {
 public:
  using LevelObstacle::LevelObstacle;
};

class LevelTree : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;

  bool chopped = false;

  // A blow of the axe: the crown sways away from the side hit.
  void shake(bool fromFirstSide);
  float swayTimer = 0.0f;  // seconds of sway left
  bool swayFromFirstSide = false;
};

}  // namespace orvu
