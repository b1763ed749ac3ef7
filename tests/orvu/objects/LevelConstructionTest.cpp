// Constructions on levels read from small XML texts over the demo data tables:
// the artefact-adjusted costs, the actions offered by state and level, and the
// life cycle (build, upgrade, repair, damage, regeneration, frames and their
// blend, the loop sound, saving).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/sound/Instance.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/hud/ObjectInterfaceParts.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelInterface.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using act::ResourceList;
using kavrion::Point;

constexpr const char* kLoop = "sound/construct_repair_loop.ogg";

// Counts the menus the level asks to close.
class MenuWatch : public LevelInterface {
 public:
  void openMenu(GameLevelObject&) override {}
  void objectRemoved(const GameLevelObject&) override {}
  // The one callback that counts; it comes when a menu's object can no longer be used.
  void objectLocked(const GameLevelObject&) override { ++closed; }
  void levelCompleted() override {}
  void playStarting() override {}
  void levelDeleted(const Level&) override {}
  int closed = 0;
};

// Runs constructions under chosen artefacts and maximum grades. The artefacts are in the shared
// profile and the makers are global, so TearDown resets both for the tests that follow.
class ConstructionTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    hud::installObjectInterfaceMakers();  // buttons and flags in the interface's look
    for (const char* name : {kLoop, "sound/construct_finish.ogg", "sound/building_destroy.ogg"})
      files_.replace(name, "ogg");
  }
  void TearDown() override {
    // The level has to go here and not with the members: menus_ is declared after level_ and so
    // destroyed before it, which would leave the level's ui pointing at a dead object.
    level_.reset();
    equip({});
    setObjectInterfaceMakers({});
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  static void equip(const std::vector<int32_t>& artefacts) {
    UserProfile& user = profileStore().currentUser();
    // Empties every slot first, so artefacts of the row before do not stay on.
    for (int32_t& slot : user.equipped) slot = -1;
    // Four numbers share a slot: 3 goes to slot 0, 7 to 1, 14 to 3 and 21 to 5. Of two artefacts
    // for one slot the later one stays.
    for (int32_t a : artefacts) user.equipped[a / 4] = a;
  }
  static int32_t kind(const char* name) { return GameData::resourceKind(name); }
  static ResourceList list(std::initializer_list<std::pair<const char*, int32_t>> amounts) {
    ResourceList made;
    for (const auto& a : amounts) made.add({kind(a.first), a.second}, true);
    return made;
  }
  static ResourceList costOf(LevelConstruction& c, uint32_t action, bool drop = false) {
    const act::ActionCost* cost = c.getActionCost(action);
    // An action without a cost compares as an empty list, which is how a row expects that none is
    // offered.
    if (!cost) return {};
    ResourceList out = drop ? cost->drop : cost->cost;
    // Works on a copy, so the construction's own lists keep their order and content.
    out.normalise();
    return out;
  }
  // A level of the elements with the maximum grades, the construction its first;
  // a second hut further on, so that a hut may be torn down.
  LevelConstruction* load(const std::string& body, const std::string& grades = "hut='3'") {
    // Replaces the level before and deletes its objects, so a construction from an earlier load is
    // gone after this call.
    level_ = std::make_unique<Level>();
    // Set before loading, so that the level has its interface from the first object on.
    level_->ui = &menus_;
    const bool loaded = loadLevel(*level_, "<maximum_grade " + grades + "/>" + body +
                                               "<construction type='hut' grade='1' x='22' y='16'/>");
    EXPECT_TRUE(loaded);
    for (GameLevelObject* object : level_->objects) {
      auto* made = dynamic_cast<LevelConstruction*>(object);
      // The construction under test is recognised by its cell (8, 10); the hut added at (22, 16)
      // is never returned. Null means that nothing was made there.
      if (made && made->cell == Point{8, 10}) return made;
    }
    return nullptr;
  }
  // The running action forward to the progress.
  static void progressTo(LevelConstruction& c, float progress) {
    // progressAction takes seconds and multiplies them by the speed, so the missing progress is
    // divided by it: from 0.5 to 1 at speed 0.25 takes 2 seconds. The artefact for the feet would
    // add its 5 % on top, so the target is met only without it.
    const float speed = c.runningCost ? c.runningCost->speed : 1.0f;
    c.progressAction(c.runningAction, (progress - c.progress) / speed);
  }

  std::unique_ptr<Level> level_;
  MenuWatch menus_;
  RecordingSound* sound_ = nullptr;
};

