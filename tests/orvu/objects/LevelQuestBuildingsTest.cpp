// The quest ruins, the rock and the stockade rows on levels from XML text over the
// demo data, a recording renderer and a seeded generator: the stage tables as pure
// functions, the repair family's frames and button, the dam's three repairs and the
// flood it drains once, the rock's token and idle timer, the rows priced, started
// and felled together, and their malformed nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelStockade.h"
#include "orvu/objects/RepairStages.h"
#include "support/LevelObjectsFixture.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// Index under which stock, drops and pending gains count wood; the stockade tests read their
// income through it.
constexpr int32_t kWood = 1;

class QuestBuildingsTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    // The sprite named by floodedLevelOf's waterlayer needs both its atlas and its image in place
    // before a level loads.
    files_.replace("levels/flood.tai", atlasText(2));
    files_.replace("levels/flood.png", kavrion::video::test::imageFile(1024, 16));
  }
  void TearDown() override {
    // The state is set to done before the level goes, and the level goes before the base fixture
    // is torn down, so its objects never outlive what the fixture set up. A test that built no
    // level leaves the pointer null.
    if (level_) level_->state = kLevelDone;
    level_.reset();
    LevelObjectsFixture::TearDown();
  }
  // A playing level of the elements.
  Level& levelOf(const std::string& body) {
    // Replaces the level of an earlier call, so object pointers taken from that one are dead after
    // this line.
    level_ = std::make_unique<Level>();
    // An EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a reference.
    EXPECT_TRUE(loadLevel(*level_, body));
    level_->state = kLevelPlaying;
    for (GameLevelObject* object : level_->objects) object->unreachable = false;
    return *level_;
  }
  // The same, flooded on row 10, columns 4 to 9.
  Level& floodedLevelOf(const std::string& body) {
    // The tiles text has one character per grid cell, all dry at first. Six of them, columns 4 to
    // 9 of row 10, become water; the dam test puts its dam at column 12, beyond the flood.
    std::string tiles(LevelGrid::kCellCount, '0');
    for (int32_t column = 4; column <= 9; ++column) tiles[LevelGrid::cellIndex(column, 10)] = '1';
    return levelOf("<waterlayer sprite='levels/flood.tai'><tiles>" + tiles +
                   "</tiles></waterlayer>" + body);
  }
  // Finds the live stockade on a cell, or null. Those marked for removal are passed over, because
  // a felled one and the rubble that succeeds it share the same cell.
  LevelStockade* stockadeAt(int32_t column, int32_t row) {
    for (GameLevelObject* object : level_->objects) {
      auto* s = dynamic_cast<LevelStockade*>(object);
      if (s && !s->markedForRemoval && s->cell == Point{column, row}) return s;
    }
    return nullptr;
  }
  // Works the running action to its end in steps, the way a worker does.
  static void workToTheEnd(GameLevelObject& object, uint32_t action, float dt = 0.05f) {
    // The action must already be started. Each step progresses first and updates only if the work
    // isn't done, so the closing step goes straight to finishAction. At the default step the bound
    // of 10000 amounts to 500 s of work.
    for (int i = 0; i < 10000 && !object.progressAction(action, dt); ++i) object.update(dt);
    object.finishAction();
  }

  // Owns the objects; the pointers that find and stockadeAt give out are borrowed and last only as
  // long as this level.
  std::unique_ptr<Level> level_;
};

// --- stage tables -----------------------------------------------------------------

