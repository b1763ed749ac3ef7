// The bakery and its baker on levels from XML text over the demo data: the
// orders offered by the grade's records, their costs, points and lengths at
// small steps, the smoke, the baker's walk through an order and a cancelled one,
// and malformed tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "orvu/data/BuildingType.h"
#include "orvu/objects/LevelBakery.h"
#include "ProductionFixture.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;

constexpr int32_t kFood = 0;
// Picks the three produce bits out of a mask, so the checks are not disturbed by upgrade or
// destroy, which may be offered at the same time.
constexpr uint32_t kOrders = act::kActionProduce1 | act::kActionProduce2 | act::kActionProduce3;

class BakeryTest : public ProductionFixture {
 protected:
  LevelBakery* bakery(uint32_t grade, const char* extra = "") {
    return place<LevelBakery>("<construction type='bakery' grade='" + std::to_string(grade) +
                                  "' x='8' y='10' " + extra + "/>",
                              "bakery='4'");
  }
  // The order run as the level runs it: each of its workers progresses it a frame.
  static int runOrder(LevelBakery& b, uint32_t order, std::vector<int32_t>* states = nullptr) {
    b.startAction(order);
    // The running cost is known only after the action has started. An order without one is run as
    // if by a single worker.
    const int32_t workers = b.runningCost ? b.runningCost->workers : 1;
    if (states) states->push_back(b.baker->state);
    int frames = 0;
    // The limit ends an order that never finishes. The count returned is then larger than any
    // length the tests expect.
    for (; frames < 2000; ++frames) {
      b.update(kStep);
      b.tick(kStep);
      bool done = false;
      // The call stands on the right of an or-assignment, so it is made for each worker even when
      // an earlier one has already finished the order.
      for (int32_t w = 0; w < workers; ++w) done |= b.progressAction(order, kStep);
      // A state is noted only when it differs from the last one, so the list shows the baker's
      // path and not its length in frames.
      if (states && (states->empty() || states->back() != b.baker->state)) {
        states->push_back(b.baker->state);
      }
      if (done) break;
    }
    b.finishAction();
    // Finishing may change the baker's state after the last frame, so it is looked at once more.
    if (states && states->back() != b.baker->state) states->push_back(b.baker->state);
    // The loop is left before its counter is raised, so one is added for the frame that finished
    // the order.
    return frames + 1;
  }
};

TEST_F(BakeryTest, TheGradesRecordsGiveTheOrdersMask) {
  const auto filled = [](float speed) {
    act::ActionCost record;
    record.speed = speed;
    record.workers = 1;
    record.drop = {{kFood, 5}};
    return record;
  };
  const struct {
    const char* label;
    const char* pattern;  // per drop record: F filled, - empty, 0 no speed
    uint32_t mask;
  } cases[] = {
      {"three", "FFF---", kOrders},
      {"none", "------", 0},
      {"first empty: nothing, whatever follows", "-FF---", 0},
      {"up to the first empty", "F-F---", act::kActionProduce1},
      {"six: produce4 and up have no cost record", "FFFFFF", kOrders},
      {"a record of no speed is left out", "F0F---",
       act::kActionProduce1 | act::kActionProduce3},
  };
  for (const auto& c : cases) {
    LevelBakery* b = bakery(2);
    ASSERT_NE(b, nullptr) << c.label;
    // Works on a copy, so the shared table keeps its values for the following rows.
    BuildingGameplay record = *b->gradeRecord;
    for (uint32_t i = 0; i < BuildingGameplay::kDropCount; ++i) {
      const char mark = c.pattern[i];
      record.drops[i] = mark == '-' ? act::ActionCost() : filled(mark == '0' ? 0.0f : 0.2f);
    }
    // The bakery now points at a local variable. The pointer is cleared at the end of the row,
    // before the copy goes out of scope.
    b->gradeRecord = &record;
    EXPECT_EQ(b->getAvailableActions() & ~uint32_t(act::kActionUpgrade | act::kActionDestroy),
              c.mask)
        << c.label;
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t bit = uint32_t(act::kActionProduce1) << i;
      const act::ActionCost* cost = b->getActionCost(bit);
      // A cost is found for any of the first three records that is not empty, even one that is not
      // offered. In "-FF---" the second and third have costs though the mask is zero, and in
      // "F0F---" the record without speed has one too.
      EXPECT_EQ(cost != nullptr, i < 3 && c.pattern[i] != '-') << c.label << " " << i;
    }
    // A bakery in ruins offers none of its orders, whatever its records say.
    b->destroyed = true;
    EXPECT_EQ(b->getAvailableActions() & kOrders, 0u) << c.label;
    b->gradeRecord = nullptr;
  }
}

