// The malformed-data table (malformed/cases.txt, shared with tools/datacheck's
// host test): each fixture replaces one demo file; the load gives each
// diagnostic with its file and line, never crashes, and leaves usable values.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kavrion/game/strategy/LevelObject.h"
#include "support/GameDataTestSupport.h"

namespace orvu::test {
namespace {

using kavrion::Point;

// Loads the game data once for each malformed fixture and checks both what was logged and what can
// still be looked up. readTable turns the table's lines into rows, the test groups them by
// fixture, and each group is loaded with its fixture in place of one data file. Every row of the
// group must then match some logged line, after which the fixture's entry in valueChecks examines
// the data left by that load. The table and valueChecks must name the same fixtures, so a new one
// needs an entry in both.
struct Row {
  std::string fixture;
  std::string replaces;
  std::string gameLine;  // "-": the diagnostic names no line
  std::string gameSays;
};

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  // Only blanks are cut, not tabs, and text of blanks alone gives an empty string. In "  a b "
  // first is 2 and last is 4, so 3 characters are kept.
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<Row> readTable() {
  std::vector<Row> rows;
  std::istringstream table(fixtureFile("cases.txt"));
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> columns;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '|')) columns.push_back(trimmed(field));
    EXPECT_EQ(columns.size(), 6u) << line;
    // The failed check above does not stop the function, so the size is tested again before
    // columns are indexed. Columns 2 and 3 are not used here.
    if (columns.size() == 6) rows.push_back({columns[0], columns[1], columns[4], columns[5]});
  }
  return rows;
}

// What is left usable after each fixture's load (true: the load's result).
const std::map<std::string, std::function<void(bool)>>& valueChecks() {
  // Built once and shared by the calls, so iterators from separate calls belong to the same map.
  static const std::map<std::string, std::function<void(bool)>> checks = {
      {"broken_xml.xml",
       [](bool loaded) {
         EXPECT_FALSE(loaded);
         EXPECT_NE(GameData::findBuildingType("hut"), nullptr);        // before the error
         EXPECT_EQ(GameData::findBuildingType("oil_grove"), nullptr);  // after it
         EXPECT_NE(GameData::findDecorationType("bonfire"), nullptr);  // the chain goes on
       }},
      {"unknown_resource.xml",
       [](bool) {
         const GameData::ActionCost* step = GameData::findObstacleStepAction("rockheap", 1);
         // A failed ASSERT leaves only this lambda, so the other fixtures still run; it also keeps
         // a null pointer from being read below.
         ASSERT_NE(step, nullptr);
         EXPECT_EQ(step->drop.size(), 1u);
         EXPECT_EQ(step->drop.getAmount(GameData::resourceKind("rocks")), 8);
       }},
      {"few_resources.xml",
       [](bool) {
         EXPECT_EQ(GameData::resourceCount(), 7u);
         EXPECT_EQ(GameData::resourceAt(7), nullptr);
         EXPECT_EQ(GameData::findExchangerAction("gold_chest")->drop.size(), 2u);
       }},
      {"many_resources.xml",
       [](bool) {
         EXPECT_EQ(GameData::resourceCount(), GameData::kResourceKinds);
         EXPECT_EQ(GameData::resourceKind("heart_stone"), 63);
         EXPECT_EQ(GameData::resourceKind("spare_one"), 0) << "past the kinds: not a resource";
       }},
      {"collider_outside.xml",
       [](bool) {
         const BuildingType* bakery = GameData::findBuildingType("bakery");
         ASSERT_EQ(bakery->colliderMask.size(), 2u);
         EXPECT_TRUE(bakery->colliderBit(0));
         EXPECT_FALSE(bakery->colliderBit(1));
       }},
      {"short_polygon.xml",
       [](bool) {
         const ObjectFrame* frame = GameData::findDecorationType("pier")->subtypeFrame(0);
         EXPECT_FALSE(frame->boundPolygon);
         EXPECT_EQ(frame->boundShift, (Point{0, 0}));
       }},
      {"odd_polygon.xml",
       [](bool) {
         const ObjectFrame* frame = GameData::findDecorationType("pier")->subtypeFrame(0);
         ASSERT_TRUE(frame->boundPolygon);
         EXPECT_EQ(frame->boundPolygon->getPoints(),
                   (std::vector<Point>{{5, 5}, {15, 5}, {15, 0}}));
       }},
      {"long_name.xml",
       [](bool) {
         EXPECT_EQ(GameData::findExchangerType("a_visitor_whose_name_has_32bytes"), nullptr);
         // The refused entry must not be kept under an empty name either.
         EXPECT_EQ(GameData::findExchangerType(""), nullptr);
         EXPECT_NE(GameData::findExchangerType("chest"), nullptr);
       }},
      {"bad_values.xml",
       [](bool) {
         const ObstacleType* heap = GameData::findObstacleType("rockheap");
         EXPECT_EQ(heap->descriptor.width, 0);
         // Only the width falls to 0; the height beside it keeps its value.
         EXPECT_EQ(heap->descriptor.height, 2);
         EXPECT_EQ(heap->steps, 1u);
         const GameData::ActionPoints* points = GameData::findObstacleActionPoints("rockheap", 0);
         ASSERT_NE(points, nullptr);
         EXPECT_EQ((*points)[0].shift, (Point{0, 0}));
         EXPECT_EQ((*points)[0].priority, 0);
         EXPECT_FLOAT_EQ(GameData::findObstacleStepAction("rockheap", 1)->speed, 0.5f);
       }},
      {"huge_footprint.xml",
       [](bool) {
         const BuildingType* bakery = GameData::findBuildingType("bakery");
         EXPECT_EQ(bakery->descriptor.width, 0);
         EXPECT_EQ(bakery->descriptor.height, 0);
       }},
      {"building_order.xml",
       [](bool) {
         // Compares the text; EXPECT_EQ on two char pointers would compare addresses.
         EXPECT_STREQ(GameData::buildingTypeAt(0)->descriptor.name.c_str(), "hut");
         EXPECT_NE(GameData::findBuildingType("bakery"), nullptr);
       }},
      {"missing_ghosts.xml",
       [](bool loaded) {
         EXPECT_FALSE(loaded);
         EXPECT_EQ(GameData::tuning().userKickPower, 1u);
         EXPECT_FLOAT_EQ(GameData::tuning().dropAutotakeTimeout, 3.0f);
       }},
      {"tuning_defaults.xml",
       [](bool loaded) {
         EXPECT_TRUE(loaded);
         EXPECT_EQ(kavrion::game::strategy::LevelObject::getDropPacing().maxItemsCount, 1u);
         EXPECT_EQ(kavrion::game::strategy::LevelObject::getDropPacing().maxStepCount, 1u);
         EXPECT_TRUE(GameData::tuning().tree.defaultCost.isEmpty());
         EXPECT_EQ(GameData::tuning().tree.points.count(), 4u);
       }},
  };
  return checks;
}

