// A level played from the first click to the end without drawing, loaded from a
// tiny level file through the game's factory: a hut, two parked workers, a tree
// and a wood task met by the tree's drops, which the pointer takes. Then the
// haunted and the flood levels as the content build packs them, played to their
// end as a player would: orders while workers are free, kicks at ghosts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/input/Input.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/data/UserProfile.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelUnit.h"
#include "support/FakeDrivers.h"
#include "support/LevelObjectsFixture.h"
#include "support/ViewPoint.h"

namespace orvu {
namespace {

using kavrion::Point;
namespace act = kavrion::game::strategy;
namespace input = kavrion::input;

constexpr float kFrame = 0.04f;

class LevelScenarioTest : public test::LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    files_.replace("interface/drops.tai", test::atlasText(80));
    files_.replace("interface/drops.png", kavrion::video::test::imageFile(1024, 16));
    input::Settings settings;
    settings.devices = input::kMouse;
    settings.mouseDriver = &mouse_;
    ASSERT_TRUE(input::init(settings));
    // Two wood a drop, thrown out faster than the pointer may take them.
    act::LevelObject::setDropPacing(2, 5, 0.02f);
  }
  void TearDown() override {
    const Tuning& tuning = GameData::tuning();
    act::LevelObject::setDropPacing(tuning.dropMaxItemsCount, tuning.dropMaxStepCount,
                                    tuning.dropNextWaitTime);
    input::shutdown();
    LevelObjectsFixture::TearDown();
  }

  // A view point over the first drop still lying there, or none.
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

  // One order a player gives: the action on the first object of the kind it
  // matches, once it offers and affords it and no order is on it.
  struct Order {
    const char* label;
    std::function<bool(GameLevelObject*)> matches;
    uint32_t action;
    bool done = false;
  };

  // Plays the packed level from its first order to the statistics window's close:
  // each frame the pointer rests on a lying drop, the next open order goes out when
  // the level offers it, and every ghost the pointer can reach takes a kick.
  // The seconds of play it took; negative when it did not end. shownArtefact_: what
  // the new-artefact window showed on the way (-1: none).
  int32_t shownArtefact_ = -1;
  float playPacked(const char* file, std::vector<Order> orders) {
    kavrion::filesystem::removeProvider(&files_);
    kavrion::filesystem::PackageProvider package(ORVU_BUILD_DIR "/bin/data.hpkg");
    EXPECT_TRUE(kavrion::filesystem::addProvider(&package));
    GameData::free();
    EXPECT_TRUE(GameData::load());
    float seconds = -1.0f;
    {
      Level level;
      EXPECT_TRUE(level.load(file)) << file;
      level.startPlay();
      const Point away{-5000, -5000};
      float now = 0.0f;
      bool bannerSeen = false;
      for (int frame = 0; frame < 15000 && level.state != kLevelDone; ++frame) {
        for (Order& order : orders) {
          if (order.done) continue;
          for (GameLevelObject* object : level.objects) {
            if (!order.matches(object) || level.isObjectBusy(object)) continue;
            if (!(level.affordableActionsMask(object, object->getAvailableActions()) &
                  order.action)) {
              continue;
            }
            if (level.orderAction(object, order.action)) order.done = true;
            break;
          }
          break;  // one at a time, in order
        }
        for (LevelGhost* ghost : level.ghosts) {
          if (ghost->lives > 0 && ghost->state == kGhostAttacking) level.hitGhost(ghost->centre());
        }
        Point cursor = away;
        pointOverADrop(level, &cursor);
        level.update(kFrame, cursor);
        if (level.state != kLevelWaiting && level.state != kLevelDone) level.updateWorld(kFrame);
        input::update(kFrame);
        if (level.state == kLevelPlaying) now += kFrame;
        if (level.state == kLevelCompleted && !bannerSeen) {
          bannerSeen = true;
          level.bannerFade = -1.0f;  // the completion banner has shown
        }
        if (level.state == kLevelNewArtefact) {
          shownArtefact_ = level.newArtefact;
          level.newArtefactWindowShown = false;  // taken
        }
        if (level.state == kLevelStatistics) {
          for (const LevelTask& task : level.tasks) {
            EXPECT_GE(task.progress, task.target) << file << " task " << task.code;
          }
          level.statisticsWindowShown = false;
        }
      }
      for (const Order& order : orders) EXPECT_TRUE(order.done) << file << ": " << order.label;
      if (level.state == kLevelDone) seconds = now;
    }
    kavrion::filesystem::removeProvider(&package);
    EXPECT_TRUE(kavrion::filesystem::addProvider(&files_));
    return seconds;
  }

