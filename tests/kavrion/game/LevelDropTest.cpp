// Paced drops and the drop itself: bursts of the pending lists on a stepped clock,
// the flight and landing, the taken, frozen and highlight states, and the
// reference a drop holds on its owner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "StrategyFixture.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/render2d/BlendMode.h"

namespace kavrion::game::strategy {
namespace {

using test::latticePoint;

// A level object without costs or actions, placed at cell {4, 6}. Its destructor sets the given
// flag, which lets a test see when the last reference has gone. The flag has to outlive the
// object.
class Emitter : public LevelObject {
 public:
  explicit Emitter(bool* destroyed = nullptr)
      : LevelObject(Point{4, 6}, Point{1, 1}), destroyed_(destroyed) {}
  ~Emitter() override {
    if (destroyed_) *destroyed_ = true;
  }
  const ActionCost* getActionCost(uint32_t) override { return nullptr; }
  uint32_t getAvailableActions() override { return 0; }

 private:
  bool* destroyed_;
};

// Holds copies of the drop's fields, because the drop itself is released in the frame in which it
// appears.
struct Emitted {
  float time;
  Resource resource;
  float spread;
};

// Three steps make up one wait of 0.15 seconds.
constexpr float kStep = 0.05f;

// Ticks and spawns as the level does each frame until nothing is pending (at most
// 200 frames); every drop is released again.
std::vector<Emitted> runBurst(Emitter& object, std::vector<uint32_t>* batches = nullptr) {
  std::vector<Emitted> out;
  for (int frame = 0; frame < 200; ++frame) {
    object.tick(kStep);
    if (LevelDrop* drop = object.spawnNextDrop()) {
      out.push_back(Emitted{frame * kStep, drop->resource, drop->spread});
      // Read after the spawn, so the entry for the last drop already shows the batch reset to 0.
      if (batches) batches->push_back(object.batch);
      EXPECT_EQ(drop->owner, &object);
      // Each drop holds a reference on its owner. The emitters passed in here live on the stack,
      // so no drop may outlast them.
      drop->release();
    }
    // Tested after the spawn, so the loop ends in the same frame as the last drop.
    if (isResourceListEmpty(object.pendingGain) && isResourceListEmpty(object.pendingSpend)) break;
  }
  return out;
}

std::string amounts(const std::vector<Emitted>& drops) {
  std::string out;
  for (const Emitted& d : drops) {
    if (!out.empty()) out += " ";
    out += "{" + std::to_string(d.resource.kind) + "," + std::to_string(d.resource.amount) + "}";
  }
  return out;
}

class PacingTest : public test::StrategyFixture {
 protected:
  void SetUp() override {
    StrategyFixture::SetUp();
    putDropsAtlas();
    // The spread is random, and a fixed seed makes each run repeat the same values.
    random::setSeed(7);
  }
};

TEST_F(PacingTest, BurstsLeaveInBatchesAtMostOnePerWait) {
  // The drop size is fixed when a burst starts. 35 in drops of 10 needs four drops, within the
  // limit of five, so 10 is kept. 120 would need twelve, so the size grows to 25 and gives four
  // drops of 25 and one of 20. Spending leaves before gains and carries a negative amount.
  const struct {
    const char* label;
    ResourceList spend, gain;
    uint32_t items, steps;
    std::string expected;
  } cases[] = {
      {"35 in drops of 10", {}, {{0, 35}}, 10, 5, "{0,10} {0,10} {0,10} {0,5}"},
      {"120 in five drops", {}, {{0, 120}}, 10, 5, "{0,25} {0,25} {0,25} {0,25} {0,20}"},
      {"last kind first", {}, {{0, 4}, {1, 4}}, 10, 5, "{1,4} {0,4}"},
      {"spending first, as negative drops", {{2, 7}}, {{0, 3}}, 10, 5, "{2,-7} {0,3}"},
      {"both divisors 0 pay the whole amount at once", {}, {{3, 35}}, 0, 0, "{3,35}"},
      {"no step limit pays the whole amount at once", {}, {{3, 35}}, 10, 0, "{3,35}"},
      {"no item size pays one per drop", {}, {{3, 3}}, 0, 5, "{3,1} {3,1} {3,1}"},
  };
  for (const auto& c : cases) {
    LevelObject::setDropPacing(c.items, c.steps, 0.15f);
    Emitter object;
    object.pendingSpend = c.spend;
    object.pendingGain = c.gain;
    std::vector<Emitted> drops = runBurst(object);
    EXPECT_EQ(amounts(drops), c.expected) << c.label;
    for (size_t i = 1; i < drops.size(); ++i) {
      // The times are float multiples of 0.05, so the comparison allows for a small rounding
      // error.
      EXPECT_GE(drops[i].time - drops[i - 1].time, 0.15f - 1e-4f) << c.label;
    }
    EXPECT_EQ(object.batch, 0u) << c.label;
    // Used up entries are removed from the lists, not left behind with an amount of 0.
    EXPECT_TRUE(object.pendingGain.entries.empty()) << c.label;
    EXPECT_TRUE(object.pendingSpend.entries.empty()) << c.label;
  }
}

TEST_F(PacingTest, BatchIsKeptThroughTheBurstAndSpreadIsZeroForTheLastGain) {
  Emitter object;
  object.pendingGain = {{0, 35}};
  std::vector<uint32_t> batches;
  std::vector<Emitted> drops = runBurst(object, &batches);
  ASSERT_EQ(drops.size(), 4u);
  EXPECT_EQ(batches, (std::vector<uint32_t>{10, 10, 10, 0}));
  // The last drop is left out here because its spread is exactly 0, which makes it land straight
  // at the cell. The others are spread from -1 up to, but not including, 1.
  for (size_t i = 0; i + 1 < drops.size(); ++i) {
    EXPECT_GE(drops[i].spread, -1.0f);
    EXPECT_LT(drops[i].spread, 1.0f);
  }
  EXPECT_EQ(drops.back().spread, 0.0f);
}

TEST_F(PacingTest, AmountsAddedDuringABurstLeaveWithItsBatch) {
  Emitter object;
  object.pendingGain = {{0, 12}};
  LevelDrop* first = object.spawnNextDrop();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->resource.amount, 10);
  first->release();
  // 2 are left after the first drop, so 102 are now pending. A new burst would need more than 20
  // per drop to stay within five, but the running one keeps its 10.
  object.pendingGain.add({0, 100}, true);
  object.tick(0.2f);
  LevelDrop* second = object.spawnNextDrop();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->resource.amount, 10);
  second->release();
}

