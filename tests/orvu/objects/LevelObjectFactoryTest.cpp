// The level-object factory over the demo data tables, with in-memory atlases of
// numbered frames: every row in its element form and its name form, unknown and
// capitalised categories, the particles row, and each class placing itself on
// its cell and drawing the frame its row gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/Level20Doors.h"
#include "orvu/objects/Level40Miru.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelBakery.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelMarket.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelOilGrove.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelQuarry.h"
#include "orvu/objects/LevelQuestColumnWithBall.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelQuestMiruCave.h"
#include "orvu/objects/LevelQuestStaff.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelTemple.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "support/GameDataTestSupport.h"
#include "support/LevelObjectsFixture.h"
#include "support/MemoryTestFile.h"
#include "support/RecordingSound.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// One row of the factory's table: the category and type to ask for, and the exact class expected
// from an element and from a bare name. The two classes differ only for particles, which become a
// plain decoration when made by name.
struct Row {
  const char* category;
  const char* type;
  std::type_index xmlClass;
  std::type_index nameClass;
};

// Fills both class fields of a row with the same class.
#define SAME(T) std::type_index(typeid(T)), std::type_index(typeid(T))

// Classes are compared by their exact dynamic type, so a derived class does not pass for its base:
// the storehouse has to be LevelConstruction itself. Categories without types, such as the lake,
// have an empty type, which is then written as an empty attribute.
const Row kRows[] = {
    {"construction", "quest_burning_hut", SAME(Level10QuestHut)},
    {"construction", "quest_bridge2", SAME(Level26QuestBridge)},
    {"construction", "questdoor2", SAME(Level30QuestDoor)},
    {"construction", "arable", SAME(LevelArable)},
    {"construction", "bakery", SAME(LevelBakery)},
    {"construction", "bridge1_horizontal", SAME(LevelBridge)},
    {"construction", "bridge1_vertical", SAME(LevelBridge)},
    {"construction", "ceremonialarea", SAME(LevelCeremonialArea)},
    {"construction", "hut", SAME(LevelHut)},
    {"construction", "market", SAME(LevelMarket)},
    {"construction", "orvu", SAME(LevelOrvu)},
    {"construction", "oil_grove", SAME(LevelOilGrove)},
    {"construction", "temple", SAME(LevelTemple)},
    {"construction", "quarry", SAME(LevelQuarry)},
    {"construction", "quest_bridge1_horizontal", SAME(LevelQuestBridge)},
    {"construction", "quest_bridge1_vertical", SAME(LevelQuestBridge)},
    {"construction", "questcolumnwithballr", SAME(LevelQuestColumnWithBall)},
    {"construction", "questcolumnwithballg", SAME(LevelQuestColumnWithBall)},
    {"construction", "questcolumnwithballb", SAME(LevelQuestColumnWithBall)},
    {"construction", "questcolumnwithballp", SAME(LevelQuestColumnWithBall)},
    {"construction", "questmirucave", SAME(LevelQuestMiruCave)},
    {"construction", "queststaff", SAME(LevelQuestStaff)},
    {"construction", "waterpumpsmall", SAME(LevelWaterPumpSmall)},
    {"construction", "storehouse", SAME(LevelConstruction)},  // any other: the general class
    {"construction_place", "", SAME(LevelConstructionPlace)},
    {"decoration", "bonfire", SAME(LevelBonfire)},
    {"decoration", "palm3_stump", SAME(LevelTree3Stump)},
    {"decoration", "particles", std::type_index(typeid(LevelParticles)),
     std::type_index(typeid(LevelDecoration))},
    {"decoration", "pier", SAME(LevelPier)},
    {"decoration", "orvu2lvl20doors", SAME(Level20Doors)},
    {"decoration", "orvu2lvl40miru", SAME(Level40Miru)},
    {"decoration", "square43", SAME(LevelDecorationNonNavigationCollider)},
    {"decoration", "reeds", SAME(LevelDecoration)},
    {"exchanger", "chest", SAME(LevelChest)},
    {"exchanger", "gold_chest", SAME(LevelChest)},
    {"exchanger", "bandit", SAME(LevelBandit)},
    {"exchanger", "ghost", SAME(LevelGhostExchanger)},
    {"exchanger", "giant", SAME(LevelGiant)},
    {"exchanger", "indus", SAME(LevelIndus)},
    {"exchanger", "lampman", SAME(LevelLampMan)},
    {"exchanger", "wizard", SAME(LevelWizard)},
    {"exchanger", "peddler", SAME(LevelExchanger)},
    {"lake", "", SAME(LevelLake)},
    {"obstacle", "crystals", SAME(LevelCrystals)},
    {"obstacle", "green_crystall", SAME(LevelCrystals)},
    {"obstacle", "questrocksdam", SAME(LevelQuestRocksDam)},
    {"obstacle", "stonedam", SAME(LevelStoneDam)},
    {"obstacle", "rockheap", SAME(LevelObstacle)},
    {"tree", "palm02", SAME(LevelTree)},
};

