// The doors level as the content build packs it, played without drawing: the
// rocks are cleared and the four balls set on their columns by orders, each lamp
// lights with its column, the doors open with the fourth, and the level runs
// through its end to the done state with its three tasks met.
#include <gtest/gtest.h>

#include <algorithm>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/data/UserProfile.h"
#include "orvu/level/Level.h"
#include "orvu/objects/Level20Doors.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelQuestColumnWithBall.h"
#include "support/LevelObjectsFixture.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;

class LevelDoorsQuestTest : public LevelObjectsFixture {};

// What a player does next: every rock heap cleared, every column given its ball.
void orderWhatIsLeft(Level& level) {
  for (GameLevelObject* object : level.objects) {
    if (level.isObjectBusy(object) || object->running) continue;
    const uint32_t offered = object->getShownActions();
    if (dynamic_cast<LevelObstacle*>(object) && (offered & act::kActionDefault)) {
      level.orderAction(object, act::kActionDefault);
    } else if (dynamic_cast<LevelQuestColumnWithBall*>(object) && (offered & act::kActionRepair)) {
      level.orderAction(object, act::kActionRepair);
    }
  }
}

TEST_F(LevelDoorsQuestTest, TheFourBallsOpenTheDoorsAndTheLevelIsWon) {
  kavrion::filesystem::removeProvider(&files_);
  kavrion::filesystem::PackageProvider package(ORVU_BUILD_DIR "/bin/data.hpkg");
  ASSERT_TRUE(kavrion::filesystem::addProvider(&package));
  GameData::free();
  ASSERT_TRUE(GameData::load());
  {
    Level level;
    ASSERT_TRUE(level.load("levels/lvl19.xml"));
    // Every decoration class of the level is there, and the doors wait closed.
    for (const char* type : {"orvu2lvl20doors", "square43", "bonfire", "particles", "palm3_stump",
                             "pier", "reeds", "flowerbed"}) {
      bool found = false;
      for (GameLevelObject* object : level.objects) {
        auto* d = dynamic_cast<LevelDecoration*>(object);
        found = found || (d && d->typeName == type);
      }
      EXPECT_TRUE(found) << type;
    }
    auto* doors = LevelObjectsFixture::find<Level20Doors>(level);
    ASSERT_NE(doors, nullptr);
    EXPECT_FALSE(doors->open);
    int32_t columns = 0;
    for (GameLevelObject* object : level.objects) {
      if (auto* c = dynamic_cast<LevelQuestColumnWithBall*>(object)) {
        ++columns;
        EXPECT_TRUE(c->destroyed);
      }
    }
    EXPECT_EQ(columns, 4);
    level.startPlay();
    EXPECT_EQ(level.state, kLevelWaiting);
    const kavrion::Point far = {-10000, -10000};
    constexpr float kDt = 0.05f;
    int32_t litBeforeOpen = 0, litAsTheyOpen = 0;
    for (int frame = 0; frame < 20000 && level.state != kLevelDone; ++frame) {
      if (level.state == kLevelWaiting || level.state == kLevelPlaying) orderWhatIsLeft(level);
      const bool wasOpen = doors->open;
      level.update(kDt, far);
      levelEvents().clear();
      level.updateWorld(kDt);
      // The banner is skipped and the end windows closed as a player does.
      if (level.state == kLevelCompleted) level.bannerFade = -1.0f;
      level.newArtefactWindowShown = false;
      level.statisticsWindowShown = false;
      int32_t lit = 0, lighting = 0;
      for (const auto& lamp : doors->lamps) {
        lit += lamp.alpha == 255 ? 1 : 0;
        lighting += lamp.alpha > 0 ? 1 : 0;
      }
      if (!doors->open) litBeforeOpen = std::max(litBeforeOpen, lit);
      if (doors->open && !wasOpen) litAsTheyOpen = lighting;
    }
    EXPECT_EQ(level.state, kLevelDone);
    EXPECT_TRUE(doors->open);
    // The lamps lit one by one, and the doors opened with the fourth lighting.
    EXPECT_GE(litBeforeOpen, 2);
    EXPECT_EQ(litAsTheyOpen, 4);
    EXPECT_GT(level.remainingTime, 0.0f);  // won in time
    // The open doors' reward.
    EXPECT_EQ(level.newArtefact,
              GameData::resourceKind("jade_talisman") - UserProfile::kFirstArtefactKind);
    for (const LevelTask& task : level.tasks) EXPECT_GE(task.progress, task.target);
    for (GameLevelObject* object : level.objects) {
      if (auto* c = dynamic_cast<LevelQuestColumnWithBall*>(object)) {
        EXPECT_FALSE(c->destroyed);
        EXPECT_TRUE(c->decoration);
      }
      EXPECT_EQ(dynamic_cast<LevelObstacle*>(object), nullptr);  // every rock cleared
    }
  }
  kavrion::filesystem::removeProvider(&package);
  ASSERT_TRUE(kavrion::filesystem::addProvider(&files_));
}

}  // namespace
}  // namespace orvu::test
