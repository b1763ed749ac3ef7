// The temple and its shaman, the altar, the lake, the tree of love, the water
// pumps and the totem on levels from XML text over the demo data, a recording
// renderer and sound driver and a seeded generator: income, moods, cures, stage
// pictures, catches and jumps, the lever, the lit totem and the orderable records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/LevelTemple.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "orvu/objects/RepairStages.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// Index of food in a resource list, as getAmount and the record lists count them.
constexpr int32_t kFood = 0;
// Written straight into a booster slot's kind by the prayer test, where it doubles the income.
constexpr int32_t kScalesBooster = 9;

// Base for the tests that need a loaded level. The level must go before the sound driver and the
// base fixture, so TearDown undoes SetUp in reverse.
class HazardObjectsTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    // Puts an entry under each sound's name. The tests only count plays by name, so three letters
    // will do for the contents.
    for (const char* name : {LevelTempleShaman::kThanksSound, LevelTempleShaman::kPraySound,
                             LevelLake::kFishSound, LevelTotem::kActivatedSound,
                             LevelWaterPumpSmall::kLeverSound}) {
      files_.replace(name, "ogg");
    }
    // The reports belong to the class and not to a level, so they would otherwise carry over from
    // one test to the next.
    LevelProductionUnit::clearReports();
  }
  void TearDown() override {
    level_.reset();
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  // The first T of a playing level made of the elements.
  template <typename T>
  T* make(const std::string& body, const char* settings = "") {
    // A second call in the same test destroys the previous level, so pointers to its objects or
    // workers must not be used after it.
    level_ = std::make_unique<Level>();
    // EXPECT and not ASSERT, since ASSERT can only leave a function that returns void. Callers
    // check the returned pointer against null instead.
    EXPECT_TRUE(loadLevel(*level_, body, settings));
    level_->state = kLevelPlaying;
    T* made = find<T>(*level_);
    // Cleared by hand before any action is asked for, so that the offers do not hang on what
    // loading worked out for this flag.
    if (made) made->unreachable = false;
    return made;
  }
  // The worker is handed to the level's list and the tests never delete it; the returned pointer
  // is only borrowed. It starts idle, and healthy until a test makes it sick.
  LevelWorker* addWorker(int32_t column, int32_t row) {
    auto* w = new LevelWorker(LevelGrid::cellIndex(column, row));
    w->level = level_.get();
    w->state = kWorkerIdle;
    level_->workers.push_back(w);
    return w;
  }
  // Changes the first place where the text occurs and loads the game data again. The text must
  // match the demo file to the last space and line break. Call it before make, because objects can
  // hand out pointers into the loaded data, as the altar does with its cure. A failed ASSERT here
  // leaves only this function; the calling test runs on.
  void patchData(const char* file, const char* find, const char* replace) {
    std::string text = demoFile(file);
    const size_t at = text.find(find);
    ASSERT_NE(at, std::string::npos) << find;
    text.replace(at, std::strlen(find), replace);
    files_.replace(file, text);
    GameData::free();
    ASSERT_TRUE(GameData::load());
  }
  // Takes off whatever the profile wears, then puts each artefact into slot a / 4: 1 goes to slot
  // 0, 12 to slot 3 and 17 to slot 4. Of two artefacts from the same group of four, the later one
  // wins.
  static void wear(std::initializer_list<int32_t> artefacts) {
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    for (int32_t a : artefacts) profileStore().currentUser().equipped[a / 4] = a;
  }

  // Built anew by make; addWorker needs it to be there already.
  std::unique_ptr<Level> level_;
  // Got from start in SetUp and given back to stop in TearDown; it stays null if start fails.
  RecordingSound* sound_ = nullptr;
};

// --- stage pictures -----------------------------------------------------------

