#pragma once
// The story constructions a level's quests count: the ceremonial area, the burning hut,
// the quest door and the bridges.
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

// Becomes a decoration once its rite is done.
class LevelCeremonialArea : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelCeremonialArea(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelCeremonialArea* createFromXml(const pugi::xml_node& node);
};

// The hut that burns on its level until its fires are put out.
class Level10QuestHut : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static Level10QuestHut* createFromXml(const pugi::xml_node& node);
};

class Level26QuestBridge : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static Level26QuestBridge* createFromXml(const pugi::xml_node& node);
};

class Level30QuestDoor : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static Level30QuestDoor* createFromXml(const pugi::xml_node& node);
};

class LevelQuestBridge : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelQuestBridge(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelQuestBridge* createFromXml(const pugi::xml_node& node);
};

}  // namespace orvu
