// The quest levels of the burning hut, the three bridges and the blown door (and
// their alternative voyages) as the content build packs them, played without
// drawing from the start to the end: the player's orders on whatever offers a job
// it can pay for, the ghosts clicked as they come, the hover tooltips over the quest
// objects, the level's scripts laying the bridges and blowing the door.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/data/UserProfile.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "support/PackedLevelFixture.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

constexpr float kFrame = 0.05f;
// What the player orders: the quests' jobs, felling and clearing; no upgrades.
constexpr uint32_t kPlayerActions = act::kActionDefault | act::kActionRepair | act::kActionStopFire;

class QuestLevelsTest : public test::PackedLevelFixture {
 protected:
  // One order a frame on the first object that offers a job the level can pay for.
  static void orderSomething(Level& level) {
    for (GameLevelObject* object : level.objects) {
      // The gate is left to the script's blast (an order of it is only taken back).
      if (object->running || level.isObjectBusy(object) ||
          dynamic_cast<Level30QuestDoor*>(object)) {
        continue;
      }
      const uint32_t mask =
          level.affordableActionsMask(object, object->getShownActions() & kPlayerActions);
      for (uint32_t bit = 1; bit <= act::kActionStopFire; bit <<= 1) {
        if ((mask & bit) && level.orderAction(object, bit)) return;
      }
    }
  }
  // Each ghost on the level clicked where it floats.
  static void clickTheGhosts(Level& level) {
    for (const LevelGhost* ghost : level.ghosts) {
      if (ghost->state != kGhostDying && ghost->state != kGhostLeaving && ghost->lives > 0) {
        level.hitGhost(ghost->centre());
      }
    }
  }
  // Played until the statistics; then the end. What the frame watch saw.
  template <typename Watch>
  static void playToTheEnd(Level& level, Watch watch) {
    level.startPlay();
    for (int frame = 0; frame < 40000 && level.state != kLevelStatistics; ++frame) {
      if (level.state == kLevelWaiting || level.state == kLevelPlaying) {
        orderSomething(level);
        clickTheGhosts(level);
      }
      level.update(kFrame, {-5000, -5000});
      if (level.state != kLevelWaiting && level.state != kLevelDone) level.updateWorld(kFrame);
      if (level.state == kLevelCompleted) level.bannerFade = -1.0f;
      level.newArtefactWindowShown = false;
      watch();
    }
    ASSERT_EQ(level.state, kLevelStatistics);
    for (const LevelTask& task : level.tasks) {
      if (task.code != 0) {
        EXPECT_TRUE(task.isMet());
      }
    }
    level.statisticsWindowShown = false;
    level.update(kFrame, {-5000, -5000});
    EXPECT_EQ(level.state, kLevelDone);
  }
  // The hut behind the fog until the prayer, its fire put out twice, rebuilt; the
  // artefact the end shows (null: none).
  void playTheBurningHut(const char* file, const char* artefact) {
    Level level;
    ASSERT_TRUE(level.load(file));
    auto* hut = find<Level10QuestHut>(level);
    auto* area = find<LevelCeremonialArea>(level);
    ASSERT_NE(hut, nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(level.fog, nullptr);
    EXPECT_TRUE(hut->inFog);  // behind the fog until the prayer
    EXPECT_FALSE(area->inFog);
    EXPECT_FALSE(area->fogFighter);
    EXPECT_EQ(hut->firesLeft, 2u);
    bool prayedBeforeTheFire = false;
    playToTheEnd(level, [&] {
      if (hut->firesLeft == 1 && area->decoration) prayedBeforeTheFire = true;
    });
    EXPECT_TRUE(prayedBeforeTheFire);
    EXPECT_TRUE(area->fogFighter);
    EXPECT_EQ(hut->firesLeft, 0u);
    EXPECT_FALSE(hut->destroyed);
    EXPECT_FALSE(hut->inFog);
    EXPECT_EQ(level.statistics.grade, 5);  // within the gold time
    EXPECT_EQ(level.newArtefact,
              artefact ? GameData::resourceKind(artefact) - UserProfile::kFirstArtefactKind : -1);
    std::printf("%s: %.0f s used of %.0f, gold within %.0f, grade %d\n", file,
                level.statistics.timeUsed, level.settings.playtime,
                level.settings.goldtime * level.settings.playtime, level.statistics.grade);
  }
};

TEST_F(QuestLevelsTest, TheBurningHutIsSavedAfterThePrayerClearsTheFog) {
  playTheBurningHut("levels/lvl09.xml", "bronze_buckle");  // the lamp keeper's thanks
}

// Its alternative voyage burns the hut by the eastern shore, further into the fog.
TEST_F(QuestLevelsTest, TheAlternativesBurningHutIsSavedAfterThePrayerToo) {
  playTheBurningHut("levels/lvl49.xml", nullptr);
}

// The western bridge's price in wood, the eastern one's (0: for nothing).
struct BridgesLevel {
  const char* file;
  int32_t westernWood;
  int32_t easternWood;
};

void PrintTo(const BridgesLevel& level, std::ostream* out) { *out << level.file; }

class QuestBridgesTest : public QuestLevelsTest,
                         public ::testing::WithParamInterface<BridgesLevel> {};

TEST_P(QuestBridgesTest, MendedBridgesBringTheScriptsBridgesDown) {
  Level level;
  ASSERT_TRUE(level.load(GetParam().file));
  auto* wooden = find<LevelBridge>(level);
  auto* eastern = find<LevelBridge>(level, 1);
  auto* logs = find<LevelQuestBridge>(level);
  auto* planks = find<Level26QuestBridge>(level);
  ASSERT_NE(wooden, nullptr);
  ASSERT_NE(eastern, nullptr);
  ASSERT_NE(logs, nullptr);
  ASSERT_NE(planks, nullptr);
  const int32_t wood = GameData::resourceKind("wood");
  EXPECT_EQ(wooden->shift, 0.5f);
  EXPECT_EQ(wooden->ownRepair.cost.getAmount(wood), GetParam().westernWood);
  EXPECT_EQ(eastern->ownRepair.cost.entries.empty(), GetParam().easternWood == 0);
  EXPECT_EQ(eastern->ownRepair.cost.getAmount(wood), GetParam().easternWood);
  EXPECT_FALSE(logs->placed);
  EXPECT_FALSE(planks->placed);
  const int32_t under = LevelGrid::cellIndex(logs->cell);
  EXPECT_FALSE(level.isWalkableCell(under));
  playToTheEnd(level, [] {});
  EXPECT_TRUE(wooden->walkable && wooden->decoration);
  EXPECT_TRUE(eastern->walkable && eastern->decoration);
  EXPECT_TRUE(logs->placed);
  EXPECT_TRUE(planks->placed);
  EXPECT_TRUE(level.isWalkableCell(under));
  ASSERT_NE(planks->groundSprite, nullptr);
}

// The three bridges' level, and its alternative voyage at twice the prices (the
// eastern bridge at the type's own repair price doubled).
INSTANTIATE_TEST_SUITE_P(Levels, QuestBridgesTest,
                         ::testing::Values(BridgesLevel{"levels/lvl25.xml", 15, 0},
                                           BridgesLevel{"levels/lvl65.xml", 30, 14}),
                         [](const ::testing::TestParamInfo<BridgesLevel>& info) {
                           return std::string(info.param.file).substr(7, 5);
                         });

class QuestGateTest : public QuestLevelsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuestGateTest, TheRebuiltStorehouseHasTheGateBlownOpen) {
  Level level;
  ASSERT_TRUE(level.load(GetParam()));
  auto* door = find<Level30QuestDoor>(level);
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->destroyed);
  bool shook = false;
  playToTheEnd(level, [&] { shook |= door->blown && !level.camera.clamp; });
  EXPECT_TRUE(door->blown);
  EXPECT_TRUE(door->decoration);
  EXPECT_TRUE(shook);
}

// The barred gate's level, and its alternative voyage with the gate in the west and
// the storehouse in the east.
INSTANTIATE_TEST_SUITE_P(Levels, QuestGateTest,
                         ::testing::Values("levels/lvl29.xml", "levels/lvl69.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(7, 5);
                         });

}  // namespace
}  // namespace orvu
