// Loading the generic level in steps, saving it back, and malformed files.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "kavrion/game/strategy/WaterCaustics.h"

namespace kavrion::game::strategy {
namespace {

using test::LevelFixture;
using test::levelFromMap;
using test::TestLevelObject;

// Every element of the level file.
const char* const kEveryElement =
    "<background image='levels/back' position_x='3' position_y='-4'/>"
    "<background image='levels/back' position_x='600' position_y='0'/>"
    "<water mask='levels/mask' position_x='10' position_y='20' width='300' height='200'"
    " scaling='1.5' opacity='0.75' speed='12'/>";

// Strings are rows and characters are columns: roads at (2, 0), (2, 1), (3, 1) and (2, 2), objects
// at (3, 0) and (1, 3), units at (0, 1) and (4, 2), terrain 3 at (4, 1) and a wall at (0, 3). The
// expected cells below depend on this layout.
std::vector<std::string> fixtureMap() { return {"..=o.", "u.==3", "..=.u", "#o..."}; }

class LevelLoadTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    putStrip("levels/back", 1, 8);
    putStrip("levels/mask", 1, 8);
    putStrip("levels/caustics", 4, 8);
  }

  // Serialises the level under a root named x. The saved text is later read through a top-level
  // level element, so saveXML has to rename the node it is given. EXPECT is used because a gtest
  // ASSERT cannot stand in a function that returns a value.
  static std::string saved(Level& level) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("x");
    EXPECT_TRUE(level.saveXML(root));
    std::ostringstream out;
    document.save(out, "  ");
    return out.str();
  }
};

// The progress value is both input and output: each call runs the step it stands at and moves it
// on. The checks pair what a step has just done with something a later step has yet to do.
TEST_F(LevelLoadTest, StepsAdvanceTheProgressWithTheirWork) {
  Level level(nullptr, 0);
  std::string text = levelFromMap(fixtureMap(), kEveryElement);
  files_.replace("levels/steps.xml", text);
  float progress = 0.0f;
  struct Step {
    float progress;
    const char* work;
  };
  // Steps are uneven: 0.5 goes to 0.55 and then 0.6. An empty name checks the progress alone.
  const Step steps[] = {{0.1f, "parsed"},     {0.2f, "size"},     {0.3f, ""},
                        {0.4f, ""},           {0.5f, "pictures"}, {0.55f, "roads"},
                        {0.6f, "navigation"}, {0.7f, "objects"},  {0.8f, ""},
                        {0.9f, "units"},      {1.0f, "done"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.work);
    ASSERT_TRUE(level.loadByIterations("levels/steps.xml", progress));
    EXPECT_FLOAT_EQ(progress, s.progress);
    std::string work = s.work;
    if (work == "size") {
      EXPECT_EQ(level.size, (Point{1366, 768}));
      EXPECT_NE(level.getFogMesh(), nullptr);
      EXPECT_TRUE(level.backgrounds.empty());
    } else if (work == "pictures") {
      ASSERT_EQ(level.backgrounds.size(), 2u);
      EXPECT_NE(level.backgrounds[0].sprite, nullptr);
      ASSERT_NE(level.water, nullptr);
      EXPECT_EQ(level.water->area, (Point{300, 200}));
      EXPECT_EQ(level.roadAtlas, "");
    } else if (work == "roads") {
      EXPECT_EQ(level.roadAtlas, "levels/roads");
      EXPECT_NE(level.roadSprite, nullptr);
      // The table still holds the plain style value from the file; neighbours are taken into
      // account in the last step.
      EXPECT_EQ(level.roads[cellIndex(Point{2, 0})], 1);  // not shaped yet
      EXPECT_FLOAT_EQ(level.camera.position.x, 0.5f);
      EXPECT_EQ(level.navigation[cellIndex(Point{0, 3})], 0);
    } else if (work == "navigation") {
      EXPECT_EQ(level.navigation[cellIndex(Point{0, 3})], 1);
      // Terrain is stored one below the map's digit, so '3' becomes byte 2.
      EXPECT_EQ(level.terrain[cellIndex(Point{4, 1})], 2);
      EXPECT_TRUE(level.getObjects().empty());
    } else if (work == "objects") {
      EXPECT_EQ(level.getObjects().size(), 2u);
      EXPECT_FALSE(level.isFogged(Point{0, 0}));  // the fog knows the fighters
      EXPECT_TRUE(level.getUnits().empty());
    } else if (work == "units") {
      EXPECT_EQ(level.getUnits().size(), 2u);
      // The camera keeps a width of 1 until the final step gives it the level's 1366 pixels.
      EXPECT_EQ(level.camera.levelWidth, 1);
    } else if (work == "done") {
      // The drawn frame is the value less one, with bits 1 above, 2 right, 4 below and 8 left.
      // Cell (2, 0) has a road only below it, so 1 becomes 5 and the frame is 4.
      EXPECT_EQ(level.roads[cellIndex(Point{2, 0})] - 1, 4);  // below it a road
      EXPECT_EQ(level.camera.levelWidth, 1366);
      EXPECT_FALSE(level.isPassable(Point{3, 0}));  // object footprint
      // Reachability needs units as well as navigation, so it can be settled only after both are
      // in place.
      EXPECT_FALSE(level.getObjects()[0]->unreachable);
    }
  }
  EXPECT_EQ(takeLines(), std::vector<std::string>{});
}