TEST(QuestStagesTest, EachTableShowsItsFramesAndFadesIntoTheNext) {
  // stockadeStage also takes the look, while the table calls functions of the progress alone.
  // These lambdas fix the look and capture nothing, so they convert to plain function pointers.
  const auto stockadeLook2 = [](float a) { return stockadeStage(a, 2); };
  const auto stockadeLook0 = [](float a) { return stockadeStage(a, 0); };
  const struct {
    const char* label;
    RepairStage (*stage)(float);
    float a;
    // One entry per sprite of the building: the frame it shows and the frame it fades into. The
    // two lists are equal where nothing fades.
    std::vector<int32_t> frames, next;
    // Weight of the current frame, falling from 1 as the next one takes over. The barrier fades
    // from 0.25 to 1, so at 0.625 it is (1 - 0.625) / 0.75 = 0.5.
    float factor;
  } cases[] = {
      {"barrier ruin", barrierStage, 0.2f, {0, 0}, {0, 0}, 1.0f},
      {"barrier at 0.25", barrierStage, 0.25f, {0, 0}, {1, 1}, 1.0f},
      {"barrier at 0.625", barrierStage, 0.625f, {0, 0}, {1, 1}, 0.5f},
      {"barrier whole", barrierStage, 1.0f, {1, 1}, {1, 1}, 1.0f},
      {"ram ruin", ramStage, 0.3f, {0, 0, 10, 3}, {0, 0, 10, 3}, 1.0f},
      {"ram at 0.46", ramStage, 0.46f, {0, 0, 10, 3}, {1, 1, 11, 4}, 0.5f},
      {"ram half", ramStage, 0.7f, {1, 1, 11, 4}, {1, 1, 11, 4}, 1.0f},
      {"ram at 0.96", ramStage, 0.96f, {1, 1, 11, 4}, {2, 2, 12, 5}, 0.5f},
      {"ram whole", ramStage, 1.0f, {2, 2, 12, 5}, {2, 2, 12, 5}, 1.0f},
      {"statue ruin", statueStage, 0.0f, {0, 0, 2}, {0, 0, 2}, 1.0f},
      {"statue at 0.45", statueStage, 0.45f, {0, 2, 4}, {1, 4, 5}, 0.625f},
      {"statue at 0.7", statueStage, 0.7f, {1, 4, 6}, {1, 4, 6}, 1.0f},
      {"statue at 0.96", statueStage, 0.96f, {1, 4, 7}, {1, 4, 8}, 0.5f},
      {"statue whole", statueStage, 1.0f, {1, 4, 8}, {1, 4, 8}, 1.0f},
      {"statue2 at 0.215", statue2Stage, 0.215f, {0, 0, 2}, {0, 1, 3}, 0.5f},
      {"statue2 at 0.6", statue2Stage, 0.6f, {0, 2, 4}, {0, 2, 4}, 1.0f},
      {"statue2 at 0.715", statue2Stage, 0.715f, {0, 2, 4}, {1, 3, 5}, 0.5f},
      {"statue2 whole", statue2Stage, 1.0f, {1, 3, 6}, {1, 3, 6}, 1.0f},
      {"rock broken", rockStage, 0.0f, {0, 0}, {0, 0}, 1.0f},
      {"rock worked", rockStage, 0.5f, {1, 1}, {1, 1}, 1.0f},
      {"rock at 0.725", rockStage, 0.725f, {1, 1}, {1, 2}, 0.5f},
      {"rock standing", rockStage, 1.0f, {1, 2}, {1, 2}, 1.0f},
      {"stockade felled", stockadeLook2, 0.0f, {1, 0, 2}, {1, 0, 2}, 1.0f},
      {"stockade at 0.035", stockadeLook2, 0.035f, {1, 0, 2}, {1, 1, 3}, 0.5f},
      {"stockade at 0.3", stockadeLook2, 0.3f, {1, 1, 3}, {1, 1, 3}, 1.0f},
      {"stockade at 0.575, look 2", stockadeLook2, 0.575f, {1, 1, 3}, {0, 4, 6}, 0.5f},
      {"stockade standing, look 2", stockadeLook2, 1.0f, {0, 4, 6}, {0, 4, 6}, 1.0f},
      {"stockade standing, look 0", stockadeLook0, 0.8f, {0, 2, 4}, {0, 2, 4}, 1.0f},
  };
  for (const auto& c : cases) {
    const RepairStage s = c.stage(c.a);
    // Runs over as many sprites as the row lists, two for the barrier and four for the ram;
    // entries of the stage beyond those are not looked at.
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(s.frames[i], c.frames[i]) << c.label << " sprite " << i;
      EXPECT_EQ(s.next[i], c.next[i]) << c.label << " sprite " << i;
    }
    EXPECT_NEAR(s.factor, c.factor, 1e-4f) << c.label;
  }
}

