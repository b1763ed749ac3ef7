#pragma once
// Inside orvu::GameData: the process-wide tables and the readers of the single
// files, shared by the GameData*.cpp files.
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "orvu/data/BuildingType.h"
#include "orvu/data/ObjectTypes.h"
#include "orvu/data/Tuning.h"

namespace orvu {

struct GameDataTables {
  std::vector<ResourceType> resources;
  // Name to kind, over the rows' own buffers; used while the names are unique.
  std::unordered_map<std::string_view, int32_t> resourceKinds;
  bool resourceNamesUnique = true;
  std::vector<BuildingType> buildingTypes;
  std::vector<BuildingGrade> buildingGrades;
  std::vector<BuildingActionPoints> buildingActionPoints;
  std::vector<ObstacleType> obstacleTypes;
  std::vector<SubtypeActionPoints> obstacleActionPoints;
  std::vector<TypeAction> obstacleActions;
  std::vector<ExchangerType> exchangerTypes;
  std::vector<SubtypeActionPoints> exchangerActionPoints;
  std::vector<TypeAction> exchangerActions;
  std::vector<DecorationType> decorationTypes;
  Tuning tuning;

  static GameDataTables& get();
};

// The readers of the object files: the rows of one parsed document.
void readResourcesFile(const pugi::xml_document& document);
void readBuildingsFile(const pugi::xml_document& document);
void readDecorationsFile(const pugi::xml_document& document);
void readExchangersFile(const pugi::xml_document& document);
void readObstaclesFile(const pugi::xml_document& document);

// The number of elements of that name among the node's children.
uint32_t countChildren(const pugi::xml_node& node, const char* name);
// A null or empty name is never found.
bool sameName(const TypeName& rowName, const char* name);

}  // namespace orvu