// The game's own elements, which the level loader hands to the game base.
const struct {
  // Written without a position. The test puts the cell in front of the first slash, so an entry
  // must have no slash before its closing one.
  const char* element;
  std::type_index cls;
} kGameElements[] = {
    {"<building type='altar'/>", typeid(LevelAltar)},
    {"<building type='barrier'/>", typeid(LevelBarrier)},
    {"<building type='grove'/>", typeid(LevelGrove)},
    {"<building type='quest_dam'/>", typeid(LevelQuestDam)},
    {"<building type='quest_wizard_statue'/>", typeid(LevelQuestWizardStatue)},
    {"<building type='ram'/>", typeid(LevelRam)},
    {"<building type='road'/>", typeid(LevelRoad)},
    {"<building type='statue'/>", typeid(LevelStatue)},
    {"<building type='statue2'/>", typeid(LevelStatue2)},
    {"<building type='stockade'/>", typeid(LevelStockade)},
    {"<building type='rock'/>", typeid(LevelRock)},
    {"<building type='tree_of_love'/>", typeid(LevelTreeOfLove)},
    {"<building type='waterpump'/>", typeid(LevelWaterPump)},
    {"<ghostspawnplace/>", typeid(GhostSpawnPlace)},
    {"<totem/>", typeid(LevelTotem)},
};

class LevelObjectFactoryTest : public test::LevelObjectsFixture {
 protected:
  // The creatures sound as they start their first animation.
  void SetUp() override {
    // The recording sound starts once the base fixture is up and is stopped before that fixture is
    // taken down.
    test::LevelObjectsFixture::SetUp();
    sound_ = test::RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
  }
  void TearDown() override {
    test::RecordingSound::stop(sound_);
    test::LevelObjectsFixture::TearDown();
  }
  // Makes an object through the factory from the text's first element. The document dies on return
  // while the object lives on, so an object must not hold on to its XML node. The caller releases
  // the object; unknown elements give null.
  static act::LevelObject* fromXml(const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    return act::LevelObject::createFromXml(document.first_child());
  }
  // Builds the element form of a row. Its cell (8, 10) is the one expectDrawnOnItsCell checks, so
  // the two must change together.
  static std::string element(const Row& row, const char* extra = "") {
    return std::string("<") + row.category + " type='" + row.type + "' x='8' y='10' " + extra +
           "/>";
  }
  // The first of the main, shadow and ground sprites that draws is drawn at the
  // cell's map point.
  void expectDrawnOnItsCell(act::LevelObject& object, const std::string& label) {
    // Checked apart from the drawing, since an object that draws nothing still has to know its
    // cell.
    EXPECT_EQ(object.cell, (Point{8, 10})) << label;
    Point at = LevelGrid::cellPoint({8, 10});
    // Visitors stand half a cell back from their point: (60, 15) + (-28, 35), halved.
    if (dynamic_cast<LevelExchangerUnit*>(&object)) at = {at.x - 16, at.y - 25};
    // The creatures stand half a cell back.
    if (dynamic_cast<Level40Miru*>(&object)) at = {at.x - 16, at.y - 25};
    // Tried in this order until one of them draws. The main sprite is listed twice, because some
    // objects put it on the ground layer and draw nothing on the main one.
    const struct {
      kavrion::video::Sprite* sprite;
      int32_t layer;
    } layers[] = {{object.mainSprite, act::kLayerMain},
                  {object.shadowSprite, act::kLayerShadow},
                  {object.groundSprite, act::kLayerGround},
                  {object.mainSprite, act::kLayerGround}};  // a road lies on the ground
    for (const auto& l : layers) {
      if (!l.sprite) continue;
      // Empties the record of earlier draws, so that the next take holds this layer's alone.
      renderer().take();
      object.draw(l.layer);
      const std::vector<std::string> drawn = renderer().take();
      if (drawn.empty()) continue;  // a palm's crown is drawn skewed
      // The space at the end closes the second number. Without it an expected y of 15 would also
      // match a sprite drawn at 150.
      const std::string expected =
          "sprite " + std::to_string(at.x) + " " + std::to_string(at.y) + " ";
      // Only the start of the first drawn line is compared, so the check covers the position and
      // leaves the rest of the line open. One drawn layer settles it, and later layers are not
      // looked at.
      EXPECT_EQ(drawn[0].rfind(expected, 0), 0u) << label << ": " << drawn[0];
      return;
    }
    // Reached when no layer has drawn a plain sprite. That is accepted only for an object with
    // neither a main nor a ground sprite.
    EXPECT_TRUE(object.mainSprite == nullptr && object.groundSprite == nullptr) << label;
  }
  // The script's bridges draw nothing until the script lays them.
  static void layScriptBridge(act::LevelObject& object) {
    // Other classes are left untouched, so this can be called on any object, but it must come
    // before the drawing check.
    if (dynamic_cast<LevelQuestBridge*>(&object) || dynamic_cast<Level26QuestBridge*>(&object)) {
      object.startAction(act::kActionNone);
    }
  }