TEST_F(BakeryTest, OrdersLastTheirTimeAndWorkAtTheOvenPoints) {
  // The seconds hold for an order with all its workers at the oven. Each of them progresses it
  // once a frame, so produce3 at grade 1 takes its 10 s with two.
  const struct {
    uint32_t grade;
    float seconds[3];
    int32_t workers[3];
  } cases[] = {{1, {6, 8, 10}, {1, 2, 2}},
               {2, {5, 7, 9}, {1, 2, 2}},
               {3, {4, 6, 8}, {1, 2, 2}},
               {4, {4, 5, 7}, {1, 2, 2}}};
  for (const auto& c : cases) {
    for (uint32_t i = 0; i < 3; ++i) {
      const std::string label = std::to_string(c.grade) + " produce" + std::to_string(i + 1);
      LevelBakery* b = bakery(c.grade);
      ASSERT_NE(b, nullptr) << label;
      const uint32_t order = uint32_t(act::kActionProduce1) << i;
      ASSERT_EQ(b->getAvailableActions() & order, order) << label;
      const act::ActionCost* cost = b->getActionCost(order);
      ASSERT_NE(cost, nullptr) << label;
      EXPECT_EQ(cost->workers, c.workers[i]) << label;
      // The two oven points, on the object's cell plus their shifts.
      const auto& points = b->getActionPoints(order);
      ASSERT_EQ(points.size(), 2u) << label;
      // The shifts are (-2, 0) and (-2, -1), which from the cell (8, 10) give (6, 10) and (6, 9).
      EXPECT_EQ(points[0].cell, (kavrion::Point{6, 10})) << label;
      EXPECT_EQ(points[1].cell, (kavrion::Point{6, 9})) << label;
      // Repair may use all six points of the table, while an order is limited to the two at the
      // oven.
      EXPECT_EQ(b->getActionPoints(act::kActionRepair).size(), 6u) << label;
      const int frames = runOrder(*b, order);
      // An order ends on a whole frame, so it may miss the exact time by one step.
      EXPECT_NEAR(float(frames) * kStep, c.seconds[i], kStep * 1.01f) << label;
      // The finished order leaves its whole drop waiting as the pending gain.
      EXPECT_EQ(b->pendingGain, cost->drop) << label;
    }
  }
}

TEST_F(BakeryTest, TheSmokesPeakFollowsTheProgress) {
  // The peak rises along half a sine wave and falls again. A quarter of the way gives 128 + 89.8,
  // cut to 217, and the middle gives the full 255.
  const struct {
    float progress;
    uint32_t peak;
  } cases[] = {{0.0f, 128}, {0.5f, 255}, {1.0f, 128}, {0.25f, 217}};  // 128 + 127 x 0.707
  for (const auto& c : cases) {
    LevelBakery* b = bakery(1);
    ASSERT_NE(b, nullptr);
    auto* alpha = static_cast<kavrion::particlesystem::ParticleControllerAlpha*>(
        b->smoke.findController(kavrion::particlesystem::kControllerAlpha));
    ASSERT_NE(alpha, nullptr);
    b->startAction(act::kActionProduce1);
    b->progress = c.progress;
    // With no time passing, the progress stays as set above while the smoke's peak is still worked
    // out from it.
    b->progressAction(act::kActionProduce1, 0.0f);
    EXPECT_EQ(alpha->peak, c.peak) << c.progress;
    EXPECT_TRUE(b->smoke.isActive()) << c.progress;
  }
  // No smoke while the bakery is built up or lies in ruins.
  LevelBakery* b = bakery(1);
  ASSERT_NE(b, nullptr);
  b->startAction(act::kActionUpgrade);
  // The state change is announced by hand here, whereas stopping the action brings the smoke back
  // without such a call.
  b->onStateChanged();
  EXPECT_FALSE(b->smoke.isActive());
  b->stopAction();
  EXPECT_TRUE(b->smoke.isActive());
  b->destroyed = true;
  b->onStateChanged();
  EXPECT_FALSE(b->smoke.isActive());
}

TEST_F(BakeryTest, TheBakerWalksToTheOvenBakesTakesTheBreadAndComesBack) {
  // The first order has one worker and the third has two. The baker must pass through the same
  // states once in both cases.
  for (const uint32_t order : {act::kActionProduce1, act::kActionProduce3}) {
    LevelBakery* b = bakery(1);
    ASSERT_NE(b, nullptr);
    std::vector<int32_t> states;
    runOrder(*b, order, &states);
    EXPECT_EQ(states, (std::vector<int32_t>{kProductionUnitIdle, kBakerToOven, kBakerBaking,
                                            kBakerTakingBread, kBakerWalkingBack,
                                            kProductionUnitIdle}))
        << order;
    // His spot is the middle of the bakery's cell, half a cell past (8, 10) on both axes.
    EXPECT_FLOAT_EQ(b->baker->x, 8.5f);
    EXPECT_FLOAT_EQ(b->baker->y, 10.5f);
  }
}