TEST(RepairStagesTest, EachBandShowsItsFramesAndFadesIntoTheNext) {
  // Each row gives a repair progress and the pictures expected there. In a steady band next equals
  // frames and the factor is 1; in a fade at least one entry differs, as for the tree at 0.7,
  // where only the third goes from 2 to 3.
  const struct {
    const char* label;
    RepairStage (*stage)(float);
    float a;
    std::vector<int32_t> frames, next;
    float factor;
  } cases[] = {
      {"altar ruin", altarStage, 0.0f, {0, 0, 1}, {0, 0, 1}, 1.0f},
      {"altar fading", altarStage, 0.255f, {0, 0, 1}, {0, 1, 2}, 0.5f},
      {"altar steady", altarStage, 0.4f, {0, 1, 2}, {0, 1, 2}, 1.0f},
      {"altar last fade", altarStage, 0.925f, {2, 2, 3}, {0, 3, 4}, 0.5f},
      {"altar grade 1", altarStage, 1.0f, {0, 3, 4}, {0, 3, 4}, 1.0f},
      {"tree ruin", treeOfLoveStage, 0.0f, {0, 0, 2, 4}, {0, 0, 2, 4}, 1.0f},
      {"tree at 0.46", treeOfLoveStage, 0.46f, {0, 0, 2, 4}, {1, 1, 2, 4}, 0.5f},
      {"tree at 0.7", treeOfLoveStage, 0.7f, {1, 1, 2, 4}, {1, 1, 3, 4}, 0.625f},
      {"tree whole", treeOfLoveStage, 1.0f, {1, 1, 3, 5}, {1, 1, 3, 5}, 1.0f},
      {"pump ruin", waterPumpStage, 0.1f, {0, 0, 3, 3}, {0, 0, 3, 3}, 1.0f},
      {"pump at 0.19", waterPumpStage, 0.19f, {0, 0, 3, 3}, {1, 1, 3, 3}, 0.5f},
      {"pump at 0.8", waterPumpStage, 0.8f, {2, 2, 4, 4}, {2, 2, 4, 4}, 1.0f},
      {"pump at 0.94", waterPumpStage, 0.94f, {2, 2, 4, 4}, {2, 2, 5, 5}, 0.5f},
      {"pump whole", waterPumpStage, 1.0f, {2, 2, 5, 5}, {2, 2, 5, 5}, 1.0f},
  };
  for (const auto& c : cases) {
    const RepairStage s = c.stage(c.a);
    // The row's own list sets how many entries are compared: three for the altar, four for the
    // tree and the pump.
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(s.frames[i], c.frames[i]) << c.label << " frame " << i;
      EXPECT_EQ(s.next[i], c.next[i]) << c.label << " next " << i;
    }
    // A tolerance is needed because progress values such as 0.255 have no exact binary form.
    EXPECT_NEAR(s.factor, c.factor, 1e-4f) << c.label;
  }
}

TEST_F(HazardObjectsTest, TheTreeAtRepairProgress046DrawsFramesZeroAndOneHalfAndHalf) {
  auto* tree = make<LevelTreeOfLove>("<building type='tree_of_love' destroyed='true' x='8' y='10'/>");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->getAvailableActions(), uint32_t(act::kActionRepair));
  tree->startAction(act::kActionRepair);
  // Starting the repair does not raise the grade yet; that comes with finishAction below.
  EXPECT_EQ(tree->grade, 0u);
  tree->progress = 0.46f;
  // A step of no length brings the pictures and the emitter in line with the progress set by hand,
  // without moving it on.
  tree->progressAction(act::kActionRepair, 0.0f);
  renderer().draws.clear();
  tree->draw(act::kLayerMain);
  const auto& draws = renderer().draws;
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0].object, tree->mainSprite);
  // The picture being faded in is drawn first and the old one over it, so frame 1 comes before
  // frame 0.
  EXPECT_EQ(draws[0].frame, 1u);
  EXPECT_EQ(draws[1].frame, 0u);
  // Half of 255 is 127.5, cut to 127 for both pictures.
  EXPECT_EQ(draws[0].alpha, 127);
  EXPECT_EQ(draws[1].alpha, 127);
  // The emitter burns between a quarter and 0.85 of the repair.
  EXPECT_TRUE(tree->emitter.isActive());
  tree->progress = 0.9f;
  tree->progressAction(act::kActionRepair, 0.0f);
  EXPECT_FALSE(tree->emitter.isActive());
  tree->progress = 1.0f;
  // Setting the progress to 1 does not end the repair; finishAction raises the grade and clears
  // the ruin.
  tree->finishAction();
  EXPECT_EQ(tree->grade, 1u);
  EXPECT_FALSE(tree->destroyed);
  EXPECT_EQ(tree->getAvailableActions(), 0u);
  EXPECT_EQ(tree->mainSprite->getFrame(), 1u);
}

TEST_F(HazardObjectsTest, TheWaterPumpStandsOnItsMiddleAndSecondRowAndIsRepairedInStages) {
  auto* pump = make<LevelWaterPump>("<building type='waterpump' destroyed='true' x='8' y='10'/>");
  ASSERT_NE(pump, nullptr);
  // Points are column, then row: row 0 has only column 1, while row 1 has columns 0 to 2.
  EXPECT_FALSE(pump->isFootprintCell({0, 0}));
  EXPECT_TRUE(pump->isFootprintCell({1, 0}));
  EXPECT_FALSE(pump->isFootprintCell({2, 0}));
  for (int32_t x = 0; x < 3; ++x) EXPECT_TRUE(pump->isFootprintCell({x, 1}));
  EXPECT_EQ(pump->layer.frame, 3);
  pump->startAction(act::kActionRepair);
  pump->progress = 0.69f;
  pump->progressAction(act::kActionRepair, 0.0f);
  // At 0.69 the upper layer is still fading from picture 3 to 4, while the main sprite already
  // shows 2. The two parts move through their pictures separately, as the stage table above shows
  // with its paired entries.
  EXPECT_EQ(pump->layer.frame, 3);
  EXPECT_EQ(pump->layer.next, 4);
  EXPECT_EQ(pump->mainFrame, 2);
  pump->progress = 1.0f;
  pump->finishAction();
  EXPECT_EQ(pump->layer.frame, 5);
  EXPECT_EQ(pump->getAvailableActions(), 0u);
}

