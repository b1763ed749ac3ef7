// The stock, the drop pass and the booster slots over drops without sprites and
// a recording sound driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelEvent.h"
#include "support/GameDataTestSupport.h"
#include "support/LevelTestObjects.h"
#include "support/RecordingSound.h"

namespace orvu {
namespace {

using kavrion::game::strategy::LevelDrop;
using kavrion::game::strategy::ResourceList;

// Counts the drops that were destroyed.
class CountedDrop : public LevelDrop {
 public:
  CountedDrop(int32_t kind, int32_t amount, kavrion::game::strategy::LevelObject* owner = nullptr)
      : LevelDrop({3, 3}, {kind, amount}, owner, 0.0f) {}
  // The counter is static, so a test can still read it after the drop itself is gone.
  ~CountedDrop() override { ++destroyed; }
  static int destroyed;
};
int CountedDrop::destroyed = 0;

// Sums the matches in the shared event queue, where entries stay until a test clears them, so the
// result covers everything posted since the last clear.
int32_t eventCount(int32_t code) {
  int32_t n = 0;
  for (const LevelEvent& event : levelEvents()) n += event.code == code;
  return n;
}

// Keeps the drops it is shown, as the game's shower holds them while they fly.
class KeepingShower : public kavrion::game::strategy::LevelDropVolumeShower {
 public:
  // Gives back the references still held, so a test that ends with drops in flight leaves none
  // behind.
  ~KeepingShower() override { clear(); }
  bool show(LevelDrop* drop) override {
    // Takes a reference of its own, paired with the release in clear(), so the drop stays valid in
    // the list whatever other holders do.
    drop->retain();
    shown.push_back(drop);
    return true;
  }
  void clear() override {
    for (LevelDrop* drop : shown) drop->release();
    shown.clear();
  }
  bool isIdle() override { return shown.empty(); }
  void update(float) override {}
  void draw() override {}
  std::vector<LevelDrop*> shown;
};

// A loaded GameData, a recording sound driver and a level that is already playing, the state in
// which addDrop both keeps a drop and sounds.
class LevelStockTest : public test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    putDemoData();
    ASSERT_TRUE(GameData::load()) << log();
    for (const char* name : {"sound/drop.ogg", "sound/drop_effect.ogg", "sound/drop_take.ogg"}) {
      put(name, "bytes");
    }
    sound = test::RecordingSound::start();
    ASSERT_NE(sound, nullptr);
    // The event queue and the destruction counter outlive a single test, so both start from zero
    // here.
    levelEvents().clear();
    CountedDrop::destroyed = 0;
    level.state = kLevelPlaying;
  }
  void TearDown() override {
    // The level is a member and is destroyed after TearDown, so it still exists while the driver
    // is stopped.
    level.state = kLevelDone;
    test::RecordingSound::stop(sound);
    levelEvents().clear();
    GameDataTest::TearDown();
  }

  // A new drop on the level, which holds the only reference.
  LevelDrop* drop(int32_t kind, int32_t amount) {
    auto* made = new CountedDrop(kind, amount);
    level.addDrop(made);
    // The level took its own reference in addDrop. The returned pointer is therefore good just as
    // long as the level keeps the drop, which needs one of the states that accept drops.
    made->release();
    return made;
  }
  // Frames of dt until the drop list is empty or the limit is reached.
  int frames(float dt, int limit) {
    // A result equal to the limit can mean that the list never emptied, so callers check that it
    // is below the limit.
    int n = 0;
    while (!level.drops.empty() && n < limit) level.updateDrops(dt), ++n;
    return n;
  }

  Level level;
  test::RecordingSound* sound = nullptr;
};

TEST_F(LevelStockTest, SpendingAndAddingReachStockSpentListAndEvents) {
  level.stock[1] = 10;
  // A negative amount is spent backwards: kind 2 goes from 0 to 3 and is booked as -3. Kind 99 has
  // no place in the stock and leaves a log line instead.
  level.spendResources({{1, 4}, {2, -3}, {99, 5}});
  EXPECT_EQ(level.stock[1], 6);
  EXPECT_EQ(level.stock[2], 3);
  EXPECT_EQ(level.spentThisFrame[1], 4);
  EXPECT_EQ(level.spentThisFrame[2], -3);
  EXPECT_TRUE(logged("outside the stock"));
  level.addResources({{1, 2}});
  EXPECT_EQ(level.stock[1], 8);
  // One increase event in total after both calls.
  EXPECT_EQ(eventCount(kEventResourcesIncrease), 1);
}