TEST_F(ConstructionTest, CostsFollowTheArtefactsWorn) {
  // The discounts add up and are then applied once: 10 % and 40 % leave 50 %, not 0.9 x 0.6 = 54
  // %. The statue's upgrade of 40 rocks thus costs 20 with both, where 54 % would give 21. Amounts
  // are cut, so 90 % of 25 wood is 22. What tearing down returns is not reduced.
  const struct {
    const char* label;
    std::vector<int32_t> artefacts;
    const char* type;
    uint32_t grade;
    ResourceList repair, upgrade, destroyDrop;
  } cases[] = {
      {"none", {}, "hut", 1, list({{"wood", 7}}), list({{"wood", 25}, {"rocks", 10}}),
       list({{"wood", 7}})},
      {"head: 90 %, truncated", {3}, "hut", 1, list({{"wood", 6}}),
       list({{"wood", 22}, {"rocks", 9}}), list({{"wood", 7}})},
      {"neck alone spares a hut", {7}, "hut", 2, list({{"wood", 12}, {"rocks", 5}}),
       list({{"wood", 35}, {"rocks", 25}, {"oil", 5}}), list({{"wood", 12}, {"rocks", 5}})},
      {"neck: the statue at 60 %", {7}, "orvu", 1, list({{"rocks", 9}, {"mana", 3}}),
       list({{"rocks", 24}, {"mana", 12}}), list({{"rocks", 15}, {"mana", 5}})},
      {"head and neck: the statue at 50 %", {3, 7}, "orvu", 1, list({{"rocks", 7}, {"mana", 2}}),
       list({{"rocks", 20}, {"mana", 10}}), list({{"rocks", 15}, {"mana", 5}})},
      // Grade 3 refunds its destroy cost (none), the grade-1 build and the
      // upgrades to grades 2 and 3.
      {"right hand: tearing down refunds", {14}, "hut", 3,
       list({{"wood", 17}, {"rocks", 12}, {"oil", 2}}), {},
       list({{"wood", 75}, {"rocks", 35}, {"oil", 5}})},
  };
  for (const auto& c : cases) {
    equip(c.artefacts);
    LevelConstruction* made = load(std::string("<construction type='") + c.type + "' grade='" +
                                       std::to_string(c.grade) + "' x='8' y='10'/>",
                                   "hut='3' orvu='3'");
    ASSERT_NE(made, nullptr) << c.label;
    EXPECT_EQ(costOf(*made, act::kActionRepair), c.repair) << c.label;
    EXPECT_EQ(costOf(*made, act::kActionUpgrade), c.upgrade) << c.label;
    // For the hut of grade 3 the refund adds up to 15 + 25 + 35 = 75 wood, 10 + 25 = 35 rocks and
    // 5 oil.
    EXPECT_EQ(costOf(*made, act::kActionDestroy, true), c.destroyDrop) << c.label;
    // Nothing but the amounts changes.
    const BuildingGameplay* row = GameData::findBuildingGrade(c.type, c.grade);
    EXPECT_EQ(made->getActionCost(act::kActionRepair)->speed, row->repair.speed) << c.label;
    EXPECT_EQ(made->getActionCost(act::kActionRepair)->workers, row->repair.workers) << c.label;
  }
}