// --- altar ----------------------------------------------------------------------

TEST_F(HazardObjectsTest, TheAltarOffersTheCureOnlyWhileSomebodyIsSickAndRepairWhenRuined) {
  auto* altar = make<LevelAltar>("<building type='altar' x='8' y='10'/>");
  ASSERT_NE(altar, nullptr);
  EXPECT_EQ(altar->mainSprite->getFrame(), 4u);  // grade 1: frames 0, 3, 4
  EXPECT_EQ(altar->shadowSprite->getFrame(), 3u);
  LevelWorker* w = addWorker(3, 3);
  // A healthy worker alone gives the altar nothing to offer.
  EXPECT_EQ(altar->getAvailableActions(), 0u);
  w->sick = true;
  EXPECT_EQ(altar->getAvailableActions(), uint32_t(act::kActionDefault));
  const act::ActionCost* cure = altar->getActionCost(act::kActionDefault);
  ASSERT_NE(cure, nullptr);
  // Compares addresses: the altar must hand out the tuning record itself here, not a copy with
  // equal values.
  EXPECT_EQ(cure, &GameData::tuning().altar.cure);
  EXPECT_EQ(altar->getActionPoints(act::kActionDefault).size(), 2u);
  // The worker is still sick, so it is the ruin that withdraws the cure and leaves only the
  // repair.
  altar->setDestroyed(true);
  EXPECT_EQ(altar->getAvailableActions(), uint32_t(act::kActionRepair));
  EXPECT_EQ(altar->mainSprite->getFrame(), 1u);  // a ruin: 0, 0, 1
  EXPECT_EQ(altar->groundSprite->getFrame(), 0u);
}

// Both marks are counted back from the end in time units and turned into progress by the speed. At
// a speed of 0.2 the effect starts at 1 - 3.5 x 0.2 = 0.3 and the worker is healed at 1 - 0.2 =
// 0.8.
TEST_F(HazardObjectsTest, TheCureEffectShowsThreeAndAHalfUnitsAndTheHealOneUnitBeforeTheEnd) {
  for (const bool freeCure : {false, true}) {
    // Artefact 17 makes the cure free: the price list becomes empty, while speed and workers stay
    // as tuned.
    wear(freeCure ? std::initializer_list<int32_t>{17} : std::initializer_list<int32_t>{});
    auto* altar = make<LevelAltar>("<building type='altar' x='8' y='10'/>");
    ASSERT_NE(altar, nullptr);
    const act::ActionCost* cost = altar->getActionCost(act::kActionDefault);
    ASSERT_NE(cost, nullptr);
    const float s = GameData::tuning().altar.cure.speed;
    EXPECT_EQ(cost->speed, s) << freeCure;
    EXPECT_EQ(cost->workers, GameData::tuning().altar.cure.workers);
    EXPECT_EQ(act::isResourceListEmpty(cost->cost), freeCure);
    // Must hold for the free cure too, or it could not be ordered although the altar offers it.
    EXPECT_TRUE(cost->isOrderable());
    LevelWorker* w = addWorker(3, 3);
    w->sick = true;
    // Puts the worker to work at the altar by hand, with no walk there, so that the cure has
    // somebody to heal.
    w->state = kWorkerWorking;
    w->setTarget(altar);
    altar->startAction(act::kActionDefault);
    // A negative value means not seen yet, so only the first step at which each event shows is
    // kept.
    float healedAt = -1.0f, effectAt = -1.0f;
    // The cap of 1000 steps, or 10 time units, keeps a cure that never ends from hanging the test.
    // At a speed of 0.2 about 500 steps are enough.
    for (int i = 0; i < 1000 && !altar->progressAction(act::kActionDefault, 0.01f); ++i) {
      if (effectAt < 0.0f && altar->cureEffect.isActive()) effectAt = altar->progress;
      if (healedAt < 0.0f && !w->sick) healedAt = altar->progress;
    }
    EXPECT_NEAR(effectAt, 1.0f - 3.5f * s, 0.01f) << freeCure;
    EXPECT_NEAR(healedAt, 1.0f - s, 0.01f) << freeCure;
    altar->finishAction();
    // Lets go of the altar before the next round replaces the level.
    w->setTarget(nullptr);
  }
}

TEST_F(HazardObjectsTest, ACureOverInOneStepStillHealsItsWorkerAtTheFinish) {
  // The shorter time raises the speed so far that both marks fall below zero. At a speed of 2, for
  // instance, they would be 1 - 7 = -6 and 1 - 2 = -1.
  patchData("settings.xml", "<cure units=\"1\" time=\"5\">", "<cure units=\"1\" time=\"0.5\">");
  auto* altar = make<LevelAltar>("<building type='altar' x='8' y='10'/>");
  ASSERT_NE(altar, nullptr);
  LevelWorker* w = addWorker(3, 3);
  w->sick = true;
  w->state = kWorkerWorking;
  w->setTarget(altar);
  altar->startAction(act::kActionDefault);
  // Both marks lie before the first step's end: the step passes neither from below.
  altar->progress = 0.5f;
  EXPECT_TRUE(altar->progressAction(act::kActionDefault, 1.0f));
  altar->finishAction();
  // No step crossed the healing mark, so finishAction has to make up for it.
  EXPECT_FALSE(w->sick);
  w->setTarget(nullptr);
}

