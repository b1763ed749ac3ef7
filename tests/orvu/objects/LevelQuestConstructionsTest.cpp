// The burning hut, the quest door, the bridge, the script's bridges and the
// ceremonial area on levels from XML text over the demo data, a recording renderer
// and sound driver: fires and buttons, the refunded order, the scripted blast and
// the camera handed back, shifts and prices, laid bridges, the prayer's light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/hud/ObjectInterfaceParts.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "support/LevelObjectsFixture.h"
#include "support/MemoryTestFile.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// The first row names the language column that SetUp loads, and each row after it pairs a text id
// with its English text. The texts all differ, so a tooltip check also shows which id the object
// chose in its present state.
constexpr const char* kTooltips =
    "LANG_ID;EN\n"
    "tooltip_10questhut;A burnt hut\n"
    "tooltip_10questhut_action_2;It burns\n"
    "tooltip_10questhut_action_1;It smoulders\n"
    "tooltip_quest_burning_hut_repair;Rebuild the hut\n"
    "tooltip_30questdoor;A door\n"
    "tooltip_30questdoor_action;A barred door\n"
    "tooltip_ceremonialarea;A ruined area\n"
    "tooltip_ceremonialarea_action;Pray here\n";

// Fixture for one level at a time: make() replaces level_, so a pointer got from an earlier make()
// must not be used after the next one. Helpers that touch level_, such as addWorker(), need make()
// to have run first.
class QuestConstructionsTest : public LevelObjectsFixture {
 protected:
  // The base fixture comes first, as files_ is used here. The sound recorder, the bang's file, the
  // interface makers and the texts are all in place before a test makes its level, because the
  // tests read buttons, tooltips and sound counts from objects built after this point.
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    files_.replace(Level30QuestDoor::kBangSound, "ogg");
    hud::installObjectInterfaceMakers();
    kavrion::test::MemoryTestFile file(kTooltips);
    kavrion::CsvTable table;
    ASSERT_TRUE(table.loadFromFile(&file));
    ASSERT_TRUE(kavrion::localization::load(table, "EN"));
  }
  // Undoes SetUp with the level going first, so that its objects are destroyed while the sound
  // driver, the texts and the makers still exist. The worn artefacts sit in the profile store,
  // outside the level, and would carry over into the next test if they were not cleared.
  void TearDown() override {
    level_.reset();
    wear({});
    kavrion::localization::unload();
    setObjectInterfaceMakers({});
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  // The first T of a playing level made of the elements.
  template <typename T>
  T* make(const std::string& body) {
    // A load that fails is reported without stopping here, and a missing T comes back as null, so
    // every caller asserts on the pointer before using it.
    level_ = std::make_unique<Level>();
    EXPECT_TRUE(loadLevel(*level_, body));
    level_->state = kLevelPlaying;
    T* made = find<T>(*level_);
    // Cleared by hand, so that a test can ask the object for its actions right after the load.
    if (made) made->unreachable = false;
    return made;
  }
  // Puts an idle worker on the cell, ready for an order. It is handed to the level's worker list
  // as a raw pointer, and the fixture does not delete it.
  LevelWorker* addWorker(int32_t column, int32_t row) {
    auto* w = new LevelWorker(LevelGrid::cellIndex(column, row));
    w->level = level_.get();
    w->state = kWorkerIdle;
    level_->workers.push_back(w);
    return w;
  }
  // Empties every slot, then puts each artefact into slot a / 4: artefact 3 goes to slot 0 and
  // artefact 4 to slot 1. Of two artefacts that share a slot, the later one stays. There is no
  // range check, so a / 4 must be an index within equipped.
  static void wear(std::initializer_list<int32_t> artefacts) {
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    for (int32_t a : artefacts) profileStore().currentUser().equipped[a / 4] = a;
  }
  static std::string tooltip(LevelConstruction& c) {
    kavrion::String text;
    c.getTooltip(&text, nullptr, 0);
    return text.c_str();
  }
  // The running action worked to its end and finished.
  static void workThrough(act::LevelObject& object, uint32_t action) {
    // Drives the object directly instead of through orderAction, so no order is placed and no
    // worker is needed.
    object.startAction(action);
    // Steps of 0.05 until progressAction reports the end. The cap of 1000 steps, 50 seconds of
    // action time, keeps an action that never ends from hanging the test; finishAction runs in
    // that case too.
    for (int i = 0; i < 1000 && !object.progressAction(action, 0.05f); ++i) {
    }
    object.finishAction();
  }
  static int32_t kind(const char* name) { return GameData::resourceKind(name); }

  std::unique_ptr<Level> level_;
  // Got from RecordingSound::start and given back to stop in TearDown. It counts plays by sound
  // name until forget() is called.
  RecordingSound* sound_ = nullptr;
};

