#pragma once
// An empty place where the player orders a construction.
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelConstructionPlace : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
};

}  // namespace orvu
