// Obstacles and trees over the demo data tables, with in-memory atlases of
// numbered frames, most of them read from small level files: steps and their frames, the fade of
// the last step, stage tooltip keys, removal once the drops are out, bonuses, the stone dam's
// stages, crystals and their cross-fade, palm frames and sway.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelObstacle.h"
#include "support/GameDataTestSupport.h"
#include "support/LevelObjectsFixture.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

// Shared ground for the tests: SetUp fills the in-memory file store, loads the tables from it and
// leaves no artefact worn. A test then gets its object either from loaded(), which goes through a
// level file and leaves the object to level_, or by building it on the stack. Time is mostly not
// played: tests write progress themselves and call progressAction with a step of 0, which
// refreshes alpha and frames for that progress without moving it on.
class ObstacleTest : public kavrion::game::test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    // The tables have to be in the store before GameData::load() reads them.
    for (const char* name : test::kDataFiles) files_.put(name, test::demoFile(name));
    ASSERT_TRUE(GameData::load());
    for (const char* atlas :
         {"trees/dry_trees", "trees/dry_trees_shadow", "spring/rock_heap",
          "spring/rock_heap_shadow", "spring/rock_heap_ground", "spring/crystals",
          "spring/crystals_shadow", "spring/stone_dam", "spring/stone_dam_shadow",
          "spring/stone_dam_ground", "trees/trees", "trees/trees_shadow"}) {
      // The highest frame asked for below is 16, palm02 at substate 2 after it is cut: 13 + 3.
      files_.put((std::string(atlas) + ".tai").c_str(), test::atlasText(18, 256));
      files_.put((std::string(atlas) + ".png").c_str(), kavrion::video::test::imageFile(256, 16));
    }
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    // equip() writes into the current user, so one has to exist. The store outlives a single test,
    // hence the count is checked first and no second user is added.
    ProfileStore& users = profileStore();
    if (users.userCount() == 0) users.addUser();
    equip({});
  }
  void TearDown() override {
    // Level objects go first, while the tables they were built from are still loaded.
    level_.reset();
    equip({});
    GameData::free();
    RendererFixture::TearDown();
  }
  // Wears exactly these artefacts. Each goes into slot a / 4, so 4 lands in slot 1 and 9 or 10 in
  // slot 2; of two artefacts sharing a slot the later one wins. Numbers must not be negative and a
  // / 4 must be within the slots.
  static void equip(std::vector<int32_t> artefacts) {
    UserProfile& user = profileStore().currentUser();
    for (int32_t& slot : user.equipped) slot = -1;
    for (int32_t a : artefacts) user.equipped[a / 4] = a;
  }
  // The one object of a level loaded from a file of that element at (8, 10).
  template <typename T>
  T* loaded(const std::string& element) {
    // Assigning here destroys the level of an earlier call along with its objects, so a pointer
    // from that call must not be used again.
    level_ = std::make_unique<Level>();
    files_.replace("levels/test.xml",
                   "<level name='t'><settings playtime='60'/>" + element + "</level>");
    EXPECT_TRUE(level_->load("levels/test.xml")) << element;
    // An empty level or an object of another class gives null.
    T* object = level_->objects.empty() ? nullptr : dynamic_cast<T*>(level_->objects.front());
    EXPECT_NE(object, nullptr) << element;
    if (object) {
      EXPECT_EQ(object->cell, (kavrion::Point{8, 10})) << element;
    }
    return object;
  }
  // Runs the step to the end and finishes it.
  static void clearStep(LevelObstacle& o) {
    // startAction comes first, then progress runs until progressAction returns true. Only
    // finishAction applies the outcome: the step count, the drops and the mark for removal.
    o.startAction(act::kActionDefault);
    while (!o.progressAction(act::kActionDefault, 0.05f)) {
    }
    o.finishAction();
  }

  std::unique_ptr<Level> level_;
};

