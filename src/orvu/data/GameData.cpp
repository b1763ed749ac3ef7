// orvu::GameData: the load of the data files as a whole, the resource table and
// the resource-amount lists, and the lookups.
#include "orvu/data/GameData.h"

#include <algorithm>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelCamera.h"
#include "orvu/data/DataDocument.h"
#include "orvu/data/GameDataTables.h"
#include "orvu/data/LevelGrid.h"

namespace orvu {
namespace {

using kavrion::game::strategy::ActionCost;
using kavrion::game::strategy::LevelCamera;
using kavrion::game::strategy::LevelObject;
using kavrion::game::strategy::Resource;

// Fills the shared GameDataTables from the data files and answers lookups in it. load empties the
// tables, hands each parsed document to its file's reader while a Reading makes it current, then
// reads the tuning values and installs the engine's callbacks. Name lookups walk the rows in
// order, so the first match wins, and return pointers into the tables, which a further load or
// free makes invalid. The resources come first because amounts are stored under the row numbers of
// their table.
constexpr const char* kLoad = "orvu::GameData::load";

struct ObjectFile {
  const char* name;
  void (*read)(const pugi::xml_document& document);
};

// In this order: the later files read resource names, and a missing file ends
// the chain.
const ObjectFile kObjectFiles[] = {
    {"resources.xml", readResourcesFile},     {"buildings.xml", readBuildingsFile},
    {"decorations.xml", readDecorationsFile}, {"exchangers.xml", readExchangersFile},
    {"obstacles.xml", readObstaclesFile},
};

template <typename Row>
const Row* findByName(const std::vector<Row>& rows, const char* name) {
  for (const Row& row : rows) {
    if (sameName(row.descriptor.name, name)) return &row;
  }
  return nullptr;
}

// Two passes, so that a row of the exact subtype wins wherever it stands; only then does a row of
// subtype -1, the type's default, count. With rows for -1 and 2, subtype 2 gets its own row and
// subtype 5 gets the default.
const GameData::ActionPoints* findSubtypePoints(const std::vector<SubtypeActionPoints>& rows,
                                                const char* name, int32_t subtype) {
  for (const SubtypeActionPoints& row : rows) {
    if (row.subtype == subtype && sameName(row.name, name)) return &row.points;
  }
  for (const SubtypeActionPoints& row : rows) {
    if (row.subtype == -1 && sameName(row.name, name)) return &row.points;
  }
  return nullptr;
}

// The n-th (from 1) default action of a type.
const ActionCost* findDefaultAction(const std::vector<TypeAction>& rows, const char* name,
                                    uint32_t n) {
  for (const TypeAction& row : rows) {
    if (row.action != kavrion::game::strategy::kActionDefault || !sameName(row.name, name)) {
      continue;
    }
    // n counts down over the matching rows: from 2, the first match makes it 1 and the second 0,
    // which is the row returned. It must start at 1 or more, since 0 would wrap round to
    // 4294967295.
    if (--n == 0) return &row.cost;
  }
  return nullptr;
}

}  // namespace

const char* const GameData::kBuildingOrder[kOrderedBuildings] = {
    "bakery", "hut", "orvu", "oil_grove", "arable", "quarry"};

// Built on the first call, so it doesn't depend on the order in which globals of different source
// files are initialised.
GameDataTables& GameDataTables::get() {
  static GameDataTables tables;
  return tables;
}

uint32_t countChildren(const pugi::xml_node& node, const char* name) {
  uint32_t count = 0;
  for (pugi::xml_node child = node.child(name); child; child = child.next_sibling(name)) ++count;
  return count;
}

// A null or empty name matches nothing, so a row whose own name is empty can't be found by name.
bool sameName(const TypeName& rowName, const char* name) {
  return name && name[0] && std::strcmp(rowName.c_str(), name) == 0;
}

bool GameData::load() {
  free();
  bool complete = true;
  for (const ObjectFile& file : kObjectFiles) {
    DataDocument document;
    if (!document.load(file.name, kLoad)) {
      kavrion::log("%s: '%s' and the files after it are not read", kLoad, file.name);
      complete = false;
      break;
    }
    // An XML error makes the result false but doesn't end the loop: the reader still gets what was
    // parsed before the error.
    complete = complete && document.parsed();
    // Declared after document and so destroyed before it, which keeps current() from pointing at a
    // document that is gone. It must exist before the reader runs, or the diagnostics would have
    // no file and line.
    DataDocument::Reading reading(document);
    file.read(document.xml());
  }
  // Called on its own line: inside "complete && loadTuning()" it would be skipped after a failed
  // object file.
  bool tuned = loadTuning();
  LevelCamera::setMargins({0, 0}, {0, 0});
  LevelObject::setFactoryCallback(createLevelObjectFromXml);
  LevelObject::setCellPointFunction(LevelGrid::cellPoint);
  return complete && tuned;
}

void GameData::free() {
  // Built-in values and empty tables; the vectors give their memory back.
  GameDataTables::get() = GameDataTables();
}

// 0 is both the first kind and the answer for an unknown name, so the result alone doesn't show
// whether the name was found.
int32_t GameData::resourceKind(const char* name) {
  if (!name) return 0;
  const std::vector<ResourceType>& resources = GameDataTables::get().resources;
  for (uint32_t kind = 0; kind < resources.size(); ++kind) {
    if (std::strcmp(resources[kind].name.c_str(), name) == 0) return static_cast<int32_t>(kind);
  }
  return 0;
}

const ResourceType* GameData::resourceAt(int32_t kind) {
  const std::vector<ResourceType>& resources = GameDataTables::get().resources;
  if (kind < 0 || static_cast<uint32_t>(kind) >= resources.size()) return nullptr;
  return &resources[static_cast<uint32_t>(kind)];
}

uint32_t GameData::resourceCount() {
  return static_cast<uint32_t>(GameDataTables::get().resources.size());
}

void GameData::readResourceAmounts(const pugi::xml_node& element, ResourceList& list) {
  readAmounts(element, list, false, nullptr);
}

// Kind by kind, the element's attribute of the resource's name. With unique
// names this is the same as walking the element's attributes once: an attribute
// that names a resource gives its kind (the first of a repeated attribute counts),
// and the list is sorted by kind afterwards.
void GameData::readAmounts(const pugi::xml_node& element, ResourceList& list, bool reportUnknown,
                           const char* except) {
  list.entries.clear();
  if (!element) return;
  const GameDataTables& tables = GameDataTables::get();
  // When names repeat, one attribute counts for each row that bears its name, while the lookup in
  // resourceKinds finds a single kind. So this loop adds the entries, and the loop over the
  // attributes then only reports the unknown names.
  if (!tables.resourceNamesUnique) {
    for (uint32_t kind = 0; kind < tables.resources.size(); ++kind) {
      const char* name = tables.resources[kind].name.c_str();
      if (!name[0]) continue;  // a name too long for its row
      int32_t amount = DataValues::readInt(element, name, 0);
      if (amount != 0) list.entries.push_back({static_cast<int32_t>(kind), amount});
    }
  }
  for (pugi::xml_attribute attribute : element.attributes()) {
    const char* name = attribute.name();
    auto found = tables.resourceKinds.find(name);
    if (found == tables.resourceKinds.end()) {
      if (reportUnknown && !(except && std::strcmp(name, except) == 0)) {
        DataValues::report("orvu::GameData::readResourceList", element,
                           "'%s' is not a resource of 'resources.xml': not read", name);
      }
      continue;
    }
    // attribute(name) returns the first attribute of that name, so a later one of the same name
    // differs from it and is passed over.
    if (!tables.resourceNamesUnique || element.attribute(name) != attribute) continue;
    int32_t amount = DataValues::readInt(element, attribute, 0);
    // A text that is no integer also comes back as 0, so it is reported by readInt and adds no
    // entry.
    if (amount != 0) list.entries.push_back({found->second, amount});
  }
  // Entries arrive in the order the attributes are written: kinds 5, 2 become 2, 5.
  std::stable_sort(list.entries.begin(), list.entries.end(),
                   [](const Resource& a, const Resource& b) { return a.kind < b.kind; });
}

void GameData::writeResourceAmounts(const ResourceList& list, pugi::xml_node element) {
  for (const Resource& resource : list.entries) {
    if (resource.amount <= 0) continue;
    const ResourceType* type = resourceAt(resource.kind);
    // A row within the table can still have an empty name, which can't serve as an attribute name.
    if (!type || type->name.isEmpty()) {
      kavrion::log("%s: resource kind %d is not in the table: not written",
                   "orvu::GameData::writeResourceAmounts", resource.kind);
      continue;
    }
    element.append_attribute(type->name.c_str()).set_value(resource.amount);
  }
}

const BuildingType* GameData::findBuildingType(const char* name) {
  return findByName(GameDataTables::get().buildingTypes, name);
}

const BuildingType* GameData::buildingTypeAt(uint32_t index) {
  const std::vector<BuildingType>& types = GameDataTables::get().buildingTypes;
  return index < types.size() ? &types[index] : nullptr;
}

uint32_t GameData::buildingTypeCount() {
  return static_cast<uint32_t>(GameDataTables::get().buildingTypes.size());
}

const BuildingGameplay* GameData::findBuildingGrade(const char* name, uint32_t grade) {
  for (const BuildingGrade& row : GameDataTables::get().buildingGrades) {
    if (row.grade == grade && sameName(row.name, name)) return &row.gameplay;
  }
  return nullptr;
}

const GameData::ActionPoints* GameData::findBuildingActionPoints(const char* name) {
  for (const BuildingActionPoints& row : GameDataTables::get().buildingActionPoints) {
    if (sameName(row.name, name)) return &row.points;
  }
  return nullptr;
}

const ObstacleType* GameData::findObstacleType(const char* name) {
  return findByName(GameDataTables::get().obstacleTypes, name);
}

const ActionCost* GameData::findObstacleStepAction(const char* name, uint32_t step) {
  // Steps count from 1; a 0 would wrap in the countdown of findDefaultAction.
  if (step == 0) return nullptr;
  return findDefaultAction(GameDataTables::get().obstacleActions, name, step);
}

const GameData::ActionPoints* GameData::findObstacleActionPoints(const char* name,
                                                                 int32_t subtype) {
  return findSubtypePoints(GameDataTables::get().obstacleActionPoints, name, subtype);
}

const ExchangerType* GameData::findExchangerType(const char* name) {
  return findByName(GameDataTables::get().exchangerTypes, name);
}

const ActionCost* GameData::findExchangerAction(const char* name) {
  return findDefaultAction(GameDataTables::get().exchangerActions, name, 1);
}

const GameData::ActionPoints* GameData::findExchangerActionPoints(const char* name,
                                                                  int32_t subtype) {
  return findSubtypePoints(GameDataTables::get().exchangerActionPoints, name, subtype);
}

const DecorationType* GameData::findDecorationType(const char* name) {
  return findByName(GameDataTables::get().decorationTypes, name);
}

// The reference outlasts load and free, since both assign to the same tables object; only the
// values behind it change.
const Tuning& GameData::tuning() { return GameDataTables::get().tuning; }

}  // namespace orvu