  template <typename T>
  static std::function<bool(GameLevelObject*)> is(int32_t grade = -1) {
    return [grade](GameLevelObject* object) {
      (void)grade;  // read only by the constructions' branch
      auto* typed = dynamic_cast<T*>(object);
      if (!typed) return false;
      if constexpr (std::is_base_of_v<LevelConstruction, T>) {
        return grade < 0 || int32_t(typed->grade) == grade;
      }
      return true;
    };
  }

  input::FakeMouse mouse_;
};

TEST_F(LevelScenarioTest, FromTheFileToTheEnd) {
  const int32_t nearCell = LevelGrid::cellIndex(12, 11);
  const int32_t farCell = LevelGrid::cellIndex(6, 16);
  LevelTree* tree = nullptr;
  std::vector<act::LevelDrop*> seenDrops;  // each retained, to see them released
  {
    Level level;
    ObjectContextMenu menu;
    LevelInputRoute route;
    route.menu = &menu;
    route.connect(&level);
    ASSERT_TRUE(loadLevel(level,
                          "<construction type='hut' x='8' y='13' grade='1'/>"
                          "<tree type='palm' x='10' y='10'/>"
                          "<units><worker position='" + std::to_string(nearCell) +
                              "'/><worker position='" + std::to_string(farCell) + "'/></units>"
                          "<tasks><resource_collect type='wood' count='8'/></tasks>",
                          "goldtime='0.5'"))
        << (lines().empty() ? "" : lines().front());
    ASSERT_EQ(level.objects.size(), 2u);
    tree = test::LevelObjectsFixture::find<LevelTree>(level);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(test::LevelObjectsFixture::find<LevelHut>(level), nullptr);
    tree->retain();
    ASSERT_EQ(level.workers.size(), 2u);
    LevelWorker* near = level.workers[0]->cell == nearCell ? level.workers[0] : level.workers[1];
    for (LevelWorker* worker : level.workers) EXPECT_FALSE(worker->isParked());  // the hut is reachable
    level.startPlay();
    EXPECT_EQ(level.state, kLevelWaiting);
    const int32_t woodAtStart = level.stock[1];

    // The click on the tree orders its only affordable action: no menu.
    const Point away{-5000, -5000};
    input::mouse::pushButtonEvent(0, input::mouse::kReleased);
    level.update(kFrame, test::viewPointOver(level, tree->cell));
    input::update(kFrame);
    EXPECT_EQ(tree->runningAction, act::kActionDefault);
    EXPECT_EQ(menu.object, nullptr);
    EXPECT_EQ(level.state, kLevelWaiting);
    level.update(kFrame, away);
    EXPECT_EQ(level.state, kLevelPlaying);  // the first order starts the clock
    level.updateWorld(kFrame);
    EXPECT_EQ(near->target, tree);

    // The job, then the drops: the pointer follows the next one lying there.
    std::vector<float> takes;
    std::vector<float> appearances;
    float now = 0.0f;
    bool sawCompleted = false;
    for (int frame = 0; frame < 5000 && level.state != kLevelStatistics; ++frame) {
      Point cursor = away;
      pointOverADrop(level, &cursor);
      size_t lyingBefore = 0;
      for (act::LevelDrop* drop : level.drops) {
        lyingBefore += !drop->taken;
        bool known = false;
        for (act::LevelDrop* seen : seenDrops) known |= seen == drop;
        if (!known) drop->retain(), seenDrops.push_back(drop), appearances.push_back(now);
      }
      level.update(kFrame, cursor);
      size_t lyingAfter = 0;
      for (act::LevelDrop* drop : level.drops) lyingAfter += !drop->taken;
      if (lyingAfter < lyingBefore && level.state != kLevelCompleted) takes.push_back(now);
      if (level.state != kLevelWaiting && level.state != kLevelDone) level.updateWorld(kFrame);
      input::update(kFrame);
      now += kFrame;
      if (level.state == kLevelCompleted && !sawCompleted) {
        sawCompleted = true;
        EXPECT_EQ(level.statistics.treesCut, 1);
        EXPECT_GE(level.tasks[0].progress, level.tasks[0].target);
        level.bannerFade = -1.0f;  // the completion banner has shown
      }
    }
    ASSERT_TRUE(sawCompleted);
    ASSERT_EQ(level.state, kLevelStatistics);
    ASSERT_EQ(appearances.size(), 4u);  // 8 wood, paced out two at a time
    EXPECT_LT(appearances.front(), appearances.back());
    ASSERT_EQ(takes.size(), 4u);  // all by the pointer, none by age
    for (size_t i = 1; i < takes.size(); ++i) EXPECT_GE(takes[i] - takes[i - 1], 0.1f - 1e-4f);
    EXPECT_GE(level.stock[1], woodAtStart + 8);
    EXPECT_TRUE(level.drops.empty());
    EXPECT_EQ(level.statistics.grade, 5);
    int32_t stockPoints = level.stock[5] + 2 * level.stock[2] + 2 * level.stock[0] +
                          3 * level.stock[1] + 3 * level.stock[4];
    EXPECT_EQ(level.statistics.totalScore,
              10000 + int32_t(level.remainingTime * 100.0f) + stockPoints);
    level.statisticsWindowShown = false;
    level.update(kFrame, away);
    EXPECT_EQ(level.state, kLevelDone);
  }
  // The level released the drops and the objects it held: ours are the last
  // references (each drop holds one on the tree, its owner).
  for (act::LevelDrop* drop : seenDrops) {
    EXPECT_EQ(drop->refCount(), 1);
    drop->release();
  }
  EXPECT_EQ(tree->refCount(), 1);
  tree->release();
}

