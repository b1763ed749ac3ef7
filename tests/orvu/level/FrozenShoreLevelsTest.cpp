// The frozen shore's bridges and ice dam levels (the dam's alternative voyage too) as
// the content build packs them, played without drawing from the first order to the
// end: the first job the stock and the free workers allow is ordered, the drops are
// taken as they come, the level ends in time for the gold grade, and what the quest
// leaves standing is checked (the pointer-only player wins the bridges' level too,
// not the dams').
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "support/PackedLevelFixture.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;

constexpr float kFrame = 0.04f;
constexpr int kMostFrames = 30000;  // 20 minutes of play: past every level's clock

class FrozenShoreLevelsTest : public PackedLevelFixture {
 protected:
  // One order a frame: the first job on offer that nobody works on yet and that
  // the stock pays for; never a tearing down.
  static void orderNext(Level& level) {
    for (GameLevelObject* object : level.objects) {
      if (object->decoration || object->markedForRemoval || level.isObjectBusy(object)) continue;
      const uint32_t offered = object->getAvailableActions() & Level::kOrderableActions &
                               ~uint32_t(act::kActionDestroy);
      // Not filtered by the reachable points: the dam's last stage wants more
      // workers than it has points, and the queue still takes it.
      const uint32_t usable = level.affordableActionsMask(object, offered);
      for (uint32_t bit = 1; bit <= act::kActionProduce8; bit <<= 1) {
        if ((usable & bit) && level.orderAction(object, bit)) return;
      }
    }
  }

  // Plays the packed level to its end (state 6), the drops taken as the player
  // would; the game seconds the clock counted.
  static float playToTheEnd(Level& level) {
    level.startPlay();
    for (int frame = 0; frame < kMostFrames && level.state != kLevelDone; ++frame) {
      if (level.state == kLevelWaiting || level.state == kLevelPlaying) orderNext(level);
      for (act::LevelDrop* drop : level.drops) {
        if (!drop->taken && !drop->frozen) level.takeDrop(drop);
      }
      level.update(kFrame, {-5000, -5000});
      if (level.state != kLevelWaiting && level.state != kLevelDone) level.updateWorld(kFrame);
      if (level.state == kLevelCompleted) level.bannerFade = -1.0f;  // the banner has shown
      level.newArtefactWindowShown = false;
      level.statisticsWindowShown = false;
    }
    return level.statistics.timeUsed;
  }
};

// The ice dam's third stage drains the flood (the pointer alone does not get the
// dam's stages ordered); the flood is gone at 95 % of that stage, so the level may
// end before the stage is done. How many dams stand.
int drainedByTheDam(Level& level) {
  EXPECT_TRUE(level.waterLayer && !level.waterLayer->waterPresent);
  int dams = 0;
  for (GameLevelObject* object : level.objects) {
    if (auto* dam = dynamic_cast<LevelQuestDam*>(object)) {
      EXPECT_TRUE(!dam->destroyed || dam->stage == 2) << dam->stage;
      ++dams;
    }
  }
  return dams;
}

struct FrozenLevel {
  const char* file;
  // What must stand at the end besides the tasks.
  std::function<void(Level&)> after;
};

void PrintTo(const FrozenLevel& level, std::ostream* out) { *out << level.file; }

class FrozenShoreLevelTest : public FrozenShoreLevelsTest,
                             public ::testing::WithParamInterface<FrozenLevel> {};

TEST_P(FrozenShoreLevelTest, IsWonWithItsTasksMetInTheGoldTime) {
  Level level;
  ASSERT_TRUE(level.load(GetParam().file));
  const float used = playToTheEnd(level);
  EXPECT_EQ(level.state, kLevelDone);
  for (const LevelTask& task : level.tasks) {
    EXPECT_TRUE(task.isMet()) << task.code << ": " << task.progress << " of " << task.target;
  }
  EXPECT_LE(used, level.settings.goldtime * level.settings.playtime);
  EXPECT_EQ(level.statistics.grade, 5);
  GetParam().after(level);
  std::printf("%s: %.0f s used of %.0f, gold within %.0f, grade %d\n", GetParam().file, used,
              level.settings.playtime, level.settings.goldtime * level.settings.playtime,
              level.statistics.grade);
  level.state = kLevelDone;
}

const FrozenLevel kLevels[] = {
    // The bridges over the crack: the mended bridge brings the log bridge down, the
    // wizard clears the overgrown place beyond and a hut is built on it (the
    // pointer's click opens no ring on the cleared place).
    {"levels/lvl24.xml",
     [](Level& level) {
       int bridges = 0, places = 0;
       for (GameLevelObject* object : level.objects) {
         if (auto* bridge = dynamic_cast<LevelBridge*>(object)) {
           EXPECT_TRUE(bridge->walkable && !bridge->destroyed);
           ++bridges;
         }
         if (auto* laid = dynamic_cast<LevelQuestBridge*>(object)) {
           EXPECT_TRUE(laid->placed);
           ++bridges;
         }
         places += dynamic_cast<LevelConstructionPlace*>(object) && !object->markedForRemoval;
       }
       EXPECT_EQ(bridges, 2);
       EXPECT_EQ(places, 0);  // the cleared place carries its hut
       EXPECT_EQ(level.countConstructions("hut", 1, false, false), 2);
       // The chest beyond the crack holds the coral ring.
       EXPECT_EQ(level.stockAmount(GameData::resourceKind("coral_ring")), 1);
     }},
    // The ice dam drains the flood and the wizard statue stands again.
    {"levels/lvl28.xml",
     [](Level& level) {
       EXPECT_EQ(drainedByTheDam(level), 1);
       int raised = 0;
       for (GameLevelObject* object : level.objects) {
         if (auto* statue = dynamic_cast<LevelQuestWizardStatue*>(object)) {
           EXPECT_FALSE(statue->destroyed);
           ++raised;
         }
       }
       EXPECT_EQ(raised, 1);
     }},
    // Its alternative: the dam further up the flood drains it too, the robbers on
    // the dry side paid on the way.
    {"levels/lvl68.xml", [](Level& level) { EXPECT_EQ(drainedByTheDam(level), 1); }},
};

INSTANTIATE_TEST_SUITE_P(FrozenShore, FrozenShoreLevelTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<FrozenLevel>& info) {
                           return std::string(info.param.file).substr(7, 5);
                         });

}  // namespace
}  // namespace orvu::test