TEST_F(LevelStockTest, DropsAreKeptOnlyWhileWaitingPlayingOrCompleted) {
  struct Case {
    int32_t state;
    bool kept;
    int sounds;
  };
  // Waiting keeps the drop silently, playing and completed keep it with a sound, and the remaining
  // states refuse it without one.
  const Case cases[] = {{kLevelLoading, false, 0},  {kLevelWaiting, true, 0},
                        {kLevelPlaying, true, 1},   {kLevelCompleted, true, 1},
                        {kLevelNewArtefact, false, 0}, {kLevelStatistics, false, 0},
                        {kLevelDone, false, 0}};
  for (const Case& c : cases) {
    Level other;
    other.state = c.state;
    sound->forget();
    // Reset for each case, so the count below belongs to this case's drop alone.
    CountedDrop::destroyed = 0;
    {
      auto* made = new CountedDrop(1, 2);
      other.addDrop(made);
      // Once the creator lets go, a refused drop has no holder left and dies at once, while a kept
      // one lives on by the level's reference.
      made->release();
      EXPECT_EQ(other.drops.size(), c.kept ? 1u : 0u) << c.state;
      EXPECT_EQ(CountedDrop::destroyed, c.kept ? 0 : 1) << c.state;  // nothing leaks
      EXPECT_EQ(sound->count("sound/drop.ogg"), c.sounds) << c.state;
    }
    other.state = kLevelDone;
  }
}

TEST_F(LevelStockTest, DropsReadyTogetherAreTakenATenthApart) {
  const float timeout = GameData::tuning().dropAutotakeTimeout;
  LevelDrop* first = drop(1, 3);
  LevelDrop* second = drop(1, 4);
  // Both drops reach the autotake age in the same frame, so the cooldown between takes is all that
  // can separate them.
  first->age = second->age = timeout;
  level.updateDrops(0.02f);
  EXPECT_TRUE(first->taken);
  EXPECT_FALSE(second->taken);
  for (int i = 0; i < 4; ++i) level.updateDrops(0.02f);  // 0.08 s later
  EXPECT_FALSE(second->taken);
  // The time since the first take is now 0.08 + 0.03 = 0.11 s, past the tenth and clear of float
  // rounding at exactly 0.1.
  level.updateDrops(0.03f);
  EXPECT_TRUE(second->taken);
  // Both fade out and are credited one per frame.
  EXPECT_LT(frames(0.02f, 1000), 1000);
  // 3 + 4: both amounts arrive, and each drop is destroyed once it has left the list.
  EXPECT_EQ(level.stock[1], 7);
  EXPECT_TRUE(level.stockGained);
  EXPECT_EQ(CountedDrop::destroyed, 2);
}

TEST_F(LevelStockTest, YoungDropsWaitUntilTheLevelIsCompleted) {
  LevelDrop* young = drop(2, 1);
  level.updateDrops(0.02f);
  EXPECT_FALSE(young->taken);
  // Completion lifts the age condition: the same drop, still far from the autotake timeout, goes
  // in the next frame.
  level.state = kLevelCompleted;
  level.updateDrops(0.02f);
  EXPECT_TRUE(young->taken);
  drop(2, 1);
  drop(2, 1);
  // Drops added after completion are collected too, giving 3 in stock with the first one.
  EXPECT_LT(frames(0.04f, 1000), 1000);
  EXPECT_EQ(level.stock[2], 3);
}