TEST_F(ConstructionTest, FeetSpeedAllBuildingWorkButTearingDown) {
  const struct {
    std::vector<int32_t> artefacts;
    uint32_t action;
    float factor;
  } cases[] = {{{}, act::kActionUpgrade, 1.0f},
               {{21}, act::kActionUpgrade, 1.05f},
               {{21}, act::kActionBuild, 1.05f},
               {{21}, act::kActionDestroy, 1.0f}};
  for (const auto& c : cases) {
    equip(c.artefacts);
    LevelConstruction* hut = load("<construction type='hut' grade='1' x='8' y='10'/>");
    ASSERT_NE(hut, nullptr);
    // The action is started directly, without asking whether it is offered, so even a build runs
    // on a hut that already stands.
    hut->startAction(c.action);
    // The running cost keeps the table's speed; the artefact's 5 % comes in only when progress is
    // made.
    const float speed = hut->runningCost->speed;
    hut->progressAction(c.action, 0.1f);
    EXPECT_FLOAT_EQ(hut->progress, 0.1f * speed * c.factor) << c.action;
    // Ends the work before the next row replaces the level.
    hut->stopAction();
  }
}

TEST_F(ConstructionTest, ActionsByStateAndLevel) {
  // A maximum of 0 means that the level does not allow the type: an intact building then offers
  // nothing, not even tearing down, and a ruin only its repair.
  const struct {
    const char* label;
    bool destroyed;
    uint32_t grade;
    int32_t maximum;  // the level's for the bakery
    uint32_t offered;
  } cases[] = {
      {"intact below the maximum", false, 1, 3, act::kActionDestroy | act::kActionUpgrade},
      {"intact at the maximum", false, 3, 3, act::kActionDestroy},
      {"intact, type not allowed", false, 1, 0, 0},
      {"destroyed", true, 2, 3, act::kActionRepair | act::kActionDestroy},
      {"destroyed, type not allowed: repair alone", true, 1, 0, act::kActionRepair},
  };
  for (const auto& c : cases) {
    LevelConstruction* bakery =
        load(std::string("<construction type='bakery' grade='") + std::to_string(c.grade) +
                 "' destroyed='" + (c.destroyed ? "true" : "false") + "' x='8' y='10'/>",
             "bakery='" + std::to_string(c.maximum) + "'");
    ASSERT_NE(bakery, nullptr) << c.label;
    // The bakery's orders are its own test's.
    constexpr uint32_t kOrders = 0x1FF00;
    // The mask takes out bits 8 to 16 and leaves the general actions.
    EXPECT_EQ(bakery->getAvailableActions() & ~kOrders, c.offered) << c.label;
    // Only a ruin that can do nothing but be repaired shows the repair button.
    const bool button = c.offered == act::kActionRepair;
    // A ruin that can also be torn down has two actions to choose from and gets no button.
    ASSERT_EQ(bakery->actionButton != nullptr, button) << c.label;
    if (button) {
      EXPECT_EQ(bakery->actionButton->action, uint32_t(act::kActionRepair));
    }
  }
}

TEST_F(ConstructionTest, DamageEqualToTheLifeDestroysOnce) {
  LevelConstruction* hut = load("<construction type='hut' grade='1' x='8' y='10'/>");
  ASSERT_NE(hut, nullptr);
  EXPECT_EQ(hut->life, 100.0f);
  EXPECT_FALSE(hut->damage(40.0f));
  EXPECT_EQ(hut->life, 60.0f);
  // Each hit sets the delay to the grade's full timeout of 7 seconds.
  EXPECT_EQ(hut->regenerationDelay, 7.0f);
  // Something has to be running, to show that destruction stops it.
  hut->startAction(act::kActionUpgrade);
  // Exactly the remaining life: reaching 0 already destroys.
  EXPECT_TRUE(hut->damage(60.0f));
  EXPECT_TRUE(hut->destroyed);
  EXPECT_FALSE(hut->running);  // the running upgrade stopped
  EXPECT_EQ(menus_.closed, 1);
  EXPECT_EQ(sound_->count("sound/building_destroy.ogg"), 1);
  // On the ruin damage only restarts the delay.
  hut->regenerationDelay = 1.0f;
  // Returns true again, since the building is a ruin, but the menu and the sound must not be
  // triggered a second time.
  EXPECT_TRUE(hut->damage(5.0f));
  EXPECT_EQ(hut->regenerationDelay, 7.0f);
  EXPECT_EQ(hut->life, 0.0f);
  EXPECT_EQ(menus_.closed, 1);
  EXPECT_EQ(sound_->count("sound/building_destroy.ogg"), 1);
  // A ruin does not regenerate; the repaired one does, from 0, after the delay.
  hut->tick(10.0f);
  EXPECT_EQ(hut->life, 0.0f);
  // The repair clears the flag but gives no life back; that is left to the regeneration.
  hut->startAction(act::kActionRepair);
  progressTo(*hut, 1.0f);
  hut->finishAction();
  EXPECT_FALSE(hut->destroyed);
  EXPECT_EQ(hut->life, 0.0f);
  // The full delay of 7 seconds applies after the repair, although ten seconds passed on the ruin.
  // These 6 leave 1.
  hut->tick(6.0f);
  EXPECT_EQ(hut->life, 0.0f);
  hut->tick(2.0f);  // one second past the delay at 6 points a second
  // The tick that ends the delay counts as a whole: 2 x 6 = 12, not 6 for the one second past it.
  EXPECT_FLOAT_EQ(hut->life, 12.0f);
  // 100 x 6 would be far too much, so the life has to stop at the grade's maximum.
  hut->tick(100.0f);
  EXPECT_EQ(hut->life, 100.0f);
}

