// The packed levels played by the pointer alone, from the first click to the
// statistics window, their tasks met, without drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/input/Input.h"
#include "orvu/level/Level.h"
#include "support/FakeDrivers.h"
#include "support/LevelSolver.h"
#include "support/PackedLevelFixture.h"

namespace orvu::test {
namespace {

class LevelSolverTest : public PackedLevelPointerFixture,
                        public ::testing::WithParamInterface<std::string> {};

// Quest levels the player does not finish alone yet (the fog before the giant, the
// repair family's ruins, the hut's fire); their own play tests win them.
const char* const kPlayedByTheirOwnTests[] = {"levels/lvl06.xml", "levels/lvl07.xml",
                                              "levels/lvl09.xml",
                                              "levels/lvl28.xml",  // the ice dam's stages
                                              "levels/lvl49.xml",  // 10(A): the hut's fire again
                                              "levels/lvl68.xml",  // 29(A): the ice dam's stages
};

TEST_P(LevelSolverTest, PlaysThePackedLevelToItsEnd) {
  for (const char* name : kPlayedByTheirOwnTests) {
    if (GetParam() == name) GTEST_SKIP() << "played to its end by its own test";
  }
  Level level;
  ASSERT_TRUE(level.load(GetParam().c_str()));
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
  std::printf("%s: %zu orders, game %.0f s, %.0f s used of %.0f, gold within %.0f, grade %d\n",
              GetParam().c_str(), solver.orders.size(), solver.time(), level.statistics.timeUsed,
              level.settings.playtime, gold, level.statistics.grade);
}

// Every campaign level the content build makes: the files the level list takes.
std::vector<std::string> campaign() {
  std::vector<std::string> names;
  kavrion::filesystem::PackageProvider package(ORVU_BUILD_DIR "/bin/data.hpkg");
  for (int i = 0; i < 128; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/lvl%02d.xml", i);
    if (package.exists(name)) names.push_back(name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelSolverTest, ::testing::ValuesIn(campaign()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(7, 5);
                         });

}  // namespace
}  // namespace orvu::test