TEST_F(LevelStockTest, CreditingAdvancesDropTasks) {
  level.tasks[0].code = kTaskDrop | 3;
  level.tasks[0].target = 5;
  // This task watches kind 1, so crediting kind 3 has to leave it at 0.
  level.tasks[1].code = kTaskDrop | 1;
  level.creditDrop({3, 0});
  level.creditDrop({3, 2});
  EXPECT_EQ(level.tasks[0].progress, 2);
  EXPECT_EQ(level.tasks[1].progress, 0);
  EXPECT_EQ(level.stock[3], 2);
  EXPECT_EQ(eventCount(kEventResourcesIncrease), 1);  // the empty drop adds nothing
  EXPECT_FALSE(level.stockGained);  // kind 3 is no gain
}

TEST_F(LevelStockTest, FindAndPointAtDrops) {
  auto* owner = new test::TestObject<LevelConstruction>({4, 4});
  level.addObject(owner);
  owner->release();
  auto* owned = new CountedDrop(1, 1, owner);
  level.addDrop(owned);
  owned->release();
  // A drop with an owner announces its spawn, and the owner is also the key by which findDropOf
  // finds it.
  EXPECT_EQ(eventCount(kEventDropSpawn), 1);
  EXPECT_EQ(level.findDropOf(owner), owned);
  EXPECT_EQ(level.findDropOf(nullptr), nullptr);
  EXPECT_EQ(level.dropAt({0, 0}), nullptr);  // no sprite holds any point
  // A null drop is ignored and must not start the cooldown, or it would hold back the next real
  // take.
  level.takeDrop(nullptr);
  EXPECT_LE(level.dropTakeCooldown, 0.0f);
}

TEST_F(LevelStockTest, TheShowerTakesTheDropWithItsSoundAndEvents) {
  KeepingShower shower;
  kavrion::game::strategy::setDropVolumeShower(&shower);
  auto* owner = new test::TestObject<LevelConstruction>({6, 7});
  level.addObject(owner);
  owner->release();
  auto* owned = new CountedDrop(1, 3, owner);
  level.addDrop(owned);
  owned->release();
  // Removes the spawn event that adding an owned drop has just posted, so the indices below start
  // at the take.
  levelEvents().clear();
  level.takeDrop(owned);
  level.takeDrop(owned);  // cooling down
  // The shower is a local object behind a global pointer. It is unhooked before the first ASSERT,
  // which could return early and leave the pointer dangling.
  kavrion::game::strategy::setDropVolumeShower(nullptr);
  ASSERT_EQ(shower.shown.size(), 1u);
  EXPECT_TRUE(owned->taken);
  EXPECT_EQ(sound->count("sound/drop_take.ogg"), 1);
  ASSERT_EQ(levelEvents().size(), 2u);
  EXPECT_EQ(levelEvents()[0].code, kEventDropTaken);
  // The text is the resource name and the amount, and the second event carries the cell of the
  // owner, 6 7.
  EXPECT_EQ(std::string(levelEvents()[0].text.c_str()),
            std::string(GameData::resourceAt(1)->name.c_str()) + " 3");
  EXPECT_EQ(levelEvents()[1].code, kEventDropTakenFrom);
  EXPECT_STREQ(levelEvents()[1].text.c_str(), "6 7");
}

