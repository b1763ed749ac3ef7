// The tutorial aim: each setter keeps only its own kind of target.
#include "orvu/level/TutorialAim.h"

namespace orvu {

void TutorialAim::pointAt(const kavrion::Point& point, float pointAngle) {
  target = point;
  angle = pointAngle;
  object = nullptr;
  drop = nullptr;
  shown = true;
}

void TutorialAim::pointAtObject(GameLevelObject* pointed, uint32_t pointedAction,
                                float pointAngle) {
  angle = pointAngle;
  object = pointed;
  action = pointedAction;
  drop = nullptr;
  if (!object) target = {0, 0};
  shown = true;
}

void TutorialAim::pointAtDrop(kavrion::game::strategy::LevelDrop* pointed, float pointAngle) {
  angle = pointAngle;
  drop = pointed;
  object = nullptr;
  if (!drop) target = {0, 0};
  shown = true;
}

void TutorialAim::hide() {
  shown = false;
  object = nullptr;
  drop = nullptr;
}

}  // namespace orvu
