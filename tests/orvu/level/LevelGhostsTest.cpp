// The level's part in its ghosts and soldiers on small levels loaded from text:
// the ghost pass freeing a spawn place's count for a ghost that left but not for
// one killed, the statue forgetting a removed ghost, soldiers read from the file,
// and the malformed nodes of both, loaded bounded with one line each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvu/level/Level.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelSoldier.h"
#include "support/HauntedLevelFixture.h"

namespace orvu {
namespace {

class LevelGhosts : public test::HauntedLevelFixture {};

TEST_F(LevelGhosts, ALimitedPlaceSendsAnotherForOneThatLeftButNotForOneKilled) {
  load("<ghostspawnplace x='12' y='12' spawn_ghost_limit='3' ghost_type='red'/>");
  auto* place = find<GhostSpawnPlace>(level);
  level.updateObjects(0.01f);
  EXPECT_FLOAT_EQ(place->glowTimer, 0.5f);
  for (int i = 0; i < 4; ++i) level.updateObjects(0.01f);
  ASSERT_EQ(level.ghosts.size(), 3u);
  EXPECT_EQ(level.ghosts[0]->record.lives, GameData::tuning().redGhost.lives);
  // One leaves alive: its place sends one more.
  level.ghosts[0]->state = kGhostLeaving;
  level.ghosts[0]->fade = 0.0f;
  level.updateGhosts(0.01f);
  EXPECT_EQ(place->spawned, 2u);
  level.updateObjects(0.01f);
  level.updateObjects(0.01f);
  EXPECT_EQ(level.ghosts.size(), 3u);
  EXPECT_EQ(place->spawned, 3u);
  // One is killed: it keeps its place in the count.
  level.ghosts[1]->lives = 0;
  level.ghosts[1]->state = kGhostDying;
  level.ghosts[1]->fade = 0.0f;
  level.updateGhosts(0.01f);
  for (int i = 0; i < 3; ++i) level.updateObjects(0.01f);
  EXPECT_EQ(level.ghosts.size(), 2u);
  EXPECT_EQ(place->spawned, 3u);
  EXPECT_EQ(level.ghostsDestroyed, 1);
}

TEST_F(LevelGhosts, TheGhostPassClearsTheStatuesTargetItRemoves) {
  load("<construction type='orvu' grade='1' x='10' y='10'/>");
  auto* statue = find<LevelOrvu>(level);
  ASSERT_NE(statue, nullptr);
  LevelGhost* ghost = ghostAt(11, 10);
  ghost->state = kGhostFlying;
  statue->reloadCountdown = 0.0f;
  statue->tick(0.01f);
  ASSERT_EQ(statue->target, ghost);
  ghost->state = kGhostLeaving;
  ghost->fade = 0.0f;
  level.updateGhosts(0.01f);
  EXPECT_TRUE(level.ghosts.empty());
  EXPECT_EQ(statue->target, nullptr);
  // The strike's moment passes without a target.
  for (int i = 0; i < 100; ++i) statue->tick(0.01f);
  EXPECT_EQ(statue->target, nullptr);
}

TEST_F(LevelGhosts, SoldiersOfTheFileFaceTheirDirection) {
  const struct {
    const char* direction;
    int32_t x, y;
  } cases[] = {{"right", 1, 0}, {"down", 0, 1}, {"left", -1, 0}, {"up", 0, -1}, {"north", 0, -1}};
  std::string soldiers;
  for (int i = 0; i < 5; ++i) {
    soldiers +=
        "<soldier position='" + cell(6 + i, 10) + "' direction='" + cases[i].direction + "'/>";
  }
  load("<soldiers>" + soldiers + "</soldiers>");
  ASSERT_EQ(level.units.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    auto* soldier = dynamic_cast<LevelSoldier*>(level.units[size_t(i)]);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->cell, LevelGrid::cellIndex(6 + i, 10)) << cases[i].direction;
    EXPECT_EQ(soldier->facingX, cases[i].x) << cases[i].direction;
    EXPECT_EQ(soldier->facingY, cases[i].y) << cases[i].direction;
  }
}

// Malformed nodes load bounded: each row's body, its soldiers and ghost places,
// and the one diagnostic it gives.
TEST_F(LevelGhosts, MalformedNodesLoadBounded) {
  const struct {
    const char* label;
    std::string body;
    size_t soldiers;
    uint32_t minimumTask, maximumTask;
    const char* line;
  } cases[] = {
      {"task numbers past the three",
       "<ghostspawnplace x='3' y='9' minimum_level_task='4' maximumlevel_task='99'/>", 0, 0, 0,
       "orvu::GhostSpawnPlace::createFromXml: minimum_level_task 4 names no task; no condition"},
      {"a negative position", "<soldiers><soldier position='-1'/></soldiers>", 0, 0, 0,
       "orvu::LevelSoldier::createFromXml: position -1 is off the grid; no soldier"},
      {"a position past the grid", "<soldiers><soldier position='468'/></soldiers>", 0, 0, 0,
       "orvu::LevelSoldier::createFromXml: position 468 is off the grid; no soldier"},
      {"a soldier without attributes", "<soldiers><soldier/></soldiers>", 1, 0, 0, nullptr},
      {"no children", "<soldiers/><ghostspawnplace/>", 0, 0, 0, nullptr},
      {"task numbers within", "<ghostspawnplace x='3' y='9' minimum_level_task='3'/>", 0, 3, 0,
       nullptr},
  };
  for (const auto& c : cases) {
    startOver();
    takeLines();
    ASSERT_TRUE(loadLevel(level, c.body)) << c.label;
    level.state = kLevelPlaying;
    const std::vector<std::string> said = takeLines();
    EXPECT_EQ(level.units.size(), c.soldiers) << c.label;
    if (auto* place = find<GhostSpawnPlace>(level)) {
      EXPECT_EQ(place->minimumLevelTask, c.minimumTask) << c.label;
      EXPECT_EQ(place->maximumLevelTask, c.maximumTask) << c.label;
    }
    if (c.line) {
      ASSERT_FALSE(said.empty()) << c.label;
      EXPECT_EQ(said.front(), c.line) << c.label;
    } else {
      EXPECT_TRUE(said.empty()) << c.label << ": " << said.front();
    }
    for (int i = 0; i < 3; ++i) step(0.1f);
  }
}

}  // namespace
}  // namespace orvu