  test::RecordingSound* sound_ = nullptr;
};

// Makes each row once from an element and once by name, and checks the class, the cell and the
// drawing both times. The offered actions are checked on the element form only. The branches below
// go by dynamic_cast, so a derived class falls under its base, as the chests do under
// LevelExchanger.
TEST_F(LevelObjectFactoryTest, EveryRowInBothForms) {
  for (const Row& row : kRows) {
    const std::string label = std::string(row.category) + "/" + row.type;
    act::LevelObject* made = fromXml(element(row));
    ASSERT_NE(made, nullptr) << label;
    EXPECT_EQ(std::type_index(typeid(*made)), row.xmlClass) << label;
    layScriptBridge(*made);
    expectDrawnOnItsCell(*made, label);
    // Outside a level nothing is offered but the prayers, the lever and the bakery's
    // and the market's orders.
    if (dynamic_cast<LevelTemple*>(made)) {
      // All three prayers are offered at once, with no level to limit them.
      EXPECT_EQ(made->getAvailableActions(),
                uint32_t(act::kActionProduce1 | act::kActionProduce2 | act::kActionProduce3))
          << label;
    } else if (dynamic_cast<Level10QuestHut*>(made)) {
      EXPECT_EQ(made->getAvailableActions(), uint32_t(act::kActionStopFire)) << label;
    } else if (dynamic_cast<Level30QuestDoor*>(made) || dynamic_cast<LevelCeremonialArea*>(made)) {
      EXPECT_EQ(made->getAvailableActions(), uint32_t(act::kActionDefault)) << label;
    } else if (dynamic_cast<LevelWaterPumpSmall*>(made) || dynamic_cast<LevelExchanger*>(made)) {
      EXPECT_EQ(made->getAvailableActions(), uint32_t(act::kActionDefault)) << label;
    } else if (!dynamic_cast<LevelObstacle*>(made) && !dynamic_cast<LevelTree*>(made) &&
               !dynamic_cast<LevelBakery*>(made) && !dynamic_cast<LevelMarket*>(made)) {
      // Obstacles, trees, the bakery and the market are kept out of this branch, so what they
      // offer is not checked here. Every other class must offer nothing.
      EXPECT_EQ(made->getAvailableActions(), 0u) << label;
    }
    made->release();

    // The name form has no element to read, so the cell is passed in directly and must be the same
    // (8, 10).
    act::LevelObject* named = GameData::createLevelObject(row.category, row.type, {8, 10});
    ASSERT_NE(named, nullptr) << label;
    EXPECT_EQ(std::type_index(typeid(*named)), row.nameClass) << label;
    layScriptBridge(*named);
    expectDrawnOnItsCell(*named, label + " by name");
    named->release();
  }
  // The whole table must pass without a single line said, in either form.
  const std::vector<std::string> said = takeLines();
  // The streamed message is evaluated only if the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(said.empty()) << said.front() << " and " << said.size() - 1 << " more";
}

