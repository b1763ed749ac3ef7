// The cave of the Miru as the content build packs it, played by the pointer alone
// from the first click to the end: the cave's repair seals its spawn places, the
// ghosts are clicked, the wizard's deals charge the staff by his price from the
// charge its level starts it with, and the full staff's beam dissolves the
// creatures before the last task is met. Both cave levels: the last voyage and
// its hidden alternative with the staff half charged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/input/Input.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/Level40Miru.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelQuestMiruCave.h"
#include "orvu/objects/LevelQuestStaff.h"
#include "support/FakeDrivers.h"
#include "support/LevelSolver.h"
#include "support/PackedLevelFixture.h"

namespace orvu {
namespace {

namespace input = kavrion::input;

constexpr float kFrame = test::LevelSolver::kFrame;
constexpr int32_t kPrice = 2;  // mana a deal, the charge it gives

struct CaveLevel {
  const char* file;
  int32_t startCharge;
  std::vector<int32_t> charges;  // after each deal
  float playtime;                // seconds
  float goldtime;                // share of the play time
  int32_t ghosts;                // the ghosts' task
};

class StaffQuestLevelTest : public test::PackedLevelFixture,
                            public ::testing::WithParamInterface<CaveLevel> {
 protected:
  void SetUp() override {
    PackedLevelFixture::SetUp();
    input::Settings settings;
    settings.devices = input::kMouse;
    settings.mouseDriver = &mouse_;
    ASSERT_TRUE(input::init(settings));
  }
  void TearDown() override {
    input::shutdown();
    PackedLevelFixture::TearDown();
  }

  input::FakeMouse mouse_;
};

TEST_P(StaffQuestLevelTest, TheSealedCaveAndTheChargedStaffEndTheLevel) {
  const CaveLevel& c = GetParam();
  Level level;
  ASSERT_TRUE(level.load(c.file));
  auto* cave = find<LevelQuestMiruCave>(level);
  auto* staff = find<LevelQuestStaff>(level);
  auto* wizard = find<LevelWizard>(level);
  auto* creatures = find<Level40Miru>(level);
  ASSERT_NE(cave, nullptr);
  ASSERT_NE(staff, nullptr);
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(creatures, nullptr);
  EXPECT_EQ(find<Level40Miru>(level, 1), nullptr) << "one swarm, the one the staff reaches";
  EXPECT_TRUE(cave->destroyed);
  EXPECT_EQ(staff->chargeCount, c.startCharge);
  EXPECT_EQ(wizard->cost.cost.getAmount(GameData::resourceKind("mana")), kPrice);
  for (const LevelTask& task : level.tasks) EXPECT_GT(task.target, 0) << "three tasks";
  EXPECT_EQ(level.tasks[2].target, c.ghosts);
  // The play time and the gold share the plan gives the level.
  EXPECT_EQ(level.settings.playtime, c.playtime);
  EXPECT_FLOAT_EQ(level.settings.goldtime, c.goldtime);

  level.startPlay();
  test::LevelSolver solver(level);
  std::vector<int32_t> charges;
  bool sealed = false;
  uint32_t spawnedWhenSealed[LevelQuestMiruCave::kSpawnPlaces] = {};
  bool beam = false;
  bool diedInTheBeam = false;
  bool completedBeforeDeath = false;
  for (float t = 0.0f; t < 600.0f && !solver.ended(); t += kFrame) {
    solver.frame();
    if (staff->chargeCount != (charges.empty() ? c.startCharge : charges.back())) {
      charges.push_back(staff->chargeCount);
    }
    if (cave->decoration && !sealed) {
      sealed = true;
      for (uint32_t i = 0; i < LevelQuestMiruCave::kSpawnPlaces; ++i) {
        if (GhostSpawnPlace* place = cave->spawnPlaces[i]) spawnedWhenSealed[i] = place->spawned;
      }
    }
    if (staff->chargeCount == LevelQuestStaff::kFullCharge && staff->light.isActive()) {
      beam = true;
      diedInTheBeam |= creatures->dead;
    }
    completedBeforeDeath |= staff->isCompleted() && !creatures->dead;
  }
  std::string trail;
  for (const std::string& line : solver.orders) trail += line + "\n";
  ASSERT_TRUE(solver.ended()) << "state " << level.state << "\n" << trail;

  // The cave sealed: its two spawn places stopped and sent nothing after.
  ASSERT_TRUE(sealed);
  EXPECT_FALSE(cave->destroyed);
  int linked = 0;
  for (uint32_t i = 0; i < LevelQuestMiruCave::kSpawnPlaces; ++i) {
    if (GhostSpawnPlace* place = cave->spawnPlaces[i]) {
      ++linked;
      EXPECT_TRUE(place->stopped);
      EXPECT_EQ(place->spawned, spawnedWhenSealed[i]);
    }
  }
  EXPECT_EQ(linked, 2) << "the crack's spawn place lies out of the cave's reach";
  // The staff: charged deal by deal by the wizard's price up to full, never past it.
  EXPECT_EQ(charges, c.charges);
  EXPECT_TRUE(staff->decoration);
  EXPECT_TRUE(wizard->decoration);
  EXPECT_EQ(wizard->getAvailableActions(), 0u) << "no deal after the full charge";
  // The beam first, then the creatures' death; the task two seconds past the beam.
  EXPECT_TRUE(beam);
  EXPECT_FALSE(diedInTheBeam);
  EXPECT_TRUE(creatures->dead);
  EXPECT_FALSE(completedBeforeDeath);
  EXPECT_TRUE(staff->isCompleted());
  EXPECT_GE(level.ghostsDestroyed, c.ghosts) << "ghosts clicked";
  for (const LevelTask& task : level.tasks) EXPECT_TRUE(task.isMet()) << task.code;
  EXPECT_EQ(level.statistics.grade, 5) << "within the gold time\n" << trail;

  level.statisticsWindowShown = false;
  level.newArtefactWindowShown = false;
  for (int frame = 0; frame < 10 && level.state != kLevelDone; ++frame) {
    level.update(kFrame, {-5000, -5000});
  }
  EXPECT_EQ(level.state, kLevelDone);
}

INSTANTIATE_TEST_SUITE_P(
    Caves, StaffQuestLevelTest,
    ::testing::Values(CaveLevel{"levels/lvl39.xml", 0, {2, 4, 6, 8, 10}, 1200.0f, 0.4f, 2},
                      CaveLevel{"levels/lvl79.xml", 5, {7, 9, 10}, 1020.0f, 0.35f, 3}),
    [](const ::testing::TestParamInfo<CaveLevel>& info) {
      return std::string(info.param.file).substr(7, 5);
    });

}  // namespace
}  // namespace orvu
