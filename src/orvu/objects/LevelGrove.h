#pragma once
// The grove, a building that a gardener works by itself.
#include "kavrion/game/strategy/ResourceList.h"
#include "orvu/objects/LevelBuilding.h"

namespace orvu {

class LevelGrove : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelGrove(int32_t cellIndex);

  // What one round yields (the hover tooltip shows it); nothing until the
  // grove's growth rules give it.
  virtual void getProduction(kavrion::game::strategy::ResourceList& out) const {
    out.entries.clear();
  }
};

}  // namespace orvu
