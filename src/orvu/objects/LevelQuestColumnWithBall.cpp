#include "orvu/objects/LevelQuestColumnWithBall.h"

namespace orvu {

// Without a grade it is still to be built.
constexpr uint32_t kUnbuilt = 0;

LevelQuestColumnWithBall::LevelQuestColumnWithBall(const char* type, uint32_t grade, bool destroyed,
                                                   const kavrion::Point& at)
    : LevelConstruction(type, grade, destroyed, 0, at) {}

LevelQuestColumnWithBall* LevelQuestColumnWithBall::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelQuestColumnWithBall>(node, kUnbuilt);
}

}  // namespace orvu