TEST_F(PacingTest, NothingWhileTheTimerRunsOrNothingIsPending) {
  Emitter object;
  EXPECT_EQ(object.spawnNextDrop(), nullptr);
  // An entry with amount 0 counts as nothing pending.
  object.pendingGain = {{0, 0}};
  EXPECT_EQ(object.spawnNextDrop(), nullptr);
  object.pendingGain = {{0, 5}};
  object.dropTimer = 0.01f;
  EXPECT_EQ(object.spawnNextDrop(), nullptr);
  EXPECT_EQ(object.dropTimer, 0.01f);  // the wait is not restarted
  // This brings the timer down to 0 and lets the drop out, which then starts the full wait of
  // 0.15.
  object.tick(0.01f);
  LevelDrop* drop = object.spawnNextDrop();
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(object.dropTimer, 0.15f);
  drop->release();
}

class DropTest : public test::StrategyFixture {
 protected:
  void SetUp() override {
    StrategyFixture::SetUp();
    putDropsAtlas();
  }
  // The resting position is 16 to the left of the cell's lattice point and 25 above it.
  Point landing(const Point& cell) {
    Point p = latticePoint(cell);
    return Point{p.x - 16, p.y - 25};
  }
};

TEST_F(DropTest, FliesAndLandsBesideTheCell) {
  const struct {
    // The spread is multiplied by {60, 15} and moves only the sprite. The drop's own position
    // stays at the cell.
    float spread;
    Point shift;
  } cases[] = {{0.0f, {0, 0}}, {1.0f, {60, 15}}, {-1.0f, {-60, -15}}};
  for (const auto& c : cases) {
    // Drops are reference counted, so they are created with new and given up with release(), never
    // deleted directly.
    auto* drop = new LevelDrop(Point{2, 3}, Resource{7, 5}, nullptr, c.spread);
    EXPECT_EQ(drop->position, landing(Point{2, 3}));
    ASSERT_NE(drop->sprite, nullptr);
    EXPECT_EQ(drop->sprite->getFrame(), 7u);
    EXPECT_EQ(drop->sprite->scaleX, 0.0f);  // born at no size
    // The flight takes 0.6 seconds. These five updates stop short of it, and the next one
    // overshoots, so the timer has to stop at exactly 0.
    for (int i = 0; i < 5; ++i) drop->update(0.1f);
    drop->update(0.5f);  // past the landing
    EXPECT_EQ(drop->flightTimer, 0.0f);
    EXPECT_EQ(drop->sprite->positionX, drop->position.x + c.shift.x) << c.spread;
    EXPECT_EQ(drop->sprite->positionY, drop->position.y + c.shift.y) << c.spread;
    EXPECT_NEAR(drop->sprite->scaleX, 1.0f, 1e-5f);
    EXPECT_NEAR(drop->sprite->scaleY, 1.0f, 1e-5f);
    drop->release();
  }
}