// --- temple -----------------------------------------------------------------------

TEST_F(HazardObjectsTest, PrayerIncomeByScalesAndArtefactsTruncated) {
  // A benefit of 2 gives whole numbers for the scales alone: 3 x 2 = 6, where 1.5 would give 4.5.
  patchData("settings.xml", "<scales time=\"20\" benefit=\"1.5\"/>",
            "<scales time=\"20\" benefit=\"2\"/>");
  // Artefact 1 adds 0.1 and artefact 12 adds 0.15 to the factor. The last row tells cutting from
  // rounding, as 7.5 would round to 8.
  const struct {
    std::initializer_list<int32_t> artefacts;
    bool scales;
    int32_t food;  // of the first prayer's 3
  } cases[] = {
      {{}, false, 3},     {{1}, false, 3},      // 3.3
      {{12}, false, 3},   {{}, true, 6},        // 3.45; 6
      {{1, 12}, true, 7},                       // 3 x 2 x 1.25 = 7.5
  };
  for (const auto& c : cases) {
    wear(c.artefacts);
    auto* temple = make<LevelTemple>("<construction type='temple' grade='1' x='8' y='10'/>");
    ASSERT_NE(temple, nullptr);
    if (c.scales) {
      level_->boosters[0].kind = kScalesBooster;
      level_->boosters[0].active = true;
    }
    // The booster was switched on behind the temple's back, so an update of no length runs before
    // the income is read.
    temple->update(0.0f);
    const act::ActionCost* prayer = temple->getActionCost(act::kActionProduce1);
    ASSERT_NE(prayer, nullptr);
    EXPECT_EQ(prayer->drop.getAmount(kFood), c.food) << c.scales << " " << c.artefacts.size();
  }
}

TEST_F(HazardObjectsTest, TheShamanIdlesPraysThanksAndAsksForHelpBesideTheRuin) {
  auto* temple = make<LevelTemple>("<construction type='temple' grade='1' x='8' y='10'/>");
  ASSERT_NE(temple, nullptr);
  LevelTempleShaman* shaman = temple->shaman;
  ASSERT_NE(shaman, nullptr);
  EXPECT_EQ(shaman->mood, kShamanIdle);
  // The mask covers three neighbouring action bits, the prayers, and all three must be on offer
  // while nothing runs.
  EXPECT_EQ(temple->getAvailableActions() & 0x700u, 0x700u);
  ASSERT_EQ(temple->prayerPoints.size(), 1u);
  // Compares addresses: the prayer is said at the temple's separate point list, not at a copy of
  // it.
  EXPECT_EQ(&temple->getActionPoints(act::kActionProduce2), &temple->prayerPoints);
  temple->startAction(act::kActionProduce1);
  EXPECT_EQ(temple->getAvailableActions() & 0x700u, 0u);  // not while one runs
  // A short step is run first, because the mood, fires and sound are checked for a prayer under
  // way.
  temple->progressAction(act::kActionProduce1, 0.01f);
  EXPECT_EQ(shaman->mood, kShamanPraying);
  EXPECT_TRUE(shaman->isPlaying("pray"));
  EXPECT_TRUE(temple->prayerFires[0].isActive());
  EXPECT_EQ(sound_->count(LevelTempleShaman::kPraySound), 1);
  temple->finishAction();
  EXPECT_EQ(shaman->mood, kShamanIdle);
  EXPECT_FALSE(temple->prayerFires[1].isActive());
  // The income waits in pendingGain after the prayer ends.
  EXPECT_FALSE(act::isResourceListEmpty(temple->pendingGain));
  // Ruined: he asks for help beside it; repaired, he thanks, then idles.
  const float idleX = shaman->x;
  temple->destroyed = true;
  // The field was set directly, so the temple has to be told of the change for the shaman to move
  // and change mood.
  temple->onStateChanged();
  EXPECT_EQ(shaman->mood, kShamanAskingHelp);
  EXPECT_NEAR(shaman->x - idleX, 0.9f + 0.85f, 1e-4f);
  temple->startAction(act::kActionRepair);
  temple->progress = 1.0f;
  temple->finishAction();
  EXPECT_EQ(shaman->mood, kShamanThanking);
  EXPECT_TRUE(shaman->isPlaying("thanks"));
  EXPECT_EQ(sound_->count(LevelTempleShaman::kThanksSound), 1);
  // The thanks must run out by themselves within 20 steps, 2 time units; the cap keeps a stuck
  // mood from looping for ever.
  for (int i = 0; i < 20 && shaman->mood == kShamanThanking; ++i) shaman->update(0.1f);
  EXPECT_EQ(shaman->mood, kShamanIdle);
  level_->state = kLevelCompleted;
  // Nobody tells the shaman that the level is completed; he finds out in his own update.
  shaman->update(0.01f);
  EXPECT_EQ(shaman->mood, kShamanFinal);
}

