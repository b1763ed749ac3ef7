/*
 * Builds the game's own level objects from their level-file elements. The element's name picks the
 * class whose factory makes the object, and the shared steps then place it on the grid, take over
 * its decoration and fog-fighter attributes and decide whether its fog is cleared from the start.
 * Placement comes before the fog step. A zero-length update closes the setup before the object is
 * handed to the caller, which gets null for a foreign name or a bad cell.
 */
#include <cstring>

#include "kavrion/core/Log.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace {

GameLevelObject* createByName(const pugi::xml_node& node) {
  const char* name = node.name();
  if (std::strcmp(name, "building") == 0) return LevelBuilding::create(node);
  if (std::strcmp(name, "ghostspawnplace") == 0) return GhostSpawnPlace::createFromXml(node);
  if (std::strcmp(name, "totem") == 0) return LevelTotem::createFromXml(node);
  return nullptr;
}

}  // namespace

GameLevelObject* GameLevelObject::createFromXml(const pugi::xml_node& node) {
  GameLevelObject* object = createByName(node);
  if (!object) return nullptr;
  kavrion::Point at;
  if (node.attribute("x") && node.attribute("y")) {
    at = {node.attribute("x").as_int(0), node.attribute("y").as_int(0)};
  } else {
    const int32_t index = node.attribute("position").as_int(0);
    // A position such as 468 or -5 becomes (-1, -1), so both ways of naming a cell meet the same
    // grid check below.
    at = index >= 0 && index < LevelGrid::kCellCount ? LevelGrid::cellCoords(index)
                                                     : kavrion::Point{-1, -1};
  }
  if (!LevelGrid::isInside(at.x, at.y)) {
    kavrion::log("%s: '%s' off the grid at (%d, %d); not added",
                 "orvu::GameLevelObject::createFromXml", node.name(), at.x, at.y);
    // Drops the reference the class factory gave out, since the caller gets nothing to release.
    object->release();
    return nullptr;
  }
  object->setCellPosition(at);
  // The attribute can only raise the flag; one already set by the class factory stays set without
  // it.
  if (!object->decoration) object->decoration = readFlag(node, "decoration");
  object->readFogFighterAttributes(node);
  if (auto* totem = dynamic_cast<LevelTotem*>(object); totem && totem->activated) {
    // A totem lit before the level was saved clears its fog from the start.
    object->fogFighterAttribute = true;
    object->setFogFighterActive(true);
  } else if (object->fogFighterAttribute) {
    // A destroyed building keeps its fog even with the attribute, unless it is a decoration.
    const bool building = std::strcmp(node.name(), "building") == 0;
    if (object->decoration || (building && !readFlag(node, "destroyed"))) {
      object->setFogFighterActive(true);
    }
  }
  object->update(0.0f);
  object->updateVisualState();
  object->onStateChanged();
  return object;
}

}  // namespace orvu
