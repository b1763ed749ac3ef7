// The market and its trader on levels from XML text over the demo data: the
// trades offered by what the level produces, the income by the scales and the
// artefacts, the frames and spots on water, a trade's length at small steps,
// and malformed tables.
#include <gtest/gtest.h>

#include <string>

#include "kavrion/game/strategy/Action.h"
#include "orvu/objects/LevelMarket.h"
#include "ProductionFixture.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// Index of wood in a resource list. The trade test reads the gain at this index to see that none
// of the wood paid comes back.
constexpr int32_t kWood = 1;
// The demo grade-1 trades are paid in food, wood, rocks, food, oil and mana.
constexpr uint32_t kPaidInFood = act::kActionProduce1 | act::kActionProduce4;
constexpr uint32_t kPaidInWood = act::kActionProduce2;
constexpr uint32_t kPaidInRocks = act::kActionProduce3;
constexpr uint32_t kPaidInOil = act::kActionProduce5;
constexpr uint32_t kPaidInMana = act::kActionProduce6;
// All six trade bits, 8 to 13. Masking the available actions with it leaves out whatever else a
// market offers, such as an upgrade or a repair, so that only trades are compared.
constexpr uint32_t kTrades = 0x3F00;

class MarketTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    // Done after the base set-up, which prepares the test's files. The trade test later counts how
    // often this sound was played.
    files_.replace(LevelMarketTrader::kTradeSound, "ogg");
  }
  // Places a market of the given grade on cell (8, 10). What is passed as extra goes into the
  // market's own element, others follows it as sibling elements, and maximum joins market='4'
  // among the level's highest grades, so every grade up to 4 is allowed. The result can be null,
  // so callers assert it before use.
  LevelMarket* market(uint32_t grade, const std::string& extra = "",
                      const std::string& others = "", const std::string& maximum = "") {
    return place<LevelMarket>("<construction type='market' grade='" + std::to_string(grade) +
                                  "' x='8' y='10' " + extra + "/>" + others,
                              "market='4' " + maximum);
  }
};

// Trades paid in wood and mana are offered in every row. Food needs an arable, rocks a quarry and
// oil an oil grove, and either a highest grade in the level or a standing or ruined construction
// is enough.
TEST_F(MarketTest, TradesShowWhereTheLevelProducesWhatTheyCost) {
  const struct {
    const char* label;
    const char* maximum;  // the level's highest grades
    const char* others;   // constructions beside the market
    uint32_t offered;
  } cases[] = {
      {"nothing produced", "", "", kPaidInWood | kPaidInMana},
      {"arable allowed", "arable='1'", "", kPaidInWood | kPaidInMana | kPaidInFood},
      {"an arable present", "",
       "<construction type='arable' grade='1' x='14' y='10'/>",
       kPaidInWood | kPaidInMana | kPaidInFood},
      {"a ruined quarry present", "",
       "<construction type='quarry' grade='1' destroyed='true' x='14' y='10'/>",
       kPaidInWood | kPaidInMana | kPaidInRocks},
      {"oil groves allowed", "oil_grove='2'", "", kPaidInWood | kPaidInMana | kPaidInOil},
      {"everything", "arable='1' quarry='1' oil_grove='1'", "", kTrades},
  };
  for (const auto& c : cases) {
    LevelMarket* m = market(1, "", c.others, c.maximum);
    ASSERT_NE(m, nullptr) << c.label;
    // The mask is settled by the first update, not by placing the market, so this has to come
    // before any look at the trades.
    m->update(kStep);
    EXPECT_EQ(m->tradeMask, c.offered) << c.label;
    EXPECT_EQ(m->getAvailableActions() & kTrades, c.offered) << c.label;
    // Once known, the trades stay as they are when producers come later.
    auto* arable = dynamic_cast<LevelConstruction*>(
        GameData::createLevelObject("construction", "arable", {20, 12}));
    ASSERT_NE(arable, nullptr);
    level_->addObject(arable);
    // The level holds the arable from here on, and the test gives up its own reference.
    arable->release();
    m->update(kStep);
    EXPECT_EQ(m->tradeMask, c.offered) << c.label;
    // A market with an action under way offers no trade at all, though its producers are still
    // there.
    m->startAction(act::kActionRepair);
    EXPECT_EQ(m->getAvailableActions() & kTrades, 0u) << c.label;
  }
}