// These tables go by finished repairs instead of progress, so next equals frames and the factor
// stays 1. Counts out of range are held to the ends: 9 repairs look like 2, and -4 like none. A
// building not destroyed shows its whole frames even at a count of 0.
TEST(QuestStagesTest, TheStagedRuinsShowTheirFinishedRepairsUnfaded) {
  const struct {
    RepairStage (*stage)(int32_t, bool);
    int32_t repairs;
    bool destroyed;
    std::vector<int32_t> frames;
  } cases[] = {
      {questDamStage, 0, true, {0, 0}},          {questDamStage, 1, true, {1, 1}},
      {questDamStage, 2, true, {2, 2}},          {questDamStage, 0, false, {3, 3}},
      {questDamStage, 9, true, {2, 2}},          {wizardStatueStage, 0, true, {0, 4, 1}},
      {wizardStatueStage, 1, true, {0, 6, 3}},   {wizardStatueStage, 2, true, {0, 8, 5}},
      {wizardStatueStage, 0, false, {0, 11, 8}}, {wizardStatueStage, -4, true, {0, 4, 1}},
  };
  for (const auto& c : cases) {
    const RepairStage s = c.stage(c.repairs, c.destroyed);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(s.frames[i], c.frames[i]) << c.repairs << " " << c.destroyed << " " << i;
      EXPECT_EQ(s.next[i], c.frames[i]) << c.repairs << " " << c.destroyed << " " << i;
    }
    EXPECT_EQ(s.factor, 1.0f);
  }
}

// --- repair family ----------------------------------------------------------------

