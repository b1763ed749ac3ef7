#include "orvu/objects/LevelQuestStaff.h"

namespace orvu {

LevelQuestStaff* LevelQuestStaff::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelQuestStaff>(node);
}

}  // namespace orvu
