#pragma once
// The game's base of every object on a level, on the engine's level object: what
// the level's navigation, lookups and counters read of it so far.
#include <cstdint>

#include "kavrion/game/strategy/LevelObject.h"

namespace orvu {

class GameLevelObject : public kavrion::game::strategy::LevelObject {
 public:
  GameLevelObject(const kavrion::Point& cell, const kavrion::Point& footprint);
  ~GameLevelObject() override;

  // Ghosts hurt objects through it; an object that cannot be hurt ignores it.
  virtual bool damage(float amount);

  // Added to the object's cell index for the cell its footprint is counted from
  // (the building dust and the cells the object covers); 0 for nearly every object.
  int32_t dustCellShift = 0;
};

}  // namespace orvu