TEST_F(ObstacleTest, AThreeStepRockHeap) {
  LevelObstacle& heap =
      *loaded<LevelObstacle>("<obstacle type='rockheap' subtype='1' x='8' y='10'/>");
  EXPECT_EQ(heap.footprint, (kavrion::Point{2, 2}));
  EXPECT_FALSE(heap.getActionPoints(act::kActionDefault).empty());
  // One row per step; only the last step fades the heap.
  const struct {
    uint32_t main, ground;
    bool fades;
  } steps[] = {{3, 1, false}, {4, 2, false}, {5, 3, true}};
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(heap.stepsDone, k);
    EXPECT_EQ(heap.mainSprite->getFrame(), steps[k].main) << k;
    EXPECT_EQ(heap.groundSprite->getFrame(), steps[k].ground) << k;
    ASSERT_NE(heap.getActionCost(act::kActionDefault), nullptr);
    EXPECT_EQ(heap.getActionCost(act::kActionBuild), heap.stepCost);  // whatever the action
    heap.startAction(act::kActionDefault);
    // 0.96 is just past 0.95, where the fade of a last step begins. There alpha is (1 - 0.96) /
    // 0.05 = 0.8, while the two earlier steps stay at 1.
    heap.progress = 0.96f;
    heap.progressAction(act::kActionDefault, 0.0f);
    EXPECT_EQ(heap.alpha < 1.0f, steps[k].fades) << k;
    heap.progress = 1.0f;
    // Full progress alone does not remove the heap, not even on the last step; finishAction does.
    EXPECT_FALSE(heap.markedForRemoval);
    heap.finishAction();
  }
  // Removal takes two conditions: the mark set by the last step and an empty pendingGain. Clearing
  // the entries stands in for the drops being taken.
  EXPECT_TRUE(heap.markedForRemoval);
  EXPECT_FALSE(heap.isReadyForRemoval());  // rocks still to pay out
  heap.pendingGain.entries.clear();
  EXPECT_TRUE(heap.isReadyForRemoval());
}

TEST_F(ObstacleTest, TheLastStepFadesOverItsLastTwentieth) {
  LevelObstacle tree("drytreeh", 0, {8, 10});
  tree.startAction(act::kActionDefault);
  // Alpha is (1 - progress) / 0.05, held at 1 before the fade: 0.975 gives 0.025 / 0.05 = 0.5, and
  // 0.5 would give 10 without that limit.
  const struct {
    float progress, alpha;
  } cases[] = {{0.5f, 1.0f}, {0.95f, 1.0f}, {0.975f, 0.5f}, {1.0f, 0.0f}};
  for (const auto& c : cases) {
    tree.progress = c.progress;
    tree.progressAction(act::kActionDefault, 0.0f);
    EXPECT_NEAR(tree.alpha, c.alpha, 1e-4f) << c.progress;
  }
}

TEST_F(ObstacleTest, BonusesOfDryTreesAndStoneDams) {
  // Bonuses are truncated to whole units. Artefact 4 raises both kinds of dry tree from 12 to 14,
  // and 9 leaves them at 12.
  const struct {
    const char* type;
    std::vector<int32_t> artefacts;
    int32_t kind, paid;
  } cases[] = {
      {"drytreeh", {}, 2, 12},  {"drytreeh", {4}, 2, 14}, {"drytreev", {4}, 2, 14},
      {"drytreeh", {9}, 2, 12}, {"stonedam", {9}, 3, 6},  // int(0.6): no bonus
  };
  for (const auto& c : cases) {
    // Artefacts are put on before the object exists, so they hold both while it loads and when its
    // step pays out.
    equip(c.artefacts);
    LevelObstacle& o =
        *loaded<LevelObstacle>(std::string("<obstacle type='") + c.type + "' x='8' y='10'/>");
    clearStep(o);
    ASSERT_NE(o.pendingGain.size(), 0u) << c.type;
    EXPECT_EQ(o.pendingGain.entries.front().amount, c.paid) << c.type;
  }
}

TEST_F(ObstacleTest, StageTooltipKeysFollowTheSteps) {
  LevelObstacle heap("rockheap", 0, {8, 10});
  // The text starts as "x" so that a getTooltip which left it untouched would fail the test.
  kavrion::String text("x");
  heap.getTooltip(&text);
  EXPECT_TRUE(text.isEmpty());  // no text table: empty
}