TEST_F(LevelLoadTest, AParseFailureEndsTheLoad) {
  Level level(nullptr, 0);
  // The tag is never closed, so the XML parser rejects the text.
  files_.replace("levels/bad.xml", "<level pix_width='10'");
  // Drops lines logged so far, so the comparison sees those of the failed load alone.
  takeLines();
  EXPECT_FALSE(level.load("levels/bad.xml"));
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "kavrion::game::strategy::Level::loadByIterations: failed to parse "
                             "file 'levels/bad.xml'"});
  // The next attempt parses again rather than running steps on nothing.
  files_.replace("levels/bad.xml", levelFromMap({"."}));
  // Same level and same path as the failed attempt, so this passes only if the failure left no
  // state behind that skips parsing.
  EXPECT_TRUE(level.load("levels/bad.xml"));
}

TEST_F(LevelLoadTest, SaveLoadSaveIsByteIdentical) {
  Level first(nullptr, 0);
  ASSERT_TRUE(loadText(first, levelFromMap(fixtureMap(), kEveryElement)));
  // Moves the camera off its original 0.5, 0.5, so that a mix-up of the two saved positions would
  // show.
  first.camera.setPosition(0.25f, 0.75f);
  std::string once = saved(first);
  // The fragments stop before the end of the tag where more may follow, so they pin the attribute
  // order and number format but not the closing.
  for (const char* element :
       {"<background image=\"levels/back\" position_x=\"3\" position_y=\"-4\"",
        "<water mask=\"levels/mask\" position_x=\"10\" position_y=\"20\" "
        "width=\"300\" height=\"200\" scaling=\"1.5\" opacity=\"0.75\" speed=\"12\"",
        "<camera original_position_x=\"0.5\" original_position_y=\"0.5\" "
        "position_x=\"0.25\" position_y=\"0.75\"",
        "<roads type=\"levels/roads\">", "<test x=\"3\" y=\"0\" workers=\"2\"",
        "<unit x=\"0\" y=\"1\" />"}) {
    EXPECT_NE(once.find(element), std::string::npos) << element << "\n" << once;
  }
  files_.replace("levels/again.xml", once);
  Level second(nullptr, 0);
  ASSERT_TRUE(second.load("levels/again.xml"));
  // Comparing text against text also catches values that drift a little on every round trip.
  EXPECT_EQ(saved(second), once);
  // One string of 12669 digits per table; every road saved as style 1.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(once.c_str()));
  std::string roads = document.child("level").child("roads").text().get();
  ASSERT_EQ(roads.size(), static_cast<size_t>(kLevelCellCount));
  // Row 0 of the map is \"..=o.\". The road at (2, 0) had been shaped to 5 in memory, yet it is
  // written as its style 1, so that loading can shape it afresh.
  EXPECT_EQ(roads.substr(0, 5), "00100");
  EXPECT_EQ(std::string(document.child("level").child("navigation").text().get()).size(),
            static_cast<size_t>(kLevelCellCount));
}