TEST_F(QuestBuildingsTest, TheRepairFamilyFollowsTheProgressAndStandsOnceRepaired) {
  const struct {
    const char* element;
    float progress;        // of the repair
    int32_t shadow, main;  // the current frames there
  } cases[] = {
      {"<building type='barrier' destroyed='true' x='8' y='10'/>", 0.2f, 0, 0},
      {"<building type='barrier' destroyed='true' x='8' y='10'/>", 1.0f, 1, 1},
      {"<building type='ram' destroyed='true' x='8' y='10'/>", 0.7f, 1, 1},
      {"<building type='road' destroyed='true' x='8' y='10'/>", 0.2f, 0, 0},
      {"<building type='road' destroyed='true' x='8' y='10'/>", 1.0f, 0, 1},
      {"<building type='statue' destroyed='true' x='8' y='10'/>", 0.7f, 4, 6},
      {"<building type='statue2' destroyed='true' x='8' y='10'/>", 0.6f, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    Level& level = levelOf(c.element);
    level.stock[2] = level.stock[1] = level.stock[5] = 500;
    auto* ruin = find<LevelRepairedRuin>(level);
    ASSERT_NE(ruin, nullptr);
    EXPECT_EQ(ruin->getAvailableActions(), uint32_t(act::kActionRepair));
    // An action the ruin does not offer has no price and gives null, so a caller has to test the
    // pointer.
    EXPECT_EQ(ruin->getActionCost(act::kActionDefault), nullptr);
    const act::ActionCost* cost = ruin->getActionCost(act::kActionRepair);
    ASSERT_NE(cost, nullptr);
    EXPECT_FALSE(cost->isEmpty());
    ruin->startAction(act::kActionRepair);
    // Starting the repair leaves the grade at 0; it becomes 1 only when the work is finished,
    // together with the end of the destroyed state.
    EXPECT_EQ(ruin->grade, 0u);
    ruin->progress = c.progress;
    // A step of no time picks the frames for the progress just written without moving it on, so
    // the statue is seen at exactly 0.7 and not a little later.
    ruin->progressAction(act::kActionRepair, 0.0f);
    EXPECT_EQ(ruin->shadowFrame, c.shadow);
    EXPECT_EQ(ruin->mainFrame, c.main);
    workToTheEnd(*ruin, act::kActionRepair);
    EXPECT_EQ(ruin->grade, 1u);
    EXPECT_FALSE(ruin->destroyed);
    EXPECT_EQ(ruin->getAvailableActions(), 0u);
  }
}

// The road differs from the barrier in two ways that belong together: it blocks nobody, and it is
// drawn in the ground pass, under whatever walks on it.
TEST_F(QuestBuildingsTest, TheBarrierDustsBehindItsGateAndTheRoadLiesOnTheGround) {
  Level& level = levelOf(
      "<building type='barrier' destroyed='true' x='8' y='10'/>"
      "<building type='road' x='14' y='10'/>");
  auto* barrier = find<LevelBarrier>(level);
  auto* road = find<LevelRoad>(level);
  ASSERT_NE(barrier, nullptr);
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(barrier->dustCellShift, 207);
  EXPECT_TRUE(barrier->collider);
  EXPECT_FALSE(road->collider);
  renderer().draws.clear();
  road->draw(act::kLayerMain);
  // The main pass must leave the record empty; after that, the ground pass alone accounts for the
  // single draw.
  EXPECT_TRUE(renderer().draws.empty());
  road->draw(act::kLayerGround);
  ASSERT_EQ(renderer().draws.size(), 1u);
  EXPECT_EQ(renderer().draws[0].object, road->mainSprite);
}

// At 0.46 the ram is halfway through its first fade, with frames {0, 0, 10, 3} going into {1, 1,
// 11, 4}. The entries stand for shadow, main, second and third sprite, and each of the last three
// is drawn twice in this pass.
TEST_F(QuestBuildingsTest, TheRamDrawsItsThirdThenSecondLayerCrossFaded) {
  Level& level = levelOf("<building type='ram' destroyed='true' x='8' y='10'/>");
  auto* ram = find<LevelRam>(level);
  ASSERT_NE(ram, nullptr);
  ram->startAction(act::kActionRepair);
  ram->progress = 0.46f;
  ram->progressAction(act::kActionRepair, 0.0f);
  renderer().draws.clear();
  ram->draw(act::kLayerMain);
  std::vector<kavrion::video::test::DrawRecord> draws;  // the dust of the work left out
  for (const auto& d : renderer().draws) {
    // Keeps only draws of the ram's own sprites, matched by address, since a running repair also
    // raises dust in the same pass.
    if (d.object == ram->mainSprite || d.object == &ram->second.sprite ||
        d.object == &ram->third.sprite) {
      draws.push_back(d);
    }
  }
  ASSERT_EQ(draws.size(), 6u);  // main, third and second, each twice
  const struct {
    const void* sprite;
    // Within each pair the next frame is drawn before the current one, and the third sprite comes
    // before the second, which therefore lies on top.
    uint32_t frame;
  } expected[] = {{ram->mainSprite, 1},    {ram->mainSprite, 0},      {&ram->third.sprite, 4},
                  {&ram->third.sprite, 3}, {&ram->second.sprite, 11}, {&ram->second.sprite, 10}};
  for (size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].object, expected[i].sprite) << i;
    EXPECT_EQ(draws[i].frame, expected[i].frame) << i;
    // Half of the full alpha is 255 x 0.5 = 127.5, cut to 127.
    EXPECT_EQ(draws[i].alpha, 127) << i;
  }
  // The fade lowers the sprite's alpha only for the draw and puts it back, so a later pass does
  // not start from a faded sprite.
  EXPECT_EQ(ram->second.sprite.alpha, 255);
  ram->markedForRemoval = true;
  renderer().draws.clear();
  ram->draw(act::kLayerMain);
  EXPECT_TRUE(renderer().draws.empty());
}

// --- staged repairs ---------------------------------------------------------------