TEST_F(ConstructionTest, FlashTintFadesFromLightRed) {
  LevelConstruction* hut = load("<construction type='hut' grade='1' x='8' y='10'/>");
  ASSERT_NE(hut, nullptr);
  hut->damage(1.0f);
  // The flash lasts one second. Half-way green and blue are at 0xBF and rise further, while red
  // and alpha stay full throughout.
  hut->tick(0.5f);
  EXPECT_EQ(hut->getTintColor(), 0xFFFFBFBFu);
  hut->tick(0.5f);
  EXPECT_EQ(hut->getTintColor(), 0xFFFFFFFFu);
}

TEST_F(ConstructionTest, FramesFollowTheProgress) {
  // The hut's substate 0: grade g is frame g, the ruin of grade 1 frame 4. The
  // next frame blends in over the last quarter of a step.
  const struct {
    const char* label;
    uint32_t grade;
    bool destroyed;
    uint32_t action;
    float progress;
    uint32_t frame;
    int32_t partner;  // -1: none
    float blend;
  } cases[] = {
      {"build at 0", 1, false, act::kActionBuild, 0.0f, 0, -1, 0.0f},
      {"build at 0.5", 1, false, act::kActionBuild, 0.5f, 0, -1, 0.0f},
      {"build at 0.9", 1, false, act::kActionBuild, 0.9f, 0, 1, 0.6f},
      {"build at 1", 1, false, act::kActionBuild, 1.0f, 1, -1, 0.0f},
      {"upgrade at 0", 1, false, act::kActionUpgrade, 0.0f, 1, -1, 0.0f},
      {"upgrade at 0.5", 1, false, act::kActionUpgrade, 0.5f, 1, -1, 0.0f},
      {"upgrade at 1", 1, false, act::kActionUpgrade, 1.0f, 2, -1, 0.0f},
      {"repair at 0", 1, true, act::kActionRepair, 0.0f, 4, -1, 0.0f},
      {"repair at 0.5", 1, true, act::kActionRepair, 0.5f, 4, -1, 0.0f},
      {"repair at 1", 1, true, act::kActionRepair, 1.0f, 1, -1, 0.0f},
  };
  for (const auto& c : cases) {
    LevelConstruction* hut =
        load(std::string("<construction type='hut' grade='") + std::to_string(c.grade) +
             "' destroyed='" + (c.destroyed ? "true" : "false") + "' x='8' y='10'/>");
    ASSERT_NE(hut, nullptr) << c.label;
    hut->startAction(c.action);
    // A progress of 0 still calls progressAction, with no time, so the frames are set for the
    // start of the work too.
    progressTo(*hut, c.progress);
    EXPECT_EQ(hut->mainSprite->getFrame(), c.frame) << c.label;
    // The shadow has to change together with the building, or it would show another grade's
    // outline.
    EXPECT_EQ(hut->shadowSprite->getFrame(), c.frame) << c.label;
    if (c.partner < 0) {
      EXPECT_EQ(hut->blendPartner, nullptr) << c.label;
    } else {
      ASSERT_NE(hut->blendPartner, nullptr) << c.label;
      EXPECT_EQ(hut->blendPartner->frame.spriteFrame, uint32_t(c.partner)) << c.label;
      // Compared with a tolerance, because the progress went through a division and a
      // multiplication by the speed.
      EXPECT_NEAR(hut->blendFactor, c.blend, 1e-5f) << c.label;
    }
  }
}