// No case folding, no trimming: 'Construction' and 'tree ' with its trailing space both give null,
// as do an empty category and an unknown one.
TEST_F(LevelObjectFactoryTest, CategoriesCompareExactly) {
  for (const char* text : {"<Construction type='hut' x='8' y='10'/>", "<OBSTACLE type='rockheap'/>",
                           "<castle type='hut'/>", "<building type='altar'/>", "<totem/>"}) {
    EXPECT_EQ(fromXml(text), nullptr) << text;  // the game's own elements are not the factory's
  }
  for (const char* category : {"Construction", "tree ", "", "unit"}) {
    EXPECT_EQ(GameData::createLevelObject(category, "hut", {8, 10}), nullptr) << category;
  }
  // A null category has to be answered with null too, not read as a string.
  EXPECT_EQ(GameData::createLevelObject(nullptr, "hut", {8, 10}), nullptr);
  // Type names compare exactly too: a capitalised one has no row, and a
  // construction without a row is not made.
  takeLines();
  // The category is known here and only the type fails. Unlike hut, Hut has no row, and each of
  // the two forms says one line about it.
  EXPECT_EQ(GameData::createLevelObject("construction", "Hut", {8, 10}), nullptr);
  EXPECT_EQ(fromXml("<construction type='Hut' x='8' y='10'/>"), nullptr);
  EXPECT_EQ(takeLines().size(), 2u);
}

