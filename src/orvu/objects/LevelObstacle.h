#pragma once
// What the player clears with workers: obstacles disappear after their last
// clearing step, a chopped tree stays as scenery.
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelObstacle : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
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
};

}  // namespace orvu
