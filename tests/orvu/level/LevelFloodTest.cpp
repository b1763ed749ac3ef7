// Sickness, the flood water and the help calls on levels from XML text over the
// demo data: the artefacts that stop and slow sickness, the pump-out and the
// fade with its rebuilds, the flooded objects, the cooldown, and the fog's
// scroll wrapping round.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "support/LevelObjectsFixture.h"

namespace orvu::test {
namespace {

// Most tests here build a small level and call one rule on it directly instead of playing frames.
// flooded() puts a new level in level_ on each call, which ends the life of the one it returned
// before. Worn artefacts live in the shared profile store, not in the level, so they carry over
// until wear() is called again. The packed level test swaps the fixture's file provider for the
// built package and puts it back at the end.
class LevelFloodTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    files_.replace("levels/flood.tai", atlasText(2));
    files_.replace("levels/flood.png", kavrion::video::test::imageFile(1024, 16));
  }
  // A playing level whose flood covers the cells of row 10, columns 4 to 9.
  Level& flooded(const std::string& body = "") {
    // The tile text has one character per cell, so it starts as kCellCount zeros, and the six
    // flooded cells then turn into ones.
    std::string tiles(LevelGrid::kCellCount, '0');
    for (int32_t column = 4; column <= 9; ++column) tiles[LevelGrid::cellIndex(column, 10)] = '1';
    level_ = std::make_unique<Level>();
    EXPECT_TRUE(loadLevel(*level_,
                          "<waterlayer sprite='levels/flood.tai'><tiles>" + tiles +
                              "</tiles></waterlayer>" + body));
    level_->state = kLevelPlaying;
    return *level_;
  }
  // Needs flooded() first, as the workers go straight into the list of level_. They stand on row
  // 14, clear of the flooded row; five of them take columns 3 to 7.
  void workers(int count) {
    for (int i = 0; i < count; ++i) {
      auto* w = new LevelWorker(LevelGrid::cellIndex(3 + i, 14));
      w->level = level_.get();
      w->state = kWorkerIdle;
      level_->workers.push_back(w);
    }
  }
  static void wear(std::initializer_list<int32_t> artefacts) {
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    // Each slot serves a group of four artefacts: 6 / 4 is slot 1 and 18 / 4 is slot 4, so both
    // can be worn together, while two from one group would overwrite each other.
    for (int32_t a : artefacts) profileStore().currentUser().equipped[a / 4] = a;
  }

  std::unique_ptr<Level> level_;
};