// Reads one element of each kind and checks the fields it fills. Several values lie outside their
// range to show how they are limited, and the flags are written in different ways, as yes, true
// and 1.
TEST_F(LevelObjectFactoryTest, EachClassReadsItsElement) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<level>
    <construction type="hut" grade="2" destroyed="yes" x="3" y="4"/>
    <construction type="bridge1_horizontal" shift="1.5" x="3" y="4"><cost wood="15"/></construction>
    <construction type="market" onwater="1"/>
    <construction type="questmirucave" substate="1" grade="1"/>
    <construction type="quest_bridge1_vertical"/>
    <construction_place overgrown="true"/>
    <decoration type="reeds" subtype="1" shift="2 -3"/>
    <decoration type="particles" filename="particles/smoke.emt" rotation="0.5" pass="16"/>
    <exchanger type="chest" open="yes"><cost food="3"/><drop oil="7"/></exchanger>
    <exchanger type="giant" bridge="1" intileshift="0.25 -0.5"/>
    <lake subtype="7" fishes="12"/>
    <tree type="palm03" substate="2" chopped="1"/>
  </level>)"));
  // Keeps the order of the elements above. The casts below rely on these positions and are not
  // checked at run time, so an element added in the middle moves every index after it.
  std::vector<act::LevelObject*> made;
  for (pugi::xml_node node : document.first_child().children()) {
    made.push_back(act::LevelObject::createFromXml(node));
    // Stops at the first element that is not made, before any cast could use a null entry.
    ASSERT_NE(made.back(), nullptr) << node.name();
  }
  auto* hut = static_cast<LevelHut*>(made[0]);
  EXPECT_EQ(hut->grade, 2u);
  EXPECT_TRUE(hut->destroyed);
  EXPECT_EQ(hut->cell, (Point{3, 4}));
  EXPECT_EQ(hut->footprint, (Point{2, 2}));
  auto* bridge = static_cast<LevelBridge*>(made[1]);
  // The 1.5 in the element is limited to 1.
  EXPECT_EQ(bridge->shift, 1.0f);
  EXPECT_EQ(bridge->grade, 0u);  // a bridge without a grade is still to be built
  // The cost child of the element becomes the bridge's own repair cost.
  EXPECT_EQ(bridge->ownRepair.cost.getAmount(GameData::resourceKind("wood")), 15);
  EXPECT_TRUE(static_cast<LevelMarket*>(made[2])->onWater);
  auto* cave = static_cast<LevelQuestMiruCave*>(made[3]);
  EXPECT_EQ(cave->substate, 1);
  EXPECT_EQ(cave->grade, 1u);
  EXPECT_EQ(static_cast<LevelQuestBridge*>(made[4])->grade, 0u);
  auto* place = static_cast<LevelConstructionPlace*>(made[5]);
  EXPECT_TRUE(place->overgrown);
  // A construction place covers two by two cells, like the hut.
  EXPECT_EQ(place->footprint, (Point{2, 2}));
  auto* reeds = static_cast<LevelDecoration*>(made[6]);
  EXPECT_EQ(reeds->subtype, 1u);
  // The element gives 2 and -3. Each part is limited by itself to between -1 and 1, which leaves
  // (1, -1).
  EXPECT_EQ(reeds->shift.x, 1.0f);
  EXPECT_EQ(reeds->shift.y, -1.0f);
  EXPECT_TRUE(reeds->decoration);
  // The sprites move by the shift: (60 + 28, 15 - 35) pixels.
  const Point at = LevelGrid::cellPoint(reeds->cell);
  ASSERT_NE(reeds->mainSprite, nullptr);
  // A cell along x moves a sprite by (60, 15) and a cell along y by (-28, 35). The limited shift
  // (1, -1) therefore gives 60 + 28 = 88 and 15 - 35 = -20.
  EXPECT_EQ(reeds->mainSprite->positionX, at.x + 88);
  EXPECT_EQ(reeds->mainSprite->positionY, at.y - 20);
  auto* particles = static_cast<LevelParticles*>(made[7]);
  EXPECT_STREQ(particles->filename.c_str(), "particles/smoke.emt");
  EXPECT_EQ(particles->rotation, 0.5f);
  EXPECT_EQ(particles->pass, 16);
  EXPECT_FALSE(particles->collider);
  auto* chest = static_cast<LevelChest*>(made[8]);
  EXPECT_TRUE(chest->open);
  // The cost and drop children fill the two halves of the same record: 3 food to pay, 7 oil to
  // gain.
  EXPECT_EQ(chest->cost.cost.getAmount(GameData::resourceKind("food")), 3);
  EXPECT_EQ(chest->cost.drop.getAmount(GameData::resourceKind("oil")), 7);
  auto* giant = static_cast<LevelGiant*>(made[9]);
  EXPECT_TRUE(giant->bridge);
  // Both parts are small enough to be kept as written.
  EXPECT_EQ(giant->inTileShift.x, 0.25f);
  EXPECT_EQ(giant->inTileShift.y, -0.5f);
  auto* lake = static_cast<LevelLake*>(made[10]);
  EXPECT_EQ(lake->subtype, 2u);  // past the three pictures: the last
  EXPECT_EQ(lake->fishes, 12);
  auto* tree = static_cast<LevelTree*>(made[11]);
  EXPECT_EQ(tree->substate, 2);
  EXPECT_TRUE(tree->chopped);
  // Every object was made with a reference held by the test, which is given back only after the
  // last check.
  for (act::LevelObject* object : made) object->release();
}