TEST_F(QuestBuildingsTest,
       TheDamCostsItsThreeRepairsInTurnAndDrainsTheFloodOnceAtNinetyFivePercent) {
  Level& level = floodedLevelOf("<building type='quest_dam' destroyed='true' x='12' y='10'/>");
  auto* dam = find<LevelQuestDam>(level);
  ASSERT_NE(dam, nullptr);
  ASSERT_NE(level.waterLayer, nullptr);
  const int32_t damCell = LevelGrid::cellIndex(12, 10);
  EXPECT_TRUE(dam->collider);
  EXPECT_FALSE(level.isWalkableCell(damCell));
  // Prices are compared by address below: the dam returns a pointer to the tuned entry of its
  // current stage, not a copy.
  const auto& tuned = GameData::tuning().questDam.repair;
  for (int32_t stage = 0; stage < LevelStagedRuin::kStages; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(dam->stage, stage);
    EXPECT_EQ(dam->groundFrame, stage);
    EXPECT_EQ(dam->getAvailableActions(), uint32_t(act::kActionRepair));
    EXPECT_EQ(dam->getActionCost(act::kActionRepair), &tuned[stage]);
    // Starting a repair does not lift the destroyed state; the dam stays a ruin through all three
    // and stands only after the last one.
    dam->startAction(act::kActionRepair);
    EXPECT_TRUE(dam->destroyed);
    dam->progress = 0.94f;
    // An update of no time makes the dam look at its progress without advancing it, so 0.94 and
    // 0.95 test the two sides of the threshold exactly.
    dam->update(0.0f);
    EXPECT_TRUE(level.waterLayer->waterPresent);
    dam->progress = 0.95f;
    dam->update(0.0f);
    // Only the third repair drains it.
    EXPECT_EQ(level.waterLayer->waterPresent, stage < 2);
    if (stage == 2) {
      EXPECT_FLOAT_EQ(level.waterLayer->fade, 1.0f);
      // Lowers the fade by hand to catch a second pumping: had the dam drained again at the same
      // progress, the fade would be back at 1.
      level.waterLayer->fade = 0.6f;
      dam->update(0.0f);
      EXPECT_FLOAT_EQ(level.waterLayer->fade, 0.6f);  // not pumped again
    }
    dam->progress = 1.0f;
    dam->finishAction();
  }
  EXPECT_FALSE(dam->destroyed);
  // The count of stages returns to 0 after the third repair, so the price asked for is the first
  // one again, although no action is offered. The whole dam shows ground frame 3, one past the
  // last ruin's.
  EXPECT_EQ(dam->stage, 0);
  EXPECT_EQ(dam->grade, 1u);
  EXPECT_EQ(dam->groundFrame, 3);
  EXPECT_EQ(dam->getAvailableActions(), 0u);
  EXPECT_EQ(dam->getActionCost(act::kActionRepair), &tuned[0]);
  // The finished dam gives up its collider, and its cell can be walked on at once, without an
  // update in between.
  EXPECT_FALSE(dam->collider);
  EXPECT_TRUE(level.isWalkableCell(damCell));  // the navigation was rebuilt
}

TEST_F(QuestBuildingsTest, TheWizardStatueShowsEachStageAndAStopKeepsIt) {
  Level& level = levelOf("<building type='quest_wizard_statue' destroyed='true' x='12' y='10'/>");
  auto* statue = find<LevelQuestWizardStatue>(level);
  ASSERT_NE(statue, nullptr);
  // Shadow and main frames after 0, 1 and 2 repairs, the last two entries of wizardStatueStage:
  // {0, 4, 1}, {0, 6, 3} and {0, 8, 5}.
  const struct { int32_t shadow, main; } frames[] = {{4, 1}, {6, 3}, {8, 5}};
  for (int32_t stage = 0; stage < 3; ++stage) {
    EXPECT_EQ(statue->shadowFrame, frames[stage].shadow) << stage;
    EXPECT_EQ(statue->mainFrame, frames[stage].main) << stage;
    statue->startAction(act::kActionRepair);
    // Stopped before any work is done, the repair leaves the stage as it was, and the same stage
    // can then be started again and finished.
    statue->stopAction();
    EXPECT_EQ(statue->stage, stage);  // a stopped repair counts nothing
    statue->startAction(act::kActionRepair);
    workToTheEnd(*statue, act::kActionRepair);
  }
  EXPECT_FALSE(statue->destroyed);
  EXPECT_EQ(statue->shadowFrame, 11);
  EXPECT_EQ(statue->mainFrame, 8);
}

// --- rock ---------------------------------------------------------------------------

