// The level-object factory: one table from a category (the level file's element
// name) and a type name to an object of the right class, from an element or from
// names, for the engine's factory and for the game's own elements.
#include <cstring>

#include "kavrion/core/Log.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/Level20Doors.h"
#include "orvu/objects/Level40Miru.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelBakery.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelMarket.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelOilGrove.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelQuarry.h"
#include "orvu/objects/LevelQuestColumnWithBall.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelQuestMiruCave.h"
#include "orvu/objects/LevelQuestStaff.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelTemple.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace {

using kavrion::Point;
using kavrion::game::strategy::LevelObject;

using FromXml = LevelObject* (*)(const pugi::xml_node& node);
using ByName = LevelObject* (*)(const char* type, const Point& cell);
using OwnElement = GameLevelObject* (*)(const pugi::xml_node& node);

// One line of the table. The three function pointers are separate routes to an object: the
// engine's element factory, creation by name, and the game's own elements. A null pointer means
// that route refuses the row, so each caller has to test its pointer before calling it.
struct FactoryRow {
  const char* category;
  const char* type;  // null: any other type of the category
  FromXml fromXml;   // the engine's factory callback; null: not the engine's
  ByName byName;     // null: not made from names
  // The game's own elements, which GameLevelObject::createFromXml places.
  OwnElement ownElement = nullptr;
};

// Gives each class's createFromXml one common signature. A function pointer's return type must
// match the table's exactly, while a pointer to a derived object converts to LevelObject* in this
// return.
template <typename T>
LevelObject* fromXml(const pugi::xml_node& node) {
  return T::createFromXml(node);
}