TEST_F(DropTest, HalfwayItTouchesTheGroundBetweenTheHops) {
  auto* drop = new LevelDrop(Point{0, 0}, Resource{0, 1}, nullptr, 0.0f);
  // 0.15 of 0.6 seconds is a quarter of the flight. The sprite is then 40 above its resting place,
  // give or take one for rounding to whole pixels.
  drop->update(0.15f);  // f = 0.25: the top of the first hop
  EXPECT_NEAR(drop->sprite->positionY, drop->position.y - 40, 1);
  drop->update(0.15f);  // f = 0.5
  EXPECT_NEAR(drop->sprite->scaleX, 0.5f, 1e-5f);
  // At the ground between the hops the sprite is squashed: its height scale is three quarters of
  // its width scale, 0.5 * 0.75 = 0.375.
  EXPECT_NEAR(drop->sprite->scaleY, 0.375f, 1e-5f);
  EXPECT_EQ(drop->sprite->positionY, drop->position.y);
  EXPECT_NEAR(drop->age, 0.3f, 1e-6f);
  drop->release();
}

TEST_F(DropTest, TakenDropsFadeAndStopAgeing) {
  auto* drop = new LevelDrop(Point{0, 0}, Resource{0, 1}, nullptr, 0.0f);
  drop->update(1.0f);
  drop->taken = true;
  // Fading takes away 4 per second, so 0.125 seconds leave 1 - 0.5 = 0.5, and 0.5 * 255 is cut to
  // 127. The next 0.25 seconds bring alpha to -0.5, which the sprite shows as 0.
  drop->update(0.125f);
  EXPECT_FLOAT_EQ(drop->alpha, 0.5f);
  EXPECT_FLOAT_EQ(drop->age, 1.0f);
  EXPECT_EQ(drop->sprite->alpha, 127);
  drop->update(0.25f);
  EXPECT_LT(drop->alpha, 0.0f);  // the level removes it; alpha is not clamped
  EXPECT_EQ(drop->sprite->alpha, 0);
  drop->release();
}

TEST_F(DropTest, FrozenDropsIgnoreUpdate) {
  auto* drop = new LevelDrop(Point{0, 0}, Resource{0, 1}, nullptr, 0.5f);
  // Highlight and taken are set first because an unfrozen drop would change its highlight and
  // alpha on update. Even the highlight request must still be there afterwards.
  drop->highlight = 0.5f;
  drop->taken = true;
  drop->freezeAt(Point{500, 60}, 0.75f, 0.5f);
  EXPECT_EQ(drop->sprite->positionX, 500);
  EXPECT_EQ(drop->sprite->scaleY, 0.75f);
  EXPECT_EQ(drop->sprite->alpha, 127);
  float timer = drop->flightTimer;
  drop->highlightRequest = true;
  drop->update(0.1f);
  EXPECT_EQ(drop->alpha, 0.5f);
  EXPECT_EQ(drop->age, 0.0f);
  EXPECT_EQ(drop->highlight, 0.5f);
  EXPECT_TRUE(drop->highlightRequest);
  EXPECT_EQ(drop->flightTimer, timer);
  EXPECT_EQ(drop->sprite->positionX, 500);
  drop->release();
}