// --- the burning hut --------------------------------------------------------------

TEST_F(QuestConstructionsTest, TheHutIsPutOutTwiceThenRepaired) {
  auto* hut = make<Level10QuestHut>(
      "<construction type='quest_burning_hut' destroyed='true' x='8' y='10'/>");
  ASSERT_NE(hut, nullptr);
  // Read while both fires burn, so these are the full values that the later stages are measured
  // against as fractions.
  const float speed = hut->fire.startSpeedTo;
  const float radius = hut->fire.startRadiusTo;
  ASSERT_GT(speed, 0.0f);
  // Each row is the state before its own action is worked. The fire's strength follows the fires
  // left: two give the full values and one gives half of them.
  const struct {
    uint32_t fires;
    uint32_t offered, button;
    bool burning;
    float fireScale;  // of the start speeds and radii while it burns
    const char* tooltip;
  } stages[] = {
      {2, act::kActionStopFire, act::kActionStopFire, true, 1.0f, "It burns"},
      {1, act::kActionStopFire, act::kActionStopFire, true, 0.5f, "It smoulders"},
      {0, act::kActionRepair, act::kActionRepair, false, 0.0f, "Rebuild the hut"},
  };
  for (size_t i = 0; i < std::size(stages); ++i) {
    const auto& s = stages[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(hut->firesLeft, s.fires);
    EXPECT_EQ(hut->getAvailableActions(), s.offered);
    ASSERT_NE(hut->actionButton, nullptr);
    EXPECT_EQ(hut->actionButton->action, s.button);
    EXPECT_EQ(hut->fire.isActive(), s.burning);
    // Once the fire is out its start values no longer matter, so they are compared only in the
    // burning stages.
    if (s.burning) {
      EXPECT_FLOAT_EQ(hut->fire.startSpeedTo, speed * s.fireScale);
      EXPECT_FLOAT_EQ(hut->fire.startRadiusTo, radius * s.fireScale);
    }
    EXPECT_EQ(tooltip(*hut), s.tooltip);
    // Working one stop-fire action leads to the next row. The last row has no fire left, so the
    // loop ends with the repair still to be done.
    if (s.fires > 0) workThrough(*hut, act::kActionStopFire);
  }
  EXPECT_EQ(hut->fire.getLiveCount(), 0u);
  // Putting out the fires does not mend the hut: it stays destroyed until the repair is finished.
  EXPECT_TRUE(hut->destroyed);
  workThrough(*hut, act::kActionRepair);
  EXPECT_FALSE(hut->destroyed);
  EXPECT_EQ(hut->firesLeft, 0u);
}

TEST_F(QuestConstructionsTest, TheHutsFireBurnsBelowItsButton) {
  auto* hut = make<Level10QuestHut>(
      "<construction type='quest_burning_hut' destroyed='true' x='8' y='10'/>");
  ASSERT_NE(hut, nullptr);
  const Point button = hut->getActionButtonPosition();
  EXPECT_EQ(hut->fire.x, float(button.x));
  // Screen y grows downwards, so adding 45 pixels puts the fire below the button.
  EXPECT_EQ(hut->fire.y, float(button.y + 45));
  hut->update(0.5f);
  // An active emitter alone does not prove that anything burns; after half a second there must be
  // live particles.
  EXPECT_GT(hut->fire.getLiveCount(), 0u);
}

// --- the quest door ---------------------------------------------------------------

TEST_F(QuestConstructionsTest, AnOrderedDoorIsRefundedAndBecomesScenery) {
  auto* door =
      make<Level30QuestDoor>("<construction type='questdoor2' destroyed='true' x='8' y='10'/>");
  ASSERT_NE(door, nullptr);
  // Enough to pay the price of 10 taken below; the idle worker is there for the order to use.
  level_->stock[kind("wood")] = 20;
  addWorker(6, 12);
  EXPECT_EQ(door->getAvailableActions(), uint32_t(act::kActionDefault));
  EXPECT_EQ(tooltip(*door), "A barred door");
  const int32_t before = level_->stockAmount(kind("wood"));
  ASSERT_TRUE(level_->orderAction(door, act::kActionDefault));
  EXPECT_EQ(level_->stockAmount(kind("wood")), before - 10);
  // One tick after the order the 10 wood is back, 10 to 20, and the door has turned into scenery
  // without a worker having reached it.
  door->tick(0.1f);
  EXPECT_EQ(level_->stockAmount(kind("wood")), before);
  EXPECT_TRUE(door->decoration);
  EXPECT_EQ(door->actionButton, nullptr);
  EXPECT_FALSE(door->running);
  EXPECT_FALSE(door->blown);
  EXPECT_FALSE(door->explosion.isActive());
  // Ten seconds of updates, well past the roughly four seconds that a scripted blast waits before
  // its bang, so a blast started by the order would be heard here.
  for (int i = 0; i < 100; ++i) door->update(0.1f);
  EXPECT_EQ(sound_->count(Level30QuestDoor::kBangSound), 0);
  EXPECT_EQ(tooltip(*door), "A door");  // scenery offers nothing
}

TEST_F(QuestConstructionsTest, TheScriptsBlastShakesTheCameraAndHandsItBackOnce) {
  // The camera's x is handed back held to 0..1: 0.3 stays as it is, 1.4 becomes 1 and -0.5 becomes
  // 0.
  const struct { float cameraX, handedX; } cases[] = {{0.3f, 0.3f}, {1.4f, 1.0f}, {-0.5f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cameraX);
    // The recorder outlives each case's level, so the count is cleared for the bang to be counted
    // per case.
    sound_->forget();
    auto* door =
        make<Level30QuestDoor>("<construction type='questdoor2' destroyed='true' x='8' y='10'/>");
    ASSERT_NE(door, nullptr);
    level_->camera.position = {c.cameraX, 0.5f};
    // Taken before the command, because the command itself moves the sprite on by one frame at
    // once.
    const uint32_t frame = door->mainSprite->getFrame();
    // The arguments are the column, the row and the action. With none the door starts its blast,
    // with no worker and no order.
    ASSERT_TRUE(level_->situations.runCommand("start_unit_action", "8 10 none"));
    EXPECT_EQ(door->mainSprite->getFrame(), frame + 1);
    EXPECT_TRUE(door->explosion.isActive());
    // 39 steps make 3.9 seconds, just short of the delay; the next step of 0.15 brings the total
    // to 4.05 and crosses it.
    for (int i = 0; i < 39; ++i) door->update(0.1f);
    EXPECT_FALSE(door->blown);
    EXPECT_EQ(sound_->count(Level30QuestDoor::kBangSound), 0);
    door->update(0.15f);  // the delay runs out
    EXPECT_TRUE(door->blown);
    EXPECT_EQ(sound_->count(Level30QuestDoor::kBangSound), 1);
    ASSERT_NE(door->mainSprite->animation, nullptr);
    EXPECT_STREQ(door->mainSprite->animation->name.c_str(), Level30QuestDoor::kOpenAnimation);
    EXPECT_EQ(door->getAvailableActions(), 0u);
    EXPECT_TRUE(door->decoration);
    EXPECT_EQ(door->actionButton, nullptr);
    // The clamp is off during the shake, so the camera may swing beyond its usual bounds.
    EXPECT_FALSE(level_->camera.clamp);
    // The expected offsets use the door's own shake value after the update. It also scales both
    // swings, so they fade as it falls: at most 0.1 times shake in x, around the camera's place at
    // the blast, and half that in y, around 0.5.
    const float shake = door->shake;
    EXPECT_NEAR(level_->camera.position.x, c.cameraX + 0.1f * shake * std::cos(100.53097f * shake),
                1e-5f);
    EXPECT_NEAR(level_->camera.position.y, 0.05f * shake * std::sin(150.79645f * shake) + 0.5f,
                1e-5f);
    bool emitterStopped = false;
    // Each update lowers shake, and the value below zero marks the end. The emitter has to stop
    // earlier, while shake is under 0.5 but the camera still moves.
    while (door->shake >= 0.0f) {
      door->update(0.05f);
      if (door->shake < 0.5f) emitterStopped = !door->explosion.isActive();
      // The step that takes shake below zero is left out, since the clamp comes back on in that
      // same update.
      if (door->shake >= 0.0f) {
        EXPECT_FALSE(level_->camera.clamp);
      }
    }
    EXPECT_TRUE(emitterStopped);
    EXPECT_TRUE(level_->camera.clamp);
    EXPECT_FLOAT_EQ(level_->camera.position.x, c.handedX);
    EXPECT_FLOAT_EQ(level_->camera.position.y, 0.0f);
    level_->camera.position = {0.7f, 0.25f};  // the player scrolls on
    // If the door still wrote to the camera after handing it back, these updates would overwrite
    // the player's 0.7.
    for (int i = 0; i < 10; ++i) door->update(0.1f);
    EXPECT_FLOAT_EQ(level_->camera.position.x, 0.7f);
    EXPECT_EQ(sound_->count(Level30QuestDoor::kBangSound), 1);
  }
}

// --- the bridge -------------------------------------------------------------------

TEST_F(QuestConstructionsTest, TheBridgeIsDrawnBackAlongItsAxisByItsShift) {
  // A shift is held to 0..1, so 1.5 reads as 1 and -2 as 0, and a value that is not finite reads
  // as 0. Pixels are cut to whole numbers: a full horizontal shift moves 60 and 15, and half of it
  // 30 and 7, not 7.5. The negative x of the vertical rows means a move to the right.
  const struct {
    const char* type;
    const char* shift;
    float read;
    Point moved;  // pixels up and left of the cell point
  } cases[] = {
      {"bridge1_horizontal", "0.5", 0.5f, {30, 7}},  {"bridge1_horizontal", "1", 1.0f, {60, 15}},
      {"bridge1_horizontal", "1.5", 1.0f, {60, 15}}, {"bridge1_horizontal", "-2", 0.0f, {0, 0}},
      {"bridge1_horizontal", "nan", 0.0f, {0, 0}},   {"bridge1_horizontal", "inf", 0.0f, {0, 0}},
      {"bridge1_vertical", "0.5", 0.5f, {-14, 17}},  {"bridge1_vertical", "0.25", 0.25f, {-7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.shift);
    auto* bridge = make<LevelBridge>(std::string("<construction type='") + c.type +
                                     "' destroyed='true' shift='" + c.shift + "' x='8' y='10'/>");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->shift, c.read);
    EXPECT_EQ(bridge->horizontal, std::strcmp(c.type, "bridge1_vertical") != 0);
    const Point at = LevelGrid::cellPoint({8, 10});
    ASSERT_NE(bridge->mainSprite, nullptr);
    EXPECT_EQ(bridge->mainSprite->positionX, at.x - c.moved.x);
    EXPECT_EQ(bridge->mainSprite->positionY, at.y - c.moved.y);
    const auto* points = GameData::findBuildingActionPoints(c.type);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(bridge->actionPoints.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      // The type's record is shared by its bridges and must stay unchanged; the shift is taken off
      // the bridge's own copy of the points.
      const auto& given = (*points)[i].inTileShift;
      const auto& taken = bridge->actionPoints[i].inTileShift;
      // Only the coordinate along the bridge's axis moves: with a shift of 0.5 a horizontal
      // bridge's points lose 0.5 in x and keep their y.
      EXPECT_FLOAT_EQ(taken.x, bridge->horizontal ? given.x - c.read : given.x);
      EXPECT_FLOAT_EQ(taken.y, bridge->horizontal ? given.y : given.y - c.read);
      // The shift moves the points within their tiles only. The cells still come from the bridge's
      // cell plus the record's offsets.
      EXPECT_EQ(bridge->actionPoints[i].cell,
                (Point{8 + (*points)[i].shift.x, 10 + (*points)[i].shift.y}));
    }
  }
}

TEST_F(QuestConstructionsTest, TheBridgesRepairPriceIsItsOwnAndTheHeadArtefactCutsIt) {
  // Artefact 3 leaves 90 % of the price: 15 * 0.9 is 13.5, cut to 13. Artefact 4 goes into another
  // slot and leaves the price at 15.
  const struct {
    const char* label;
    const char* cost;
    std::vector<int32_t> worn;
    int32_t wood;
  } cases[] = {
      {"no cost child: free", "", {}, 0},
      {"its own price", "<cost wood='15'/>", {}, 15},
      {"artefact 3: 90 %, truncated", "<cost wood='15'/>", {3}, 13},
      {"another artefact", "<cost wood='15'/>", {4}, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Without this the last case would still wear artefact 3 in slot 0 beside its own artefact 4
    // in slot 1, and the price would come out as 13.
    wear({});
    for (int32_t a : c.worn) profileStore().currentUser().equipped[a / 4] = a;
    auto* bridge = make<LevelBridge>(
        std::string(
            "<construction type='bridge1_horizontal' grade='1' destroyed='true' x='8' y='10'>") +
        c.cost + "</construction>");
    ASSERT_NE(bridge, nullptr);
    const act::ActionCost* repair = bridge->getActionCost(act::kActionRepair);
    // Compared by address: the price must be the bridge's own record and not the one its grade
    // shares with others.
    ASSERT_EQ(repair, &bridge->ownRepair);
    EXPECT_EQ(repair->cost.getAmount(kind("wood")), c.wood);
    EXPECT_EQ(repair->cost.getAmount(kind("rocks")), 0);  // the grade record's price is not taken
    EXPECT_TRUE(repair->drop.entries.empty());
    EXPECT_GT(repair->speed, 0.0f);
    // A free repair has to be orderable as well; a price of zero does not mean that there is no
    // action.
    EXPECT_TRUE(repair->isOrderable());
    pugi::xml_document saved;
    pugi::xml_node node = saved.append_child("x");
    ASSERT_TRUE(bridge->saveXML(node));
    EXPECT_STREQ(node.attribute("shift").value(), "0");
    // The cost child is written only for a price above zero, so a free bridge is saved as it was
    // loaded, without one.
    EXPECT_EQ(bool(node.child("cost")), c.wood != 0);
  }
}

TEST_F(QuestConstructionsTest, ARepairedBridgeIsWalkedAcross) {
  // Ground that cannot be walked across columns 5..15 but on the bridge's row.
  std::string ground(LevelGrid::kCellCount, '0');
  // Builds a wall of blocked cells, '1', eleven columns wide with row 10 left open. The bridge
  // stands on cell 10, 10 of that row, so each way from west to east has to cross it.
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    const Point at = LevelGrid::cellCoords(i);
    if (at.y != 10 && at.x >= 5 && at.x <= 15) ground[size_t(i)] = '1';
  }
  auto* bridge = make<LevelBridge>(
      "<navigation>" + ground +
      "</navigation><construction type='bridge1_horizontal' "
      "grade='1' destroyed='true' x='10' y='10'><cost wood='15'/></construction>");
  ASSERT_NE(bridge, nullptr);
  EXPECT_FALSE(bridge->walkable);
  EXPECT_FALSE(bridge->decoration);
  ASSERT_TRUE(LevelGrid::isInside(4, 10) && LevelGrid::isInside(16, 10));
  const int32_t west = LevelGrid::cellIndex(4, 10), east = LevelGrid::cellIndex(16, 10);
  std::vector<int32_t> path;
  // The row itself is open ground, so it is the destroyed bridge that blocks the way.
  EXPECT_FALSE(level_->findPathToCell(west, east, &path));
  workThrough(*bridge, act::kActionRepair);
  EXPECT_FALSE(bridge->destroyed);
  EXPECT_TRUE(bridge->walkable);
  EXPECT_TRUE(bridge->decoration);
  // The repair also has to reach the path graph: the bridge's cell gets a cost of 10, and the same
  // search then succeeds.
  EXPECT_EQ(level_->graphA[LevelGrid::cellIndex(10, 10)].cost, 10);
  EXPECT_TRUE(level_->findPathToCell(west, east, &path));
}

// --- the script's bridges ---------------------------------------------------------

TEST_F(QuestConstructionsTest, TheScriptLaysItsBridgesWithoutWorkers) {
  const struct {
    const char* element;
    const char* animation;  // the level-26 bridge's, by substate
  } cases[] = {
      {"<construction type='quest_bridge1_horizontal' x='10' y='10'/>", nullptr},
      {"<construction type='quest_bridge1_vertical' x='10' y='10'/>", nullptr},
      {"<construction type='quest_bridge2' x='10' y='10'/>", "quest_bridge2_0"},
      {"<construction type='quest_bridge2' substate='1' x='10' y='10'/>", "quest_bridge2_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    // The cases build two different classes, so the common base is asked for here and the casts
    // below tell them apart.
    auto* bridge = make<LevelConstruction>(c.element);
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->decoration);
    EXPECT_FALSE(bridge->walkable);
    // Throws away what was drawn before, so that the next take() holds only the draws of this
    // loop. An unlaid bridge must draw nothing on any of these layers.
    renderer().take();
    for (int32_t layer : {2, 4, 8, 16}) bridge->draw(layer);
    EXPECT_TRUE(renderer().take().empty());
    ASSERT_TRUE(level_->situations.runCommand("start_unit_action", "10 10 none"));
    EXPECT_TRUE(bridge->walkable);
    EXPECT_FALSE(bridge->running);  // no worker action runs
    EXPECT_EQ(level_->graphA[LevelGrid::cellIndex(10, 10)].cost, 10);
    if (auto* quest = dynamic_cast<LevelQuestBridge*>(bridge)) {
      EXPECT_TRUE(quest->placed);
      EXPECT_TRUE(quest->splash.isActive());
      EXPECT_FLOAT_EQ(quest->alpha, 0.0f);
      // The bridge fades in at 2 per second: 0.125 gives 0.25, and a further 0.5 would give 1.25,
      // which is held at 1.
      quest->update(0.125f);
      EXPECT_FLOAT_EQ(quest->alpha, 0.25f);
      quest->update(0.5f);
      EXPECT_FLOAT_EQ(quest->alpha, 1.0f);
    } else {
      auto* laid = dynamic_cast<Level26QuestBridge*>(bridge);
      ASSERT_NE(laid, nullptr);
      EXPECT_TRUE(laid->placed);
      ASSERT_NE(laid->groundSprite->animation, nullptr);
      EXPECT_STREQ(laid->groundSprite->animation->name.c_str(), c.animation);
    }
    bridge->draw(act::kLayerGround);
    EXPECT_FALSE(renderer().take().empty());
    // A repeated command on a laid bridge, here with another action, is still accepted; the check
    // after the loop shows that no case logged a line.
    EXPECT_TRUE(level_->situations.runCommand("start_unit_action", "10 10 repair"));
  }
  EXPECT_TRUE(takeLines().empty());
}

// --- the ceremonial area ----------------------------------------------------------

TEST_F(QuestConstructionsTest, ThePrayersLightShrinksAwayAtTheEnd) {
  auto* area =
      make<LevelCeremonialArea>("<construction type='ceremonialarea' grade='1' x='8' y='10'/>");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->getAvailableActions() & act::kActionDefault, uint32_t(act::kActionDefault));
  ASSERT_NE(area->actionButton, nullptr);
  EXPECT_EQ(area->actionButton->action, uint32_t(act::kActionDefault));
  EXPECT_EQ(tooltip(*area), "Pray here");
  ASSERT_EQ(area->getActionPoints(act::kActionDefault).size(), 2u);
  const auto* points = GameData::findBuildingActionPoints("ceremonialarea");
  // The prayer has its own two points, starting at index 4 of the type's row; the four before them
  // are not offered for it.
  EXPECT_EQ(area->getActionPoints(act::kActionDefault)[0].cell,
            (Point{8 + (*points)[4].shift.x, 10 + (*points)[4].shift.y}));
  area->startAction(act::kActionDefault);
  EXPECT_TRUE(area->praying);
  // The fires start between 0.05 and 0.1 of the progress and the light between 0.5 and 0.75. The
  // light keeps its full size at first, is down to 0.98 at 0.93 and has shrunk to nothing at the
  // end.
  const struct {
    float progress;
    bool fires, light;
    float scale;
  } steps[] = {
      {0.05f, false, false, 1.0f}, {0.1f, true, false, 1.0f},  {0.5f, true, false, 1.0f},
      {0.75f, true, true, 1.0f},   {0.93f, true, true, 0.98f}, {1.0f, true, true, 0.0f},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.progress);
    // The progress is set by hand and then evaluated with a step of zero, so each row is checked
    // at exactly its own value. The update below is given zero for the same reason.
    area->progress = s.progress;
    area->progressAction(act::kActionDefault, 0.0f);
    EXPECT_EQ(area->fires[0].isActive(), s.fires);
    EXPECT_EQ(area->fires[1].isActive(), s.fires);
    EXPECT_EQ(area->light.isActive(), s.light);
    if (s.light) {
      EXPECT_NEAR(area->light.widthScale, s.scale, 1e-4f);
      EXPECT_NEAR(area->light.heightScale, s.scale, 1e-4f);
    }
    area->update(0.0f);
    // The glow rises to 0.5 over the first tenth and has a sine of 0.3 on top. At 0.05 this is
    // 0.25 + 0.204 = 0.454, which times 255 and cut gives 115.
    const float g =
        std::clamp(10.0f * s.progress, 0.0f, 1.0f) * 0.5f + std::sin(15.0f * s.progress) * 0.3f;
    EXPECT_EQ(area->glow.alpha, uint8_t(std::clamp(g * 255.0f, 0.0f, 255.0f)));
  }
  area->finishAction();
  EXPECT_TRUE(area->decoration);
  EXPECT_FALSE(area->praying);
  EXPECT_FALSE(area->light.isActive());
  EXPECT_EQ(area->actionButton, nullptr);
  EXPECT_EQ(tooltip(*area), "");  // scenery
}