TEST_F(ConstructionTest, BlendedFramesAreDrawnWeighed) {
  LevelConstruction* hut = load("<construction type='hut' grade='1' x='8' y='10'/>");
  ASSERT_NE(hut, nullptr);
  hut->startAction(act::kActionBuild);
  // Inside the last quarter of the build, where frame 1 blends into frame 0.
  progressTo(*hut, 0.9f);
  renderer().take();
  // Leaves only the draws of the call below to be counted.
  renderer().draws.clear();
  hut->draw(act::kLayerMain);
  ASSERT_EQ(renderer().draws.size(), 2u);
  EXPECT_EQ(renderer().draws[0].frame, 0u);
  const float f = hut->blendFactor;  // about 0.6
  // Uses the factor as stored and not 0.6: cutting to whole numbers could turn a tiny difference
  // into a step of one.
  EXPECT_EQ(renderer().draws[0].alpha, int32_t(255.0f * (1.0f - f)));
  EXPECT_EQ(renderer().draws[1].frame, 1u);
  EXPECT_EQ(renderer().draws[1].alpha, int32_t(255.0f * f));
  // Drawing the partner must not leave its frame or a reduced alpha in the sprite, since the next
  // draw starts from both.
  EXPECT_EQ(hut->mainSprite->getFrame(), 0u);
  EXPECT_EQ(hut->mainSprite->alpha, 255);
}

TEST_F(ConstructionTest, LoopSoundRunsWithTheWorkAndStopsWithIt) {
  const struct {
    const char* label;
    int end;  // 0 finish, 1 stop, 2 the level deleted mid-build
  } cases[] = {{"finished", 0}, {"stopped", 1}, {"level deleted", 2}};
  for (const auto& c : cases) {
    // Makes sounds[0] the loop of this row.
    sound_->forget();
    LevelConstruction* hut = load("<construction type='hut' grade='1' x='8' y='10'/>");
    ASSERT_NE(hut, nullptr) << c.label;
    hut->startAction(act::kActionUpgrade);
    ASSERT_EQ(sound_->sounds.size(), 1u) << c.label;
    // The recording is a holder of its own, so the instance can be read even after the level is
    // deleted.
    kavrion::sound::Instance2D* loop = sound_->sounds[0].instance;
    EXPECT_EQ(sound_->sounds[0].name, kLoop);
    EXPECT_FALSE(loop->playing) << c.label;  // made, not yet started
    // The loop needs progress and then an update to start; starting the action only makes it.
    progressTo(*hut, 0.5f);
    hut->update(0.1f);
    EXPECT_TRUE(loop->playing) << c.label;
    EXPECT_TRUE(loop->loop) << c.label;
    if (c.end == 0) {
      progressTo(*hut, 1.0f);
      hut->finishAction();
      EXPECT_EQ(hut->grade, 2u);
      EXPECT_EQ(sound_->count("sound/construct_finish.ogg"), 1) << c.label;
    } else if (c.end == 1) {
      hut->stopAction();
    } else {
      // Deletes the hut in the middle of its work, so only the loop may be looked at from here on.
      level_.reset();
    }
    EXPECT_FALSE(loop->playing) << c.label;
    // A higher count would mean that the construction never gave the instance back.
    EXPECT_EQ(loop->getHolderCount(), 1u) << c.label;  // only the recording's own
  }
}

