#pragma once
// The arrow that the level's scripts aim at a point, an object or a drop. What
// the scripts set: the target, the angle and whether it is shown.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {
class LevelDrop;
}

namespace orvu {

class GameLevelObject;

class TutorialPointer {
 public:
  // A level point; the angle in radians.
  void pointAt(const kavrion::Point& point, float angle);
  // The object's button of that action, or the object itself.
  void pointAtObject(GameLevelObject* object, uint32_t action, float angle);
  void pointAtDrop(kavrion::game::strategy::LevelDrop* drop, float angle);
  // The pointer fades out.
  void hide();

  kavrion::Point target;
  float angle = 0.0f;
  bool shown = false;
  GameLevelObject* object = nullptr;  // not owned
  uint32_t action = 0;
  kavrion::game::strategy::LevelDrop* drop = nullptr;  // not owned
};

}  // namespace orvu
