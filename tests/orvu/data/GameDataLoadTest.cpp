// The load as a whole: the chain of object files, what it installs in the
// engine, the demo data (also as packed into "data.hpkg") and repeated loads.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/game/strategy/LevelCamera.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "orvu/data/GameDataTables.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelObstacle.h"
#include "support/GameDataTestSupport.h"

namespace orvu::test {
namespace {

using kavrion::Point;
using kavrion::game::strategy::LevelCamera;
using kavrion::game::strategy::LevelObject;

// Resources and buildings are counted; the other three tables are probed through one row each that
// the demo data is known to hold.
struct RowCounts {
  uint32_t resources;
  uint32_t buildings;
  bool decorations;
  bool exchangers;
  bool obstacles;
};

RowCounts counts() {
  return {GameData::resourceCount(), GameData::buildingTypeCount(),
          GameData::findDecorationType("bonfire") != nullptr,
          GameData::findExchangerType("chest") != nullptr,
          GameData::findObstacleType("drytreeh") != nullptr};
}

class GameDataLoadTest : public GameDataTest {};

// Resources are read before buildings, so they are complete when the buildings file fails. The
// failure stops the decoration, exchanger and obstacle tables, but the settings are still read,
// which the autotake timeout of 6 shows. The load as a whole returns false, and lookups in the
// empty tables give null or 0.
TEST_F(GameDataLoadTest, WithoutBuildingsTheLaterTablesAreNotReadButTheTuningIs) {
  putDemoData("buildings.xml");
  EXPECT_FALSE(GameData::load());
  RowCounts read = counts();
  EXPECT_EQ(read.resources, GameData::kResourceKinds);
  EXPECT_EQ(read.buildings, 0u);
  EXPECT_FALSE(read.decorations);
  EXPECT_FALSE(read.exchangers);
  EXPECT_FALSE(read.obstacles);
  EXPECT_EQ(GameData::findBuildingType("bakery"), nullptr);
  EXPECT_EQ(GameData::buildingTypeAt(0), nullptr);
  EXPECT_EQ(GameData::findBuildingGrade("bakery", 1), nullptr);
  EXPECT_FLOAT_EQ(GameData::tuning().dropAutotakeTimeout, 6.0f);
  EXPECT_TRUE(logged("can't open 'buildings.xml'")) << log();
}

TEST_F(GameDataLoadTest, LoadInstallsTheGamesHooksAndClearsTheCameraMargins) {
  // The margins start non-zero and both hooks start null, so the checks below pass only if the
  // load itself sets them.
  LevelCamera::setMargins({30, 40}, {50, 60});
  LevelObject::setFactoryCallback(nullptr);
  LevelObject::setCellPointFunction(nullptr);
  putDemoData();
  EXPECT_TRUE(GameData::load());
  EXPECT_EQ(LevelCamera::getNearMargin(), (Point{0, 0}));
  EXPECT_EQ(LevelCamera::getFarMargin(), (Point{0, 0}));
  EXPECT_EQ(LevelObject::getFactoryCallback(), &GameData::createLevelObjectFromXml);
  EXPECT_EQ(LevelObject::getCellPointFunction(), &LevelGrid::cellPoint);
  // The engine's reading of an element now goes through the game's classes.
  pugi::xml_document level;
  ASSERT_TRUE(level.load_string("<obstacle type='drytreeh' x='3' y='4'/>"));
  // createFromXml reaches the obstacle class through the factory callback that the load installed,
  // so the level element can only be read this way after a load.
  LevelObject* object = LevelObject::createFromXml(level.first_child());
  ASSERT_NE(dynamic_cast<LevelObstacle*>(object), nullptr);
  EXPECT_EQ(object->cell, (Point{3, 4}));
  object->release();
}

// The second round loads without a free in between. The building count stays at 24 instead of
// doubling, so a load replaces the earlier rows. The log is checked after both rounds, so a
// repeated load must not report anything either.
TEST_F(GameDataLoadTest, TheDemoDataLoadCleanlyAgainAndAgain) {
  putDemoData();
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(GameData::load());
    EXPECT_EQ(GameData::resourceCount(), GameData::kResourceKinds);
    EXPECT_EQ(GameData::buildingTypeCount(), 24u);
    ASSERT_NE(GameData::buildingTypeAt(5), nullptr);
    EXPECT_STREQ(GameData::buildingTypeAt(5)->descriptor.name.c_str(), "quarry");
  }
  EXPECT_EQ(log(), "");
  // After the free the lookups still work but find nothing.
  GameData::free();
  EXPECT_EQ(GameData::resourceCount(), 0u);
  EXPECT_EQ(GameData::findObstacleType("drytreeh"), nullptr);
}

// The package the content build makes from content/data.
TEST_F(GameDataLoadTest, ThePackedDemoDataLoad) {
  // The fixture's provider is taken out first, so the data can come only from the package and not
  // from the loose files in memory.
  kavrion::filesystem::removeProvider(&files_);
  kavrion::filesystem::PackageProvider package(ORVU_BUILD_DIR "/bin/data.hpkg");
  ASSERT_TRUE(kavrion::filesystem::addProvider(&package));
  // The result is kept and checked later, so that the package, a local object, is unregistered and
  // the fixture's provider is back before a check can fail.
  bool loaded = GameData::load();
  kavrion::filesystem::removeProvider(&package);
  ASSERT_TRUE(kavrion::filesystem::addProvider(&files_));
  EXPECT_TRUE(loaded) << log();
  EXPECT_EQ(log(), "");
  // The rows of each file.
  const GameDataTables& tables = GameDataTables::get();
  EXPECT_EQ(tables.resources.size(), GameData::kResourceKinds);
  EXPECT_EQ(tables.buildingTypes.size(), 24u);
  // Each grade is a row of its own, so there are more of these than the 24 types.
  EXPECT_EQ(tables.buildingGrades.size(), 43u);  // arable, oil grove and statue up to grade 4
  EXPECT_EQ(tables.buildingActionPoints.size(), 24u);
  EXPECT_EQ(tables.decorationTypes.size(), 9u);
  EXPECT_EQ(tables.exchangerTypes.size(), 9u);
  EXPECT_EQ(tables.exchangerActions.size(), 10u);
  EXPECT_EQ(tables.obstacleTypes.size(), 7u);
  EXPECT_EQ(tables.obstacleActions.size(), 12u);
  // The order is checked as well as the names, because building rows are also reached by index;
  // 'orvu' must be at row 2.
  const char* names[] = {"bakery", "hut", "orvu", "oil_grove", "arable", "quarry"};
  for (uint32_t row = 0; row < 6; ++row) {
    EXPECT_STREQ(GameData::buildingTypeAt(row)->descriptor.name.c_str(), names[row]);
  }
  EXPECT_EQ(GameData::findObstacleType("rockheap")->steps, 3u);
  EXPECT_STREQ(GameData::findDecorationType("square43")->descriptor.ground.c_str(),
               "spring/square_tiles.tai");
  // The lookup gives null when there are no points, so it is asserted before the next line
  // dereferences it.
  ASSERT_NE(GameData::findObstacleActionPoints("rockheap", 0), nullptr);
  EXPECT_STREQ((*GameData::findObstacleActionPoints("rockheap", 0))[0].animationName.c_str(),
               "kirka_right");
  EXPECT_NE(GameData::findExchangerAction("wizard"), nullptr);
}

}  // namespace
}  // namespace orvu::test