// Here position_y plus height is 2147483667, beyond the int32 range, so the numbers must be kept
// as read and not rebuilt from a 32-bit bottom edge.
TEST_F(LevelLoadTest, ALargeWaterAreaSavesWhole) {
  Level first(nullptr, 0);
  ASSERT_TRUE(loadText(first, levelFromMap(fixtureMap(),
                                           "<water mask='levels/mask' position_x='-2147483648'"
                                           " position_y='20' width='300' height='2147483647'/>")));
  const std::string once = saved(first);
  EXPECT_NE(once.find("position_x=\"-2147483648\" position_y=\"20\" width=\"300\" "
                      "height=\"2147483647\""),
            std::string::npos)
      << once;
  files_.replace("levels/again.xml", once);
  Level second(nullptr, 0);
  ASSERT_TRUE(second.load("levels/again.xml"));
  EXPECT_EQ(saved(second), once);
}

// Two outcomes are kept apart: a bad size or unparsable text refuses the level, while surplus or
// misplaced elements cost a log line each and the load goes on.
TEST_F(LevelLoadTest, MalformedLevelsEndBoundedWithDiagnostics) {
  struct Case {
    const char* label;
    std::string text;
    bool loads;
    std::vector<std::string> lines;  // the start of each log line, in order
  };
  // Has no position on purpose; only the number of elements matters to its case.
  const std::string fifth = "<background image='levels/back'/>";
  // A missing size attribute, or a missing level element, reads as 0 and fails the 1..16384 range.
  // Among the objects, (102, 122) is the last valid cell and so adds no line.
  const Case cases[] = {
      {"a huge size",
       "<level pix_width='100000' pix_height='768'/>",
       false,
       {"kavrion::game::strategy::Level::loadStep: level size 100000 x 768 is outside 1..16384"}},
      {"no size",
       "<level/>",
       false,
       {"kavrion::game::strategy::Level::loadStep: level size 0 x 0"}},
      {"no level element",
       "<other/>",
       false,
       {"kavrion::game::strategy::Level::loadStep: level size"}},
      {"not XML",
       "level",
       false,
       {"kavrion::game::strategy::Level::loadByIterations: failed to parse file"}},
      {"a fifth background",
       levelFromMap({"."}, fifth + fifth + fifth + fifth + fifth),
       true,
       {"kavrion::game::strategy::Level::loadStep: more than 4 <background> elements"}},
      {"objects and units outside the grid",
       levelFromMap({"."}, "", "<test x='500' y='-3'/><test x='102' y='122'/>",
                    "<unit x='-1' y='200'/>"),
       true,
       {"kavrion::game::strategy::Level::loadStep: object <test> at (500, -3) lies outside the "
        "grid",
        "kavrion::game::strategy::Level::loadStep: unit <unit> at (-1, 200) lies outside the "
        "grid"}},
      {"an unknown object",
       levelFromMap({"."}, "", "<stone x='1'/>"),
       true,
       {"kavrion::game::strategy::Level::loadStep: no object was made for <stone>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Level level(nullptr, 0);
    takeLines();
    EXPECT_EQ(loadText(level, c.text), c.loads);
    std::vector<std::string> lines = takeLines();
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(lines.size(), c.lines.size()) << (lines.empty() ? "" : lines[0]);
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
    if (!c.loads) continue;
    // A level that loaded with complaints must still start, update and draw without trouble.
    level.start();
    level.updateWorld(0.1f);
    level.update(0.1f, Point{});
    level.draw(kDrawAll);
  }
}

TEST_F(LevelLoadTest, AnEmptyAntiFogRectangleClearsNothing) {
  Level level(nullptr, 0);
  ASSERT_TRUE(loadText(level, levelFromMap({"."})));
  auto* fighter = new TestLevelObject(Point{0, 0});
  fighter->rect = kNoAntiFogRect;
  level.addObject(fighter);
  // Gives up the test's own reference. The level holds another after addObject, which is why the
  // pointer can still be used below.
  fighter->release();
  // Changing an object's rectangle has no effect on the fog until it is refreshed.
  level.refreshFog();
  EXPECT_TRUE(level.isFogged(Point{0, 0}));
  // A rectangle over the grid's edges is cut to it.
  fighter->rect = CellRect{-5, -5, 200, 0};
  level.refreshFog();
  // Columns -5..200 are cut to 0..102 and rows -5..0 to row 0. The edges are inclusive, so (102,
  // 0) is clear while (0, 1) stays fogged.
  EXPECT_FALSE(level.isFogged(Point{102, 0}));
  EXPECT_TRUE(level.isFogged(Point{0, 1}));
}

}  // namespace
}  // namespace kavrion::game::strategy