// The name forms by constructor shape.
template <typename T>
LevelObject* withSubstate(const char* type, const Point& cell) {
  // For constructors that take a substate between the flag and the cell; made by name, it starts
  // at 0. A class must be paired with the helper that fits its constructor, or the table does not
  // compile.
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

// The counterpart of fromXml for the game's own elements. It returns GameLevelObject*, since
// GameLevelObject::createFromXml goes on to use members that the engine's base class does not
// have.
template <typename T>
GameLevelObject* ownElement(const pugi::xml_node& node) {
  return T::createFromXml(node);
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

// The first matching row wins, so a row with a null type has to stay last in its category: a named
// row placed after it would never be reached. "construction" with "hut" stops at LevelHut, while a
// type no row names runs on to LevelConstruction. The element and name routes of one row may use
// different classes. The obstacle rows, for example, hand every element to
// LevelObstacle::createFromXml but construct LevelCrystals or a dam by name.
const FactoryRow kRows[] = {
    {"construction", "quest_burning_hut", fromXml<Level10QuestHut>, withSubstate<Level10QuestHut>},
    {"construction", "quest_bridge2", fromXml<Level26QuestBridge>,
     withSubstate<Level26QuestBridge>},
    {"construction", "questdoor2", fromXml<Level30QuestDoor>, withSubstate<Level30QuestDoor>},
    {"construction", "arable", fromXml<LevelArable>, withSubstate<LevelArable>},
    {"construction", "bakery", fromXml<LevelBakery>, plain<LevelBakery>},
    {"construction", "bridge1_horizontal", fromXml<LevelBridge>,
     [](const char* type, const Point& cell) -> LevelObject* {
       // Both bridge directions build the same class and differ only in the type passed on. The
       // constructor takes one more argument than the shared helpers supply, hence the lambda.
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
       // The type is dropped here because the constructor takes only the cell.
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
    {"building", nullptr, nullptr, nullptr,
     [](const pugi::xml_node& node) -> GameLevelObject* { return LevelBuilding::create(node); }},
    {"ghostspawnplace", nullptr, nullptr, nullptr, ownElement<GhostSpawnPlace>},
    {"totem", nullptr, nullptr, nullptr, ownElement<LevelTotem>},
};

// Exact, case-sensitive names; the category's last row takes any other type.
const FactoryRow* findRow(const char* category, const char* type) {
  for (const FactoryRow& row : kRows) {
    if (std::strcmp(row.category, category) != 0) continue;
    // The null test comes first because strcmp must not be given a null pointer. It also makes a
    // null type match whatever was asked for.
    if (!row.type || std::strcmp(row.type, type) == 0) return &row;
  }
  // Reached only when no row has the category, since every category in the table ends in a row
  // with a null type.
  return nullptr;
}

}  // namespace

LevelObject* GameData::createLevelObjectFromXml(const pugi::xml_node& element) {
  // A missing type attribute is read as an empty string rather than null, so findRow can compare
  // it, and the element falls to the category's last row.
  const FactoryRow* row = findRow(element.name(), element.attribute("type").as_string(""));
  // Null comes back for an unknown category, for the rows without an engine callback ("building",
  // "ghostspawnplace", "totem"), and when the class's own createFromXml returns null.
  return row && row->fromXml ? row->fromXml(element) : nullptr;
}

// Creation without an element. The arguments may be null, but strcmp may not be given null, so a
// null category ends the call and a null type becomes an empty string before the table is
// searched.
LevelObject* GameData::createLevelObject(const char* category, const char* type,
                                         const Point& cell) {
  if (!category) return nullptr;
  if (!type) type = "";
  const FactoryRow* row = findRow(category, type);
  if (!row || !row->byName) return nullptr;
  // The search cannot refuse an unknown construction type, because the last construction row takes
  // any name, so the type is checked here before anything is built. Other categories have no such
  // check, and an unknown type there becomes the category's general class.
  if (std::strcmp(category, "construction") == 0 &&
      !LevelConstruction::isKnownType(type, "orvu::GameData::createLevelObject")) {
    return nullptr;
  }
  // Some classes only store the cell; every object leaves here on it.
  LevelObject* object = row->byName(type, cell);
  object->setCellPosition(cell);
  return object;
}

// Finds the cell from x and y when both are present, otherwise from the single index in position.
// An element with x but no y therefore uses position, and one with none of them gets the cell of
// index 0.
kavrion::Point GameLevelObject::cellOfElement(const pugi::xml_node& node) {
  if (node.attribute("x") && node.attribute("y")) {
    return {node.attribute("x").as_int(0), node.attribute("y").as_int(0)};
  }
  const int32_t index = node.attribute("position").as_int(0);
  // The index is checked before it is converted. One outside the grid becomes (-1, -1), which
  // createFromXml then puts through its own grid check.
  return index >= 0 && index < LevelGrid::kCellCount ? LevelGrid::cellCoords(index)
                                                     : kavrion::Point{-1, -1};
}

// Builds one of the game's own elements and brings it to its starting state. The order matters:
// the cell comes first, then the flags and fog attributes, then the fog is switched on from them,
// and last the object is refreshed.
GameLevelObject* GameLevelObject::createFromXml(const pugi::xml_node& node) {
  const FactoryRow* row = findRow(node.name(), node.attribute("type").as_string(""));
  GameLevelObject* object = row && row->ownElement ? row->ownElement(node) : nullptr;
  if (!object) return nullptr;
  const kavrion::Point at = cellOfElement(node);
  if (!LevelGrid::isInside(at.x, at.y)) {
    kavrion::log("%s: '%s' off the grid at (%d, %d); not added",
                 "orvu::GameLevelObject::createFromXml", node.name(), at.x, at.y);
    // The object already exists when its cell turns out to be off the grid, and nobody else has
    // been given it, so it is released here.
    object->release();
    return nullptr;
  }
  // This has to come before the fog is switched on, because the cleared area is measured from the
  // cell and an immediate start recomputes the fog at once.
  object->setCellPosition(at);
  // The attribute can set the flag but not clear it: an object that already counts as a decoration
  // stays one when the element says nothing.
  if (!object->decoration) object->decoration = readFlag(node, "decoration");
  // This overwrites fogFighterAttribute, so it must run before the totem branch sets the flag, or
  // a lit totem would lose it again.
  object->readFogFighterAttributes(node);
  if (auto* totem = dynamic_cast<LevelTotem*>(object); totem && totem->activated) {
    // A totem lit before the level was saved clears its fog from the start.
    object->fogFighterAttribute = true;
    // Passing true gives the full radius at once instead of letting it grow over a second. The
    // attribute has to be set before the call, which copies it into fogFighter.
    object->setFogFighterActive(true);
  } else if (object->fogFighterAttribute) {
    // A building clears fog unless it is destroyed; any other element here does so only as a
    // decoration. Otherwise the attribute and radii stay stored, and a later setFogFighterActive
    // can use them.
    const bool building = std::strcmp(node.name(), "building") == 0;
    if (object->decoration || (building && !readFlag(node, "destroyed"))) {
      object->setFogFighterActive(true);
    }
  }
  // A step of zero runs the update logic without letting time pass; the hover fade, for one, moves
  // by 4 x 0. The visual state is refreshed after it, and the change is announced last, on a
  // finished object.
  object->update(0.0f);
  object->updateVisualState();
  object->onStateChanged();
  return object;
}

}  // namespace orvu