TEST_F(QuestBuildingsTest, TheRockDropsOneTokenAndIdlesEveryFiveToSevenAndAHalfSeconds) {
  Level& level = levelOf("<building type='rock' x='8' y='10'/>");
  auto* rock = find<LevelRock>(level);
  ASSERT_NE(rock, nullptr);
  {
    // A rock built straight on a cell, outside the level, shows its idle frame and has a timer of
    // 0, so its state before any update can be checked. It is gone at the end of the block.
    LevelRock built(LevelGrid::cellIndex(3, 3));
    EXPECT_EQ(built.idle.getFrame(), LevelRock::kIdleFrame);
    EXPECT_EQ(built.idleTimer, 0.0f);
  }
  EXPECT_EQ(rock->getAvailableActions(), uint32_t(act::kActionDefault));
  EXPECT_EQ(rock->getActionCost(act::kActionDefault), &GameData::tuning().rock.destroy);
  EXPECT_EQ(rock->getActionCost(act::kActionRepair), nullptr);
  // The timer counts down by dt: 0.5 - 0.25 leaves 0.25 and starts nothing. The next 0.25 brings
  // it to 0, which plays the idle animation and draws a new wait.
  rock->idleTimer = 0.5f;
  rock->update(0.25f);
  EXPECT_FLOAT_EQ(rock->idleTimer, 0.25f);
  EXPECT_EQ(rock->idle.animation, nullptr);
  // Draws the seed's first number to learn it, then seeds again so that the rock draws the same
  // one. This holds only while the rock takes the wait from its first draw.
  kavrion::random::setSeed(77);
  const float r = kavrion::random::nextFloat();
  kavrion::random::setSeed(77);
  rock->update(0.25f);
  // With r from 0 to 1 the wait lies between 5 and 7.5 s; an r of 0.4 would give 5 + 2.5 x 0.4 = 6
  // s.
  EXPECT_FLOAT_EQ(rock->idleTimer, 5.0f + 2.5f * r);
  EXPECT_NE(rock->idle.animation, nullptr);
  // While standing the idle sprite tops its main pass.
  renderer().draws.clear();
  rock->draw(act::kLayerMain);
  ASSERT_FALSE(renderer().draws.empty());
  // The last draw recorded lies on top, so the idle sprite has to come after the rock's own.
  EXPECT_EQ(renderer().draws.back().object, &rock->idle);

  rock->startAction(act::kActionDefault);
  rock->progress = 0.5f;
  rock->progressAction(act::kActionDefault, 0.0f);
  // Half-worked, the rock shows frame 1 of rockStage at 0.5. Once broken, it shows the frames that
  // table gives at 0, which are 0 for both sprites.
  EXPECT_EQ(rock->mainFrame, 1);
  workToTheEnd(*rock, act::kActionDefault);
  EXPECT_TRUE(rock->destroyed);
  EXPECT_EQ(rock->pendingGain.getAmount(LevelRock::kToken), 1);
  EXPECT_EQ(rock->getAvailableActions(), 0u);
  EXPECT_EQ(rock->mainFrame, 0);
  EXPECT_EQ(rock->shadowFrame, 0);
  const float timer = rock->idleTimer;
  // Ten seconds exceed the longest wait of 7.5 s, so a timer still running would have changed by
  // now.
  rock->update(10.0f);
  EXPECT_FLOAT_EQ(rock->idleTimer, timer);  // a broken rock idles no more
  renderer().draws.clear();
  rock->draw(act::kLayerMain);
  for (const auto& d : renderer().draws) EXPECT_NE(d.object, &rock->idle);
}

// --- stockade rows ----------------------------------------------------------------

