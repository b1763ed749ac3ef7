// Construction places and huts on levels read from small XML texts over the demo
// data tables: the build bits a level allows, the construction made, built through
// the place and left as its successor, a cancelled build, and the workers a hut
// brings and sends away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Instance.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// Each constant is one bit of the mask from getAvailableActions, and the same value goes to
// startAction, orderAction and getActionCost.
constexpr uint32_t kHutBit = 512;
constexpr uint32_t kStatueBit = 1024;
constexpr uint32_t kGroveBit = 0x4000;

// Runs construction places and huts on a level that is already playing. Artefacts are worn through
// the profile store, which outlives the level, so they are taken off again after each test.
class PlaceTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    files_.replace("sound/construct_repair_loop.ogg", "ogg");
  }
  void TearDown() override {
    // The level goes before the recording sound, because a construction in work holds a loop
    // sound.
    level_.reset();
    // -1 marks an empty slot.
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  // Puts the maximum grades and the stock before the elements, so a test only names what it needs;
  // with empty grades no type is allowed. The reference is valid until the next load.
  Level& load(const std::string& body, const std::string& grades, const char* stock = "") {
    level_ = std::make_unique<Level>();
    EXPECT_TRUE(loadLevel(*level_, "<maximum_grade " + grades + "/><resources " + stock + "/>" +
                                       body));
    level_->state = kLevelPlaying;
    return *level_;
  }
  LevelConstructionPlace* place() { return find<LevelConstructionPlace>(*level_); }
  static void finishWork(GameLevelObject& object, uint32_t action) {
    // All the work is in the condition: progressAction returns true once the action is complete.
    // The limit of 1000 steps keeps a stuck action from hanging the test.
    for (int i = 0; i < 1000 && !object.progressAction(action, 0.5f); ++i) {
    }
    // Progress alone changes nothing lasting; the result comes with this call.
    object.finishAction();
  }
  // Workers standing idle on the level, for a hut to send away.
  void addIdleWorkers(int count) {
    // The workers stand side by side in row 20, away from the buildings, and belong to the level
    // once added.
    for (int i = 0; i < count; ++i) {
      auto* worker = new LevelWorker(LevelGrid::cellIndex(2 + i, 20));
      worker->state = kWorkerIdle;
      level_->addWorker(worker);
    }
  }
  // Workers sent away stay in the list with a flag, so the size of the list does not show how many
  // go.
  int leaving() const {
    int n = 0;
    for (const LevelWorker* worker : level_->workers) n += worker->leaving;
    return n;
  }

  std::unique_ptr<Level> level_;
  RecordingSound* sound_ = nullptr;
};

TEST_F(PlaceTest, BuildBitsFollowTheLevel) {
  const struct {
    const char* label;
    const char* element;
    const char* grades;
    uint32_t offered;
  } cases[] = {
      {"hut and statue", "<construction_place x='8' y='10'/>", "hut='2' orvu='1'",
       kHutBit | kStatueBit},
      {"the grove", "<construction_place x='8' y='10'/>", "grove='1'", kGroveBit},
      {"overgrown: nothing", "<construction_place overgrown='yes' x='8' y='10'/>", "hut='2'", 0},
      // Types past the six fixed ones get no bit, however constructable.
      {"a later row's type", "<construction_place x='8' y='10'/>", "market='3' waterpumpsmall='2'",
       0},
      {"nothing allowed", "<construction_place x='8' y='10'/>", "", 0},
  };
  for (const auto& c : cases) {
    load(c.element, c.grades);
    LevelConstructionPlace* p = place();
    ASSERT_NE(p, nullptr) << c.label;
    // The offers are worked out in update, so it has to run before they are read; no time needs to
    // pass.
    p->update(0.0f);
    EXPECT_EQ(p->getAvailableActions(), c.offered) << c.label;
    // An overgrown place refuses the cost as well, not just the bit.
    if (p->overgrown) {
      EXPECT_EQ(p->getActionCost(kHutBit), nullptr) << c.label;
    } else if (c.offered & kHutBit) {
      ASSERT_NE(p->getActionCost(kHutBit), nullptr);
      EXPECT_EQ(p->getActionCost(kHutBit)->cost,
                GameData::findBuildingGrade("hut", 1)->build.cost);
    }
  }
  // Nothing allowed is asked again every frame: a level that allows the hut later
  // gets it offered.
  level_->settings.maximumGrades[1] = 1;
  // The level is still the last row's, where nothing was allowed, so one update after the change
  // must be enough.
  place()->update(0.0f);
  EXPECT_EQ(place()->getAvailableActions(), kHutBit);
}