// These elements go through GameLevelObject's createFromXml. The plain factory gives null for the
// altar and the totem, as CategoriesCompareExactly shows.
TEST_F(LevelObjectFactoryTest, TheGamesOwnElements) {
  for (const auto& c : kGameElements) {
    std::string text = c.element;
    // Turns <totem/> into a totem element with x='8' and y='10', the cell the drawing check
    // expects.
    text.insert(text.find('/'), " x='8' y='10' ");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    GameLevelObject* object = GameLevelObject::createFromXml(document.first_child());
    ASSERT_NE(object, nullptr) << text;
    EXPECT_EQ(std::type_index(typeid(*object)), c.cls) << text;
    expectDrawnOnItsCell(*object, text);
    // An unlit totem offers its lighting; a standing rock or stockade its breaking.
    const bool defaultAction = c.cls == typeid(LevelTotem) || c.cls == typeid(LevelRock) ||
                               c.cls == typeid(LevelStockade);
    // Every other element in the table must offer nothing outside a level.
    const uint32_t offered = defaultAction ? uint32_t(act::kActionDefault) : 0u;
    EXPECT_EQ(object->getAvailableActions(), offered) << text;
    object->release();
  }
  // Checked before the bad elements below, so the good ones must have said nothing.
  EXPECT_TRUE(takeLines().empty());
  // Six elements that must give null: an unknown type, a missing type, an element that is not one
  // of the game's own, and three that lie off the grid by x or by position.
  for (const char* text : {"<building type='castle'/>", "<building/>", "<decoration/>",
                           "<building type='altar' x='40' y='3'/>", "<totem position='468'/>",
                           "<totem position='-1'/>"}) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text));
    EXPECT_EQ(GameLevelObject::createFromXml(document.first_child()), nullptr) << text;
  }
  // Off the grid is said; an unknown building type just makes nothing.
  const std::vector<std::string> said = takeLines();
  // One line each for the altar at x 40 and the totems at 468 and -1. The other three are refused
  // silently.
  EXPECT_EQ(said.size(), 3u);
}

// The barrier and the statue have the same fog attributes and differ in being intact or destroyed,
// which shows that the state decides whether fog is cleared. At the end each object is saved, read
// back and saved again.
TEST_F(LevelObjectFactoryTest, GameElementsReadTheirAttributes) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<level>
    <building type="barrier" grade="2" position="100" fogfighter="1" antifogradiusx="3" antifogradiusy="2"/>
    <building type="statue" destroyed="true" x="8" y="10" fogfighter="1" antifogradiusx="3" antifogradiusy="2"/>
    <totem x="8" y="10" active="yes" radius="3" antifogradiusx="4" antifogradiusy="4"><needed wood="5"/></totem>
    <ghostspawnplace x="8" y="10" minimum_buildings_type="hut" minimum_buildings_grade="2"
      minimum_buildings_count="3" spawn_period="2.5" target_type="grove" ghost_type="red"
      sign_position="4 -2" ghost_use_units_navigation_map="y"/>
  </level>)"));
  std::vector<GameLevelObject*> made;
  for (pugi::xml_node node : document.first_child().children()) {
    made.push_back(GameLevelObject::createFromXml(node));
    ASSERT_NE(made.back(), nullptr) << node.name();
  }
  auto* barrier = static_cast<LevelBarrier*>(made[0]);
  EXPECT_EQ(barrier->grade, 2u);
  // The barrier gives its place as a single cell number, which must lead to the same cell as the
  // grid's own conversion.
  EXPECT_EQ(barrier->cell, LevelGrid::cellCoords(100));
  EXPECT_TRUE(barrier->fogFighter);  // an intact building clears fog at once
  // Already at the full radius from the element, with no update in between.
  EXPECT_EQ(barrier->currentAntiFogRadius, (Point{3, 2}));
  auto* statue = static_cast<LevelStatue*>(made[1]);
  EXPECT_TRUE(statue->destroyed);
  EXPECT_FALSE(statue->fogFighter);  // a destroyed one does not
  auto* totem = static_cast<LevelTotem*>(made[2]);
  EXPECT_TRUE(totem->activated);
  // A totem read as active clears fog at once, like an intact building.
  EXPECT_TRUE(totem->fogFighter);
  EXPECT_EQ(totem->radius, 3);
  // The needed child of the totem gives the cost of lighting it.
  EXPECT_EQ(totem->activationCost.cost.getAmount(GameData::resourceKind("wood")), 5);
  auto* spawn = static_cast<GhostSpawnPlace*>(made[3]);
  // The grade sits above the low eight bits and the building's index in them. Grade 2 gives 512,
  // to which the index of the first building plus the hut's row is added.
  EXPECT_EQ(spawn->minimumBuildings,
            (2u << 8) | (GhostSpawnPlace::kFirstBuildingIndex + 1));  // the hut is row 1
  EXPECT_EQ(spawn->minimumBuildingsCount, 3u);
  EXPECT_EQ(spawn->period, 2.5f);
  // The target type is stored as an index, with the grove having one of its own.
  EXPECT_EQ(spawn->targetFilter, GhostSpawnPlace::kGroveIndex);
  EXPECT_EQ(spawn->ghostKind, 2);
  EXPECT_EQ(spawn->signPosition, (Point{4, -2}));
  EXPECT_TRUE(spawn->useUnitsNavigation);
  EXPECT_FALSE(spawn->collider);
  // What they write reads back the same.
  pugi::xml_document saved;
  // The two saves are compared as text, so a value that is written but not read back properly
  // shows up as a difference.
  for (GameLevelObject* object : made) {
    // The node starts with a placeholder name, so saveXML has to leave it in a form that
    // createFromXml accepts.
    pugi::xml_node node = saved.append_child("object");
    object->saveXML(node);
    GameLevelObject* again = GameLevelObject::createFromXml(node);
    ASSERT_NE(again, nullptr) << node.name();
    pugi::xml_document twice;
    pugi::xml_node copy = twice.append_child("object");
    again->saveXML(copy);
    std::ostringstream a, b;
    node.print(a);
    copy.print(b);
    EXPECT_EQ(a.str(), b.str());
    // Both the object read back and the first one belong to the test, and this is the last use of
    // either.
    again->release();
    object->release();
  }
}

