#pragma once
// A column that takes a coloured ball and lights a lamp of the doors.
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelQuestColumnWithBall : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelQuestColumnWithBall(const char* type, uint32_t grade, bool destroyed,
                           const kavrion::Point& cell);
  static LevelQuestColumnWithBall* createFromXml(const pugi::xml_node& node);

  bool hasBall = false;
};

}  // namespace orvu
