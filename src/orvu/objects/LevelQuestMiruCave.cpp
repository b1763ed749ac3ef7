#include "orvu/objects/LevelQuestMiruCave.h"

namespace orvu {

LevelQuestMiruCave* LevelQuestMiruCave::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelQuestMiruCave>(node);
}

}  // namespace orvu