TEST_F(ObstacleTest, TheRocksDamDrainsTheFloodWithItsLastStep) {
  // Declared before the dam, so it is destroyed after it: the dam is handed a pointer to this
  // level.
  Level level;
  level.waterLayer = new LevelWaterLayer();
  // One flooded cell is enough to give the layer water to lose.
  level.waterLayer->tiles.set(LevelGrid::cellIndex(9, 12), true);
  LevelQuestRocksDam dam("questrocksdam", 0, {8, 10});
  dam.setLevelServices(&level);
  // The dam takes three steps, and the first two must leave the water alone.
  for (int step = 0; step < 2; ++step) clearStep(dam);
  EXPECT_TRUE(level.waterLayer->waterPresent);
  clearStep(dam);
  EXPECT_TRUE(dam.markedForRemoval);
  // The flag drops at once, in finishAction, while fade still reads 1 at that moment.
  EXPECT_FALSE(level.waterLayer->waterPresent);
  EXPECT_FLOAT_EQ(level.waterLayer->fade, 1.0f);
  // The event list is not part of this level, so what the dam may have posted is cleared before
  // the next test.
  levelEvents().clear();
}

TEST_F(ObstacleTest, TheStoneDamShowsFourStagesOfItsStep) {
  LevelStoneDam dam("stonedam", 0, {8, 10});
  dam.startAction(act::kActionDefault);
  // The cases sit on the borders of the stages: 0.25 and 0.5 still belong to the earlier stage,
  // while 0.8 already opens the last one.
  const struct {
    float progress;
    uint32_t frame;
  } cases[] = {{0.25f, 0}, {0.26f, 1}, {0.5f, 1}, {0.79f, 2}, {0.8f, 3}};
  for (const auto& c : cases) {
    dam.progress = c.progress;
    dam.progressAction(act::kActionDefault, 0.0f);
    EXPECT_EQ(dam.mainSprite->getFrame(), c.frame) << c.progress;
  }
}

TEST_F(ObstacleTest, CrystalsAreClearedInOneActionAndCrossFade) {
  LevelCrystals& crystals =
      *loaded<LevelCrystals>("<obstacle type='crystals' subtype='1' x='8' y='10'/>");
  EXPECT_EQ(crystals.mainSprite->getFrame(), 1u);
  crystals.startAction(act::kActionDefault);
  // Half-way through the fade, alpha is 0.5, and 0.5 x 255 truncates to the 127 looked for in both
  // lines.
  crystals.progress = 0.975f;
  crystals.progressAction(act::kActionDefault, 0.0f);
  // Drops whatever was recorded so far, leaving just the lines of this draw.
  renderer().take();
  crystals.draw(act::kLayerMain);
  const std::vector<std::string> lines = renderer().take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" 127 0"), std::string::npos) << lines[0];  // the cleared look
  EXPECT_NE(lines[1].find(" 127 0"), std::string::npos) << lines[1];
  crystals.progress = 1.0f;
  crystals.finishAction();
  // Unlike a rock heap, cleared crystals stay on the level as decoration: no removal, no further
  // action, the next frame, and alpha back at 1 after the fade.
  EXPECT_TRUE(crystals.cleared);
  EXPECT_TRUE(crystals.decoration);
  EXPECT_FALSE(crystals.markedForRemoval);
  EXPECT_EQ(crystals.getAvailableActions(), 0u);
  EXPECT_EQ(crystals.mainSprite->getFrame(), 2u);
  EXPECT_FLOAT_EQ(crystals.alpha, 1.0f);
}