// The artefacts' shares add up and the scales multiply the sum. Artefacts 16 and 20 give 1 + 0.1 +
// 0.15 = 1.25, not 1.1 * 1.15 = 1.265, and with the scales 1.5 * 1.25 = 1.875.
TEST_F(MarketTest, TheScalesAndTwoArtefactsRaiseEveryIncomeUntilTheBoosterEnds) {
  const struct {
    std::initializer_list<int32_t> worn;
    bool scales;
    float factor;
  } cases[] = {
      {{}, false, 1.0f},     {{16}, false, 1.1f},      {{20}, false, 1.15f},
      {{16, 20}, false, 1.25f}, {{}, true, 1.5f}, {{16, 20}, true, 1.5f * 1.25f},
  };
  for (const auto& c : cases) {
    wear(c.worn);
    LevelMarket* m = market(2);
    ASSERT_NE(m, nullptr) << c.factor;
    level_->boosters[1].kind = kBoosterScales;
    level_->boosters[1].active = c.scales;
    m->update(kStep);
    EXPECT_FLOAT_EQ(m->tradeFactor, c.factor) << c.factor;
    // Each income is scaled from the grade's record, not from the last scaled value, so repeated
    // updates cannot make it grow.
    for (uint32_t i = 0; i < LevelMarket::kTrades; ++i) {
      EXPECT_EQ(m->trades[i].drop, act::ResourceList::scaled(m->gradeRecord->drops[i].drop, c.factor))
          << c.factor << " trade " << i;
      // Trade i belongs to the action bit i places above the first one. The cost handed out is the
      // market's own scaled entry, compared here by address.
      EXPECT_EQ(m->getActionCost(uint32_t(act::kActionProduce1) << i), &m->trades[i]);
    }
    // Back to the worn artefacts' income when the booster ends.
    level_->boosters[1].active = false;
    // The artefacts come off as well, so the factor is 1 for every row. With 16 still worn it
    // would stay at 1.1.
    wear({});
    m->update(kStep);
    EXPECT_FLOAT_EQ(m->tradeFactor, 1.0f);
    EXPECT_EQ(m->trades[0].drop, m->gradeRecord->drops[0].drop);
  }
}

TEST_F(MarketTest, OnWaterItsFramesAreEightFurtherAndItsTraderStandsOut) {
  for (const bool water : {false, true}) {
    for (uint32_t grade = 1; grade <= 4; ++grade) {
      const std::string label = std::string(water ? "water " : "land ") + std::to_string(grade);
      LevelMarket* m = market(grade, water ? "onwater='yes'" : "");
      ASSERT_NE(m, nullptr) << label;
      EXPECT_EQ(m->onWater, water) << label;
      // Grade 1 gives 69 on land and 77 on water, grade 4 gives 72 and 80.
      EXPECT_EQ(m->marketFrames[0], int32_t(grade) + (water ? 76 : 68)) << label;
      // Ground, shadow and main rise by 3, 4 and 8 on water.
      const BuildingFrame* row = m->buildingType->frameAt(m->stateRow);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(m->mainSprite->getFrame(), row->frame.spriteFrame + (water ? 8u : 0u)) << label;
      EXPECT_EQ(m->trader->state, kProductionUnitIdle) << label;
      // On water the trader stands 0.2 of a cell less along both axes than on land.
      EXPECT_FLOAT_EQ(m->trader->x, water ? 7.9f : 8.1f) << label;
      EXPECT_FLOAT_EQ(m->trader->y, water ? 10.1f : 10.3f) << label;
      pugi::xml_document saved;
      pugi::xml_node node = saved.append_child("construction");
      ASSERT_TRUE(m->saveXML(node));
      // The attribute is written only for a market on water. On land it is missing and reads as an
      // empty string. Read as 'yes', it is saved as 'true'.
      EXPECT_EQ(std::string(node.attribute("onwater").as_string()), water ? "true" : "")
          << label;
    }
    // A ruin's trader has spots of its own for land and water and asks for help instead of idling.
    LevelMarket* ruin = market(2, std::string(water ? "onwater='1' " : "") + "destroyed='true'");
    ASSERT_NE(ruin, nullptr);
    EXPECT_EQ(ruin->trader->state, kProductionUnitAskingHelp);
    EXPECT_FLOAT_EQ(ruin->trader->x, water ? 7.45f : 8.9f);
    EXPECT_FLOAT_EQ(ruin->trader->y, water ? 10.65f : 10.1f);
  }
}