TEST_F(QuestConstructionsTest, AFogFightingAreaClearsFogAfterThePrayer) {
  auto* area = make<LevelCeremonialArea>(
      "<construction type='ceremonialarea' grade='1' x='8' y='10' fogfighter='true' "
      "antifogradiusx='4' antifogradiusy='4'/>");
  ASSERT_NE(area, nullptr);
  // The attribute is only remembered at load; the area does not fight fog until the prayer is
  // finished.
  EXPECT_TRUE(area->fogFighterAttribute);
  EXPECT_FALSE(area->fogFighter);
  workThrough(*area, act::kActionDefault);
  EXPECT_TRUE(area->decoration);
  EXPECT_TRUE(area->fogFighter);
  EXPECT_EQ(area->currentAntiFogRadius, (Point{0, 0}));  // grows over a second
  // 1.2 seconds, a little more than the radius needs to grow, so the check also shows that it
  // stops at 4 and does not run past it.
  for (int i = 0; i < 12; ++i) area->tick(0.1f);
  EXPECT_EQ(area->currentAntiFogRadius, (Point{4, 4}));
}

TEST_F(QuestConstructionsTest, AnAreaWithoutItsPrayPointsOffersNoPrayer) {
  // The type row cut back to its first four points.
  std::string text = demoFile("buildings.xml");
  // The two pray points are the fifth and sixth of the row. Without them the count falls below the
  // 6 that a prayer needs.
  for (const char* priority : {"priority=\"1\"/>", "priority=\"2\"/>"}) {
    const std::string line = std::string("animationname=\"pray\" ") + priority;
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    // Goes back from the match to the start of its element and erases through the line break, so
    // that the rest of the XML stays well formed.
    const size_t start = text.rfind("<actionpoint", at);
    text.erase(start, text.find('\n', at) + 1 - start);
  }
  files_.replace("buildings.xml", text);
  // The building data is already loaded, so it has to be freed and read again for the shortened
  // row to count, and this must happen before the level is made.
  GameData::free();
  ASSERT_TRUE(GameData::load());
  // Drops the lines logged by the reload, so that the first line taken below comes from making the
  // area.
  takeLines();
  auto* area =
      make<LevelCeremonialArea>("<construction type='ceremonialarea' grade='1' x='8' y='10'/>");
  ASSERT_NE(area, nullptr);
  const std::vector<std::string> said = takeLines();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said[0].find("fewer than 6; no prayer"), std::string::npos) << said[0];
  EXPECT_EQ(area->getAvailableActions() & act::kActionDefault, 0u);
  EXPECT_TRUE(area->getActionPoints(act::kActionDefault).empty());
  EXPECT_EQ(area->actionButton, nullptr);
  // With no prayer on offer, a direct order for it has to be refused too.
  EXPECT_FALSE(level_->orderAction(area, act::kActionDefault));
}