TEST_F(LevelStockTest, BoosterSlots) {
  const Tuning& tuning = GameData::tuning();
  // Crediting a booster kind raises its stock and also claims the first free slot, with the
  // duration taken from the tuning.
  level.creditDrop({kBoosterSandals, 1});
  ASSERT_EQ(level.boosters[0].kind, kBoosterSandals);
  EXPECT_EQ(level.boosters[0].duration, tuning.sandalsTime);
  EXPECT_EQ(sound->count("sound/drop_effect.ogg"), 1);
  level.boosters[0].activate();
  level.updateBoosters(1.0f);
  const float left = level.boosters[0].timeLeft;
  // The same kind again: stock only, the timer runs on.
  level.creditDrop({kBoosterSandals, 1});
  EXPECT_EQ(level.boosters[0].timeLeft, left);
  EXPECT_TRUE(level.boosters[0].active);
  // One credited, one spent by the activation, one credited again: 1 - 1 + 1 = 1.
  EXPECT_EQ(level.stock[kBoosterSandals], 1);
  level.creditDrop({kBoosterScales, 1});
  level.creditDrop({kBoosterHorn, 1});
  level.creditDrop({kBoosterShield, 1});  // a fourth kind: no slot
  EXPECT_EQ(level.boosters[1].kind, kBoosterScales);
  EXPECT_EQ(level.boosters[2].kind, kBoosterHorn);
  // The stock grows even though the three slots are taken.
  EXPECT_EQ(level.stock[kBoosterShield], 1);
  EXPECT_EQ(sound->count("sound/drop_effect.ogg"), 4);
  // Sandals run out with one more in stock: the slot stays, inactive.
  level.updateBoosters(tuning.sandalsTime);
  EXPECT_FALSE(level.boosters[0].active);
  EXPECT_EQ(level.boosters[0].kind, kBoosterSandals);
  EXPECT_TRUE(level.statistics.boosterUsed);
  // The scales, never activated, leave their slot once the stock has none.
  level.stock[kBoosterScales] = 0;
  level.updateBoosters(0.02f);
  EXPECT_EQ(level.boosters[1].kind, kBoosterNone);
  // An emptied slot also gets its duration reset, not just its kind.
  EXPECT_EQ(level.boosters[1].duration, LevelBooster::kNoDuration);
}

TEST_F(LevelStockTest, SandalsRaiseTheSpeedsUpToTheirTuning) {
  const Tuning& tuning = GameData::tuning();
  level.creditDrop({kBoosterSandals, 1});
  level.boosters[0].activate();
  // Activation pays with one booster from the stock and books it as spent.
  EXPECT_EQ(level.stock[kBoosterSandals], 0);
  EXPECT_EQ(level.spentThisFrame[kBoosterSandals], 1);
  level.updateBoosters(0.25f);
  // The factor climbs by 1 a second from 1, so 0.25 s gives 1.25.
  EXPECT_FLOAT_EQ(level.walkSpeedFactor, 1.25f);
  // With the worker pass falling back 0.5 a second: a net 0.5 a second.
  for (int i = 0; i < 10; ++i) {
    level.updateBoosters(0.04f);
    level.updateWorkers(0.04f);
  }
  // Ten frames gain 0.04 and lose 0.02 each: 1.25 + 10 * 0.02 = 1.45.
  EXPECT_NEAR(level.walkSpeedFactor, 1.45f, 1e-5f);
  EXPECT_NEAR(level.workSpeedFactor, 1.45f, 1e-5f);
  // Without the worker pass nothing pulls the speeds back, so they climb until the tuned values
  // stop them.
  for (int i = 0; i < 100; ++i) level.updateBoosters(0.04f);
  EXPECT_FLOAT_EQ(level.walkSpeedFactor, tuning.sandalsRunSpeed);
  EXPECT_FLOAT_EQ(level.workSpeedFactor, tuning.sandalsWorkSpeed);
}

TEST_F(LevelStockTest, TheCupAddsItsListAndActivationNeedsStock) {
  const Tuning& tuning = GameData::tuning();
  level.creditDrop({kBoosterCup, 1});
  // The slot stays claimed while the stock is emptied by hand, which isolates the stock check
  // inside activate().
  level.stock[kBoosterCup] = 0;
  level.boosters[0].activate();  // none in stock: nothing
  EXPECT_FALSE(level.boosters[0].active);
  EXPECT_EQ(level.spentThisFrame[kBoosterCup], 0);
  level.stock[kBoosterCup] = 1;
  // Cleared so that the last check sees what the activation itself does to the flag.
  level.stockGained = false;
  level.boosters[0].activate();
  EXPECT_TRUE(level.boosters[0].active);
  EXPECT_TRUE(level.hasBoosterActive(kBoosterCup));
  for (const auto& entry : tuning.fertilityGain.entries) {
    // These kinds started at 0, so the stock equals the amount in the list.
    EXPECT_EQ(level.stock[entry.kind], entry.amount) << entry.kind;
  }
  EXPECT_EQ(level.stockGained, !kavrion::game::strategy::isResourceListEmpty(tuning.fertilityGain));
}

}  // namespace
}  // namespace orvu