TEST_F(MarketTest, ATradeLastsItsTimeWithTheTraderTradingAndPaysItsIncome) {
  const float seconds[] = {5.0f, 5.0f, 4.0f, 4.0f};
  for (uint32_t grade = 1; grade <= 4; ++grade) {
    LevelMarket* m = market(grade);
    ASSERT_NE(m, nullptr) << grade;
    m->update(kStep);
    ASSERT_TRUE(m->getAvailableActions() & kPaidInWood) << grade;
    const auto& points = m->getActionPoints(kPaidInWood);
    ASSERT_EQ(points.size(), 2u) << grade;
    EXPECT_EQ(points[0].cell, (Point{9, 10})) << grade;
    EXPECT_EQ(points[1].cell, (Point{9, 9})) << grade;
    // Forgets the sounds made so far, so that the count below covers this trade alone.
    sound_->forget();
    m->startAction(kPaidInWood);
    // Starts at 1 because the call that ends the trade is not followed by an increment: a trade
    // ending on the second call leaves 2. The limit of 1000 stops the loop if the trade never
    // ends.
    int frames = 1;
    for (; frames < 1000 && !m->progressAction(kPaidInWood, kStep); ++frames) {
      m->update(kStep);
      m->tick(kStep);
      ASSERT_EQ(m->trader->state, kTraderTrading) << grade;
      EXPECT_TRUE(m->trader->isPlaying("trade")) << grade;
    }
    // Allows one step either way, and a little more for the rounding of summed steps.
    EXPECT_NEAR(float(frames) * kStep, seconds[grade - 1], kStep * 1.01f) << grade;
    EXPECT_GT(sound_->count(LevelMarketTrader::kTradeSound), 1) << grade;  // with every pass
    // Copied before the trade is finished, to compare with what the market then holds as its gain.
    // Entry 1 is the trade paid in wood.
    const act::ResourceList income = m->trades[1].drop;
    m->finishAction();
    EXPECT_EQ(m->pendingGain, income) << grade;
    EXPECT_EQ(m->trader->state, kProductionUnitIdle) << grade;
    EXPECT_GT(m->pendingGain.getAmount(act::Resource{}.kind + 2), 0) << grade;  // rocks
    EXPECT_EQ(m->pendingGain.getAmount(kWood), 0) << grade;
  }
}

// The malformed rows: a frame record past the seven land rows, a trade of no
// speed.
TEST_F(MarketTest, MalformedTable) {
  {
    SCOPED_TRACE("a row past the table");
    LevelMarket* m = market(1);
    ASSERT_NE(m, nullptr);
    // Drops the lines said while placing the market, so that only those about the bad row are
    // counted.
    takeLines();
    m->stateRow = 9;
    // Called twice with the same bad row: the fallback to the last row is reported once, not at
    // each call.
    m->onStateChanged();
    m->onStateChanged();
    EXPECT_EQ(m->marketFrames[0], 71);  // row 6's
    EXPECT_EQ(saidLines("past its 7 rows"), 1);
  }
  {
    SCOPED_TRACE("no speed");
    // The searched text has to match the data to the line break and indent. The patch comes before
    // the market is placed, so that the market works from the changed table.
    patchData("buildings.xml", "<drop time=\"5\" units=\"1\">\n      <cost wood=\"20\"/>",
              "<drop time=\"-5\" units=\"1\">\n      <cost wood=\"20\"/>");
    takeLines();
    LevelMarket* m = market(1);
    ASSERT_NE(m, nullptr);
    m->update(kStep);
    // Only the trade without a usable speed drops out. The one paid in mana is still offered, and
    // the bad record is reported once.
    EXPECT_EQ(m->tradeMask & kPaidInWood, 0u);
    EXPECT_EQ(m->tradeMask & kPaidInMana, kPaidInMana);
    EXPECT_EQ(saidLines("no usable speed"), 1);
  }
}

}  // namespace
}  // namespace orvu::test