TEST_F(QuestBuildingsTest, ARowIsPricedForItsMembersAndAGapOrAnotherRowStandsAlone) {
  // Columns 5 to 7 form one row. Column 8 is empty, which cuts off column 9, and the ruin at
  // column 10 does not count as its neighbour. The stockade on row 12 shares column 6 but belongs
  // to another row.
  levelOf(
      "<building type='stockade' x='5' y='10'/><building type='stockade' x='6' y='10'/>"
      "<building type='stockade' x='7' y='10'/><building type='stockade' x='9' y='10'/>"
      "<building type='stockade' x='6' y='12'/>"
      "<building type='stockade' destroyed='true' x='10' y='10'/>");
  const act::ActionCost& base = GameData::tuning().stockade.defaultCost;
  const struct {
    Point cell;
    // Number of other members in the row, without the stockade itself, so a row of three gives 2
    // and a lone one 0.
    int32_t chain;
  } cases[] = {{{5, 10}, 2}, {{6, 10}, 2}, {{7, 10}, 2}, {{9, 10}, 0}, {{6, 12}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    LevelStockade* s = stockadeAt(c.cell.x, c.cell.y);
    ASSERT_NE(s, nullptr);
    // The row is counted in update, so even a step of no time is enough to set the chain, the
    // price and the points.
    s->update(0.0f);
    EXPECT_EQ(s->chainLength, c.chain);
    // The factor is the number of members. For a row of three the speed is a third of the base,
    // while the workers and the wood are three times it.
    const float f = float(c.chain + 1);
    EXPECT_FLOAT_EQ(s->chopCost.speed, base.speed / f);
    EXPECT_EQ(s->chopCost.workers, int32_t(float(base.workers) * f));
    EXPECT_EQ(s->chopCost.drop.getAmount(kWood), int32_t(float(base.drop.getAmount(kWood)) * f));
    EXPECT_EQ(s->actionPoints.size(), size_t(2 * (c.chain + 1)));
  }
  // The middle one's points: its own first, then the left and the right member's.
  LevelStockade* middle = stockadeAt(6, 10);
  const auto& tuned = GameData::tuning().stockade.points;
  ASSERT_EQ(middle->actionPoints.size(), 6u);
  // Each member brings two points, so i / 2 picks the member and i % 2 the tuned shift. Points 0
  // and 1 belong to column 6 at priority 1, 2 and 3 to column 5 at priority 2, 4 and 5 to column 7
  // at priority 3.
  const int32_t columns[] = {6, 5, 7};
  for (size_t i = 0; i < 6; ++i) {
    const auto& p = middle->actionPoints[i];
    EXPECT_EQ(p.priority, int32_t(i / 2) + 1) << i;
    EXPECT_EQ(p.cell.x, columns[i / 2] + tuned.begin()[i % 2].shift.x) << i;
    EXPECT_EQ(p.cell.y, 10 + tuned.begin()[i % 2].shift.y) << i;
  }
}

TEST_F(QuestBuildingsTest, ARowStartsProgressesAndFallsTogetherEachPayingItsTripledIncome) {
  Level& level = levelOf(
      "<building type='stockade' x='5' y='10'/><building type='stockade' x='6' y='10'/>"
      "<building type='stockade' x='7' y='10'/><building type='stockade' x='9' y='10'/>");
  // Every stockade counts its row once before the start, as the number of members sets the price
  // and the income checked below.
  for (GameLevelObject* object : level.objects) object->update(0.0f);
  const int32_t income = GameData::tuning().stockade.defaultCost.drop.getAmount(kWood);
  LevelStockade* row[] = {stockadeAt(5, 10), stockadeAt(6, 10), stockadeAt(7, 10)};
  LevelStockade* alone = stockadeAt(9, 10);
  ASSERT_NE(alone, nullptr);
  row[1]->startAction(act::kActionDefault);
  for (LevelStockade* s : row) {
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->running);
    // A running row stops recounting, so its price cannot shift under the workers while members
    // fall. The overlays show only on the member that was clicked into action, not three times
    // over.
    EXPECT_FALSE(s->recount);
    EXPECT_EQ(s->showOverlays, s == row[1]);
  }
  EXPECT_FALSE(alone->running);
  EXPECT_FALSE(row[1]->progressAction(act::kActionDefault, 0.1f));
  // One step on the middle member carries the others to the same progress; they are not progressed
  // by themselves.
  for (LevelStockade* s : row) EXPECT_FLOAT_EQ(s->progress, row[1]->progress);
  EXPECT_GT(row[1]->progress, 0.0f);
  workToTheEnd(*row[1], act::kActionDefault);
  for (LevelStockade* s : row) {
    EXPECT_TRUE(s->destroyed);
    EXPECT_TRUE(s->markedForRemoval);
    EXPECT_FALSE(s->collider);
    // Each member pays the tripled income by itself, so a row of three brings 3 x 3 = 9 times the
    // base wood in all.
    EXPECT_EQ(s->pendingGain.getAmount(kWood), 3 * income) << s->cell.x;
    // A felled stockade is not reused as its own remains: it is marked for removal and names a
    // new, destroyed stockade on the same cell that blocks nobody and offers no action.
    auto* rubble = dynamic_cast<LevelStockade*>(s->successor);
    ASSERT_NE(rubble, nullptr);
    EXPECT_TRUE(rubble->destroyed);
    EXPECT_FALSE(rubble->collider);
    EXPECT_EQ(rubble->cell, s->cell);
    EXPECT_EQ(rubble->getAvailableActions(), 0u);
  }
  EXPECT_FALSE(alone->destroyed);
}

