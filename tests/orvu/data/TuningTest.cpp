// The tuning file: the demo file section by section, the stop at a missing
// required element, attribute defaults against built-in values, colours, rates,
// point lists and the engine's drop pacing.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "kavrion/game/strategy/ColorAttribute.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "support/GameDataTestSupport.h"

namespace orvu::test {
namespace {

using kavrion::Point;
using kavrion::game::strategy::LevelObject;

int32_t kind(const char* name) { return GameData::resourceKind(name); }

// Replaces the first occurrence only. A missing pattern fails the test but returns the text
// unchanged, so the caller goes on; EXPECT is used because the ASSERT macros cannot stand in a
// function that returns a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Adds nothing to the shared fixture: each test chooses its own settings.xml and loads it itself.
class TuningTest : public GameDataTest {};

TEST_F(TuningTest, TheDemoFileSetsEverySection) {
  putDemoData();
  ASSERT_TRUE(GameData::load()) << log();
  const Tuning& t = GameData::tuning();
  EXPECT_FLOAT_EQ(t.dropAutotakeTimeout, 6.0f);
  EXPECT_EQ(t.cameraBorderAreaSize, 12u);
  EXPECT_EQ(t.selectorActiveColor, 0xFF40FF40u);
  EXPECT_EQ(t.selectorInactiveColor, 0xFFFF4040u);
  EXPECT_FLOAT_EQ(t.cloudsAppearRate, 2.5f);
  // The file gives times in seconds and the tuning keeps rates, so a time of 1.5 becomes 1 / 1.5
  // per second.
  EXPECT_FLOAT_EQ(t.orvuAreaDisappearRate, 1.0f / 1.5f);
  EXPECT_FLOAT_EQ(t.dropUpwardVelocity.y, -120.0f);
  EXPECT_FLOAT_EQ(t.completeLevelTime, 8.0f);
  EXPECT_EQ(t.drought.color, 0xFFD08A40u);
  EXPECT_EQ(t.flood.maxRounds, 3u);
  EXPECT_FLOAT_EQ(t.freezing.encouragement, 1.6f);
  EXPECT_EQ(t.minimumNotSickWorkers, 2u);
  EXPECT_FLOAT_EQ(t.sandalsWorkSpeed, 1.5f);
  EXPECT_EQ(t.fertilityGain.getAmount(kind("food")), 30);
  EXPECT_EQ(t.fertilityGain.size(), 2u);  // "time" is no resource
  EXPECT_FLOAT_EQ(t.hornBenefit, 2.0f);
  EXPECT_FLOAT_EQ(t.shieldGhostLiveTime, 3.0f);
  EXPECT_FLOAT_EQ(t.runTrolleySpeed, 1.9f);
  EXPECT_FLOAT_EQ(t.stayAfterRunWithTrolley, 0.75f);
  EXPECT_EQ(t.userKickPower, 2u);
  EXPECT_EQ(t.redGhost.lives, 50u);
  EXPECT_FLOAT_EQ(t.purpleGhost.scaling, 1.15f);

  // Objects: costs, income and the priorities one higher than written.
  EXPECT_EQ(t.altar.cure.cost.getAmount(kind("mana")), 10);
  ASSERT_EQ(t.altar.curePoints.count(), 2u);
  EXPECT_EQ(t.altar.curePoints[0].priority, 1);
  EXPECT_EQ(t.altar.curePoints[1].priority, 2);
  EXPECT_EQ(t.altar.points[0].priority, 1);  // none written
  EXPECT_EQ(t.grove.grades[3].lives, 160u);
  EXPECT_EQ(t.grove.destroy[4].drop.getAmount(kind("wood")), 25);
  EXPECT_FLOAT_EQ(t.questDam.repair[2].speed, 1.0f / 36.0f);
  EXPECT_EQ(t.questDam.repair[2].workers, 3);
  EXPECT_EQ(t.ghostsProtection[3].power, 18u);
  EXPECT_EQ(t.totem.ui.progressShift, (Point{-20, -120}));
  EXPECT_EQ(t.waterpump.points[0].shift, (Point{1, 0}));
  EXPECT_EQ(t.waterpump.points[0].inTileShift.x, 0.25f);

  // The tree's income moves out of its chopping cost; the lake's into its list.
  EXPECT_TRUE(t.tree.defaultCost.drop.entries.empty());
  // The income starts as the drop of the chopping cost. After the move its own cost part is empty
  // and only the 8 wood remain; the lake keeps its cost of 2 wood and gives up just the drop.
  EXPECT_TRUE(t.tree.income.cost.entries.empty());
  EXPECT_EQ(t.tree.income.drop.getAmount(kind("wood")), 8);
  EXPECT_TRUE(t.lake.defaultCost.drop.entries.empty());
  EXPECT_EQ(t.lake.defaultCost.cost.getAmount(kind("wood")), 2);
  EXPECT_EQ(t.lake.catchList.getAmount(kind("food")), 10);

  // The construction place's two lists hold the same points.
  ASSERT_EQ(t.constructionPlace.points.count(), 4u);
  ASSERT_EQ(t.constructionPlace.workPoints.count(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.constructionPlace.points[i].shift, t.constructionPlace.workPoints[i].shift);
    // Priorities run 1 to 4 along the list, so the order of the points matters as well as their
    // shifts.
    EXPECT_EQ(t.constructionPlace.points[i].priority, static_cast<int32_t>(i) + 1);
  }
  EXPECT_EQ(t.constructionPlace.ui.centralPoint, (Point{32, -40}));
  EXPECT_EQ(t.constructionPlace.ui.progressShift, (Point{0, 0}));
  // The pacing is not read from the tuning here but from LevelObject, where loading must have
  // handed it on.
  EXPECT_EQ(LevelObject::getDropPacing().maxItemsCount, 10u);
  EXPECT_FLOAT_EQ(LevelObject::getDropPacing().nextDropWaitTime, 0.15f);
}

TEST_F(TuningTest, AMissingRequiredSectionStopsTheReadingThere) {
  // A failed load does not roll back: the values read before the stop stay in the tuning, and the
  // ones after it keep what a fresh Tuning holds.
  ASSERT_FALSE(loadWith("settings.xml", fixtureFile("missing_ghosts.xml")));
  const Tuning& t = GameData::tuning();
  const Tuning builtIn{};
  EXPECT_FLOAT_EQ(t.dropAutotakeTimeout, 3.0f);  // before the stop: read
  EXPECT_FLOAT_EQ(t.cloudsAppearRate, 4.0f);     // appear_time 0.25
  EXPECT_FLOAT_EQ(t.cloudsDisappearRate, 1.0f);  // missing: 1 s
  EXPECT_FLOAT_EQ(t.newWorkerSickTimeout, 9.0f);
  EXPECT_EQ(t.minimumNotSickWorkers, 0u);        // element read: attribute default
  EXPECT_EQ(t.sandalsTime, 0.0f);                // missing booster: no attributes
  EXPECT_EQ(t.userKickPower, builtIn.userKickPower);
  EXPECT_EQ(t.redGhost.lives, builtIn.redGhost.lives);
  EXPECT_EQ(t.ghostsProtection[1].power, builtIn.ghostsProtection[1].power);
  EXPECT_TRUE(t.grove.build.isEmpty());
  EXPECT_EQ(LevelObject::getDropPacing().maxStepCount, 5u);
}

TEST_F(TuningTest, DropPacingComesFromTheDropElementOnly) {
  const std::string file = fixtureFile("tuning_defaults.xml");
  // Must match the element in the fixture file character for character, since the cases replace it
  // as plain text.
  const std::string drop = "<drop maxItemsCount=\"0\" maxStepCount=\"0\"/>";
  struct Case {
    const char* label;
    std::string element;
    uint32_t items;
    float wait;
    uint32_t steps;
  } cases[] = {
      {"no attributes", "<drop/>", 1, 1.0f, 1},
      {"zero counts", drop, 1, 1.0f, 1},
      {"all three", "<drop maxItemsCount='4' nextDropWaitTime='0.5' maxStepCount='3'/>", 4, 0.5f,
       3},
      {"no element", "", 10, 0.15f, 5},
  };
  for (const Case& c : cases) {
    loadWith("settings.xml", replaced(file, drop, c.element));
    const kavrion::game::strategy::DropPacing& pacing = LevelObject::getDropPacing();
    EXPECT_EQ(pacing.maxItemsCount, c.items) << c.label;
    EXPECT_FLOAT_EQ(pacing.nextDropWaitTime, c.wait) << c.label;
    EXPECT_EQ(pacing.maxStepCount, c.steps) << c.label;
    EXPECT_EQ(GameData::tuning().dropMaxItemsCount, c.items) << c.label;
  }
}

TEST_F(TuningTest, EveryCostExistsAndAMissingOneOffersNothing) {
  EXPECT_TRUE(loadWith("settings.xml", fixtureFile("tuning_defaults.xml")));
  const Tuning& t = GameData::tuning();
  // A sample of costs from different sections, single ones and members of arrays. With no time
  // written the speed must be 0, not the result of a division by zero.
  for (const kavrion::game::strategy::ActionCost* cost :
       {&t.altar.repair, &t.altar.cure, &t.grove.build, &t.grove.drop[3], &t.rock.destroy,
        &t.tree.defaultCost, &t.lake.defaultCost, &t.waterpump.repair, &t.questDam.repair[0]}) {
    EXPECT_TRUE(cost->isEmpty());
    EXPECT_EQ(cost->speed, 0.0f);
  }
  // A missing cost is reported in the log although the load as a whole succeeds.
  EXPECT_TRUE(logged("settings.xml:20: <waterpump> lacks <repair>")) << log();
  // Elements present without attributes: attribute defaults, not built-in values.
  EXPECT_EQ(t.dropAutotakeTimeout, 0.0f);
  EXPECT_EQ(t.userKickPower, 0u);
  EXPECT_EQ(t.tree.points.count(), 4u);
  EXPECT_EQ(t.tree.points[0].priority, 1);
  EXPECT_EQ(t.cameraBorderAreaSize, 5u);  // no level_camera: built in
}

TEST_F(TuningTest, APointListKeepsItsCapacity) {
  // The second point loses its attributes and a third one is added. The pattern spans several
  // lines, so the line breaks and indentation of the demo file are part of the match.
  std::string file = replaced(demoFile("settings.xml"), "<point shift=\"0 -1\" "
                              "internalshift=\"0.5 0.75\" direction=\"0 1\" priority=\"1\"/>\n"
                              "      </points>\n    </stockade>",
                              "<point shift=\"0 -1\"/><point shift=\"7 7\"/></points></stockade>");
  EXPECT_TRUE(loadWith("settings.xml", file));
  const Tuning& t = GameData::tuning();
  ASSERT_EQ(t.stockade.points.count(), 2u);
  EXPECT_EQ(t.stockade.points[1].shift, (Point{0, -1}));
  // The demo's written priority of 1 would read as 2; without the attribute it is 0 plus one. The
  // third point, 7 7, is dropped with a report and the load still succeeds.
  EXPECT_EQ(t.stockade.points[1].priority, 1);
  EXPECT_TRUE(logged("beyond the list's 2 points: ignored")) << log();
}

TEST(ColorAttributeTest, HexadecimalTextIsMadeOpaque) {
  struct Case {
    const char* xml;
    uint32_t color;
  } cases[] = {
      {"<c v='00ff00'/>", 0xFF00FF00u},    {"<c v='100000000'/>", 0xFFFFFFFFu},
      {"<c v='0x12'/>", 0xFF000012u},      {"<c v=' 80ff0000'/>", 0xFFFF0000u},
      {"<c v='zz'/>", 0xFF000000u},        {"<c v='-1'/>", 0xFFFFFFFFu},
      {"<c v='ff00gg'/>", 0xFF00FF00u},    {"<c/>", 0u},
  };
  for (const Case& c : cases) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.xml));
    // An absent attribute arrives as pugixml's empty handle. The handle points into the document,
    // which therefore has to outlive the call.
    EXPECT_EQ(kavrion::game::strategy::readColorAttribute(document.first_child().attribute("v")),
              c.color)
        << c.xml;
  }
}

}  // namespace
}  // namespace orvu::test
