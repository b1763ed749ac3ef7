// The level file: the eleven steps and their progress, every section's values and
// defaults from small texts in memory, the object factory's view of the file, the
// malformed table, and the start of play over a driver that keeps its instances.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/sound/ISoundReader.h"
#include "kavrion/sound/Sound.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelBooster.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/level/RoadFrames.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelUnit.h"
#include "support/GameDataTestSupport.h"

namespace orvu {
namespace {

using kavrion::game::strategy::LevelObject;

// Counts its destructions, so that a test sees every object released.
class ProbeObject : public GameLevelObject {
 public:
  // Every probe is built with the same two arguments. Where it stands comes later from its
  // element, as the cells checked in AnObjectOffTheGridIsNotAdded show.
  ProbeObject() : GameLevelObject({5, 10}, {1, 1}) {}
  ~ProbeObject() override { ++destroyed; }
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t) override { return nullptr; }
  uint32_t getAvailableActions() override { return 0; }
  // One count for all probes, so it has to go back to 0 before each measurement: SetUp does it
  // once per test, and the tests that build several levels do it again in each round.
  static int destroyed;
};
int ProbeObject::destroyed = 0;

// The factory is a plain function with no fixture to write to, so the names it sees go through
// this static list, made at the first call. SetUp clears it, but a second load in the same test
// appends to what the first one left.
std::vector<std::string>& offered() {
  static std::vector<std::string> names;
  return names;
}

// Sees every element; "probe" elements become probe objects, "fighter" ones
// probes that clear the fog two cells around them.
LevelObject* probeFactory(const pugi::xml_node& node) {
  // Noted before the choice below, so that elements which make no object are in the list too: a
  // "tree" is seen, yet the level gets nothing from it.
  offered().push_back(node.name());
  const std::string name = node.name();
  if (name == "fighter") {
    auto* fighter = new ProbeObject();
    fighter->fogFighter = true;
    fighter->antiFogRadius = fighter->currentAntiFogRadius = {2, 2};
    return fighter;
  }
  // Null means that this element makes no object, and the load goes on. An object returned belongs
  // to the level, which deletes it; the counter in the destructor proves it.
  return name == "probe" ? new ProbeObject() : nullptr;
}

// Each test gets the demo data in memory and probeFactory in place of the current factory. The
// callback is global to the program, so it is saved in SetUp and put back in TearDown; otherwise
// later tests would make probes as well.
class LevelLoaderTest : public test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The files have to be in place before GameData::load reads them, and the level texts later
    // name resources and buildings from these tables.
    putDemoData();
    ASSERT_TRUE(GameData::load()) << log();
    previousFactory_ = LevelObject::getFactoryCallback();
    LevelObject::setFactoryCallback(probeFactory);
    offered().clear();
    ProbeObject::destroyed = 0;
    // Cleared last, so that what was logged while the data loaded is not counted by tests that
    // expect an empty log or exactly one line.
    kavrion::test::LogCapture::lines().clear();
  }
  void TearDown() override {
    LevelObject::setFactoryCallback(previousFactory_);
    GameDataTest::TearDown();
  }

  // Every step until done or failed; the progress after each.
  std::vector<float> steps(Level& level, const char* name) {
    // Drives the load as a caller with a progress bar would: the document handle starts null, is
    // handed from step to step and belongs to the loader until it is null again. A failure ends
    // the list with -1, which no real progress can be, so {0.1, -1} reads as one step done and the
    // second failed.
    std::vector<float> progressSeen;
    void* document = nullptr;
    float progress = 0.0f;
    // Eleven calls are enough for a whole file. The bound of 20 only stops the loop if the
    // progress ever stays below 1; the list is then too long and the comparison in the test fails
    // instead of hanging.
    for (int guard = 0; guard < 20 && progress < 1.0f; ++guard) {
      if (!level.loadByIterations(name, &document, progress)) {
        // The rule for a failed step: the document is already freed and its handle null, so the
        // caller has nothing to clean up, and the state stays at kLevelLoading. A step that
        // succeeds leaves kLevelWaiting instead.
        EXPECT_EQ(document, nullptr);
        EXPECT_EQ(level.state, kLevelLoading);
        progressSeen.push_back(-1.0f);
        return progressSeen;
      }
      EXPECT_EQ(level.state, kLevelWaiting);
      progressSeen.push_back(progress);
    }
    EXPECT_EQ(document, nullptr);  // the last step frees it
    return progressSeen;
  }
  // Every text goes under the same path, so a test that loads several levels relies on the later
  // text replacing the earlier one. The result is that of Level::load, which runs all steps in one
  // call.
  bool loadText(Level& level, const std::string& xml) {
    put("levels/test.xml", xml);
    return level.load("levels/test.xml");
  }

  LevelObject::FactoryCallback previousFactory_ = nullptr;
};

// Compared with ==, so the loader has to report exactly these floats; a sum of repeated small
// additions could miss them by rounding. The extra 0.55 between 0.5 and 0.6 is what makes eleven
// steps out of ten tenths.
const std::vector<float> kAllSteps = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.55f,
                                      0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

TEST_F(LevelLoaderTest, ElevenStepsThenNothing) {
  put("levels/test.xml", R"(<level name="cove"><settings playtime="90"/></level>)");
  Level level;
  EXPECT_EQ(steps(level, "levels/test.xml"), kAllSteps);
  EXPECT_STREQ(level.name.c_str(), "cove");
  void* document = nullptr;
  float progress = 1.0f;
  // A mark that a repeated read would overwrite with "cove". Called with progress at 1, the loader
  // has to return true and touch neither the name, the progress nor the state.
  level.name = "kept";
  EXPECT_TRUE(level.loadByIterations("levels/test.xml", &document, progress));
  EXPECT_EQ(progress, 1.0f);
  EXPECT_STREQ(level.name.c_str(), "kept");
  EXPECT_EQ(level.state, kLevelWaiting);
  EXPECT_TRUE(capture_.lines().empty()) << log();
  // Over the whole load, each file opened from memory was closed again.
  EXPECT_EQ(files_.opened, files_.closed);
}

