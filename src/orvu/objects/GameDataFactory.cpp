// The level-object factory: a category (the level file's element name) and a
// type name to an object of the right class, from an element or from names.
#include <cstring>

#include "orvu/data/GameData.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelServiceConstructions.h"
#include "orvu/objects/LevelWaterObjects.h"

namespace orvu {

namespace {

using kavrion::Point;
using kavrion::game::strategy::LevelObject;

using FromXml = LevelObject* (*)(const pugi::xml_node& node);
using ByName = LevelObject* (*)(const char* type, const Point& cell);

struct FactoryRow {
  const char* category;
  const char* type;  // null: any other type of the category
  FromXml fromXml;
  ByName byName;
};

template <typename T>
LevelObject* fromXml(const pugi::xml_node& node) {
  return T::createFromXml(node);
}

// The name forms by constructor shape.
template <typename T>
LevelObject* withSubstate(const char* type, const Point& cell) {
  return new T(type, 1, false, 0, cell);
}
template <typename T>
LevelObject* plain(const char* type, const Point& cell) {
  return new T(type, 1, false, cell);
}
template <typename T>
LevelObject* subtyped(const char* type, const Point& cell) {
  return new T(type, 0, cell);
}

LevelObject* constructionFromXml(const pugi::xml_node& node) {
  return LevelConstruction::createFromXml(node);
}
LevelObject* decorationFromXml(const pugi::xml_node& node) {
  return LevelDecoration::createFromXml(node);
}
LevelObject* exchangerFromXml(const pugi::xml_node& node) {
  return LevelExchanger::createFromXml(node);
}

const FactoryRow kRows[] = {
    {"construction", "quest_burning_hut", fromXml<Level10QuestHut>, withSubstate<Level10QuestHut>},
    {"construction", "quest_bridge2", fromXml<Level26QuestBridge>,
     withSubstate<Level26QuestBridge>},
    {"construction", "questdoor2", fromXml<Level30QuestDoor>, withSubstate<Level30QuestDoor>},
    {"construction", "arable", fromXml<LevelArable>, withSubstate<LevelArable>},
    {"construction", "bakery", fromXml<LevelBakery>, plain<LevelBakery>},
    {"construction", "bridge1_horizontal", fromXml<LevelBridge>,
     [](const char* type, const Point& cell) -> LevelObject* {
       return new LevelBridge(type, 1, false, cell, 0.0f);
     }},
    {"construction", "bridge1_vertical", fromXml<LevelBridge>,
     [](const char* type, const Point& cell) -> LevelObject* {
       return new LevelBridge(type, 1, false, cell, 0.0f);
     }},
    {"construction", "ceremonialarea", fromXml<LevelCeremonialArea>, plain<LevelCeremonialArea>},
    {"construction", "hut", fromXml<LevelHut>, plain<LevelHut>},
    {"construction", "market", fromXml<LevelMarket>,
     [](const char* type, const Point& cell) -> LevelObject* {
       return new LevelMarket(type, 1, false, cell, false);
     }},
    {"construction", "orvu", fromXml<LevelOrvu>, withSubstate<LevelOrvu>},
    {"construction", "oil_grove", fromXml<LevelOilGrove>, withSubstate<LevelOilGrove>},
    {"construction", "temple", fromXml<LevelTemple>, plain<LevelTemple>},
    {"construction", "quarry", fromXml<LevelQuarry>, withSubstate<LevelQuarry>},
    {"construction", "quest_bridge1_horizontal", fromXml<LevelQuestBridge>,
     plain<LevelQuestBridge>},
    {"construction", "quest_bridge1_vertical", fromXml<LevelQuestBridge>, plain<LevelQuestBridge>},
    {"construction", "questcolumnwithballr", fromXml<LevelQuestColumnWithBall>,
     plain<LevelQuestColumnWithBall>},
    {"construction", "questcolumnwithballg", fromXml<LevelQuestColumnWithBall>,
     plain<LevelQuestColumnWithBall>},
    {"construction", "questcolumnwithballb", fromXml<LevelQuestColumnWithBall>,
     plain<LevelQuestColumnWithBall>},
    {"construction", "questcolumnwithballp", fromXml<LevelQuestColumnWithBall>,
     plain<LevelQuestColumnWithBall>},
    {"construction", "questmirucave", fromXml<LevelQuestMiruCave>,
     withSubstate<LevelQuestMiruCave>},
    {"construction", "queststaff", fromXml<LevelQuestStaff>, withSubstate<LevelQuestStaff>},
    {"construction", "waterpumpsmall", fromXml<LevelWaterPumpSmall>, plain<LevelWaterPumpSmall>},
    {"construction", nullptr, constructionFromXml, withSubstate<LevelConstruction>},
    {"construction_place", nullptr, fromXml<LevelConstructionPlace>,
     [](const char*, const Point& cell) -> LevelObject* {
       return new LevelConstructionPlace(cell);
     }},
    {"decoration", "bonfire", fromXml<LevelBonfire>, subtyped<LevelBonfire>},
    {"decoration", "palm3_stump", fromXml<LevelTree3Stump>, subtyped<LevelTree3Stump>},
    // By name a particles decoration is plain scenery; only a level file gives
    // it its emitter.
    {"decoration", "particles", fromXml<LevelParticles>, subtyped<LevelDecoration>},
    {"decoration", "pier", fromXml<LevelPier>, subtyped<LevelPier>},
    {"decoration", "orvu2lvl20doors", fromXml<Level20Doors>, subtyped<Level20Doors>},
    {"decoration", "orvu2lvl40miru", fromXml<Level40Miru>, subtyped<Level40Miru>},
    {"decoration", "square43", fromXml<LevelDecorationNonNavigationCollider>,
     subtyped<LevelDecorationNonNavigationCollider>},
    {"decoration", nullptr, decorationFromXml, subtyped<LevelDecoration>},
    {"exchanger", "chest", fromXml<LevelChest>, subtyped<LevelChest>},
    {"exchanger", "gold_chest", fromXml<LevelChest>, subtyped<LevelChest>},
    {"exchanger", "bandit", fromXml<LevelBandit>, subtyped<LevelBandit>},
    {"exchanger", "ghost", fromXml<LevelGhostExchanger>, subtyped<LevelGhostExchanger>},
    {"exchanger", "giant", fromXml<LevelGiant>, subtyped<LevelGiant>},
    {"exchanger", "indus", fromXml<LevelIndus>, subtyped<LevelIndus>},
    {"exchanger", "lampman", fromXml<LevelLampMan>, subtyped<LevelLampMan>},
    {"exchanger", "wizard", fromXml<LevelWizard>, subtyped<LevelWizard>},
    {"exchanger", nullptr, exchangerFromXml, subtyped<LevelExchanger>},
    {"lake", nullptr, fromXml<LevelLake>,
     [](const char*, const Point& cell) -> LevelObject* { return new LevelLake(0, cell); }},
    {"obstacle", "crystals", fromXml<LevelObstacle>, subtyped<LevelCrystals>},
    {"obstacle", "green_crystall", fromXml<LevelObstacle>, subtyped<LevelCrystals>},
    {"obstacle", "questrocksdam", fromXml<LevelObstacle>, subtyped<LevelQuestRocksDam>},
    {"obstacle", "stonedam", fromXml<LevelObstacle>, subtyped<LevelStoneDam>},
    {"obstacle", nullptr, fromXml<LevelObstacle>, subtyped<LevelObstacle>},
    {"tree", nullptr, fromXml<LevelTree>,
     [](const char* type, const Point& cell) -> LevelObject* {
       return new LevelTree(type, 0, false, cell);
     }},
};

// Exact, case-sensitive names; the category's last row takes any other type.
const FactoryRow* findRow(const char* category, const char* type) {
  for (const FactoryRow& row : kRows) {
    if (std::strcmp(row.category, category) != 0) continue;
    if (!row.type || std::strcmp(row.type, type) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

LevelObject* GameData::createLevelObjectFromXml(const pugi::xml_node& element) {
  const FactoryRow* row = findRow(element.name(), element.attribute("type").as_string(""));
  return row ? row->fromXml(element) : nullptr;
}

LevelObject* GameData::createLevelObject(const char* category, const char* type,
                                         const Point& cell) {
  if (!category) return nullptr;
  if (!type) type = "";
  const FactoryRow* row = findRow(category, type);
  if (!row) return nullptr;
  // Some classes only store the cell; every object leaves here on it.
  LevelObject* object = row->byName(type, cell);
  object->setCellPosition(cell);
  return object;
}

}  // namespace orvu