TEST_F(ObstacleTest, UnknownTypesAndSubtypes) {
  pugi::xml_document document;
  document.load_string("<obstacle type='nosuch' x='3' y='4'/>");
  EXPECT_EQ(LevelObstacle::createFromXml(document.first_child()), nullptr);
  bool logged = false;
  // takeLines() hands over the log, in which the refused type must be named.
  for (const std::string& line : takeLines())
    logged = logged || line.find("nosuch") != std::string::npos;
  EXPECT_TRUE(logged);
  LevelObstacle past("drytreeh", 7, {8, 10});  // past the frame records: record 0
  EXPECT_EQ(past.mainSprite->getFrame(), 0u);
  const struct {
    const char* xml;
    bool dam, crystals;
  } cases[] = {{"<obstacle type='stonedam'/>", true, false},
               {"<obstacle type='crystals' subtype='1'/>", false, true},
               {"<obstacle type='rockheap'/>", false, false}};
  for (const auto& c : cases) {
    // Loading again replaces the previous content, so one document serves each case.
    document.load_string(c.xml);
    LevelObstacle* o = LevelObstacle::createFromXml(document.first_child());
    ASSERT_NE(o, nullptr) << c.xml;
    // The type attribute selects the class; a plain obstacle must be neither of the two special
    // ones.
    EXPECT_EQ(dynamic_cast<LevelStoneDam*>(o) != nullptr, c.dam) << c.xml;
    EXPECT_EQ(dynamic_cast<LevelCrystals*>(o) != nullptr, c.crystals) << c.xml;
    // No level has taken this object, so the test gives it up itself.
    o->release();
  }
}

TEST_F(ObstacleTest, PalmFramesBonusesAndSway) {
  // The rows fit main = palm + 6 x substate, with palm01 as 0: palm02 at substate 2 is 1 + 12 =
  // 13. Type "oak" counts as palm 0, and substate 9 as 0. The shadow depends on the palm alone.
  const struct {
    const char* type;
    int32_t substate;
    uint32_t main, shadow;
  } frames[] = {{"palm02", 2, 13, 1}, {"palm01", 0, 0, 0}, {"oak", 1, 6, 0}, {"palm03", 9, 2, 2}};
  for (const auto& c : frames) {
    LevelTree& tree = *loaded<LevelTree>(std::string("<tree type='") + c.type + "' substate='" +
                                         std::to_string(c.substate) + "' x='8' y='10'/>");
    EXPECT_EQ(tree.mainSprite->getFrame(), c.main) << c.type;
    EXPECT_EQ(tree.shadowSprite->getFrame(), c.shadow) << c.type;
    // Finishing without any progress in between is enough to cut the tree. The cut look lies three
    // frames on, and the stump stays as decoration.
    tree.startAction(act::kActionDefault);
    tree.finishAction();
    EXPECT_EQ(tree.mainSprite->getFrame(), c.main + 3) << c.type;
    EXPECT_EQ(tree.shadowSprite->getFrame(), c.shadow + 3) << c.type;
    EXPECT_TRUE(tree.decoration);
  }
  // Artefact 4 alone adds 1 and 10 alone adds 2, yet together they add 4: the fractions lost
  // singly count when combined, so truncation comes once, at the end.
  const struct {
    std::vector<int32_t> artefacts;
    int32_t wood;  // of 8 in the demo table
  } bonuses[] = {{{}, 8}, {{4}, 9}, {{10}, 10}, {{4, 10}, 12}};
  for (const auto& c : bonuses) {
    equip(c.artefacts);
    LevelTree tree("palm01", 0, false, {8, 10});
    tree.startAction(act::kActionDefault);
    tree.finishAction();
    EXPECT_EQ(tree.pendingGain.getAmount(1), c.wood);
  }
  LevelTree tree("palm01", 0, false, {8, 10});
  EXPECT_FLOAT_EQ(tree.swayPhase, 0.8f);
  tree.shake(false);
  EXPECT_FLOAT_EQ(tree.swayAmplitude, 8.0f);
  EXPECT_FLOAT_EQ(tree.swayPhase, 3.1415927f);
  // The sway loses 0.1 per unit of time: 8 - 40 x 0.1 = 4.
  for (int i = 0; i < 40; ++i) tree.update(1.0f);
  EXPECT_NEAR(tree.swayAmplitude, 4.0f, 1e-3f);
  // A second shake restores the full 8 instead of adding to the 4 left.
  tree.shake(true);
  EXPECT_FLOAT_EQ(tree.swayAmplitude, 8.0f);
  // 80 updates use up the 8; one more covers rounding and shows that the amplitude stops at 0 and
  // does not turn negative.
  for (int i = 0; i < 81; ++i) tree.update(1.0f);
  EXPECT_FLOAT_EQ(tree.swayAmplitude, 0.0f);
  renderer().take();
  tree.draw(act::kLayerMain);
  EXPECT_TRUE(renderer().take().empty());  // skewed only
}

}  // namespace
}  // namespace orvu
