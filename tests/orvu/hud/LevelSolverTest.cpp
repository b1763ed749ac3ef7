// The packed levels played by the pointer alone, from the first click to the
// statistics window, their tasks met, without drawing.
#include <gtest/gtest.h>

#include <string>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/input/Input.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "support/FakeDrivers.h"
#include "support/LevelObjectsFixture.h"
#include "support/LevelSolver.h"

namespace orvu::test {
namespace {

class LevelSolverTest : public LevelObjectsFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    kavrion::input::Settings settings;
    settings.devices = kavrion::input::kMouse;
    settings.mouseDriver = &mouse_;
    ASSERT_TRUE(kavrion::input::init(settings));
    kavrion::filesystem::removeProvider(&files_);
    ASSERT_TRUE(kavrion::filesystem::addProvider(&package_));
    GameData::free();
    ASSERT_TRUE(GameData::load());
  }
  void TearDown() override {
    kavrion::filesystem::removeProvider(&package_);
    kavrion::filesystem::addProvider(&files_);
    kavrion::input::shutdown();
    LevelObjectsFixture::TearDown();
  }

  kavrion::input::FakeMouse mouse_;
  kavrion::filesystem::PackageProvider package_{ORVU_BUILD_DIR "/bin/data.hpkg"};
};

TEST_P(LevelSolverTest, PlaysThePackedLevelToItsEnd) {
  Level level;
  ASSERT_TRUE(level.load(GetParam()));
  level.startPlay();
  LevelSolver solver(level);
  const bool ended = solver.play(1200.0f);
  std::string trail;
  for (const std::string& line : solver.orders) trail += line + "\n";
  for (const LevelTask& task : level.tasks) {
    trail += "task " + std::to_string(task.code) + " " + std::to_string(task.progress) + "/" +
             std::to_string(task.target) + "\n";
  }
  EXPECT_TRUE(ended) << "state " << level.state << " after " << solver.time() << " s\n" << trail;
  for (const LevelTask& task : level.tasks) EXPECT_TRUE(task.isMet()) << task.code;
  // Within the gold time the grade is perfect: the levels are meant to be won so.
  const float gold = level.settings.goldtime * level.settings.playtime;
  EXPECT_LE(level.statistics.timeUsed, gold) << trail;
  EXPECT_EQ(level.statistics.grade, 5);
  std::printf("%s: %zu orders, %.0f s used of %.0f, gold within %.0f, grade %d\n", GetParam(),
              solver.orders.size(), level.statistics.timeUsed, level.settings.playtime, gold,
              level.statistics.grade);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelSolverTest,
                         ::testing::Values("levels/lvl00.xml", "levels/lvl01.xml", "levels/lvl02.xml",
                                           "levels/lvl03.xml", "levels/lvl04.xml", "levels/lvl05.xml"));

}  // namespace
}  // namespace orvu::test
