#pragma once
// The bar a level object shows over itself while its running action is under way
// (0 < progress < 1). The game supplies the look; the object owns the shower.
#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {

class LevelObjectActionProgressShower {
 public:
  LevelObjectActionProgressShower() = default;
  virtual ~LevelObjectActionProgressShower() = default;
  LevelObjectActionProgressShower(const LevelObjectActionProgressShower&) = delete;
  LevelObjectActionProgressShower& operator=(const LevelObjectActionProgressShower&) = delete;

  // progress in 0..1 (the shower clamps it); point: the object's shower position.
  virtual void update(float dt, float progress, const Point& point) = 0;
  virtual void draw() = 0;
};

}  // namespace kavrion::game::strategy