TEST_F(ConstructionTest, TearingDownLeavesAConstructionPlace) {
  LevelConstruction* hut = load("<construction type='hut' grade='2' x='8' y='10'/>"
                                "<construction type='hut' grade='1' x='14' y='10'/>");
  ASSERT_NE(hut, nullptr);
  hut->startAction(act::kActionDestroy);
  progressTo(*hut, 0.5f);
  // The displayed grade falls with the progress: 2 x (1 - 0.5) = 1.
  EXPECT_FLOAT_EQ(hut->getDisplayedGrade(), 1.0f);
  progressTo(*hut, 1.0f);
  hut->finishAction();
  // Finishing only marks the hut and names its successor, so its cell can still be compared below.
  EXPECT_TRUE(hut->markedForRemoval);
  auto* place = dynamic_cast<LevelConstructionPlace*>(hut->successor);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->cell, hut->cell);
  // A removed construction draws nothing more.
  renderer().draws.clear();
  hut->draw(act::kLayerMain);
  EXPECT_TRUE(renderer().draws.empty());
}

TEST_F(ConstructionTest, SavesItsElement) {
  // Unlike the building element, a ruin keeps its grade here. Both "yes" and "true" are read, but
  // "true" is written, and the substate appears only where it is not the default.
  const struct {
    const char* element;
    const char* saved;
  } cases[] = {
      {"<construction type='bakery' grade='2' x='8' y='10'/>",
       "type=bakery grade=2 x=8 y=10"},
      {"<construction type='bakery' grade='1' destroyed='yes' x='8' y='10'/>",
       "type=bakery grade=1 destroyed=true x=8 y=10"},
      {"<construction type='oil_grove' grade='1' substate='1' x='8' y='10'/>",
       "type=oil_grove grade=1 substate=1 x=8 y=10"},
  };
  for (const auto& c : cases) {
    LevelConstruction* made = load(c.element, "bakery='3'");
    ASSERT_NE(made, nullptr) << c.element;
    pugi::xml_document document;
    // The name "any" has to be replaced by saveXML.
    pugi::xml_node node = document.append_child("any");
    ASSERT_TRUE(made->saveXML(node));
    std::string saved;
    for (pugi::xml_attribute a : node.attributes()) {
      saved += std::string(saved.empty() ? "" : " ") + a.name() + "=" + a.value();
    }
    EXPECT_STREQ(node.name(), "construction");
    EXPECT_EQ(saved, c.saved) << c.element;
  }
}

TEST_F(ConstructionTest, FootprintFollowsTheColliderMask) {
  LevelConstruction* bakery = load("<construction type='bakery' grade='1' x='8' y='10'/>");
  ASSERT_NE(bakery, nullptr);
  const BuildingType* type = GameData::findBuildingType("bakery");
  // Goes one cell past the 2 x 2 footprint on each side.
  for (int32_t y = -1; y <= 2; ++y) {
    for (int32_t x = -1; x <= 2; ++x) {
      // Checked before the mask, as a negative cell would turn into a huge bit number. Inside, the
      // bits run row by row: (1, 0) is bit 1 and (0, 1) is bit 2.
      const bool inside = x >= 0 && y >= 0 && x < 2 && y < 2;
      EXPECT_EQ(bakery->isFootprintCell({x, y}), inside && type->colliderBit(uint32_t(2 * y + x)))
          << x << "," << y;
    }
  }
}