TEST_F(PlaceTest, TheNeckArtefactMakesTheStatueCheaper) {
  // Artefact 7 belongs in slot 1, four numbers to a slot.
  profileStore().currentUser().equipped[1] = 7;
  load("<construction_place x='8' y='10'/>", "orvu='1'");
  const act::ActionCost* cost = place()->getActionCost(kStatueBit);
  ASSERT_NE(cost, nullptr);
  // 60 % of rocks 30 and mana 10, truncated.
  EXPECT_EQ(cost->cost.getAmount(GameData::resourceKind("rocks")), 18);
  EXPECT_EQ(cost->cost.getAmount(GameData::resourceKind("mana")), 6);
}

TEST_F(PlaceTest, ABuildTakesThePlacesPlace) {
  load("<construction_place x='8' y='10'/>", "hut='3'");
  LevelConstructionPlace* p = place();
  // Makes the new construction at once and keeps it in pendingConstruction until the work ends or
  // is cancelled.
  p->startAction(kHutBit);
  auto* hut = dynamic_cast<LevelHut*>(p->pendingConstruction);
  ASSERT_NE(hut, nullptr);
  EXPECT_EQ(hut->cell, p->cell);
  EXPECT_EQ(hut->grade, 0u);  // a site while it is built
  EXPECT_EQ(hut->runningAction, uint32_t(act::kActionBuild));
  EXPECT_EQ(hut->levelServices(), level_.get());
  // Leaves only the events that finishing the work sends.
  levelEvents().clear();
  // Only the place is driven; it passes the progress and the finish on to the hut.
  finishWork(*p, kHutBit);
  // Both report the finished work, then the new object comes with its cell.
  ASSERT_EQ(levelEvents().size(), 3u);
  EXPECT_EQ(levelEvents()[0].code, kEventWorkerFinishWork);
  EXPECT_EQ(levelEvents()[1].code, kEventWorkerFinishWork);
  EXPECT_EQ(levelEvents()[2].code, kEventConstructNewObject);
  // The event carries the cell as a decimal index in text form.
  EXPECT_STREQ(levelEvents()[2].text.c_str(),
               std::to_string(LevelGrid::cellIndex(p->cell)).c_str());
  // The place is only marked, so it can still be read here. The hut moves from pendingConstruction
  // to successor, which keeps one pointer to it at any time.
  EXPECT_TRUE(p->markedForRemoval);
  EXPECT_EQ(p->successor, hut);
  EXPECT_EQ(p->pendingConstruction, nullptr);
  EXPECT_EQ(hut->grade, 1u);
  EXPECT_EQ(hut->life, float(GameData::findBuildingGrade("hut", 1)->lives));
  // A built hut brings grade + 1 workers.
  EXPECT_EQ(level_->workers.size(), 2u);
}

TEST_F(PlaceTest, ACancelledBuildRefundsOnceAndFallsSilent) {
  Level& level = load("<construction_place x='8' y='10'/>", "hut='3'", "wood='100'");
  addIdleWorkers(2);
  level.rebuildNavigation();
  // Made idle once more after the rebuild, so that the order finds both workers free.
  for (LevelWorker* worker : level.workers) worker->state = kWorkerIdle;
  LevelConstructionPlace* p = place();
  const int32_t wood = GameData::resourceKind("wood");
  ASSERT_TRUE(level.orderAction(p, kHutBit));
  // The hut costs 15 wood, taken when the order is given.
  EXPECT_EQ(level.stock[wood], 85);
  ASSERT_NE(p->pendingConstruction, nullptr);
  ASSERT_EQ(sound_->sounds.size(), 1u);
  // The recording holds the instance too, so the pointer can still be read after the build has let
  // go of it.
  kavrion::sound::Instance2D* loop = sound_->sounds[0].instance;
  p->progressAction(kHutBit, 0.5f);
  // The loop starts in update, after progress has been made.
  p->update(0.1f);
  EXPECT_TRUE(loop->playing);
  level.cancelObjectAction(p);
  // The full 15 wood comes back, although part of the work was done.
  EXPECT_EQ(level.stock[wood], 100);
  EXPECT_EQ(p->pendingConstruction, nullptr);
  EXPECT_FALSE(p->running);
  EXPECT_FALSE(loop->playing);
  EXPECT_EQ(loop->getHolderCount(), 1u);  // only the recording's own
  // With nothing running a second cancel must not refund again, or the stock would grow to 115.
  level.cancelObjectAction(p);
  EXPECT_EQ(level.stock[wood], 100);
}

