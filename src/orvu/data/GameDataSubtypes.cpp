// orvu::GameData's readers of "obstacles.xml", "exchangers.xml" and
// "decorations.xml": types with their subtype frames, action points by subtype
// and actions.
#include <cstdio>
#include <cstring>

#include "kavrion/game/strategy/Action.h"
#include "orvu/data/DataValues.h"
#include "orvu/data/GameData.h"
#include "orvu/data/GameDataTables.h"

namespace orvu {
namespace {

// The points of subtype k are the "actionpoint" children whose subtype text is
// exactly k in decimal (so "01" matches nothing); the others serve as the
// type's default list.
class PointQueries {
 public:
  // The query text refers to $subtype, which pugixml compiles only if the variable is already in
  // the set; calling variables() in the initializer registers it in time.
  PointQueries() : subtypeQuery_("./actionpoint[@subtype = $subtype]", variables()) {}

  // Reuses the compiled query by changing only the variable: subtype 2 is set as the text "2"
  // before evaluating. A uint32_t has at most ten digits, so the buffer holds it with its
  // terminator.
  pugi::xpath_node_set ofSubtype(const pugi::xml_node& element, uint32_t subtype) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", subtype);
    variables_.set("subtype", text);
    return subtypeQuery_.evaluate_node_set(element);
  }
  pugi::xpath_node_set ofDefault(const pugi::xml_node& element) {
    return defaultQuery_.evaluate_node_set(element);
  }

 private:
  pugi::xpath_variable_set* variables() {
    variables_.add("subtype", pugi::xpath_type_string);
    return &variables_;
  }

  // Must stay declared before subtypeQuery_: members are built in this order and the query's
  // initializer already uses the set. It is also destroyed after the query that refers to it.
  pugi::xpath_variable_set variables_;
  pugi::xpath_query subtypeQuery_;
  // Selects only points without the attribute. One whose subtype text matches no number asked for
  // ends up in neither list.
  pugi::xpath_query defaultQuery_{"./actionpoint[not(@subtype)]"};
};

template <typename Type>
void readSubtypeFrames(const pugi::xml_node& element, Type& type) {
  // Counts the same child name that the loop walks, which keeps index in range. A frame's index is
  // its subtype's position among the subtype elements.
  type.subtypeFrames.resize(countChildren(element, "subtype"));
  uint32_t index = 0;
  for (pugi::xml_node subtype : element.children("subtype")) {
    GameData::readObjectFrame(subtype, type.subtypeFrames[index++]);
  }
}

// An empty set adds no row, so a row in the table has at least one point.
void addPoints(std::vector<SubtypeActionPoints>& rows, const TypeName& name, int32_t subtype,
               const pugi::xpath_node_set& elements) {
  if (elements.empty()) return;
  rows.emplace_back();
  SubtypeActionPoints& row = rows.back();
  row.name = name;
  row.subtype = subtype;
  row.points.resize(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    GameData::readActionPoint(elements[i].node(), row.points[i]);
  }
}

void readActions(const pugi::xml_node& element, const TypeName& name,
                 std::vector<TypeAction>& rows) {
  for (pugi::xml_node action : element.children("action")) {
    rows.emplace_back();
    TypeAction& row = rows.back();
    row.name = name;
    const char* actionName = action.attribute("type").as_string();
    row.action = kavrion::game::strategy::actionFromName(actionName);
    // Action 0 results from "none" as well as from an unknown name, so the text decides whether to
    // report. The row is kept in both cases, cost included.
    if (row.action == 0 && std::strcmp(actionName, "none") != 0) {
      DataValues::report("orvu::GameData::readActions", action,
                         "type '%s' is not an action name: never found", actionName);
    }
    GameData::readActionCost(action, row.cost);
  }
}

// Overload resolution picks this function or the empty one below by the row's type, which lets
// readWorkedTypes serve both kinds.
void readExtra(const pugi::xml_node& element, ObstacleType& type) {
  type.steps = DataValues::readUInt(element, "steps", 1);
}

void readExtra(const pugi::xml_node&, ExchangerType&) {}

// Obstacles and exchangers: the type rows, their points and their actions.
template <typename Type>
void readWorkedTypes(const pugi::xml_document& document, const char* elementName,
                     std::vector<Type>& types, std::vector<SubtypeActionPoints>& points,
                     std::vector<TypeAction>& actions) {
  // Counts everything first so that the vectors can reserve once. A type with 3 subtypes and 2
  // actions adds 4 point rows, one per subtype and one for the default list, and 2 action rows.
  uint32_t rows = 0;
  uint32_t pointRows = 0;
  uint32_t actionRows = 0;
  for (pugi::xml_node element : document.children(elementName)) {
    ++rows;
    pointRows += countChildren(element, "subtype") + 1;  // at most one list per query
    actionRows += countChildren(element, "action");
  }
  types.reserve(rows);
  points.reserve(pointRows);
  actions.reserve(actionRows);
  // Shared by all elements, so the two queries are compiled once per document.
  PointQueries queries;
  for (pugi::xml_node element : document.children(elementName)) {
    types.emplace_back();
    Type& type = types.back();
    GameData::readTypeDescriptor(element, type.descriptor);
    readExtra(element, type);
    readSubtypeFrames(element, type);
    // Refers into the type row, which stays in place because types does not grow before the next
    // iteration.
    const TypeName& name = type.descriptor.name;
    for (uint32_t k = 0; k < type.subtypeCount(); ++k) {
      addPoints(points, name, static_cast<int32_t>(k), queries.ofSubtype(element, k));
    }
    // -1 marks the default list; it cannot clash with a subtype, as those count from 0.
    addPoints(points, name, -1, queries.ofDefault(element));
    readActions(element, name, actions);
  }
}

}  // namespace

void readObstaclesFile(const pugi::xml_document& document) {
  GameDataTables& tables = GameDataTables::get();
  readWorkedTypes(document, "obstacle", tables.obstacleTypes, tables.obstacleActionPoints,
                  tables.obstacleActions);
}

void readExchangersFile(const pugi::xml_document& document) {
  GameDataTables& tables = GameDataTables::get();
  readWorkedTypes(document, "exchanger", tables.exchangerTypes, tables.exchangerActionPoints,
                  tables.exchangerActions);
}

// Decorations have only a descriptor and subtype frames here, so they bypass readWorkedTypes with
// its point and action rows.
void readDecorationsFile(const pugi::xml_document& document) {
  std::vector<DecorationType>& types = GameDataTables::get().decorationTypes;
  types.reserve(countChildren(document, "decoration"));
  for (pugi::xml_node element : document.children("decoration")) {
    types.emplace_back();
    GameData::readTypeDescriptor(element, types.back().descriptor);
    readSubtypeFrames(element, types.back());
  }
}

}  // namespace orvu
