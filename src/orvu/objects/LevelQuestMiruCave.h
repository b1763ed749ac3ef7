#pragma once
// The cave the creatures' ghosts come from until it is sealed.
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelQuestMiruCave : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static LevelQuestMiruCave* createFromXml(const pugi::xml_node& node);
};

}  // namespace orvu