// Adds nothing to GameDataTest; the separate class gives the test its own suite name.
class MalformedDataTest : public GameDataTest {};

TEST_F(MalformedDataTest, EachFixtureGivesItsDiagnosticsAndUsableValues) {
  std::vector<Row> rows = readTable();
  ASSERT_FALSE(rows.empty());
  std::map<std::string, std::vector<Row>> fixtures;
  for (const Row& row : rows) fixtures[row.fixture].push_back(row);
  // With equal counts and each fixture found below, no entry of valueChecks is left unused.
  EXPECT_EQ(fixtures.size(), valueChecks().size());
  for (const auto& [fixture, expected] : fixtures) {
    SCOPED_TRACE(fixture);
    // Lines from the previous load could otherwise satisfy this fixture's rows.
    loggedLines().clear();
    // One load serves all rows of the fixture, so the first row names the replaced file; a group
    // has at least the row that created it.
    bool loaded = loadWith(expected[0].replaces.c_str(), fixtureFile(fixture));
    for (const Row& row : expected) {
      // The colons on both sides pin the number: "a.xml:1: " is not found in "a.xml:12: ".
      std::string place = row.replaces + ":" + row.gameLine + ": ";
      bool found = false;
      for (const std::string& line : loggedLines()) {
        bool atPlace = row.gameLine == "-" || line.find(place) != std::string::npos;
        // Place and text must stand in the same logged line, though the order of the lines does
        // not matter.
        found = found || (atPlace && line.find(row.gameSays) != std::string::npos);
      }
      EXPECT_TRUE(found) << (row.gameLine == "-" ? "" : place) << row.gameSays << "\n" << log();
    }
    auto check = valueChecks().find(fixture);
    ASSERT_NE(check, valueChecks().end());
    check->second(loaded);
  }
}

}  // namespace
}  // namespace orvu::test
