#pragma once
// The constructions that serve the village with a worker of their own: the
// temple and the ghost-zapping statue (the bakery and the market have their own
// headers).
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelTemple : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelTemple(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelTemple* createFromXml(const pugi::xml_node& node);
};

// The ghost-zapping statue.
class LevelOrvu : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static LevelOrvu* createFromXml(const pugi::xml_node& node);
};

}  // namespace orvu
