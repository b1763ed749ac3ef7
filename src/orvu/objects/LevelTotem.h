#pragma once
// The fog fighter that workers light: once activated it clears the fog around it.
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelTotem : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;

  bool activated = false;
};

}  // namespace orvu
