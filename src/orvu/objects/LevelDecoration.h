#pragma once
// Scenery. Several decorations may share a cell; their shift (fractions of the
// two cell steps, each within -1..1) moves the sprites inside it and orders them.
#include "kavrion/core/Geometry.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelDecoration : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;

  kavrion::Vector2 shift;
};

}  // namespace orvu