TEST_F(DropTest, HighlightGlowsAdditivelyWhileRequested) {
  auto* drop = new LevelDrop(Point{0, 0}, Resource{3, 1}, nullptr, 0.0f);
  // Each update uses up the request, so it has to be made again every frame. The glow rises by 5
  // per second up to 1 and falls at the same rate without a request: 0.1 seconds change it by 0.5.
  drop->highlightRequest = true;
  drop->update(0.1f);
  EXPECT_FLOAT_EQ(drop->highlight, 0.5f);
  EXPECT_FALSE(drop->highlightRequest);
  drop->highlightRequest = true;
  drop->update(0.2f);
  EXPECT_EQ(drop->highlight, 1.0f);
  drop->update(0.1f);
  EXPECT_FLOAT_EQ(drop->highlight, 0.5f);

  drop->draw();
  const std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].blend, video::kBlendModeNormal);
  EXPECT_EQ(sprites[0].alpha, 255);
  EXPECT_EQ(sprites[1].blend, video::kBlendModeAdditive);
  EXPECT_EQ(sprites[1].alpha, 63);  // 0.5 x 0.5 x 255
  // The glow is a second draw of the same sprite, so its blend mode and alpha have to be put back
  // afterwards.
  EXPECT_EQ(drop->sprite->blendMode, video::kBlendModeNormal);
  EXPECT_EQ(drop->sprite->alpha, 255);

  // Half a second is more than enough to bring the glow to 0, after which the second draw is left
  // out.
  drop->update(0.5f);
  renderer().draws.clear();
  drop->draw();
  EXPECT_EQ(renderer().of("sprite").size(), 1u);
  drop->release();
}

using BareFixture = test::StrategyFixture;

TEST_F(BareFixture, WithoutTheDropsAtlasADropDrawsNothing) {
  auto* drop = new LevelDrop(Point{1, 1}, Resource{2, 1}, nullptr, 0.0f);
  // A drop without a sprite still works out its position and can be updated and drawn.
  EXPECT_EQ(drop->sprite, nullptr);
  drop->update(0.1f);
  drop->draw();
  EXPECT_TRUE(renderer().of("sprite").empty());
  EXPECT_EQ(drop->position,
            (Point{latticePoint(Point{1, 1}).x - 16, latticePoint(Point{1, 1}).y - 25}));
  drop->release();
}

TEST_F(DropTest, KindsWithoutAFrameKeepFrameZero) {
  // One kind is too large for the atlas and the other is negative. Both are refused, and the
  // sprite keeps showing frame 0.
  for (int32_t kind : {40, -1}) {
    auto* drop = new LevelDrop(Point{1, 1}, Resource{kind, 1}, nullptr, 0.0f);
    EXPECT_EQ(drop->sprite->getFrame(), 0u);
    EXPECT_FALSE(drop->showResourceFrame());
    drop->release();
  }
}

TEST_F(DropTest, TheOwnerLivesUntilItsLastDropGoes) {
  bool gone = false;
  auto* owner = new Emitter(&gone);
  owner->pendingGain = {{0, 5}};
  LevelDrop* drop = owner->spawnNextDrop();
  ASSERT_NE(drop, nullptr);
  // Gives up the test's own reference. From here on the object is reached only through the drop,
  // whose release destroys it.
  owner->release();  // the level lets the object go once it has dropped everything
  EXPECT_FALSE(gone);
  EXPECT_EQ(drop->owner->getCellPosition(), (Point{4, 6}));
  drop->release();
  EXPECT_TRUE(gone);
}

// Holds no state and, despite its name, counts nothing. The test needs only its address.
class CountingShower : public LevelDropVolumeShower {
 public:
  bool show(LevelDrop*) override { return true; }
  void clear() override {}
  bool isIdle() override { return true; }
  void update(float) override {}
  void draw() override {}
};

TEST(DropVolumeShower, OneEngineWidePointer) {
  EXPECT_EQ(getDropVolumeShower(), nullptr);
  CountingShower shower;
  setDropVolumeShower(&shower);
  EXPECT_EQ(getDropVolumeShower(), &shower);
  // The shower is a local variable, so the global pointer has to be cleared before it goes out of
  // scope.
  setDropVolumeShower(nullptr);
  EXPECT_EQ(getDropVolumeShower(), nullptr);
}

}  // namespace
}  // namespace kavrion::game::strategy