TEST_F(ConstructionTest, ElementsWithoutARowOrWithAGradeOutsideTheRows) {
  // An unknown or overlong type makes nothing and says so once. A grade outside 1..3 is moved to
  // the nearer end with one message, so 4294967295, the largest 32-bit value, becomes 3 and does
  // not wrap. A missing grade is no error.
  const struct {
    const char* element;
    bool made;
    uint32_t grade;
    int lines;
  } cases[] = {
      {"<construction type='nosuchhouse' x='8' y='10'/>", false, 0, 1},
      {"<construction type='hut0123456789012345678901234567890123456' x='8' y='10'/>", false, 0,
       1},
      {"<construction type='hut' grade='0' x='8' y='10'/>", true, 1, 1},
      {"<construction type='hut' grade='4294967295' x='8' y='10'/>", true, 3, 1},
      {"<construction type='hut' x='8' y='10'/>", true, 1, 0},  // a hut without a grade: 1
  };
  for (const auto& c : cases) {
    takeLines();
    LevelConstruction* made = load(c.element);
    EXPECT_EQ(made != nullptr, c.made) << c.element;
    if (made) {
      EXPECT_EQ(made->grade, c.grade) << c.element;
      // A grade taken from the rows has to come with its record.
      ASSERT_NE(made->gradeRecord, nullptr) << c.element;
    }
    int said = 0;
    for (const std::string& line : takeLines()) {
      // The hut that load adds is valid and says nothing, so the count belongs to the element
      // alone.
      said += line.find("orvu::LevelConstruction") != std::string::npos;
    }
    EXPECT_EQ(said, c.lines) << c.element;
  }
}

TEST_F(ConstructionTest, AGradeWithoutARecordHasNoCostsAndDoesNotRegenerate) {
  LevelConstruction* hut = load("<construction type='hut' grade='1' x='8' y='10'/>");
  ASSERT_NE(hut, nullptr);
  // setGrade does not correct the grade as loading does, which makes it the way to a construction
  // without a record.
  hut->setGrade(7);  // past the rows
  EXPECT_EQ(hut->gradeRecord, nullptr);
  EXPECT_EQ(hut->life, 0.0f);
  // Tries the six single bits from 1 to 32; each must give null and not read the missing record.
  for (uint32_t bit = 1; bit <= 32; bit <<= 1) EXPECT_EQ(hut->getActionCost(bit), nullptr) << bit;
  // Without a record there is neither a rate nor a maximum, so the life stays at 0.
  hut->tick(10.0f);
  EXPECT_EQ(hut->life, 0.0f);
  // Started above 0, so that the 0 below shows the hit writing the delay and not leaving it alone.
  hut->regenerationDelay = 2.0f;
  hut->damage(3.0f);
  EXPECT_EQ(hut->regenerationDelay, 0.0f);  // no record, no timeout to read
}

}  // namespace
}  // namespace orvu::test