// The hover tooltips of constructions, exchangers and obstacles over a small
// text table.
class HoverTooltipTest : public LevelObjectFactoryTest {
 protected:
  // The table is loaded once the objects fixture is up. The market's text of 300 letters is longer
  // than the tooltip buffer, which a later test uses to see it cut. No upgrade key is given, and
  // none for the quarry itself, so lookups for those can fail.
  void SetUp() override {
    LevelObjectFactoryTest::SetUp();
    const std::string text =
        "LANG_ID;EN\n"
        "tooltip_hut;The hut\n"
        "tooltip_bakery_repair;Mend the bakery\n"
        "tooltip_repair;Repair it\n"
        "tooltip_chest_action_handle;A chest\n"
        "tooltip_rockheap;Rocks\n"
        "tooltip_rockheap_stage1;Fewer rocks\n"
        "tooltip_market;" +
        std::string(300, 'm') + "\n";
    kavrion::test::MemoryTestFile file(text.c_str());
    kavrion::CsvTable table;
    ASSERT_TRUE(table.loadFromFile(&file));
    ASSERT_TRUE(kavrion::localization::load(table, "EN"));
  }
  void TearDown() override {
    // The loaded texts are global, so they are dropped here and do not reach the next test.
    kavrion::localization::unload();
    LevelObjectFactoryTest::TearDown();
  }
  // Makes an object by name and casts it without a check, so T must be the class of the row or one
  // of its bases. The caller releases the result.
  template <typename T>
  static T* make(const char* category, const char* type) {
    return static_cast<T*>(GameData::createLevelObject(category, type, {8, 10}));
  }
};

// Action 0 looks for tooltip_ and the type. A repair looks first for the type's own key, as
// tooltip_bakery_repair, then for the shared tooltip_repair, which is what the quarry gets.
TEST_F(HoverTooltipTest, ConstructionKeysByTypeAndAction) {
  const struct {
    const char* type;
    uint32_t action;
    const char* text;
    bool found;
  } cases[] = {
      {"hut", 0, "The hut", true},
      {"bakery", act::kActionRepair, "Mend the bakery", true},  // the type's own first
      {"quarry", act::kActionRepair, "Repair it", true},        // then the action's
      {"quarry", act::kActionUpgrade, "", false},
      {"quarry", 0, "", false},
  };
  for (const auto& c : cases) {
    auto* object = make<LevelConstruction>("construction", c.type);
    // Starts out filled, so that a failed lookup is seen to empty the text and not just leave it
    // alone.
    kavrion::String text("x");
    TooltipResource resource;
    EXPECT_EQ(object->getTooltip(&text, &resource, c.action), c.found) << c.type << c.action;
    EXPECT_STREQ(text.c_str(), c.text) << c.type << c.action;
    object->release();
  }
}

