// The exchangers' level as the level tool makes it, played without drawing from
// the first click to the end: the pointer clicks every visitor and chest it can
// afford and takes the drops, the giant lays his bridge and frees his cell, the
// lamp man's lamp drives the eastern fog back, and the three tasks are met.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/input/Input.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/data/UserProfile.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/objects/LevelExchanger.h"
#include "support/FakeDrivers.h"
#include "support/LevelObjectsFixture.h"
#include "support/ViewPoint.h"

namespace orvu {
namespace {

using kavrion::Point;
namespace act = kavrion::game::strategy;
namespace input = kavrion::input;

constexpr float kFrame = 0.04f;

class ExchangersLevelTest : public test::LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    input::Settings settings;
    settings.devices = input::kMouse;
    settings.mouseDriver = &mouse_;
    ASSERT_TRUE(input::init(settings));
  }
  void TearDown() override {
    input::shutdown();
    LevelObjectsFixture::TearDown();
  }
  // A view point over a drop still lying there, or none.
  static bool pointOverADrop(const Level& level, Point* view) {
    const Point origin = level.camera.getViewOrigin();
    for (const act::LevelDrop* drop : level.drops) {
      if (drop->taken || drop->frozen || !drop->sprite) continue;
      for (int32_t dy = -24; dy <= 24; ++dy) {
        for (int32_t dx = -24; dx <= 24; ++dx) {
          const Point p{drop->sprite->positionX + dx, drop->sprite->positionY + dy};
          if (level.dropAt(p) == drop) {
            *view = {p.x - origin.x, p.y - origin.y};
            return true;
          }
        }
      }
    }
    return false;
  }
  // The next exchanger the player can order now: offered, paid for, seen.
  static LevelExchanger* nextDeal(Level& level) {
    for (GameLevelObject* object : level.objects) {
      auto* e = dynamic_cast<LevelExchanger*>(object);
      if (!e || e->decoration || e->inFog || e->running || e->markedForRemoval) continue;
      if (level.isObjectBusy(e) || !(e->getAvailableActions() & act::kActionDefault)) continue;
      if (!canOrderNow(&level, e->getActionCost(act::kActionDefault))) continue;
      return e;
    }
    return nullptr;
  }

  input::FakeMouse mouse_;
};

// The level file as the level tool made it, over the fixture's atlases: a run
// without a video driver has no textures, and the visitors' deeds follow their
// animations.
TEST_F(ExchangersLevelTest, TheMadeLevelIsPlayedToItsEnd) {
  files_.replace("levels/lvl06.xml",
                 test::readHostFile(ORVU_BUILD_DIR "/content-generated/data/levels/lvl06.xml"));
  LevelGiant* giant = nullptr;
  LevelLampMan* lamp = nullptr;
  {
    Level level;
    ObjectContextMenu menu;
    LevelInputRoute route;
    route.menu = &menu;
    route.connect(&level);
    ASSERT_TRUE(level.load("levels/lvl06.xml"));
    for (const LevelTask& task : level.tasks) EXPECT_GT(task.target, 0) << "three tasks";
    ASSERT_NE(level.fog, nullptr);
    int kinds = 0;
    for (const std::type_info* kind :
         {&typeid(LevelChest), &typeid(LevelBandit), &typeid(LevelGhostExchanger),
          &typeid(LevelGiant), &typeid(LevelIndus), &typeid(LevelLampMan), &typeid(LevelWizard)}) {
      for (GameLevelObject* object : level.objects) {
        if (typeid(*object) == *kind) {
          ++kinds;
          break;
        }
      }
    }
    EXPECT_EQ(kinds, 7) << "the seven exchangers";
    giant = test::LevelObjectsFixture::find<LevelGiant>(level);
    lamp = test::LevelObjectsFixture::find<LevelLampMan>(level);
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(lamp, nullptr);
    giant->retain();
    lamp->retain();
    EXPECT_TRUE(giant->bridge);
    EXPECT_FALSE(lamp->inFog);
    const int32_t giantCell = LevelGrid::cellIndex(giant->cell);
    EXPECT_FALSE(level.isWalkableCell(giantCell));
    int32_t fogged = 0;
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      fogged += level.fog->isCellFogged(cell) ? 1 : 0;
    }
    level.startPlay();

    const Point away{-5000, -5000};
    bool sawCompleted = false;
    int32_t shownArtefact = -1;
    int orders = 0;
    for (int frame = 0; frame < 40000 && level.state != kLevelStatistics; ++frame) {
      Point cursor = away;
      bool click = false;
      if (!pointOverADrop(level, &cursor)) {
        if (LevelExchanger* deal = nextDeal(level); deal && frame % 10 == 0) {
          cursor = test::viewPointOver(level, deal->cell);
          click = true;
          ++orders;
        }
      }
      if (click) input::mouse::pushButtonEvent(0, input::mouse::kReleased);
      level.update(kFrame, cursor);
      if (level.state != kLevelWaiting && level.state != kLevelDone) level.updateWorld(kFrame);
      input::update(kFrame);
      if (level.state == kLevelCompleted && !sawCompleted) {
        sawCompleted = true;
        for (const LevelTask& task : level.tasks) EXPECT_GE(task.progress, task.target);
        level.bannerFade = -1.0f;  // the completion banner has shown
      }
      if (level.state == kLevelNewArtefact) {
        shownArtefact = level.newArtefact;
        level.newArtefactWindowShown = false;  // taken
      }
    }
    ASSERT_TRUE(sawCompleted) << orders << " orders";
    // The chest by the huts held the river circlet.
    EXPECT_EQ(shownArtefact,
              GameData::resourceKind("river_circlet") - UserProfile::kFirstArtefactKind);
    ASSERT_EQ(level.state, kLevelStatistics);
    EXPECT_TRUE(giant->gone);
    EXPECT_TRUE(level.isWalkableCell(giantCell)) << "his bridge opened the way";
    EXPECT_TRUE(lamp->lit);
    EXPECT_TRUE(lamp->fogFighter);
    int32_t foggedAfter = 0;
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      foggedAfter += level.fog->isCellFogged(cell) ? 1 : 0;
    }
    EXPECT_LT(foggedAfter, fogged) << "the lamp drove the fog back";
    level.statisticsWindowShown = false;
    level.update(kFrame, away);
    EXPECT_EQ(level.state, kLevelDone);
  }
  giant->release();
  lamp->release();
}

}  // namespace
}  // namespace orvu
