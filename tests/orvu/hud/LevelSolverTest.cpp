// The packed levels played by the pointer alone, from the first click to the
// statistics window, their tasks met, without drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/input/Input.h"
#include "orvu/hud/ObjectInterfaceParts.h"
#include "orvu/level/Level.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "support/FakeDrivers.h"
#include "support/LevelSolver.h"
#include "support/PackedLevelFixture.h"

namespace orvu::test {
namespace {

class LevelSolverTest : public PackedLevelPointerFixture,
                        public ::testing::WithParamInterface<std::string> {
 protected:
  // The objects' own buttons, as the level screen has them: a burning hut's fire
  // is put out by its button, which its ring does not hold.
  void SetUp() override {
    PackedLevelPointerFixture::SetUp();
    hud::installObjectInterfaceMakers();
  }
  void TearDown() override {
    setObjectInterfaceMakers({});
    PackedLevelPointerFixture::TearDown();
  }
};

// Levels the pointer does not win in a run without drawing, whatever it orders:
// the visitors' deeds follow their animations, and this stage loads no atlas.
// Their own tests play them over a fixture's atlases.
const char* const kPlayedByTheirOwnTests[] = {"levels/lvl06.xml"};

// The level's play script, as the content build writes it from the one beside the
// map: none for most.
std::vector<LevelSolver::ScriptOrder> playScript(const std::string& file) {
  std::vector<LevelSolver::ScriptOrder> orders;
  EXPECT_TRUE(LevelSolver::readScript(ORVU_BUILD_DIR "/content-generated/play", file, &orders));
  return orders;
}

TEST_P(LevelSolverTest, PlaysThePackedLevelToItsEnd) {
  for (const char* name : kPlayedByTheirOwnTests) {
    if (GetParam() == name) GTEST_SKIP() << "played to its end by its own test";
  }
  Level level;
  ASSERT_TRUE(level.load(GetParam().c_str()));
  level.startPlay();
  LevelSolver solver(level);
  const std::vector<LevelSolver::ScriptOrder> script = playScript(GetParam());
  solver.follow(script);
  const bool ended = solver.play(1200.0f);
  std::string trail;
  for (const std::string& line : solver.orders) trail += line + "\n";
  for (const LevelTask& task : level.tasks) {
    trail += "task " + std::to_string(task.code) + " " + std::to_string(task.progress) + "/" +
             std::to_string(task.target) + "\n";
  }
  EXPECT_TRUE(ended) << "state " << level.state << " after " << solver.time() << " s\n" << trail;
  for (const LevelTask& task : level.tasks) EXPECT_TRUE(task.isMet()) << task.code;
  EXPECT_EQ(solver.scriptedGiven(), script.size()) << "the play script's orders all given";
  // Within the gold time the grade is perfect: the levels are meant to be won so.
  const float gold = level.settings.goldtime * level.settings.playtime;
  EXPECT_LE(level.statistics.timeUsed, gold) << trail;
  EXPECT_EQ(level.statistics.grade, 5);
  std::printf("%s: %zu orders (%zu scripted), game %.0f s, %.0f s used of %.0f, gold within %.0f, "
              "grade %d\n",
              GetParam().c_str(), solver.orders.size(), script.size(), solver.time(),
              level.statistics.timeUsed, level.settings.playtime, gold, level.statistics.grade);
}

// A play script the level tool did not write is refused whole, with its line.
TEST(LevelSolverScriptTest, AMalformedScriptIsRefusedWhole) {
  struct Case {
    const char* text;
    bool good;
    size_t orders;
  };
  const Case cases[] = {
      {"# Made by tools/level-make\n16 14 32\n16 14 4\n", true, 2},
      {"", true, 0},
      {"16 14 32\r\n9 9 512\r\n", true, 2},
      {"16 14\n", false, 0},          // no action
      {"16 14 3\n", false, 0},        // two bits
      {"16 14 0\n", false, 0},        // none
      {"16 14 64\n", false, 0},       // no action has the bit
      {"16 14 131072\n", false, 0},   // past the actions
      {"-1 14 1\n", false, 0},        // outside the grid
      {"0 27 1\n", false, 0},         // past the last row
      {"16 14 1 9\n", false, 0},      // a fourth field
      {"sixteen 14 1\n", false, 0},   // no number
      {"16 14 32\nx\n", false, 0},   // a good line, then a bad one: none kept
      {"99999999999999999999 1 1\n", false, 0},
  };
  for (const Case& c : cases) {
    std::vector<LevelSolver::ScriptOrder> orders;
    EXPECT_EQ(LevelSolver::parseScript(c.text, &orders), c.good) << c.text;
    EXPECT_EQ(orders.size(), c.orders) << c.text;
  }
  std::vector<LevelSolver::ScriptOrder> orders;
  ASSERT_TRUE(LevelSolver::parseScript("16 14 32\n", &orders));
  EXPECT_EQ(orders[0].cell.x, 16);
  EXPECT_EQ(orders[0].cell.y, 14);
  EXPECT_EQ(orders[0].action, 32u);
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