TEST_F(LevelLoaderTest, HeaderValuesAndDefaults) {
  Level plain;
  ASSERT_TRUE(loadText(plain, R"(<level name="a"/>)"));
  EXPECT_EQ(plain.settings.playtime, 0.0f);
  EXPECT_EQ(plain.settings.goldtime, 0.0f);
  EXPECT_EQ(plain.settings.problem, 0);
  EXPECT_FALSE(plain.settings.unitsSick);
  EXPECT_FALSE(plain.settings.fog);
  EXPECT_EQ(plain.fog, nullptr);
  EXPECT_TRUE(plain.settings.initialResources.entries.empty());
  // The list has one place per building type even when the file has no <maximum_grade>, so a
  // lookup by type needs no check for a missing entry; the grade is then 0.
  EXPECT_EQ(plain.settings.maximumGrades, std::vector<int32_t>(GameData::buildingTypeCount(), 0));
  EXPECT_TRUE(plain.musicFile.isEmpty());
  EXPECT_EQ(plain.cloudOpacity, 100);

  Level level;
  // The values are spelled in different ways on purpose: "yes" and "true" both switch a flag on,
  // "0x102030" and "0x4" are read as hexadecimal, and the backslash in the music path comes out as
  // a forward slash.
  ASSERT_TRUE(loadText(level, R"(<level name="b">
    <settings playtime="120.5" goldtime="0.4" problem="2" units_sick="yes" fog="true"
              fog_opacity="0.25" fog_color="0x102030"/>
    <resources rocks="5" food="10" wood="0" mana="-2"/>
    <maximum_grade grove="3" hut="2" bakery="0x4"/>
    <music filename="music\level_theme.ogg"/>
  </level>)"))
      << log();
  EXPECT_EQ(level.settings.playtime, 120.5f);
  EXPECT_EQ(level.settings.goldtime, 0.4f);
  EXPECT_EQ(level.settings.problem, 2);
  EXPECT_TRUE(level.settings.unitsSick);
  ASSERT_NE(level.fog, nullptr);
  EXPECT_EQ(level.fog->opacity, 0.25f);
  EXPECT_EQ(level.fog->colour, 0x102030u);
  // The file names rocks, food, wood and mana in that order, and the list comes out as kinds 0, 2
  // and 5. Wood, kind 1, has the amount 0 and so leaves no entry, while the negative amount of
  // mana is kept as it is.
  const auto& resources = level.settings.initialResources.entries;
  ASSERT_EQ(resources.size(), 3u);  // sorted by kind, no zero amounts
  EXPECT_EQ(resources[0].kind, 0);
  EXPECT_EQ(resources[0].amount, 10);
  EXPECT_EQ(resources[1].kind, 2);
  EXPECT_EQ(resources[2].kind, 5);
  EXPECT_EQ(resources[2].amount, -2);
  // The stock is filled by the load itself, before any startPlay.
  EXPECT_EQ(level.stock[0], 10);
  // The grove's grade is read from a field of its own, while the other buildings are asked for by
  // name.
  EXPECT_EQ(level.settings.groveMaximumGrade, 3);
  EXPECT_EQ(level.settings.maximumGradeOf("hut"), 2);
  EXPECT_EQ(level.settings.maximumGradeOf("bakery"), 4);
  EXPECT_STREQ(level.musicFile.c_str(), "music/level_theme.ogg");

  // Fog values are read only with fog.
  Level foggy;
  ASSERT_TRUE(loadText(foggy, R"(<level name="c"><settings fog="no" fog_opacity="0.5"/></level>)"));
  EXPECT_EQ(foggy.fog, nullptr);
}

TEST_F(LevelLoaderTest, QuestItemsOfTheFileReachTheStockAndUnknownNamesAreRefused) {
  struct Case {
    const char* resources;
    int32_t kind, amount;
    const char* diagnostic;  // null: none
  };
  // Kind 63 is the last place of the stock and 64 the first one past it: "quest_64" is refused
  // with a message, and stockAmount(64) answers 0. A value that is no number, as in old_map="x",
  // counts as 0 and is not reported.
  const Case cases[] = {
      {R"(old_map="2")", 43, 2, nullptr},
      {R"(heart_stone="1" wood="3")", 63, 1, nullptr},
      {R"(sun_compass="-1")", 48, -1, nullptr},
      {R"(quest_64="5")", 64, 0, "'quest_64' is not a resource of 'resources.xml': not read"},
      {R"(old_map="x")", 43, 0, nullptr},
  };
  for (const Case& c : cases) {
    kavrion::test::LogCapture::lines().clear();
    Level level;
    ASSERT_TRUE(
        loadText(level, std::string("<level name=\"q\"><resources ") + c.resources + "/></level>"))
        << c.resources;
    EXPECT_EQ(level.stockAmount(c.kind), c.amount) << c.resources;
    if (c.diagnostic) {
      EXPECT_TRUE(logged(c.diagnostic)) << c.resources << log();
    }
    // Emptied so that only startPlay can bring the amount back from the start list: heart_stone
    // goes 1, 0, 1. The refused kind 64 has no place in the array, so place 0 is cleared for it
    // instead of writing past the end.
    level.stock[c.kind == 64 ? 0 : c.kind] = 0;
    level.startPlay();
    EXPECT_EQ(level.stockAmount(c.kind), c.amount) << "the start stock again: " << c.resources;
  }
}

TEST_F(LevelLoaderTest, AStartListKindOutsideTheTableIsRefused) {
  // Just below the table, just past it, and both ends of int32_t, where index arithmetic would be
  // the first to overflow.
  for (int32_t kind : {-1, Level::kResourceKinds, INT32_MAX, INT32_MIN}) {
    kavrion::test::LogCapture::lines().clear();
    Level level;
    ASSERT_TRUE(loadText(level, R"(<level name="k"><resources food="4"/></level>)"));
    // Added by hand after the load, since the reader refuses names it does not know and would not
    // produce such an entry. The food entry before it must still arrive: a refused entry costs
    // only itself.
    level.settings.initialResources.entries.push_back({kind, 9});
    level.startPlay();
    EXPECT_EQ(level.stockAmount(0), 4) << kind;
    EXPECT_TRUE(logged("is not in the table: not in the stock")) << kind << log();
  }
}

TEST_F(LevelLoaderTest, SoundsSpritesWaterAndCaustics) {
  Level level;
  // One text covers several sections at once. It has one <sound> more than the level has places
  // for, each draw pass by name, and caustics without the mask they depend on.
  ASSERT_TRUE(loadText(level, R"(<level name="s">
    <sound filename="sound/a.ogg" panning="-0.5" volume="0.7"/>
    <sound filename="sound/b.ogg"/>
    <sound filename="sound/c.ogg"/>
    <sound filename="sound/d.ogg"/>
    <sound filename="sound/e.ogg"/>
    <sprite draw_pass="background"/>
    <sprite draw_pass="road" frame="3" position="12" position_x="5"/>
    <sprite draw_pass="objects" min_alpha="0.2" max_alpha="0.9" alpha_speed="2"
            uvshift="0.5 -1"/>
    <sprite draw_pass="objects_posteffects"/>
    <sprite draw_pass="ground_objects"/><sprite draw_pass="ground_ui"/>
    <sprite draw_pass="objects_shadows"/><sprite draw_pass="clouds"/><sprite/>
    <watercaustics position_x="10" position_y="20" width="300" height="200" scaling="1.5"/>
    <waterlayer translation="4 -6"><tiles>0110</tiles></waterlayer>
  </level>)"))
      << log();
  EXPECT_STREQ(level.ambientSounds[0].fileName.c_str(), "sound/a.ogg");
  EXPECT_EQ(level.ambientSounds[0].panning, -0.5f);
  EXPECT_EQ(level.ambientSounds[0].volume, 0.7f);
  EXPECT_EQ(level.ambientSounds[1].panning, 0.0f);
  EXPECT_EQ(level.ambientSounds[1].volume, 1.0f);
  EXPECT_STREQ(level.ambientSounds[3].fileName.c_str(), "sound/d.ogg");  // a fifth is ignored

  std::vector<uint32_t> passes;
  for (const LevelSprite& sprite : level.sprites) passes.push_back(sprite.drawPass);
  // In the order of the file, each named pass is a bit of its own: background 1, road 2, objects
  // 32, objects_posteffects 64, ground_objects 4, ground_ui 8, objects_shadows 16. The last two
  // sprites, "clouds" and one with no draw_pass, both fall back to 1.
  EXPECT_EQ(passes, (std::vector<uint32_t>{1, 2, 32, 64, 4, 8, 16, 1, 1}));
  EXPECT_EQ(level.sprites[1].frame, 3);
  EXPECT_EQ(level.sprites[1].position, 12);
  EXPECT_EQ(level.sprites[1].positionX, 5);
  EXPECT_EQ(level.sprites[1].positionY, 0);
  EXPECT_EQ(level.sprites[2].minAlpha, 0.2f);
  EXPECT_EQ(level.sprites[2].maxAlpha, 0.9f);
  EXPECT_EQ(level.sprites[2].alphaSpeed, 2.0f);
  // The one attribute uvshift="0.5 -1" is split at the space into the two scroll values.
  EXPECT_EQ(level.sprites[2].scrollX, 0.5f);
  EXPECT_EQ(level.sprites[2].scrollY, -1.0f);
  EXPECT_EQ(level.sprites[2].phase, 0.0f);

  EXPECT_EQ(level.caustics, nullptr);  // no mask, no caustics
  ASSERT_NE(level.waterLayer, nullptr);
  EXPECT_EQ(level.waterLayer->translation, (kavrion::Point{4, -6}));
  // Character i of the tiles text belongs to cell i, so "0110" makes water of cells 1 and 2 only.
  EXPECT_FALSE(level.waterLayer->isWaterCell(0));
  EXPECT_TRUE(level.waterLayer->isWaterCell(1));
  EXPECT_TRUE(level.waterLayer->isWaterCell(2));
  EXPECT_FALSE(level.waterLayer->isWaterCell(3));

  Level withMask;
  // The same caustics with a mask, which is what decides whether the object is made at all.
  ASSERT_TRUE(loadText(withMask, R"(<level name="m"><watercaustics mask="levels/mask.tai"
    position_x="10" position_y="20" width="300" height="200" scaling="1.5" speed="12"
    opacity="0.5"/></level>)"));
  ASSERT_NE(withMask.caustics, nullptr);
  EXPECT_EQ(withMask.caustics->position, (kavrion::Point{10, 20}));
  EXPECT_EQ(withMask.caustics->area, (kavrion::Point{300, 200}));
  EXPECT_EQ(withMask.caustics->scaling, 1.5f);
  EXPECT_EQ(withMask.caustics->speed, 12.0f);
  // The file gives no colour, so all bits stay set; the opacity of 0.5 is kept in its own field
  // and not mixed into the colour.
  EXPECT_EQ(withMask.caustics->colour, 0xFFFFFFFFu);
  EXPECT_EQ(withMask.caustics->opacity, 0.5f);
}

TEST_F(LevelLoaderTest, CellStringsTakeAtMost468Characters) {
  // One short of the grid, exactly the grid, and 32 characters too many. With 467 the last cell
  // keeps 0; with 500 the surplus is dropped and the arrays behind the 468 cells are not overrun.
  for (size_t length : {467u, 468u, 500u}) {
    const std::string roads(length, '1');
    const std::string navigation(length, '2');
    Level level;
    ASSERT_TRUE(loadText(level, "<level name=\"r\"><roads>" + roads + "</roads><navigation>" +
                                    navigation + "</navigation></level>"));
    const size_t covered = std::min<size_t>(length, LevelGrid::kCellCount);
    for (size_t i = 0; i < LevelGrid::kCellCount; ++i) {
      // Only tested against 0, because a road cell does not keep the digit of the file but a frame
      // number from kFirstRoadFrame up. The navigation keeps the digit itself, so there the 2 is
      // compared.
      EXPECT_EQ(level.roads[i] != 0, i < covered) << length << " cell " << i;
      EXPECT_EQ(level.navigationDigits[i], i < covered ? 2 : 0) << length << " cell " << i;
    }
  }
  Level shortRoads;
  ASSERT_TRUE(loadText(shortRoads, "<level name=\"r\"><roads>0110</roads></level>"));
  // With "0110", cell 0 has no road, cell 1 has a road frame, and cell 4 lies past the end of the
  // text and stays empty.
  EXPECT_EQ(shortRoads.roads[0], 0);
  EXPECT_GE(shortRoads.roads[1], kFirstRoadFrame);
  EXPECT_EQ(shortRoads.roads[4], 0);
  EXPECT_TRUE(capture_.lines().empty() || !logged("navigation")) << log();

  // Anything but 0, 1 and 2 in the navigation is told once.
  Level odd;
  ASSERT_TRUE(loadText(odd, "<level name=\"odd\"><navigation>0x1y3</navigation></level>"));
  // Three characters of "0x1y3" are not allowed: x, y and 3. The count of matching lines must
  // still be 1, so a bad file gives one message and not one per cell.
  int32_t told = 0;
  for (const std::string& line : capture_.lines())
    told += line.find("navigation") != std::string::npos;
  EXPECT_EQ(told, 1) << log();
}

TEST_F(LevelLoaderTest, CloudsCameraDialogsUnitsAndTasks) {
  Level level;
  ASSERT_TRUE(loadText(level, R"(<level name="u" camera_position="0.25">
    <clouds opacity="40" wind="1.5 -2"/>
    <dialogs><startup id="first"/><startup id="second"/></dialogs>
    <units><worker position="30"/><worker/></units>
    <soldiers><soldier position="40" direction="left"/><soldier/></soldiers>
    <tasks><resource type="wood" count="5"/><quest type="skripted" count="1"/>
      <drop type="food" count="2"/><resource type="food" count="9"/></tasks>
  </level>)"))
      << log();
  EXPECT_EQ(level.cloudOpacity, 40);
  EXPECT_EQ(level.wind.x, 1.5f);
  EXPECT_EQ(level.wind.y, -2.0f);
  EXPECT_EQ(level.clouds, nullptr);  // no texture, no quad
  // A single number in camera_position sets x alone; y keeps its default of 0.5.
  EXPECT_EQ(level.camera.initialPosition.x, 0.25f);
  EXPECT_EQ(level.camera.initialPosition.y, 0.5f);
  EXPECT_EQ(level.camera.levelWidth, 1366);
  EXPECT_STREQ(level.startupDialog.c_str(), "second");  // the last one wins
  ASSERT_EQ(level.workers.size(), 2u);
  // The worker without a position goes to cell 0 and so comes first, although it is second in the
  // file. The soldiers below are sorted in the same way: the one on cell 40 is written first and
  // ends up at index 1.
  EXPECT_EQ(level.workers[0]->cell, 0);  // draw order: by cell
  EXPECT_EQ(level.workers[1]->cell, 30);
  ASSERT_EQ(level.units.size(), 2u);
  EXPECT_EQ(level.units[1]->cell, 40);
  EXPECT_EQ(level.units[1]->facingX, -1);
  EXPECT_EQ(level.units[0]->facingY, -1);  // no direction: up
  // The upper 16 bits hold the sort of task and the lower 16 what it is about: for wood 1 and 1,
  // for the quest 4 and 0x15, for dropped food 5 and 0. The lower half of the first and third is
  // the resource kind, wood being 1 and food 0.
  EXPECT_EQ(level.tasks[0].code, 0x10001);
  EXPECT_EQ(level.tasks[1].code, 0x40015);
  EXPECT_EQ(level.tasks[2].code, 0x50000);
}

TEST_F(LevelLoaderTest, AWorkerOffTheGridIsNotAdded) {
  Level level;
  // Cells run from 0 to 467, so -1 and 468 are the nearest values outside and 467 the last one
  // inside. The two refused workers do not stop the third from being added, and each of them is
  // reported once.
  ASSERT_TRUE(loadText(level, R"(<level name="w"><units>
    <worker position="-1"/><worker position="468"/><worker position="467"/>
  </units></level>)"));
  ASSERT_EQ(level.workers.size(), 1u);
  EXPECT_EQ(level.workers[0]->cell, 467);
  int told = 0;
  for (const std::string& line : capture_.lines())
    told += line.find("off the grid") != std::string::npos;
  EXPECT_EQ(told, 2) << log();
}

// The engine's factory leaves an element's object on its "x" and "y", or on
// (0, 0) without them: a cell no grid row covers is refused as the game's own
// elements are.
TEST_F(LevelLoaderTest, AnObjectOffTheGridIsNotAdded) {
  // An element with no position at all goes to cell 0, whose coordinates are inside the grid,
  // whereas x="0" y="0" given outright is a point outside it. The position form is an index turned
  // into coordinates by cellCoords, so 468 is one too many. The lowest int32_t as y must be
  // refused without being used in index arithmetic that could overflow.
  const struct {
    const char* element;
    bool added;
    kavrion::Point cell;
  } cases[] = {
      {R"(<probe x="17" y="0"/>)", true, {17, 0}},
      {R"(<probe position="30"/>)", true, LevelGrid::cellCoords(30)},
      {R"(<probe/>)", true, LevelGrid::cellCoords(0)},
      {R"(<probe x="0" y="0"/>)", false, {}},
      {R"(<probe position="468"/>)", false, {}},
      {R"(<probe position="-1"/>)", false, {}},
      {R"(<probe x="5" y="-2147483648"/>)", false, {}},
      {R"(<ghostspawnplace x="40" y="3"/>)", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    kavrion::test::LogCapture::lines().clear();
    Level level;
    ASSERT_TRUE(loadText(level, std::string("<level name=\"g\">") + c.element + "</level>"));
    // A refused object is not a failed load: load returns true, and only the list of objects and
    // the log show what happened.
    ASSERT_EQ(level.objects.size(), c.added ? 1u : 0u) << log();
    int told = 0;
    for (const std::string& line : capture_.lines())
      told += line.find("off the grid at") != std::string::npos;
    EXPECT_EQ(told, c.added ? 0 : 1) << log();
    if (c.added) {
      EXPECT_EQ(level.objects.front()->cell.x, c.cell.x);
      EXPECT_EQ(level.objects.front()->cell.y, c.cell.y);
    }
  }
}

TEST_F(LevelLoaderTest, TheFactorySeesEveryChildInOrder) {
  Level level;
  // The sections the loader reads itself, such as settings and tasks, are offered to the factory
  // too; the XML comment is not. Five elements are seen, but only the two probes become objects.
  ASSERT_TRUE(loadText(level, R"(<level name="f"><settings/><probe/><tree/><!-- note -->
    <probe x="3"/><tasks/></level>)"));
  EXPECT_EQ(offered(), (std::vector<std::string>{"settings", "probe", "tree", "probe", "tasks"}));
  EXPECT_EQ(level.objects.size(), 2u);
}

TEST_F(LevelLoaderTest, TheFogIsRecomputedAfterTheObjectsAndAfterTheScripts) {
  put("levels/test.xml", R"(<level name="fog"><settings fog="true"/><fighter x="10" y="12" antifogradiusx="2" antifogradiusy="2"/></level>)");
  Level level;
  // Stepped by hand and not through Level::load, because the fog has to be looked at between two
  // steps, and the fighter changed there.
  void* document = nullptr;
  float progress = 0.0f;
  while (progress < 0.7f) ASSERT_TRUE(level.loadByIterations("levels/test.xml", &document, progress));
  // At 0.7 eight of the eleven steps are done: the objects are made and the fog has been worked
  // out around them.
  ASSERT_NE(level.fog, nullptr);
  ASSERT_EQ(level.objects.size(), 1u);
  const int32_t fighterCell = LevelGrid::cellIndex(level.objects[0]->cell);
  EXPECT_FALSE(level.fog->isCellFogged(fighterCell));
  // Eight rows below the fighter at (10, 12), well beyond its radius of 2. The check of isInside
  // comes first so that cellIndex is asked about a real cell.
  ASSERT_TRUE(LevelGrid::isInside(10, 20));
  EXPECT_TRUE(level.fog->isCellFogged(LevelGrid::cellIndex(10, 20)));
  level.objects[0]->fogFighter = false;  // as a script might put it out
  ASSERT_TRUE(level.loadByIterations("levels/test.xml", &document, progress));
  EXPECT_EQ(progress, 0.8f);
  // The cell is covered again because the fog is worked out afresh from the objects as they are
  // now. If a recomputation only cleared cells and never covered them, this one would have stayed
  // open.
  EXPECT_TRUE(level.fog->isCellFogged(fighterCell));
  while (progress < 1.0f) ASSERT_TRUE(level.loadByIterations("levels/test.xml", &document, progress));
  EXPECT_TRUE(level.objects[0]->inFog);  // the navigation saw the fog
}

TEST_F(LevelLoaderTest, MalformedFilesFailAtTheirStep) {
  struct Case {
    const char* file;  // in malformed/; null: no file
    // The progress after each step, ending with -1 where the load fails; the diagnostic is
    // compared as a whole line.
    std::vector<float> steps;
    const char* diagnostic;  // null: none
    // A file that loads: its cell strings "0110" roads, "1" navigation and "001"
    // water tiles, whatever stands before the text in their elements.
    bool cellStrings = false;
  };
  const std::vector<float> failFirst = {-1.0f};
  // The length of each list tells where the fault is noticed: a missing or unreadable file at the
  // first step, the root and its name at the second, the music at the third, the sounds at the
  // fourth. A missing file fails without a message, while one that does not parse is reported.
  const Case cases[] = {
      {nullptr, failFirst, nullptr},
      {"bad_xml.xml", failFirst,
       "orvu::Level::loadByIterations: failed to parse file 'levels/bad.xml'"},
      {"other_root.xml",
       {0.1f, -1.0f},
       "orvu::Level::loadByIterations: no <level> node in file 'levels/bad.xml'"},
      {"no_name.xml",
       {0.1f, -1.0f},
       "orvu::Level::loadByIterations: no attribute 'name' in <location> node in file "
       "'levels/bad.xml'"},
      {"music_without_file.xml",
       {0.1f, 0.2f, -1.0f},
       "orvu::Level::loadByIterations: no attribute 'filename' in <music> node in file "
       "'levels/bad.xml'"},
      {"sound_without_file.xml",
       {0.1f, 0.2f, 0.3f, -1.0f},
       "orvu::Level::loadByIterations: no attribute 'filename' in <music> node in file "
       "'levels/bad.xml'"},
      {"text_after_a_child.xml", kAllSteps, nullptr, true},
      {"text_after_a_comment.xml", kAllSteps, nullptr, true},
      {"text_in_cdata.xml", kAllSteps, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "missing");
    kavrion::test::LogCapture::lines().clear();
    files_.opened = files_.closed = 0;
    ProbeObject::destroyed = 0;
    // A provider of its own for each case, so that its open and close counts are for this file
    // alone. For the missing file it is added empty. It is removed at the end of the round, before
    // it goes out of scope, since the file system still refers to it until then.
    kavrion::test::MemoryProvider single;
    ASSERT_TRUE(kavrion::filesystem::addProvider(&single));
    if (c.file) {
      single.put("levels/bad.xml", test::readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                                      "/tests/orvu/level/malformed/" + c.file));
    }
    {
      Level level;
      EXPECT_EQ(steps(level, "levels/bad.xml"), c.steps);
      EXPECT_EQ(level.objects.size(), 0u);
      if (c.cellStrings) {
        // Five cells, one more than the longest of the three texts: roads "0110" gives cells 1 and
        // 2, navigation "1" gives cell 0, and tiles "001" give cell 2. A reader that took the
        // child or comment before the text would find none of them.
        for (int32_t cell = 0; cell < 5; ++cell) {
          SCOPED_TRACE(cell);
          EXPECT_EQ(level.roads[cell] != 0, cell == 1 || cell == 2);
          EXPECT_EQ(level.navigationDigits[cell], cell == 0 ? 1 : 0);
          ASSERT_NE(level.waterLayer, nullptr);
          EXPECT_EQ(level.waterLayer->isWaterCell(cell), cell == 2);
        }
      }
    }
    // Taken after the level is gone, so a message from its destruction would count as well.
    const auto lines = kavrion::test::LogCapture::take();
    if (c.diagnostic) {
      ASSERT_EQ(lines.size(), 1u) << log();
      EXPECT_EQ(lines[0], c.diagnostic);
    } else {
      EXPECT_TRUE(lines.empty());
    }
    EXPECT_EQ(single.opened, single.closed);
    kavrion::filesystem::removeProvider(&single);
  }
  // A level that fails after its objects were made releases them all.
  put("levels/late.xml", "<level name='x'><probe/><probe/></level>");
  {
    Level level;
    void* document = nullptr;
    float progress = 0.0f;
    while (progress < 0.7f)
      ASSERT_TRUE(level.loadByIterations("levels/late.xml", &document, progress));
    EXPECT_EQ(level.objects.size(), 2u);
    put("levels/late.xml", "");
    // The loader frees the document at its last step or at a failure. Stopped at 0.7 neither has
    // happened, so the caller still owns it, and it has to be cast back because deleting through a
    // void pointer is undefined.
    delete static_cast<pugi::xml_document*>(document);
  }
  // The second half of the check: the level's destructor deleted both probes although the load
  // never reached its end.
  EXPECT_EQ(ProbeObject::destroyed, 2);
}

// Instances without a device; keeps one reference of each, as a driver does.
class KeepingDriver : public kavrion::sound::IDriver {
 public:
  ~KeepingDriver() override {
    for (kavrion::sound::Instance2D* instance : instances) instance->release();
  }
  bool init(const kavrion::sound::Settings&) override { return true; }
  bool isReady() override { return true; }
  kavrion::sound::Instance2D* createInstance2D(kavrion::filesystem::File* file,
                                               kavrion::sound::SoundInfo& info,
                                               int32_t group) override {
    // Nothing is played here, so the file and the sound info handed over are disposed of at once
    // and only the instance remains.
    kavrion::sound::discardSound(file, info);
    auto* instance = new kavrion::sound::Instance2D(group);
    // The driver's own reference, so the instance outlives the level and can still be examined
    // afterwards. The destructor gives it back.
    instance->retain();
    instances.push_back(instance);
    return instance;
  }
  void stopAll() override {}
  const char* getLastError() override { return nullptr; }
  std::vector<kavrion::sound::Instance2D*> instances;
};

// Takes every file as a short sound.
class AnyReader : public kavrion::sound::ISoundReader {
 public:
  AnyReader() : ISoundReader("any\0", 1) {}
  bool readInfo(kavrion::filesystem::File*, kavrion::sound::SoundInfo& info) override {
    // The decoder state points to a member of the reader, so it is not null but also needs no
    // freeing: releaseInfo merely clears the pointer.
    info = {2, 44100, 16, 100, this, &state_};
    return true;
  }
  void releaseInfo(kavrion::sound::SoundInfo& info) override { info.decoderState = nullptr; }
  uint32_t read(kavrion::filesystem::File*, const kavrion::sound::SoundInfo&, void*, uint32_t,
                uint32_t) override {
    return 0;
  }

 private:
  int state_ = 0;
};

TEST_F(LevelLoaderTest, StartOfPlayAndRelease) {
  auto* driver = new KeepingDriver;
  ASSERT_TRUE(kavrion::sound::startDriverWith(driver, kavrion::sound::Settings{}));
  AnyReader reader;
  kavrion::sound::addReader(&reader);
  for (const char* name : {"music/theme.ogg", "sound/waves.ogg", "sound/wind.ogg"}) {
    // The content does not matter, as AnyReader accepts whatever it is given; the files only have
    // to exist to be opened.
    put(name, "bytes");
  }
  {
    Level level;
    // The first ambient sound has a panning of -3 and a volume of 2, both out of range, and the
    // second has values within it, so the checks below show both the limiting and the plain
    // passing on.
    ASSERT_TRUE(loadText(level, R"(<level name="p">
      <settings playtime="300"/><resources wood="7"/>
      <music filename="music/theme.ogg"/>
      <sound filename="sound/waves.ogg" panning="-3" volume="2"/>
      <sound filename="sound/wind.ogg" panning="0.5" volume="0.25"/>
      <probe/></level>)"))
        << log();
    EXPECT_EQ(level.state, kLevelWaiting);
    EXPECT_TRUE(driver->instances.empty());  // nothing sounds before the start
    // From here to startPlay the level is put in a used condition: wood spent, a booster active, a
    // cooldown running out, fireworks on and an old event waiting. The start has to undo each of
    // these, for example wood from 0 back to the 7 of the file.
    level.stock[1] = 0;
    level.stock[kBoosterScales] = 1;
    level.boosters[1].setKind(kBoosterScales);
    level.boosters[1].activate();
    level.askHelpCooldown = -1.0f;
    level.fireworksActive = true;
    levelEvents().clear();
    levelEvents().push_back(LevelEvent(kEventDialog, 1, 2));  // the menu's, say
    level.startPlay();
    for (const LevelBooster& booster : level.boosters) {
      EXPECT_EQ(booster.kind, kBoosterNone);
      EXPECT_FALSE(booster.active);
    }
    EXPECT_EQ(level.askHelpCooldown, 5.0f);
    EXPECT_FALSE(level.fireworksActive);
    EXPECT_EQ(level.stock[1], 7);
    EXPECT_EQ(level.remainingTime, 300.0f);
    EXPECT_EQ(level.state, kLevelWaiting);
    // Exactly one event: the dialog event put in before is gone, and only the start of the level
    // is left. The queue is global, so it is emptied again below for the tests that follow.
    ASSERT_EQ(levelEvents().size(), 1u);
    EXPECT_EQ(levelEvents()[0].code, kEventLevelStart);
    EXPECT_TRUE(levelEvents()[0].text.isEmpty());
    levelEvents().clear();
    // The music is created first and the ambient sounds follow in file order, which the indices
    // below rely on.
    ASSERT_EQ(driver->instances.size(), 3u);
    EXPECT_EQ(driver->instances[0]->group, kavrion::sound::kGroupMusic);
    EXPECT_TRUE(driver->instances[0]->playing && driver->instances[0]->loop);
    EXPECT_EQ(driver->instances[1]->group, kavrion::sound::kGroupEffects);
    // Limited at the start of play: -3 becomes -1, and the volume of 2 becomes 1.
    EXPECT_EQ(driver->instances[1]->pan, -1.0f);
    EXPECT_EQ(driver->instances[1]->volume, 1.0f);
    EXPECT_EQ(driver->instances[2]->pan, 0.5f);
    EXPECT_EQ(driver->instances[2]->volume, 0.25f);
    EXPECT_TRUE(driver->instances[2]->playing && driver->instances[2]->loop);
  }
  // The level stopped and released every sound and object it held.
  for (kavrion::sound::Instance2D* instance : driver->instances) {
    EXPECT_FALSE(instance->playing);
    // One holder is left, the driver itself. A count of 2 would mean that the level kept a
    // reference it should have released.
    EXPECT_EQ(instance->getHolderCount(), 1u);
  }
  EXPECT_EQ(ProbeObject::destroyed, 1);
  // After the last look at the driver's instances, and before the reader, a local variable, is
  // taken out of the list and goes out of scope.
  kavrion::sound::shutdown();
  kavrion::sound::removeReader(&reader);
}

}  // namespace
}  // namespace orvu

namespace orvu {
namespace {

TEST_F(LevelLoaderTest, ANewLevelAndItsReleaseInEveryState) {
  {
    Level level;
    EXPECT_EQ(level.state, kLevelWaiting);
    for (const LevelTask& task : level.tasks) {
      EXPECT_EQ(task.code, 0);
      EXPECT_EQ(task.target, 0);
      EXPECT_EQ(task.progress, 0);
      EXPECT_TRUE(task.changed);
      // With a target of 0 and a progress of 0 a task counts as met, so a place the file does not
      // fill is not an open task.
      EXPECT_TRUE(task.isMet());
    }
    // Room for one object and one drop per grid cell is reserved from the start, so the lists need
    // not grow until there are more than 468.
    EXPECT_GE(level.objects.capacity(), 468u);
    EXPECT_GE(level.drops.capacity(), 468u);
    EXPECT_GE(level.workers.capacity(), 32u);
    EXPECT_EQ(level.fog, nullptr);
    EXPECT_EQ(level.music, nullptr);
  }
  // One of each thing a level has to release: objects, fog, water, a worker and a soldier.
  put("levels/full.xml", R"(<level name="r"><settings fog="true"/><probe/><probe/>
    <waterlayer><tiles>1</tiles></waterlayer><units><worker position="3"/></units>
    <soldiers><soldier position="9"/></soldiers></level>)");
  const int32_t users = profileStore().userCount();
  for (int32_t state : {kLevelLoading, kLevelWaiting, kLevelPlaying, kLevelCompleted,
                        kLevelNewArtefact, kLevelStatistics, kLevelDone}) {
    SCOPED_TRACE(state);
    ProbeObject::destroyed = 0;
    {
      Level level;
      ASSERT_TRUE(level.load("levels/full.xml"));
      level.startPlay();
      // Set by hand, since playing up to each state would take a whole game. The level is then
      // destroyed at once, and in each state its release must delete both probes and leave the
      // number of user profiles as it was.
      level.state = state;
    }
    EXPECT_EQ(ProbeObject::destroyed, 2);
  }
  // Each round's startPlay left its event in the global queue.
  levelEvents().clear();
  EXPECT_EQ(profileStore().userCount(), users);
}

// The first level as the content build packs it, against a plain read of the file.
TEST_F(LevelLoaderTest, ThePackedFirstLevel) {
  // With the memory files out of the way, a name can only be found in the package. The game data
  // is freed and loaded again for the same reason, as the tables from SetUp are those of the demo
  // data.
  kavrion::filesystem::removeProvider(&files_);
  kavrion::filesystem::PackageProvider package(ORVU_BUILD_DIR "/bin/data.hpkg");
  ASSERT_TRUE(kavrion::filesystem::addProvider(&package));
  GameData::free();
  ASSERT_TRUE(GameData::load()) << log();
  kavrion::test::LogCapture::lines().clear();
  // Set once more after the game data was loaded again, so that the elements go to the recording
  // factory.
  LevelObject::setFactoryCallback(probeFactory);
  {
    Level level;
    EXPECT_EQ(steps(level, "levels/lvl00.xml"), kAllSteps);
    // Copied now, because the second level below runs the factory over the same elements and would
    // double the list.
    const std::vector<std::string> seen = offered();
    Level whole;
    EXPECT_TRUE(whole.load("levels/lvl00.xml"));

    pugi::xml_document plain;
    // The file the level tool made from the first level's map, as it was packed.
    const std::string made =
        test::readHostFile(ORVU_BUILD_DIR "/content-generated/data/levels/lvl00.xml");
    ASSERT_TRUE(plain.load_string(made.c_str()));
    const pugi::xml_node root = plain.child("level");
    std::vector<std::string> children;
    for (pugi::xml_node child : root.children()) children.push_back(child.name());
    EXPECT_EQ(seen, children);
    // The level loaded step by step and the one loaded in a single call have to agree with the
    // file in the same way.
    for (const Level* loaded : {&level, &whole}) {
      EXPECT_STREQ(loaded->name.c_str(), root.attribute("name").value());
      EXPECT_EQ(loaded->settings.playtime, root.child("settings").attribute("playtime").as_float());
      EXPECT_GT(loaded->settings.playtime, 0.0f);
      int32_t index = 0;
      for (pugi::xml_node task : root.child("tasks").children()) {
        // The expected code comes from the same readXml the level's tasks are made with, so this
        // checks which task lands in which place and not the codes themselves; the test against 0
        // makes sure that the element was understood at all.
        LevelTask expected;
        expected.readXml(task);
        EXPECT_NE(expected.code, 0);
        EXPECT_EQ(loaded->tasks[index++].code, expected.code);
      }
      EXPECT_EQ(loaded->workers.size(),
                static_cast<size_t>(std::distance(root.child("units").children().begin(),
                                                  root.child("units").children().end())));
      EXPECT_EQ(loaded->workers.size(), 3u);
      // The map's navigation digits, and every cell it blocks is blocked on the level.
      const std::string navigation = root.child_value("navigation");
      ASSERT_EQ(navigation.size(), static_cast<size_t>(LevelGrid::kCellCount));
      for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
        EXPECT_EQ(loaded->navigationDigits[cell], navigation[cell] - '0') << cell;
        // Checked in one direction only: a cell marked 1 must have the cost 0, which blocks it,
        // but a cell with another digit may be blocked by something else, so nothing is claimed
        // about it.
        if (navigation[cell] == '1') {
          EXPECT_EQ(loaded->graphA[cell].cost, 0) << cell;
        }
      }
      EXPECT_FALSE(loaded->musicFile.isEmpty());
      EXPECT_FALSE(loaded->ambientSounds[0].fileName.isEmpty());
    }
    // Every file the level names is in the package.
    for (const char* named : {level.musicFile.c_str(), level.ambientSounds[0].fileName.c_str(),
                              "levels/lvl00_background.tai", "roads/sands.tai",
                              "roads/sands.png", "buildings/hut.tai", "buildings/hut_shadow.tai",
                              "buildings/hut_ground.tai", "trees/trees.tai",
                              "spring/rock_heap.tai", "spring/crystals.tai",
                              "trees/dry_trees.tai"}) {
      kavrion::filesystem::File* file = kavrion::filesystem::open(named);
      EXPECT_NE(file, nullptr) << named;
      kavrion::filesystem::close(file);
    }
  }
  // One check for everything above: both loads and all the files opened from the package left no
  // message.
  EXPECT_EQ(log(), "");
  // The package is a local variable, so it leaves the file system before it is destroyed, and the
  // memory files go back in so that TearDown finds what SetUp had set up.
  kavrion::filesystem::removeProvider(&package);
  ASSERT_TRUE(kavrion::filesystem::addProvider(&files_));
}

}  // namespace
}  // namespace orvu