// The lock does not change the arithmetic: the chain still counts 2 others, so the price is that
// of three. It only keeps start, progress and fall from reaching the locked member.
TEST_F(QuestBuildingsTest, ALockedMemberIsPricedWithItsRowButNeitherStartedNorFelled) {
  Level& level = levelOf(
      "<building type='stockade' x='5' y='10'/><building type='stockade' x='6' y='10'/>"
      "<building type='stockade' x='7' y='10'/>");
  LevelStockade* left = stockadeAt(5, 10);
  LevelStockade* middle = stockadeAt(6, 10);
  LevelStockade* right = stockadeAt(7, 10);
  level.lockObject(right);
  left->update(0.0f);
  EXPECT_EQ(left->chainLength, 2);
  left->startAction(act::kActionDefault);
  EXPECT_TRUE(middle->running);
  EXPECT_FALSE(right->running);
  left->progressAction(act::kActionDefault, 0.1f);
  EXPECT_EQ(right->progress, 0.0f);
  // Stopping the member that was started also stops the rest of its row, and the row can then be
  // started again from the same end.
  left->stopAction();
  EXPECT_FALSE(left->running);
  EXPECT_FALSE(middle->running);
  left->startAction(act::kActionDefault);
  workToTheEnd(*left, act::kActionDefault);
  EXPECT_TRUE(left->destroyed);
  EXPECT_TRUE(middle->destroyed);
  EXPECT_FALSE(right->destroyed);
  EXPECT_FALSE(right->markedForRemoval);
  // Locked, it shows neither the life bar nor the problem.
  renderer().draws.clear();
  right->life = 5.0f;
  right->draw(32);
  EXPECT_TRUE(renderer().draws.empty());
}

// --- malformed nodes --------------------------------------------------------------

// Each building node of the file loads bounded; every object works through every
// action it offers without a fault.
TEST_F(QuestBuildingsTest, MalformedNodesLoadBounded) {
  level_ = std::make_unique<Level>();
  files_.replace("levels/malformed.xml",
                 readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                              "/tests/orvu/objects/malformed/quest_buildings.xml"));
  ASSERT_TRUE(level_->load("levels/malformed.xml"));
  level_->state = kLevelPlaying;
  // Neither the long, unknown or missing types nor those off the grid are made.
  EXPECT_EQ(level_->objects.size(), 10u);
  for (GameLevelObject* object : level_->objects) {
    SCOPED_TRACE(typeid(*object).name());
    EXPECT_TRUE(LevelGrid::isInside(object->cell.x, object->cell.y));
    if (auto* building = dynamic_cast<LevelBuilding*>(object)) {
      // Grades are bounded on load, and so are the stages and the looks below, which pick entries
      // from tables: a stage must start at 0 and a look lie between 0 and 3.
      EXPECT_LE(building->grade, LevelBuilding::kMaximumGrade);
    }
    if (auto* staged = dynamic_cast<LevelStagedRuin*>(object)) {
      EXPECT_EQ(staged->stage, 0);
    }
    if (auto* stockade = dynamic_cast<LevelStockade*>(object)) {
      EXPECT_GE(stockade->look, 0);
      EXPECT_LT(stockade->look, 4);
    }
    object->unreachable = false;
    // Taken once before the loop, so each action offered at the start is tried even if finishing
    // an earlier one has changed what the object offers.
    const uint32_t offered = object->getAvailableActions();
    for (uint32_t bit = 1; bit <= act::kActionProduce8; bit <<= 1) {
      if ((offered & bit) == 0) continue;
      object->startAction(bit);
      bool done = false;
      // At most 4000 steps of 0.05 s, or 200 s of work. Update and tick also run on the step that
      // completes the action, so the object gets a full frame before finishAction.
      for (int i = 0; i < 4000 && !done; ++i) {
        done = object->progressAction(bit, 0.05f);
        object->update(0.05f);
        object->tick(0.05f);
      }
      if (done) {
        object->finishAction();
      } else {
        // Work that does not complete within the bound is stopped, so the next action does not
        // begin on an object still at work.
        object->stopAction();
      }
    }
    // Each layer is a single bit, and every object is drawn in all five, in whatever state its
    // actions have left it.
    for (int32_t layer : {2, 4, 8, 16, 32}) object->draw(layer);
  }
}

}  // namespace
}  // namespace orvu::test
