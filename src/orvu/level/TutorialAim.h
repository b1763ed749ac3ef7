#pragma once
// What the tutorial arrow aims at, as the level's scripts set it: a level point,
// an object (and the one action of its menu the player may take) or a drop, with
// the arrow's angle and whether it is shown. The level reads it too: an aimed
// drop is the only one the pointer takes. The interface draws the arrow.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {
class LevelDrop;
}

namespace orvu {

class GameLevelObject;

class TutorialAim {
 public:
  // A level point; the angle in radians.
  void pointAt(const kavrion::Point& point, float angle);
  // The object's button of that action, or the object itself.
  void pointAtObject(GameLevelObject* object, uint32_t action, float angle);
  void pointAtDrop(kavrion::game::strategy::LevelDrop* drop, float angle);
  // The arrow fades out.
  void hide();

  kavrion::Point target;
  float angle = 0.0f;
  bool shown = false;
  GameLevelObject* object = nullptr;  // not owned
  uint32_t action = 0;
  kavrion::game::strategy::LevelDrop* drop = nullptr;  // not owned
};

}  // namespace orvu