TEST_F(LevelFloodTest, ArtefactSixStopsSicknessAndEighteenHalvesItsPace) {
  const float timeout = GameData::tuning().newWorkerSickTimeout;
  // With 18 worn, a full timeout of play leaves the timer at half, and it takes two timeouts for
  // one worker to fall sick. With 6 the timer reads 0 even after two timeouts, and adding 18 does
  // not change that.
  const struct {
    std::initializer_list<int32_t> artefacts;
    float seconds;  // of play
    float timer;    // afterwards, when nobody fell sick
    int sick;
  } cases[] = {
      {{}, timeout * 0.5f, timeout * 0.5f, 0},
      {{}, timeout, 0.0f, 1},
      {{6}, timeout * 2.0f, 0.0f, 0},
      {{18}, timeout, timeout * 0.5f, 0},
      {{18}, timeout * 2.0f, 0.0f, 1},
      {{6, 18}, timeout * 4.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    wear(c.artefacts);
    Level& level = flooded();
    level.settings.unitsSick = true;
    workers(5);
    level.updateSickness(c.seconds);
    EXPECT_FLOAT_EQ(level.sicknessTimer, c.timer) << c.seconds << " " << c.artefacts.size();
    EXPECT_EQ(level.countSickWorkers(), c.sick) << c.seconds << " " << c.artefacts.size();
  }
  wear({});
}

TEST_F(LevelFloodTest, PumpingOutFreesTheCellsOnceAndTheOverlayFadesOverTwoSeconds) {
  Level& level = flooded("<construction type='hut' grade='1' x='6' y='10'/>");
  LevelWaterLayer* water = level.waterLayer;
  ASSERT_NE(water, nullptr);
  ASSERT_NE(water->sprite, nullptr);
  GameLevelObject* hut = level.objects.front();
  // Two columns from the hut, so it is the flood that closes this cell: it opens after the
  // pump-out while the hut still stands.
  const int32_t wet = LevelGrid::cellIndex(8, 10);
  EXPECT_FALSE(level.isWalkableCell(wet));
  EXPECT_TRUE(hut->hidden);  // flooded
  level.pumpOutWater();
  EXPECT_FALSE(water->waterPresent);
  EXPECT_FLOAT_EQ(water->fade, 1.0f);
  EXPECT_TRUE(level.isWalkableCell(wet));
  EXPECT_FALSE(hut->hidden);
  // A second pump-out changes nothing.
  water->fade = 0.6f;
  // Starting the fade again would put it back to 1, so the value 0.6 shows whether the call did
  // anything.
  level.pumpOutWater();
  EXPECT_FLOAT_EQ(water->fade, 0.6f);
  water->fade = 1.0f;
  // The fade falls by half the step: 1 - 0.5 / 2 is 0.75, then 0.25, then -0.25. The sprite's
  // alpha follows it but stops at 0.
  const struct {
    float dt, fade, alpha;
  } steps[] = {{0.5f, 0.75f, 0.75f}, {1.0f, 0.25f, 0.25f}, {1.0f, -0.25f, 0.0f}};
  for (const auto& s : steps) {
    // Each fading frame rebuilds the navigation: a cell blocked meanwhile opens again.
    level.waterLayer->waterPresent = true;
    level.rebuildNavigation();
    EXPECT_FALSE(level.isWalkableCell(wet));
    // Clearing the flag by hand leaves the navigation blocked, so it has to be update() that opens
    // the cell, even on the step that takes the fade below zero.
    level.waterLayer->waterPresent = false;
    water->update(level, s.dt);
    EXPECT_FLOAT_EQ(water->fade, s.fade);
    EXPECT_NEAR(water->sprite->getAlpha(), s.alpha, 1.0f / 255.0f);  // a byte
    EXPECT_TRUE(level.isWalkableCell(wet));
  }
  EXPECT_FALSE(water->isShown());
}

TEST_F(LevelFloodTest, HelpIsAskedOnlyWhilePlayingOnceTheCooldownIsOut) {
  const struct {
    LevelState state;
    float cooldown;
    bool can;
  } cases[] = {{kLevelPlaying, 0.0f, true},   {kLevelPlaying, -1.0f, true},
               {kLevelPlaying, 0.5f, false},  {kLevelWaiting, 0.0f, false},
               {kLevelCompleted, 0.0f, false}};
  Level level;
  EXPECT_FLOAT_EQ(level.askHelpCooldown, 5.0f);
  for (const auto& c : cases) {
    level.state = c.state;
    level.askHelpCooldown = c.cooldown;
    EXPECT_EQ(level.canAskForHelp(), c.can) << c.state << " " << c.cooldown;
  }
  level.state = kLevelDone;
}

TEST_F(LevelFloodTest, TheFogScrollWrapsIntoOpenUnitRange) {
  Level level;
  LevelFog fog(level);
  // The offset moves by -0.01 a second and whole turns are dropped: -0.9 - 0.2 is -1.1, which
  // wraps to -0.1. The last step reaches -2.6 and wraps to -0.6, so more than one turn at once has
  // to work.
  const struct {
    float dt, u;
  } steps[] = {{90.0f, -0.9f}, {20.0f, -0.1f}, {100.0f, -0.1f}, {250.0f, -0.6f}};
  for (const auto& s : steps) {
    fog.scroll(s.dt);
    EXPECT_NEAR(fog.offsetU, s.u, 1e-4f) << s.dt;
    EXPECT_GT(fog.offsetU, -1.0f);
    EXPECT_LT(fog.offsetU, 1.0f);
  }
  level.state = kLevelDone;
}

// The flood level as the content build packs it: sick workers, fog and a flood;
// its start is clear of fog and reachable, and so are the lever, the unlit totem
// and the altar, while the flood blocks its cells until it is drained.
TEST_F(LevelFloodTest, ThePackedFloodLevelCanBeWon) {
  // The fixture's files step aside so that the game data and the level both come from the package;
  // the data loaded earlier is freed and read again for the same reason.
  kavrion::filesystem::removeProvider(&files_);
  kavrion::filesystem::PackageProvider package(ORVU_BUILD_DIR "/bin/data.hpkg");
  ASSERT_TRUE(kavrion::filesystem::addProvider(&package));
  GameData::free();
  ASSERT_TRUE(GameData::load());
  {
    Level level;
    ASSERT_TRUE(level.load("levels/lvl05.xml"));
    level.state = kLevelPlaying;
    EXPECT_TRUE(level.settings.unitsSick);
    ASSERT_NE(level.fog, nullptr);
    ASSERT_NE(level.waterLayer, nullptr);
    EXPECT_STREQ(level.waterLayer->spriteName.c_str(), "levels/lvl05_flood.tai");
    int32_t wet = 0;
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      if (!level.waterLayer->isWaterCell(cell)) continue;
      ++wet;
      EXPECT_FALSE(level.isWalkableCell(cell)) << cell;
    }
    // Guards the loop above, which would pass without checking anything if the flood had no cells.
    EXPECT_GT(wet, 20);
    for (const LevelWorker* worker : level.workers) {
      EXPECT_FALSE(level.fog->isCellFogged(worker->cell)) << worker->cell;
    }
    // Looks for one action point whose own cell is walkable and free of fog; it does not follow a
    // path from the workers.
    const auto reachable = [&level](GameLevelObject* object, uint32_t action) {
      for (const auto& point : object->getActionPoints(action)) {
        const int32_t cell = LevelGrid::cellIndex(point.cell);
        if (!level.fog->isCellFogged(cell) && level.isWalkableCell(cell)) return true;
      }
      return false;
    };
    auto* pump = test::LevelObjectsFixture::find<LevelWaterPumpSmall>(level);
    auto* altar = test::LevelObjectsFixture::find<LevelAltar>(level);
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(altar, nullptr);
    EXPECT_TRUE(pump->getAvailableActions() & kavrion::game::strategy::kActionDefault);
    EXPECT_FALSE(pump->inFog);
    EXPECT_FALSE(altar->inFog);
    EXPECT_TRUE(reachable(pump, kavrion::game::strategy::kActionDefault));
    EXPECT_TRUE(reachable(altar, kavrion::game::strategy::kActionDefault));
    int32_t unlit = 0;
    for (GameLevelObject* object : level.objects) {
      auto* totem = dynamic_cast<LevelTotem*>(object);
      if (!totem || totem->activated) continue;
      ++unlit;
      EXPECT_FALSE(totem->inFog);
      EXPECT_TRUE(reachable(totem, kavrion::game::strategy::kActionDefault));
    }
    EXPECT_EQ(unlit, 1);
    EXPECT_NE(test::LevelObjectsFixture::find<LevelLake>(level), nullptr);
    EXPECT_NE(test::LevelObjectsFixture::find<LevelTreeOfLove>(level), nullptr);
    EXPECT_NE(test::LevelObjectsFixture::find<LevelWaterPump>(level), nullptr);
    level.pumpOutWater();
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      if (level.waterLayer->isWaterCell(cell) && !level.fog->isCellFogged(cell)) {
        EXPECT_TRUE(level.isWalkableCell(cell)) << cell;
      }
    }
    level.state = kLevelDone;
  }
  // The package is a local object, so its registration has to end before the test returns. The
  // level is already gone by then, as its block has closed.
  kavrion::filesystem::removeProvider(&package);
  ASSERT_TRUE(kavrion::filesystem::addProvider(&files_));
}

}  // namespace
}  // namespace orvu::test
