#pragma once
// The quest staff a wizard charges.
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

// Charged by wizards; complete once fully charged.
class LevelQuestStaff : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static LevelQuestStaff* createFromXml(const pugi::xml_node& node);

  bool complete = false;
};

}  // namespace orvu