namespace orvu::test {
namespace {

// The malformed levels and tables: each row's file (in malformed/) or replaced
// data file, the diagnostics it must give, and what stands afterwards.
TEST_F(ConstructionTest, MalformedTable) {
  // Rows with a data file change one piece of the demo tables and load an otherwise valid level;
  // the others keep the tables and load a malformed level. Both ways lead to the same checks.
  const struct {
    const char* label;
    const char* level;       // in malformed/
    const char* dataFile;    // a data file replaced, or null
    const char* dataFind;    // ... this text in it
    const char* dataReplace;  // ... by this
    std::vector<std::string> said;  // a piece of each expected line, in order
    size_t constructions;
  } cases[] = {
      {"unknown type", "constructions_unknown_type.xml", nullptr, nullptr, nullptr,
       {"no building type 'nosuchhouse'; nothing made"}, 1},
      {"40-character type", "constructions_long_type.xml", nullptr, nullptr, nullptr,
       {"of 40 characters; nothing made"}, 1},
      {"grade 0", "constructions_grade_zero.xml", nullptr, nullptr, nullptr,
       {"grade 0 of 'hut' outside 1..3; 1 taken"}, 1},
      {"grade 4294967295", "constructions_grade_huge.xml", nullptr, nullptr, nullptr,
       {"grade 4294967295 of 'hut' outside 1..3; 3 taken", "grade 4294967295 of 'altar' above 4"},
       1},
      // A footprint side of 0 counts as 1 for the object and its dust.
      {"footprint 0", "constructions_places.xml", "buildings.xml",
       "<building name=\"storehouse\" width=\"2\"", "<building name=\"storehouse\" width=\"0\"",
       {}, 2},
      // Rounds with a maximum below the minimum draw the minimum.
      {"min above max", "constructions_places.xml", "settings.xml",
       "min_rounds=\"2\" max_rounds=\"4\"", "min_rounds=\"5\" max_rounds=\"1\"", {}, 2},
  };
  for (const auto& c : cases) {
    if (c.dataFile) {
      std::string text = demoFile(c.dataFile);
      // A changed demo file would make the replacement miss and the row test nothing, so the text
      // has to be found.
      const size_t at = text.find(c.dataFind);
      ASSERT_NE(at, std::string::npos) << c.label;
      text.replace(at, std::strlen(c.dataFind), c.dataReplace);
      files_.replace(c.dataFile, text);
      // The tables stay in memory once read, so they are freed and loaded again to take the
      // changed file.
      GameData::free();
      ASSERT_TRUE(GameData::load()) << c.label;
    }
    // Taken after the tables are reloaded, so that only messages of the level's load are compared.
    takeLines();
    level_ = std::make_unique<Level>();
    files_.replace("levels/malformed.xml",
                   readHostFile(std::string(ORVU_TEST_SOURCE_DIR) + "/tests/orvu/objects/malformed/" +
                                c.level));
    ASSERT_TRUE(level_->load("levels/malformed.xml")) << c.label;
    std::vector<std::string> lines;
    for (const std::string& line : takeLines()) {
      // Messages of other classes are left out, because a malformed level may also bring those.
      if (line.find("orvu::LevelConstruction") != std::string::npos ||
          line.find("orvu::LevelBuilding") != std::string::npos) {
        lines.push_back(line);
      }
    }
    // Has to stop here on a difference, since the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), c.said.size()) << c.label << ": " << (lines.empty() ? "" : lines[0]);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NE(lines[i].find(c.said[i]), std::string::npos) << c.label << ": " << lines[i];
    }
    size_t constructions = 0;
    for (GameLevelObject* object : level_->objects) {
      auto* made = dynamic_cast<LevelConstruction*>(object);
      if (!made) continue;
      ++constructions;
      // A side of 0 would leave the object without cells, so the width of 0 in the table must
      // arrive as 1.
      EXPECT_GE(made->footprint.x, 1) << c.label;
      EXPECT_GE(made->footprint.y, 1) << c.label;
      // A few frames of building work on every one of them, without a fault.
      made->startAction(act::kActionRepair);
      // Ten steps of 0.05, half a second of repair, even on constructions that are not destroyed.
      for (int i = 0; i < 10; ++i) {
        made->progressAction(act::kActionRepair, 0.05f);
        made->update(0.05f);
        made->tick(0.05f);
      }
      made->stopAction();
      // Only some constructions can have a problem, and the level decides whether one is set.
      if (auto* worked = dynamic_cast<LevelSelfWorkedConstruction*>(made); worked && worked->problem) {
        // With 5 and 1 both bounds are 6, so the number drawn is fixed.
        EXPECT_GE(worked->problem->roundsLeft, worked->problem->minRounds + 1) << c.label;
        EXPECT_LE(worked->problem->roundsLeft, std::max(worked->problem->minRounds,
                                                        worked->problem->maxRounds) + 1)
            << c.label;
      }
    }
    EXPECT_EQ(constructions, c.constructions) << c.label;
    for (GameLevelObject* object : level_->objects) {
      if (auto* place = dynamic_cast<LevelConstructionPlace*>(object)) {
        // The offers are worked out in update. Afterwards no bit but those of the hut (512) and
        // the grove (0x4000) may be set.
        place->update(0.0f);
        // The storehouse and the market are no build bits, however allowed.
        EXPECT_EQ(place->getAvailableActions() & ~(512u | 0x4000u), 0u) << c.label;
      }
    }
    // The level has to go before the tables are freed, since its constructions point at their
    // records.
    level_.reset();
    if (c.dataFile) {
      // Puts the demo data back, so that the next row and the tests after it do not run on the
      // changed tables.
      files_.replace(c.dataFile, demoFile(c.dataFile));
      GameData::free();
      ASSERT_TRUE(GameData::load());
    }
  }
}

}  // namespace
}  // namespace orvu::test
