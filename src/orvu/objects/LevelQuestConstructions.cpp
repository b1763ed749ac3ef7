// The quest constructions (ceremonial area, hut, door, bridges): makers and readers.
#include "orvu/objects/LevelQuestConstructions.h"

namespace orvu {

using kavrion::Point;

// Bridges, columns and the ceremonial area stand on the level as the file says;
// without a grade they are still to be built.
constexpr uint32_t kUnbuilt = 0;

LevelCeremonialArea::LevelCeremonialArea(const char* type, uint32_t grade, bool destroyed,
                                         const Point& at)
    : LevelConstruction(type, grade, destroyed, 0, at) {}

LevelCeremonialArea* LevelCeremonialArea::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelCeremonialArea>(node, kUnbuilt);
}

Level10QuestHut* Level10QuestHut::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<Level10QuestHut>(node);
}

Level26QuestBridge* Level26QuestBridge::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<Level26QuestBridge>(node, kUnbuilt);
}

Level30QuestDoor* Level30QuestDoor::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<Level30QuestDoor>(node);
}

LevelQuestBridge::LevelQuestBridge(const char* type, uint32_t grade, bool destroyed,
                                   const Point& at)
    : LevelConstruction(type, grade, destroyed, 0, at) {}

LevelQuestBridge* LevelQuestBridge::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelQuestBridge>(node, kUnbuilt);
}

}  // namespace orvu