TEST_F(HazardObjectsTest, ATempleTypeWithoutItsSeventhPointOffersNoPrayer) {
  patchData("buildings.xml",
            "  <actionpoint shiftx=\"-1\" shifty=\"1\" intileshiftx=\"0.5\" intileshifty=\"0.25\" "
            "directionx=\"0\" directiony=\"-1\" priority=\"1\"/>\n",
            "");
  // Drops the lines logged so far, so that the first one read below comes from building the
  // temple.
  takeLines();
  auto* temple = make<LevelTemple>("<construction type='temple' grade='1' x='8' y='10'/>");
  ASSERT_NE(temple, nullptr);
  EXPECT_EQ(temple->getAvailableActions() & 0x700u, 0u);
  const std::vector<std::string> said = takeLines();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said[0].find("no prayer"), std::string::npos) << said[0];
}

// --- lake ---------------------------------------------------------------------------

TEST_F(HazardObjectsTest, ACatchYieldsNoMoreFoodThanTheFishLeft) {
  const int32_t catchFood = GameData::tuning().lake.catchList.getAmount(kFood);
  // Makes sure that the first row, with 3 fish, really has fewer than a full catch.
  ASSERT_GT(catchFood, 3);
  // Fewer fish than a catch, exactly one catch, and two more. With a catch of 10 the last row
  // starts with 12 fish, yields 10 and leaves 2.
  const struct {
    int32_t fishes, food, left;
  } cases[] = {{3, 3, 0}, {catchFood, catchFood, 0}, {catchFood + 2, catchFood, 2}};
  for (const auto& c : cases) {
    auto* lake = make<LevelLake>("<lake fishes='" + std::to_string(c.fishes) + "' x='8' y='10'/>");
    ASSERT_NE(lake, nullptr);
    EXPECT_EQ(lake->getAvailableActions(), uint32_t(act::kActionDefault));
    lake->startAction(act::kActionDefault);
    lake->finishAction();
    EXPECT_EQ(lake->pendingGain.getAmount(kFood), c.food) << c.fishes;
    EXPECT_EQ(lake->fishes, c.left) << c.fishes;
    EXPECT_EQ(lake->getAvailableActions(), c.left > 0 ? uint32_t(act::kActionDefault) : 0u);
  }
}

TEST_F(HazardObjectsTest, ACatchWithoutFoodLeavesTheFishAlone) {
  // The catch still has an income, but of wood only, so there is no amount of food to take off the
  // fish.
  patchData("settings.xml", "<income food=\"10\"/>", "<income wood=\"4\"/>");
  takeLines();
  auto* lake = make<LevelLake>("<lake fishes='5' x='8' y='10'/>");
  ASSERT_NE(lake, nullptr);
  lake->startAction(act::kActionDefault);
  lake->finishAction();
  EXPECT_EQ(lake->fishes, 5);
  EXPECT_EQ(lake->pendingGain.getAmount(kFood), 0);
  const std::vector<std::string> said = takeLines();
  // Exactly one line for the whole catch, from building the lake to finishing it.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("no food"), std::string::npos) << said[0];
}

TEST_F(HazardObjectsTest, FishJumpWhereTheDrawsInOrderYXXYSayAndDrawInTheirPasses) {
  for (const uint32_t subtype : {0u, 1u}) {
    auto* lake = make<LevelLake>("<lake subtype='" + std::to_string(subtype) +
                                 "' fishes='4' x='8' y='10'/>");
    ASSERT_NE(lake, nullptr);
    // The test makes the same draws as jump from the same seed and so knows the expected places.
    // Each draw has a statement of its own, because C++ does not fix the order of calls within one
    // expression.
    kavrion::random::setSeed(99);
    // Gives -7 to 6 for y; the x draws below give -4 to 3.
    const int32_t y1 = int32_t(kavrion::random::nextInt(14)) - 7;
    const int32_t x1 = int32_t(kavrion::random::nextInt(8)) - 4;
    const int32_t x2 = int32_t(kavrion::random::nextInt(8)) - 4;
    int32_t y2 = int32_t(kavrion::random::nextInt(14)) - 7;
    // Only subtype 0 flattens the second y offset. The division cuts towards zero, so -7 becomes
    // -2 and 6 becomes 2.
    if (subtype == 0) y2 /= 3;
    const uint32_t jumpCase = kavrion::random::nextInt(LevelLake::kJumps);
    // Winds the generator back so that jump gets the very numbers drawn above.
    kavrion::random::setSeed(99);
    sound_->forget();
    lake->jump();
    EXPECT_EQ(lake->rings.positionX, lake->centre.x + x1 + x2);
    EXPECT_EQ(lake->rings.positionY, lake->centre.y + y1 + y2);
    const FishJump& j = LevelLake::kJumpTable[jumpCase];
    // The landing is counted from where the fish leaves the water, not from the centre of the
    // lake.
    EXPECT_EQ(lake->secondSplash.positionX, lake->rings.positionX + j.landing.x);
    EXPECT_STREQ(lake->fish.animation->name.c_str(), j.fish);
    EXPECT_FLOAT_EQ(lake->flightTimer, j.flight);
    EXPECT_EQ(sound_->count(LevelLake::kFishSound), 1);
    // Pass 8: fish, splashes, then the lake's own sprite.
    renderer().draws.clear();
    lake->draw(act::kLayerMain);
    std::vector<const void*> order;
    for (const auto& d : renderer().draws) order.push_back(d.object);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], &lake->fish);
    EXPECT_EQ(order[1], &lake->splash);
    EXPECT_EQ(order[2], lake->mainSprite);  // the second splash waits for the landing
    // The landing shows once the flight is over.
    EXPECT_EQ(lake->secondRings.alpha, 0);
    while (lake->flightTimer > 0.0f) lake->update(0.05f);
    EXPECT_EQ(lake->secondRings.alpha, 255);

  }
}

