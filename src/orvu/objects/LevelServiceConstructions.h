#pragma once
// The temple, which serves the village with a worker of its own (the bakery, the
// market and the statue have their own headers).
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelTemple : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelTemple(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelTemple* createFromXml(const pugi::xml_node& node);
};

}  // namespace orvu