// The haunted village: the statue and the old hut to their second grade, a new
// hut on an empty place and then to its second grade, while five ghosts are
// kicked away where they strike.
TEST_F(LevelScenarioTest, TheHauntedLevelIsWonByPlay) {
  const uint32_t buildHut = act::kActionProduce2;  // the place's hut bit
  const float seconds = playPacked(
      "levels/lvl04.xml",
      {{"the statue to grade 2", is<LevelOrvu>(1), act::kActionUpgrade},
       {"the hut to grade 2", is<LevelHut>(1), act::kActionUpgrade},
       {"a hut on an empty place",
        [](GameLevelObject* object) {
          auto* place = dynamic_cast<LevelConstructionPlace*>(object);
          return place && !place->overgrown;
        },
        buildHut},
       {"the new hut to grade 2", is<LevelHut>(1), act::kActionUpgrade}});
  EXPECT_GT(seconds, 0.0f);
  // Well inside the level's ten minutes, and short enough for a case under Wine.
  EXPECT_LT(seconds, 75.0f);
}

// The flood level: the chest by the huts opened, the small pump's lever drains the
// flood, the second totem is lit, and the altar cures the two workers who fall
// sick in turn.
TEST_F(LevelScenarioTest, TheFloodLevelIsWonByPlay) {
  const auto unlit = [](GameLevelObject* object) {
    auto* totem = dynamic_cast<LevelTotem*>(object);
    return totem && !totem->activated;
  };
  const float seconds =
      playPacked("levels/lvl05.xml", {{"the chest", is<LevelChest>(), act::kActionDefault},
                                      {"the lever", is<LevelWaterPumpSmall>(), act::kActionDefault},
                                      {"the second totem", unlit, act::kActionDefault},
                                      {"the first cure", is<LevelAltar>(), act::kActionDefault},
                                      {"the second cure", is<LevelAltar>(), act::kActionDefault}});
  EXPECT_GT(seconds, 0.0f);
  // The second cure waits for the second sickness, 25 seconds after the first.
  EXPECT_LT(seconds, 75.0f);
  // The chest by the huts held the ember necklace.
  EXPECT_EQ(shownArtefact_,
            GameData::resourceKind("ember_necklace") - UserProfile::kFirstArtefactKind);
}

}  // namespace
}  // namespace orvu
