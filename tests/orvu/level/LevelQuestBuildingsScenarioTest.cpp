// The repair level and the rocks level as the content build packs them, played
// without drawing from the first order to the end: whatever can be ordered is
// ordered as soon as the stock and the free workers allow, the drops lie until
// they are taken by age, and each level ends with its three tasks met.
#include <gtest/gtest.h>

#include <string>

#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/data/UserProfile.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelStockade.h"
#include "support/PackedLevelFixture.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;

constexpr float kFrame = 0.04f;
constexpr int kMostFrames = 60000;  // 40 minutes of play: far past either level's clock
constexpr uint32_t kOrdered = act::kActionRepair | act::kActionDefault;

class QuestBuildingsScenarioTest : public PackedLevelFixture {
 protected:

  // One order a frame: the first object offering a repair or its default action
  // that nobody works on yet and whose price the stock covers.
  static void orderNext(Level& level) {
    for (GameLevelObject* object : level.objects) {
      const uint32_t offered = object->getAvailableActions() & kOrdered;
      if (!offered || object->running || object->markedForRemoval || level.isObjectBusy(object)) {
        continue;
      }
      const uint32_t action =
          offered & act::kActionRepair ? act::kActionRepair : act::kActionDefault;
      const act::ActionCost* cost = object->getActionCost(action);
      if (!cost || !level.stockCovers(cost->cost)) continue;
      if (level.orderAction(object, action)) return;
    }
  }

  // Plays the packed level to its end (state 6); the frames it took.
  static int playToTheEnd(Level& level) {
    const kavrion::Point away{-5000, -5000};
    level.startPlay();
    int frame = 0;
    for (; frame < kMostFrames && level.state != kLevelDone; ++frame) {
      if (level.state == kLevelWaiting || level.state == kLevelPlaying) orderNext(level);
      level.update(kFrame, away);
      if (level.state != kLevelWaiting && level.state != kLevelDone) level.updateWorld(kFrame);
      if (level.state == kLevelCompleted) level.bannerFade = -1.0f;  // the banner has shown
      level.newArtefactWindowShown = false;
      level.statisticsWindowShown = false;
    }
    return frame;
  }
  static int32_t artefactIndex(const char* name) {
    return GameData::resourceKind(name) - UserProfile::kFirstArtefactKind;
  }
};

TEST_F(QuestBuildingsScenarioTest, TheRepairLevelIsWonByMendingEveryRuinAndTheDamDrainsItsFlood) {
  Level level;
  ASSERT_TRUE(level.load("levels/lvl07.xml"));
  ASSERT_NE(level.waterLayer, nullptr);
  EXPECT_TRUE(level.waterLayer->waterPresent);
  int ruins = 0;
  for (GameLevelObject* object : level.objects) ruins += object->getAvailableActions() != 0;
  EXPECT_EQ(ruins, 7);  // barrier, ram, road, two statues, wizard statue, dam
  for (const auto* type : {"barrier", "ram", "road", "statue", "statue2"}) {
    bool found = false;
    for (GameLevelObject* object : level.objects) {
      auto* ruin = dynamic_cast<LevelRepairedRuin*>(object);
      found |= ruin && ruin->typeName == type && ruin->destroyed;
    }
    EXPECT_TRUE(found) << type;
  }
  ASSERT_NE(find<LevelQuestDam>(level), nullptr);
  ASSERT_NE(find<LevelQuestWizardStatue>(level), nullptr);
  const int frames = playToTheEnd(level);
  EXPECT_EQ(level.state, kLevelDone) << frames;
  for (const LevelTask& task : level.tasks) EXPECT_TRUE(task.isMet()) << task.code;
  EXPECT_FALSE(level.waterLayer->waterPresent);
  for (GameLevelObject* object : level.objects) {
    EXPECT_EQ(object->getAvailableActions() & act::kActionRepair, 0u) << object->cell.x;
  }
  // The village's thanks for its mended ruins.
  EXPECT_EQ(level.newArtefact, artefactIndex("moss_slippers"));
  level.state = kLevelDone;
}

TEST_F(QuestBuildingsScenarioTest, TheRocksLevelIsWonByBreakingTheRocksAndFellingEveryRow) {
  Level level;
  ASSERT_TRUE(level.load("levels/lvl08.xml"));
  int rocks = 0, stockades = 0;
  for (GameLevelObject* object : level.objects) {
    rocks += dynamic_cast<LevelRock*>(object) != nullptr;
    stockades += dynamic_cast<LevelStockade*>(object) != nullptr;
  }
  EXPECT_EQ(rocks, 3);
  EXPECT_EQ(stockades, 9);
  ASSERT_NE(find<LevelStoneDam>(level), nullptr);
  const int frames = playToTheEnd(level);
  EXPECT_EQ(level.state, kLevelDone) << frames;
  for (const LevelTask& task : level.tasks) {
    EXPECT_TRUE(task.isMet()) << task.code << ": " << task.progress << " of " << task.target;
  }
  for (GameLevelObject* object : level.objects) {
    if (auto* stockade = dynamic_cast<LevelStockade*>(object)) {
      EXPECT_TRUE(stockade->destroyed);
    }
  }
  // The chest under the stone dam held the stone ring.
  EXPECT_EQ(level.newArtefact, artefactIndex("stone_ring"));
  level.state = kLevelDone;
}

}  // namespace
}  // namespace orvu::test