TEST_F(BakeryTest, ACancelledOrderPutsTheBakerBackAtHisSpot) {
  LevelBakery* b = bakery(2);
  ASSERT_NE(b, nullptr);
  b->startAction(act::kActionProduce2);
  for (int i = 0; i < 60; ++i) {
    b->update(kStep);
    b->tick(kStep);
    b->progressAction(act::kActionProduce2, kStep);
  }
  // Makes sure the baker has really left his spot, since the checks after the stop would otherwise
  // pass without proving anything.
  ASSERT_NE(b->baker->state, kProductionUnitIdle);
  b->stopAction();
  EXPECT_EQ(b->baker->state, kProductionUnitIdle);
  EXPECT_TRUE(b->baker->path.empty());
  EXPECT_FLOAT_EQ(b->baker->x, 8.5f);
  EXPECT_FLOAT_EQ(b->baker->y, 10.5f);
  // A cancelled order must leave nothing to collect, even though part of the work was done.
  EXPECT_TRUE(act::isResourceListEmpty(b->pendingGain));
}

TEST_F(BakeryTest, WithoutAGradeABakeryIsOfGradeOneAndThanksForItsRepair) {
  LevelBakery* b =
      place<LevelBakery>("<construction type='bakery' destroyed='true' x='8' y='10'/>", "bakery='4'");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->grade, 1u);
  EXPECT_EQ(b->baker->state, kProductionUnitAskingHelp);
  b->startAction(act::kActionRepair);
  // Sets the repair as complete, so finishing it can be tested without running its frames.
  b->progress = 1.0f;
  b->finishAction();
  EXPECT_EQ(b->baker->state, kProductionUnitThanks);
  EXPECT_EQ(b->getAvailableActions() & kOrders, kOrders);
}

// The malformed rows: only five action points (one oven point), a record of no
// speed, the baker's animations missing.
TEST_F(BakeryTest, MalformedTable) {
  {
    SCOPED_TRACE("five action points");
    // Cuts out the last action point, which is one of the two at the oven. The collider is part of
    // the searched text so that only the point standing right before it matches.
    patchData("buildings.xml",
              "  <actionpoint shift=\"-2 -1\" internalshift=\"0.75 0.5\" direction=\"1 0\" "
              "priority=\"2\"/>\n  <collider",
              "  <collider");
    LevelBakery* b = bakery(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getActionPoints(act::kActionProduce1).size(), 1u);
    EXPECT_EQ(runOrder(*b, act::kActionProduce1) > 0, true);
  }
  {
    SCOPED_TRACE("no speed");
    patchData("buildings.xml", "<drop time=\"6\" units=\"1\">\n      <cost wood=\"4\"/>",
              "<drop time=\"-6\" units=\"1\">\n      <cost wood=\"4\"/>");
    // Empties the collected log, so the count below covers only this bakery.
    takeLines();
    LevelBakery* b = bakery(1);
    ASSERT_NE(b, nullptr);
    // The mask is asked for three times but the complaint may appear only once, so it must not be
    // repeated on every query.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(b->getAvailableActions() & kOrders,
                uint32_t(act::kActionProduce2 | act::kActionProduce3));
    }
    EXPECT_EQ(saidLines("no usable speed"), 1);
  }
  {
    SCOPED_TRACE("no baker's animations");
    std::string atlas = atlasText(80);
    for (const char* cut : {"<animation name=\"start_bake\" ", "<animation name=\"take_bread\" "}) {
      // Each cut runs from the start of the animation's tag to its closing mark. The 2 covers the
      // two characters of that mark.
      const size_t at = atlas.find(cut);
      ASSERT_NE(at, std::string::npos);
      atlas.erase(at, atlas.find("/>", at) + 2 - at);
    }
    for (const char* name : {"units/baker1.tai", "units/baker2.tai"}) files_.replace(name, atlas);
    takeLines();
    LevelBakery* b = bakery(1);
    ASSERT_NE(b, nullptr);
    std::vector<int32_t> states;
    runOrder(*b, act::kActionProduce2, &states);  // produce1 has no speed now
    // Without the two animations the baker still goes through every state, so the order cannot
    // hang on a missing one.
    EXPECT_EQ(states, (std::vector<int32_t>{kProductionUnitIdle, kBakerToOven, kBakerBaking,
                                            kBakerTakingBread, kBakerWalkingBack,
                                            kProductionUnitIdle}));
    int bake = 0, bread = 0;
    for (const std::string& line : takeLines()) {
      bake += line.find("'start_bake'") != std::string::npos;
      bread += line.find("'take_bread'") != std::string::npos;
    }
    // Each missing animation is reported once, although the baker has two atlases and both lack
    // it.
    EXPECT_EQ(bake, 1);
    EXPECT_EQ(bread, 1);
  }
}

}  // namespace
}  // namespace orvu::test