TEST_F(HazardObjectsTest, ALakeWithoutFishShowsOnlyRingsAndPlaysNothing) {
  auto* lake = make<LevelLake>("<lake fishes='0' x='8' y='10'/>");
  ASSERT_NE(lake, nullptr);
  EXPECT_EQ(lake->getAvailableActions(), 0u);
  sound_->forget();
  // The kind of jump is drawn at random, so many jumps are tried rather than one.
  for (int i = 0; i < 40; ++i) {
    lake->jump();
    EXPECT_EQ(lake->fish.alpha, 0);
    ASSERT_NE(lake->rings.animation, nullptr);
    // Compares the first five letters only, so any animation whose name begins with rings will do.
    EXPECT_EQ(std::strncmp(lake->rings.animation->name.c_str(), "rings", 5), 0);
  }
  EXPECT_EQ(sound_->count(LevelLake::kFishSound), 0);
}

// --- small water pump ---------------------------------------------------------------------

class SmallPumpTest : public HazardObjectsTest {
 protected:
  // A standing pump on a level with a water layer, which the lever test watches for the moment the
  // water goes.
  LevelWaterPumpSmall* pump() {
    auto* made = make<LevelWaterPumpSmall>(
        "<waterlayer><tiles>0000000011</tiles></waterlayer>"
        "<construction type='waterpumpsmall' grade='1' x='8' y='10'/>");
    return made;
  }
};

TEST_F(SmallPumpTest, TheLeverIsOfferedOnceAgainAfterAStopAndPumpsExactlyOnceAt095) {
  LevelWaterPumpSmall* p = pump();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(level_->waterLayer, nullptr);
  EXPECT_EQ(p->getActionPoints(act::kActionDefault).size(), 2u);
  EXPECT_TRUE(p->getAvailableActions() & act::kActionDefault);
  p->startAction(act::kActionDefault);
  // The flag is set as soon as the lever is taken, long before the water goes, and this is what
  // withdraws the offer. Stopping the action takes it back.
  EXPECT_TRUE(p->pumped);
  EXPECT_FALSE(p->getAvailableActions() & act::kActionDefault);
  p->stopAction();
  EXPECT_FALSE(p->pumped);
  EXPECT_TRUE(p->getAvailableActions() & act::kActionDefault);  // offered again
  p->startAction(act::kActionDefault);
  // Without a running record the speed becomes 0 and the next check ends the test, rather than a
  // null pointer being read.
  const float speed = p->runningCost ? p->runningCost->speed : 0.0f;
  ASSERT_GT(speed, 0.0f);
  int pumpedFrames = 0;
  // Counts changes from water to no water. Had the water been missing from the start, the first
  // pass would count as a change far below the mark and fail the check on pumpedAt.
  bool wasPresent = true;
  float pumpedAt = -1.0f;
  for (int i = 0; i < 10000 && p->running; ++i) {
    if (p->progressAction(act::kActionDefault, 0.01f)) {
      p->finishAction();
      break;
    }
    p->update(0.01f);
    if (wasPresent && !level_->waterLayer->waterPresent) {
      ++pumpedFrames;
      pumpedAt = p->progress;
    }
    wasPresent = level_->waterLayer->waterPresent;
  }
  EXPECT_EQ(pumpedFrames, 1);
  EXPECT_GE(pumpedAt, LevelWaterPumpSmall::kPumpedAt);
  // The water must go in the very step that reaches the mark, and one step moves the progress by
  // speed x 0.01. The last term allows for float rounding.
  EXPECT_LT(pumpedAt, LevelWaterPumpSmall::kPumpedAt + speed * 0.01f + 1e-4f);
  // Once used to the end, the pump is mere decoration and the lever does not come back, unlike
  // after a stop.
  EXPECT_TRUE(p->decoration);
  EXPECT_EQ(p->getAvailableActions() & act::kActionDefault, 0u);
}

