// orvu::GameData's reader of "buildings.xml": building types with their frames
// and collider masks, grade rows with the upgrade copies, and work points.
#include <cstring>
#include <string>
#include <unordered_map>

#include "orvu/data/DataValues.h"
#include "orvu/data/GameData.h"
#include "orvu/data/GameDataTables.h"

namespace orvu {
namespace {

// Turns a parsed buildings document into rows of the shared tables: a type row per building, a
// grade row per gameplay element, and a work-point row for a building that has action points. A
// first pass counts elements so that the tables can reserve room, and a second fills each row in
// place. Within a building the descriptor is read first, because the grade rows, work points and
// collider mask take its name or footprint. Once all rows exist, upgrade costs are copied between
// grades and the row order is compared with the game's fixed list.
constexpr const char* kReadBuildings = "orvu::GameData::readBuildings";

void readFrames(const pugi::xml_node& building, BuildingType& type) {
  uint32_t count = 0;
  for (pugi::xml_node substate : building.children("substate")) {
    count += countChildren(substate, "grade") + countChildren(substate, "destroyed");
  }
  type.frames.reserve(count);
  int32_t index = 0;
  for (pugi::xml_node substate : building.children("substate")) {
    // Lists a substate's grade frames before its destroyed ones, whatever their order in the file:
    // destroyed, grade, grade yields two grade frames and then the destroyed one.
    for (const char* kind : {"grade", "destroyed"}) {
      for (pugi::xml_node element : substate.children(kind)) {
        type.frames.emplace_back();
        BuildingFrame& frame = type.frames.back();
        GameData::readObjectFrame(element, frame.frame);
        frame.value = DataValues::readFloat(element, "value", 0.0f);
        // The two kinds differ in their first letter, so one character decides the flag; a new
        // kind starting with 'd' would be marked destroyed too.
        frame.destroyed = kind[0] == 'd';
        frame.substate = index;
      }
    }
    // Advances for a substate without frames too, so the number is the substate's position in the
    // file.
    ++index;
  }
}

void readGameplay(const pugi::xml_node& element, const TypeName& name, BuildingGrade& row) {
  row.name = name;
  row.grade = DataValues::readUInt(element, "grade", 0);
  BuildingGameplay& gameplay = row.gameplay;
  pugi::xml_node common = element.child("common");
  gameplay.lives = DataValues::readUInt(common, "lives", 0);
  gameplay.repairSpeed = DataValues::readUInt(common, "repairspeed", 0);
  gameplay.startRepairTimeout = DataValues::readFloat(common, "startrepairtimeout", 0.0f);
  GameData::readActionCost(element.child("build"), gameplay.build);
  GameData::readActionCost(element.child("repair"), gameplay.repair);
  GameData::readActionCost(element.child("destroy"), gameplay.destroy);
  GameData::readActionCost(element.child("default"), gameplay.defaultCost);
  GameData::readActionCost(element.child("stop_fire"), gameplay.stopFire);
  pugi::xml_node drop = element.child("drop");
  // The loop ends either with drop null or with one element too many still in hand; the check
  // below reports the latter.
  for (uint32_t i = 0; i < BuildingGameplay::kDropCount && drop; ++i) {
    GameData::readActionCost(drop, gameplay.drops[i]);
    drop = drop.next_sibling("drop");
  }
  if (drop) {
    DataValues::report(kReadBuildings, drop, "only %u drops of a grade are read",
                       BuildingGameplay::kDropCount);
  }
}

// Character k of row y's text stands for bit (y + 1) x width - 1 - k: the text
// runs from the row's right end leftwards. Rows and characters outside the
// footprint are reported and skipped.
void readColliders(const pugi::xml_node& building, BuildingType& type) {
  // Without collider rows the mask is left as it was instead of being sized to the footprint.
  if (!building.child("collider")) return;
  const int32_t width = type.descriptor.width;
  const int32_t height = type.descriptor.height;
  type.colliderMask.assign(static_cast<size_t>(width * height), false);
  for (pugi::xml_node collider : building.children("collider")) {
    int32_t y = DataValues::readInt(collider, "y", 0);
    const char* row = collider.attribute("x").as_string();
    if (y < 0 || y >= height) {
      DataValues::report(kReadBuildings, collider,
                         "row y %d is outside the footprint's %d rows: skipped", y, height);
      continue;
    }
    int32_t length = static_cast<int32_t>(std::strlen(row));
    if (length > width) {
      DataValues::report(kReadBuildings, collider,
                         "row '%s' is longer than the footprint's %d cells: the rest is skipped",
                         row, width);
      length = width;
    }
    for (int32_t k = 0; k < length; ++k) {
      // With width 3, the text "100" in row 0 sets cells 2, 1 and 0 to true, false and false; in
      // row 1 its first character goes to cell 5. Any character but '0' counts as set. A shorter
      // text leaves the row's lower cells false.
      type.colliderMask[static_cast<size_t>((y + 1) * width - 1 - k)] = row[k] != '0';
    }
  }
}

void readActionPoints(const pugi::xml_node& building, const TypeName& name) {
  pugi::xpath_node_set elements = building.select_nodes("./actionpoint");
  // A building without action points gets no row at all, not an empty one.
  if (elements.empty()) return;
  std::vector<BuildingActionPoints>& rows = GameDataTables::get().buildingActionPoints;
  rows.emplace_back();
  rows.back().name = name;
  rows.back().points.resize(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    GameData::readActionPoint(elements[i].node(), rows.back().points[i]);
  }
}

// The line break keeps name and number apart: without it, name "a1" with grade 2 and name "a" with
// grade 12 would share a key.
std::string gradeKey(const TypeName& name, uint32_t grade) {
  return std::string(name.c_str()) + '\n' + std::to_string(grade);
}

// The first row of each name and grade, as findBuildingGrade finds it.
void copyUpgradeCosts(std::vector<BuildingGrade>& grades) {
  // Holds pointers into the vector, which must not grow until the second loop is done. When a name
  // and grade repeat, emplace keeps the earlier row.
  std::unordered_map<std::string, const BuildingGrade*> first;
  for (const BuildingGrade& row : grades) {
    if (!row.name.isEmpty()) first.emplace(gradeKey(row.name, row.grade), &row);
  }
  for (BuildingGrade& row : grades) {
    // Adding 1 to the largest value would wrap to 0 and match the grade 0 row.
    if (row.grade == UINT32_MAX) continue;
    auto next = first.find(gradeKey(row.name, row.grade + 1));
    // Grade 1 takes the build cost of grade 2 of the same name. The loop reads build and writes
    // only upgrade, so the order of the rows does not matter. A last grade finds no successor and
    // keeps its upgrade as it was.
    if (next != first.end()) row.gameplay.upgrade = next->second->gameplay.build;
  }
}

// Reported at the first row out of order (at the file when it has too few rows).
void checkRowOrder(const pugi::xml_document& document, const std::vector<BuildingType>& types) {
  pugi::xml_node element = document.child("building");
  for (uint32_t row = 0; row < GameData::kOrderedBuildings; ++row) {
    const char* expected = GameData::kBuildingOrder[row];
    // The size test comes first to keep types[row] in range.
    if (row >= types.size() || std::strcmp(types[row].descriptor.name.c_str(), expected) != 0) {
      DataValues::report(kReadBuildings, element ? element : pugi::xml_node(document),
                         "row %u is not '%s': construction places would build other types", row,
                         expected);
      return;
    }
    element = element.next_sibling("building");
  }
}

}  // namespace

void readBuildingsFile(const pugi::xml_document& document) {
  GameDataTables& tables = GameDataTables::get();
  uint32_t grades = 0;
  for (pugi::xml_node building : document.children("building")) {
    grades += countChildren(building, "gameplay");
  }
  uint32_t types = countChildren(document, "building");
  tables.buildingTypes.reserve(types);
  tables.buildingGrades.reserve(grades);
  tables.buildingActionPoints.reserve(types);
  for (pugi::xml_node building : document.children("building")) {
    tables.buildingTypes.emplace_back();
    // Stays valid for this whole iteration, as buildingTypes grows only at the start of the next
    // one; the name handed on below lives in this row.
    BuildingType& type = tables.buildingTypes.back();
    GameData::readTypeDescriptor(building, type.descriptor);
    type.canBeConstructed = DataValues::readBool(building, "canbeconstructed", false);
    type.canBeCrashed = DataValues::readBool(building, "canbecrashed", false);
    readFrames(building, type);
    for (pugi::xml_node element : building.children("gameplay")) {
      tables.buildingGrades.emplace_back();
      readGameplay(element, type.descriptor.name, tables.buildingGrades.back());
    }
    readActionPoints(building, type.descriptor.name);
    readColliders(building, type);
  }
  // Has to wait for the whole file, since the next grade's row may come after the row that needs
  // it.
  copyUpgradeCosts(tables.buildingGrades);
  checkRowOrder(document, tables.buildingTypes);
}

}  // namespace orvu
