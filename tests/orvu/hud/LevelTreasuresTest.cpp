// The treasures of the heartland's and the coast's levels as the content build
// packs them: each level gives its one artefact, from a chest the player opens or
// as the reward the stock holds, and the pointer-only player ends on the
// new-artefact window showing it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "orvu/data/GameData.h"
#include "orvu/data/UserProfile.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelExchanger.h"
#include "support/FakeDrivers.h"
#include "support/LevelSolver.h"
#include "support/PackedLevelFixture.h"

namespace orvu::test {
namespace {

struct Treasure {
  const char* file;
  const char* artefact;
  bool inChest;  // else the stock holds it from the start
};

// The levels the pointer-only player wins alone (the exchangers', the repair and
// the burning hut's levels have their own play tests).
const Treasure kTreasures[] = {
    {"levels/lvl05.xml", "ember_necklace", true},   {"levels/lvl08.xml", "stone_ring", true},
    {"levels/lvl10.xml", "harvest_bracelet", true}, {"levels/lvl11.xml", "reed_amulet", true},
    {"levels/lvl12.xml", "cloud_anklet", false},    {"levels/lvl13.xml", "owl_feather_band", true},
    {"levels/lvl14.xml", "rope_belt", false},       {"levels/lvl15.xml", "vine_bangle", true},
    {"levels/lvl16.xml", "shell_girdle", true},     {"levels/lvl17.xml", "sand_striders", true},
    {"levels/lvl18.xml", "trader_sash", false},     {"levels/lvl19.xml", "jade_talisman", false},
};

// For the test's name in failures: the level and its artefact.
void PrintTo(const Treasure& treasure, std::ostream* out) {
  *out << treasure.file << " " << treasure.artefact;
}

class LevelTreasuresTest : public PackedLevelPointerFixture,
                           public ::testing::WithParamInterface<Treasure> {
 protected:
  // The chests whose deal gives the kind.
  static std::vector<LevelChest*> chestsGiving(Level& level, int32_t kind) {
    std::vector<LevelChest*> out;
    for (GameLevelObject* object : level.objects) {
      auto* chest = dynamic_cast<LevelChest*>(object);
      if (chest && chest->cost.drop.getAmount(kind) > 0) out.push_back(chest);
    }
    return out;
  }
};

TEST_P(LevelTreasuresTest, TheLevelsOneArtefactIsWonAndShownAtItsEnd) {
  const Treasure& treasure = GetParam();
  const int32_t kind = GameData::resourceKind(treasure.artefact);
  ASSERT_GE(kind, UserProfile::kFirstArtefactKind);
  ASSERT_LT(kind, UserProfile::kFirstArtefactKind + UserProfile::kArtefactCount);
  Level level;
  ASSERT_TRUE(level.load(treasure.file));
  const std::vector<LevelChest*> chests = chestsGiving(level, kind);
  EXPECT_EQ(chests.size(), treasure.inChest ? 1u : 0u);
  EXPECT_EQ(level.stockAmount(kind), treasure.inChest ? 0 : 1);
  // No other artefact in the stock or in any chest: the end shows one.
  for (int32_t other = UserProfile::kFirstArtefactKind;
       other < UserProfile::kFirstArtefactKind + UserProfile::kArtefactCount; ++other) {
    if (other == kind) continue;
    EXPECT_EQ(level.stockAmount(other), 0) << other;
    EXPECT_TRUE(chestsGiving(level, other).empty()) << other;
  }
  if (!chests.empty()) chests[0]->retain();
  level.startPlay();
  LevelSolver solver(level);
  ASSERT_TRUE(solver.play(1200.0f)) << "state " << level.state;
  EXPECT_EQ(level.state, kLevelNewArtefact);
  EXPECT_EQ(level.newArtefact, kind - UserProfile::kFirstArtefactKind);
  EXPECT_TRUE(level.newArtefactWindowShown);
  EXPECT_EQ(level.stockAmount(kind), 1);
  if (!chests.empty()) {
    EXPECT_TRUE(chests[0]->open);
    chests[0]->release();
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelTreasuresTest, ::testing::ValuesIn(kTreasures),
                         [](const ::testing::TestParamInfo<Treasure>& info) {
                           return std::string(info.param.file).substr(7, 5);
                         });

}  // namespace
}  // namespace orvu::test