// --- malformed nodes ----------------------------------------------------------------

// A file of malformed quest-construction nodes loads; shifts are finite and within
// 0..1, and every object works through every action it offers without a fault.
TEST_F(QuestConstructionsTest, MalformedNodesLoadBounded) {
  // Built without make(), since the nodes come from a file on disk that is placed among the test
  // files under a level's name.
  level_ = std::make_unique<Level>();
  files_.replace("levels/malformed.xml",
                 readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                              "/tests/orvu/objects/malformed/quest_constructions.xml"));
  ASSERT_TRUE(level_->load("levels/malformed.xml"));
  level_->state = kLevelPlaying;
  // Twelve objects have to come out of the load, malformed values or not.
  EXPECT_EQ(level_->objects.size(), 12u);
  for (GameLevelObject* object : level_->objects) {
    if (auto* bridge = dynamic_cast<LevelBridge*>(object)) {
      EXPECT_TRUE(std::isfinite(bridge->shift));
      EXPECT_GE(bridge->shift, 0.0f);
      EXPECT_LE(bridge->shift, 1.0f);
      EXPECT_LE(bridge->actionPoints.size(), 2u);
    }
    object->unreachable = false;
    // Read once before any work: the loop goes through the actions offered at the start, even when
    // finishing one of them changes what the object offers.
    const uint32_t offered = object->getAvailableActions();
    // Tries one action bit at a time, from the lowest up to kActionProduce8.
    for (uint32_t bit = 1; bit <= act::kActionProduce8; bit <<= 1) {
      if ((offered & bit) == 0) continue;
      workThrough(*object, bit);
      object->update(0.05f);
      object->tick(0.05f);
    }
    // Starts the none action on each object as well, then runs ten seconds of updates, time enough
    // for a door's delay and shake to end. That is why the camera's clamp must be on again at the
    // close.
    object->startAction(act::kActionNone);
    for (int i = 0; i < 100; ++i) object->update(0.1f);
  }
  EXPECT_TRUE(level_->camera.clamp);
}

}  // namespace
}  // namespace orvu::test