// A hut names its workers as the resource and their number as the amount. Unlike the quarry, it
// also answers true when no text is found.
TEST_F(HoverTooltipTest, TheHutShowsItsWorkersAndAlwaysAText) {
  auto* hut = make<LevelHut>("construction", "hut");
  char text[kTooltipTextSize];
  Point anchor;
  TooltipResource resource;
  ASSERT_TRUE(hut->getHoverTooltip(text, &anchor, &resource));
  EXPECT_STREQ(text, "The hut");
  EXPECT_EQ(resource.kind, GameData::resourceKind("workers"));
  EXPECT_EQ(resource.amount, 2);  // grade 1 houses two
  kavrion::String upgrade("x");
  // No key exists for this upgrade, yet the call succeeds with an empty text. The resource may be
  // null when the caller does not want it.
  EXPECT_TRUE(hut->getTooltip(&upgrade, nullptr, act::kActionUpgrade));
  EXPECT_TRUE(upgrade.isEmpty());
  hut->release();
}

TEST_F(HoverTooltipTest, NoTooltipForSceneryOrBusyObjectsAndTheAnchor) {
  Level level;
  auto* market = make<LevelConstruction>("construction", "market");
  auto* chest = make<LevelExchanger>("exchanger", "chest");
  auto* heap = make<LevelObstacle>("obstacle", "rockheap");
  // Once added, the objects are held by the level and the test's references go. The three pointers
  // stay usable below because the level lives to the end of the test.
  for (GameLevelObject* object : std::vector<GameLevelObject*>{market, chest, heap}) {
    level.addObject(object);
    object->release();
  }
  level.rebuildNavigation();  // the level takes its objects in
  // Filled beforehand, so that a refused tooltip can be seen to clear the buffer.
  char text[kTooltipTextSize] = "x";
  Point anchor;
  TooltipResource resource;
  // A long text is cut to the buffer.
  ASSERT_TRUE(market->getHoverTooltip(text, &anchor, &resource));
  // One place of the buffer is kept for the closing zero.
  EXPECT_EQ(std::string(text), std::string(kTooltipTextSize - 1, 'm'));
  // A kind of -1 means that no resource goes with the text.
  EXPECT_EQ(resource.kind, -1);
  const ScreenRect bounds = market->getSpriteBounds();
  const Point button = market->getActionButtonPosition();
  // The anchor lies three tenths of the sprite's height above the action button. For a height of
  // 25 that is 75 / 10 = 7 pixels, since the product is divided as an integer.
  EXPECT_EQ(anchor, (Point{button.x, button.y - (bounds.bottom - bounds.top) * 3 / 10}));
  ASSERT_TRUE(chest->getHoverTooltip(text, &anchor));
  EXPECT_STREQ(text, "A chest");
  ASSERT_TRUE(heap->getHoverTooltip(text, &anchor));
  EXPECT_STREQ(text, "Rocks");
  // One step of work done changes the key from tooltip_rockheap to tooltip_rockheap_stage1.
  heap->stepsDone = 1;
  ASSERT_TRUE(heap->getHoverTooltip(text, &anchor));
  EXPECT_STREQ(text, "Fewer rocks");

  // An action waiting for the chest makes it busy: the same call that gave a text above now
  // returns false and empties the buffer.
  level.pendingActions.emplace_back(chest, act::kActionDefault, 0);
  EXPECT_FALSE(chest->getHoverTooltip(text, &anchor));
  EXPECT_STREQ(text, "");
  // Emptied so that the refusals below come from the decoration flag alone.
  level.pendingActions.clear();
  // The same market gave a tooltip above, so the flag by itself turns it into scenery without one.
  market->decoration = true;
  EXPECT_FALSE(market->getHoverTooltip(text, &anchor, &resource));
  heap->decoration = true;
  EXPECT_FALSE(heap->getHoverTooltip(text, &anchor));
}

}  // namespace
}  // namespace orvu