TEST_F(SmallPumpTest, TheLeverIsDownOnARuinAndItsButtonRisesOverTheRubble) {
  LevelWaterPumpSmall* p = pump();
  ASSERT_NE(p, nullptr);
  const Point central = GameData::findBuildingType("waterpumpsmall")->descriptor.centralPoint;
  EXPECT_EQ(p->lever.getFrame(), 4u);
  EXPECT_EQ(p->buttonOffset, central);
  p->destroyed = true;
  p->onStateChanged();
  EXPECT_EQ(p->lever.getFrame(), 3u);
  // Smaller y is higher on the screen, so the button moves up by 35.
  EXPECT_EQ(p->buttonOffset, (Point{central.x, central.y - 35}));
  EXPECT_EQ(p->getAvailableActions() & act::kActionDefault, 0u);
  EXPECT_TRUE(p->getAvailableActions() & act::kActionRepair);
  // The test loads no texts: the tooltip's key is missing.
  kavrion::String text = "stale";
  EXPECT_FALSE(p->getTooltip(&text, nullptr, 0));
  // The old text must be cleared even though the call reports failure.
  EXPECT_TRUE(text.isEmpty());
}

TEST_F(SmallPumpTest, ATypeWithFewerThanFourPointsHasNoLever) {
  // Cuts two neighbouring points in one go, which leaves the type short of the four that the lever
  // needs.
  patchData("buildings.xml",
            "  <actionpoint shift=\"1 0\" internalshift=\"0.25 0.5\" direction=\"-1 0\" "
            "priority=\"0\"/>\n  <actionpoint shift=\"0 -1\" internalshift=\"0.5 0.75\" "
            "direction=\"0 1\" priority=\"1\"/>\n",
            "");
  takeLines();
  LevelWaterPumpSmall* p = pump();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getAvailableActions() & act::kActionDefault, 0u);
  const std::vector<std::string> said = takeLines();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said[0].find("no lever"), std::string::npos) << said[0];
}

// --- totem ------------------------------------------------------------------------------------

