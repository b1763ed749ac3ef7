// orvu::TutorialPointer: aiming at a point, an object's action or a drop, and hiding.
#include "orvu/hud/TutorialPointer.h"

namespace orvu {

void TutorialPointer::pointAt(const kavrion::Point& point, float pointAngle) {
  target = point;
  angle = pointAngle;
  object = nullptr;
  drop = nullptr;
  shown = true;
}

void TutorialPointer::pointAtObject(GameLevelObject* pointed, uint32_t pointedAction,
                                    float pointAngle) {
  angle = pointAngle;
  object = pointed;
  action = pointedAction;
  drop = nullptr;
  if (!object) target = {0, 0};
  shown = true;
}

void TutorialPointer::pointAtDrop(kavrion::game::strategy::LevelDrop* pointed, float pointAngle) {
  angle = pointAngle;
  drop = pointed;
  object = nullptr;
  if (!drop) target = {0, 0};
  shown = true;
}

void TutorialPointer::hide() {
  shown = false;
  object = nullptr;
  drop = nullptr;
}

}  // namespace orvu