TEST_F(PlaceTest, TheGroveBitMakesAGrove) {
  load("<construction_place x='8' y='10'/>", "grove='1'");
  LevelConstructionPlace* p = place();
  p->startAction(kGroveBit);
  auto* grove = dynamic_cast<LevelGrove*>(p->pendingConstruction);
  ASSERT_NE(grove, nullptr);
  EXPECT_EQ(grove->cell, p->cell);
  // The hut's running action is kActionBuild, while the grove keeps the place's own bit.
  EXPECT_EQ(grove->runningAction, kGroveBit);
}

TEST_F(PlaceTest, HutsBringAndSendAwayWorkers) {
  Level& level = load("<construction type='hut' grade='1' x='8' y='10'/>"
                      "<construction type='hut' grade='1' x='14' y='10'/>",
                      "hut='3'");
  // Finds the first hut; the second one only has to stand so that this one may be torn down.
  auto* hut = find<LevelHut>(level);
  ASSERT_NE(hut, nullptr);
  hut->startAction(act::kActionUpgrade);
  finishWork(*hut, act::kActionUpgrade);
  EXPECT_EQ(hut->grade, 2u);
  // Huts that a level starts with bring no workers, so the upgrade's single worker is the only
  // one.
  EXPECT_EQ(level.workers.size(), 1u);
  hut->startAction(act::kActionUpgrade);
  finishWork(*hut, act::kActionUpgrade);
  EXPECT_EQ(level.workers.size(), 2u);
  // Two workers from the upgrades and four idle ones make six, more than the four that have to
  // leave.
  addIdleWorkers(4);
  ASSERT_NE(hut->getActionCost(act::kActionDestroy), nullptr);  // two huts stand
  hut->startAction(act::kActionDestroy);
  // A running action blocks the cost, so tearing down cannot be ordered twice.
  EXPECT_EQ(hut->getActionCost(act::kActionDestroy), nullptr);  // not while it works
  finishWork(*hut, act::kActionDestroy);
  // The hut takes back grade + 1 workers, 3 + 1 = 4.
  EXPECT_EQ(leaving(), 4);  // grade 3 torn down
  EXPECT_TRUE(hut->markedForRemoval);
}

TEST_F(PlaceTest, TheLastHutStands) {
  Level& level = load("<construction type='hut' grade='1' x='8' y='10'/>"
                      "<construction type='hut' grade='1' destroyed='yes' x='14' y='10'/>",
                      "hut='3'");
  auto* hut = find<LevelHut>(level);
  ASSERT_NE(hut, nullptr);
  // The other hut is a ruin and does not count as standing, so this one cannot be torn down.
  EXPECT_EQ(hut->getActionCost(act::kActionDestroy), nullptr);
  // A repaired ruin brings its workers back and makes tearing down possible.
  auto* ruin = find<LevelHut>(level, 1);
  ASSERT_NE(ruin, nullptr);
  ruin->startAction(act::kActionRepair);
  finishWork(*ruin, act::kActionRepair);
  // Repairing grade 1 brings 1 + 1 = 2 workers, as building it would.
  EXPECT_EQ(level.workers.size(), 2u);
  EXPECT_NE(hut->getActionCost(act::kActionDestroy), nullptr);
}

}  // namespace
}  // namespace orvu::test