TEST(TotemFireTest, TheFireGrowsWithTheRadiusAndARadiusBelowOneCountsAsOne) {
  // Each step of radius above 1 adds 0.1875: radius 5 gives 1 + 4 x 0.1875 = 1.75. Radii of 0 and
  // -3 give the same as 1.
  const struct {
    int32_t radius;
    float factor;
  } cases[] = {{-3, 1.0f}, {0, 1.0f}, {1, 1.0f}, {2, 1.1875f}, {5, 1.75f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(LevelTotem::fireFactor(c.radius), c.factor) << c.radius;
}

TEST_F(HazardObjectsTest, ATotemIsLitOnceAndThenFightsTheFogAndKeepsItOverASave) {
  auto* totem = make<LevelTotem>(
      "<totem radius='5' x='8' y='10' fogfighter='true' antifogradiusx='3' antifogradiusy='3'>"
      "<needed wood='4'/></totem>",
      "fog='true'");
  ASSERT_NE(totem, nullptr);
  EXPECT_FALSE(totem->activated);
  // The node says fogfighter, yet the totem holds this back until it is lit.
  EXPECT_FALSE(totem->fogFighter);
  EXPECT_EQ(totem->getAvailableActions(), uint32_t(act::kActionDefault));
  EXPECT_EQ(totem->getActionCost(act::kActionDefault)->cost.getAmount(GameData::resourceKind("wood")),
            4);
  EXPECT_FALSE(totem->fire.isActive());
  totem->startAction(act::kActionDefault);
  totem->finishAction();
  EXPECT_TRUE(totem->activated);
  EXPECT_TRUE(totem->fogFighter);
  EXPECT_TRUE(totem->fire.isActive());
  EXPECT_FALSE(totem->running);
  EXPECT_EQ(totem->getAvailableActions(), 0u);
  EXPECT_EQ(sound_->count(LevelTotem::kActivatedSound), 1);

  pugi::xml_document saved;
  // The node's name is neutral, so the kind of object has to come from what saveXML writes into
  // it.
  pugi::xml_node node = saved.append_child("x");
  ASSERT_TRUE(totem->saveXML(node));
  EXPECT_STREQ(node.attribute("active").value(), "true");
  EXPECT_STREQ(node.attribute("radius").value(), "5");
  // Loads from a copy in a document of its own, so the new object depends on the saved node alone.
  pugi::xml_document copy;
  copy.append_copy(node);
  GameLevelObject* reloaded = GameLevelObject::createFromXml(copy.first_child());
  ASSERT_NE(reloaded, nullptr);
  EXPECT_TRUE(reloaded->fogFighter);
  EXPECT_EQ(reloaded->antiFogRadius, (Point{3, 3}));
  EXPECT_EQ(reloaded->getAvailableActions(), 0u);
  // This object was never added to a level, so the test has to release it itself.
  reloaded->release();
}

// --- orderable records ---------------------------------------------------------------

TEST(OrderableRecordTest, AFreeRecordIsOrderableWhenItTakesAWorkerAndTime) {
  // A record is orderable if it needs a worker and has either a speed or something in its lists.
  // It is empty if it needs no worker or both lists are empty. The free cure is the one row that
  // is both, which is why the two questions are kept apart.
  const struct {
    const char* label;
    float speed;
    int32_t workers;
    bool price, income;
    bool orderable, empty;
  } cases[] = {
      {"free cure", 0.2f, 1, false, false, true, true},
      {"priced", 0.2f, 1, true, false, true, false},
      {"income only", 0.2f, 2, false, true, true, false},
      {"no workers", 0.2f, 0, true, true, false, true},
      {"no speed, free", 0.0f, 1, false, false, false, true},
      {"no speed, priced", 0.0f, 1, true, false, true, false},
  };
  for (const auto& c : cases) {
    act::ActionCost cost;
    cost.speed = c.speed;
    cost.workers = c.workers;
    if (c.price) cost.cost = {{0, 3}};
    if (c.income) cost.drop = {{1, 2}};
    EXPECT_EQ(cost.isOrderable(), c.orderable) << c.label;
    EXPECT_EQ(cost.isEmpty(), c.empty) << c.label;  // its other uses keep their rule
  }
}

TEST_F(HazardObjectsTest, AFreeCureIsInTheAffordableMaskAndEnablesItsButton) {
  wear({17});
  auto* altar = make<LevelAltar>("<building type='altar' x='8' y='10'/>");
  ASSERT_NE(altar, nullptr);
  // The sick worker puts the cure on offer; the second one stays healthy and idle.
  addWorker(3, 3)->sick = true;
  addWorker(4, 3);
  EXPECT_EQ(level_->affordableActionsMask(altar, altar->getAvailableActions()),
            uint32_t(act::kActionDefault));
  EXPECT_TRUE(canOrderNow(level_.get(), altar->getActionCost(act::kActionDefault)));
  // Speed and both lists keep their defaults, and a worker alone does not make a record orderable.
  act::ActionCost none;
  none.workers = 1;
  EXPECT_FALSE(canOrderNow(level_.get(), &none));
}

// --- malformed nodes --------------------------------------------------------------

// Each file of malformed hazard nodes loads; every object keeps bounded numbers
// and works through every action it offers without a fault.
TEST_F(HazardObjectsTest, MalformedNodesLoadBounded) {
  const struct {
    const char* file;  // in malformed/
    size_t objects;
  } cases[] = {
      {"hazards_totems.xml", 2}, {"hazards_lakes.xml", 4},  // off-grid totems are not added
      {"hazards_buildings.xml", 6}, {"hazards_water.xml", 1},  // nor off-grid constructions
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    level_ = std::make_unique<Level>();
    // Each file is put under the same level name in turn, replacing the one before.
    files_.replace("levels/malformed.xml",
                   readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                "/tests/orvu/objects/malformed/" + c.file));
    ASSERT_TRUE(level_->load("levels/malformed.xml"));
    level_->state = kLevelPlaying;
    EXPECT_EQ(level_->objects.size(), c.objects);
    // Called twice, so that the second call works on what the first one left behind.
    for (int32_t i = 0; i < 2; ++i) level_->pumpOutWater();
    for (GameLevelObject* object : level_->objects) {
      if (auto* lake = dynamic_cast<LevelLake*>(object)) {
        EXPECT_LE(lake->subtype, 2u);
        EXPECT_GE(lake->fishes, 0);
      }
      if (auto* totem = dynamic_cast<LevelTotem*>(object)) {
        const float factor = LevelTotem::fireFactor(totem->radius);
        EXPECT_GE(factor, 1.0f);
        // Fails for infinity and also for a value that is not a number, since comparing such a
        // value is always false.
        EXPECT_LT(totem->fire.startSpeedTo, 1e30f);
        EXPECT_LE(std::abs(totem->antiFogRadius.x), 64);
      }
      object->unreachable = false;
      // Read once before the loop, so an action is still started when an earlier one in the same
      // walk has withdrawn it.
      const uint32_t offered = object->getAvailableActions();
      for (uint32_t bit = 1; bit <= act::kActionProduce8; bit <<= 1) {
        if ((offered & bit) == 0) continue;
        object->startAction(bit);
        bool done = false;
        // Gives each action 400 steps of 0.05, or 20 time units. Whatever is not done by then is
        // stopped, so that stopAction gets its turn as well.
        for (int i = 0; i < 400 && !done; ++i) {
          done = object->progressAction(bit, 0.05f);
          object->update(0.05f);
          object->tick(0.05f);
        }
        if (done) {
          object->finishAction();
        } else {
          object->stopAction();
        }
      }
      // Draws in each of these passes after the actions, on whatever state they left; nothing is
      // compared, the calls just have to get through.
      for (int32_t layer : {2, 4, 8, 16, 32}) object->draw(layer);
    }
  }
}

}  // namespace
}  // namespace orvu::test
