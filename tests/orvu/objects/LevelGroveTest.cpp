// The grove and its gardener on levels from XML text over the demo data: the
// round's output, what holds a round back, the band frames, repairs, the end of
// the level, the round's length at small steps, the production units' shared
// animations, and malformed tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelProductionUnit.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// The index of food in resource lists, used both to read amounts and to fill gains by hand.
constexpr int32_t kFood = 0;
// Seconds per frame, fifty frames to the second. It is also the tolerance for measured round
// lengths, since a phase can only change on a frame.
constexpr float kStep = 0.02f;

// Holds one level at a time and drives its grove by hand. Each call of grove() replaces the level,
// so a grove pointer from an earlier call must not be used afterwards.
class GroveTest : public LevelObjectsFixture {
 protected:
  // The base fixture comes first because the files replaced here belong to it. The two sounds get
  // placeholder content, as the tests only count how often they are played. The reports are static
  // and outlive a test, so they are cleared for the tests that count lines.
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    for (const char* name : {LevelProductionUnit::kPleaSound, LevelProductionUnit::kThanksSound}) {
      files_.replace(name, "ogg");
    }
    LevelProductionUnit::clearReports();
  }
  // Takes things down in reverse order: the level goes while the sound recorder and the fixture's
  // files still exist.
  void TearDown() override {
    level_.reset();
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  // A grove of the element on a playing level, reachable.
  LevelGrove* grove(const std::string& element, const char* settings = "") {
    level_ = std::make_unique<Level>();
    // An EXPECT and not an ASSERT, since a function that returns a value can't use the latter. A
    // failed load therefore goes on to the lookup, and callers check the result for null.
    EXPECT_TRUE(loadLevel(*level_, "<maximum_grade grove='4'/>" + element, settings));
    level_->state = kLevelPlaying;
    LevelGrove* made = find<LevelGrove>(*level_);
    // Set by hand after loading, so a test text needs nothing but its grove.
    if (made) made->unreachable = false;
    return made;
  }
  // Always asks for column 8. At grade 4 the grove reports column 7 instead, so tests take the
  // cell from the grove and not from this text.
  LevelGrove* groveOfGrade(uint32_t grade) {
    return grove("<building type='grove' grade='" + std::to_string(grade) + "' x='8' y='10'/>");
  }
  // One game frame, update before tick. Tests that must hold the gardener's state still call tick
  // alone.
  static void frame(LevelGrove& g, float dt = kStep) {
    g.update(dt);
    g.tick(dt);
  }
  // Replaces a piece of the demo settings and loads the data again.
  void patchSettings(const char* find, const char* replace) {
    std::string text = demoFile("settings.xml");
    const size_t at = text.find(find);
    ASSERT_NE(at, std::string::npos) << find;
    text.replace(at, std::strlen(find), replace);
    files_.replace("settings.xml", text);
    // The settings stay in memory once loaded, so they are freed and read again for the new text
    // to count.
    GameData::free();
    ASSERT_TRUE(GameData::load());
  }

  std::unique_ptr<Level> level_;
  RecordingSound* sound_ = nullptr;
};

TEST_F(GroveTest, OutputByGradeHornAndProblemTruncatedAndNoArtefactCounts) {
  const struct {
    uint32_t grade;
    int32_t artefact;     // worn; -1 none
    int horns;            // active horn-of-plenty slots
    float problemFactor;  // 0: no problem
    int32_t food;
  } cases[] = {
      {1, -1, 0, 0.0f, 6},  {2, -1, 0, 0.0f, 9},  {3, -1, 0, 0.0f, 12}, {4, -1, 0, 0.0f, 16},
      {1, 8, 0, 0.0f, 6},   {1, 16, 0, 0.0f, 6},  {1, 20, 0, 0.0f, 6},  {2, 16, 1, 0.0f, 18},
      {1, -1, 1, 0.0f, 12}, {1, -1, 2, 0.0f, 12},  // two horns do not stack
      {1, -1, 0, 0.6f, 3},                         // 3.6 truncated
      {3, 20, 1, 0.6f, 14},                        // 12 x 2 x 0.6 = 14.4
      {4, -1, 1, 1.3f, 41},                        // 16 x 2 x 1.3 = 41.6
  };
  for (const auto& c : cases) {
    const std::string label = "grade " + std::to_string(c.grade) + " artefact " +
                              std::to_string(c.artefact) + " horns " + std::to_string(c.horns) +
                              " factor " + std::to_string(c.problemFactor);
    // The profile outlives the rows, so the artefact worn in the last row is taken off first.
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    // Four artefact numbers share a slot: 8 goes to slot 2, 16 to slot 4 and 20 to slot 5. It is
    // put on before the level is loaded.
    if (c.artefact >= 0) profileStore().currentUser().equipped[c.artefact / 4] = c.artefact;
    LevelGrove* g = groveOfGrade(c.grade);
    ASSERT_NE(g, nullptr) << label;
    for (int i = 0; i < c.horns; ++i) {
      level_->boosters[i].kind = kBoosterHorn;
      level_->boosters[i].active = true;
    }
    if (c.problemFactor > 0.0f) {
      g->setProblem(new LevelBuildingProblem(kProblemFlood));
      g->problem->roundFactor = c.problemFactor;
    }
    act::ResourceList out;
    // The grade's amount is doubled by a horn, multiplied by the problem's factor and cut to a
    // whole number at the end. Grade 2 with a horn gives 9 x 2 = 18, and the artefact worn in that
    // row adds nothing.
    g->getProduction(out);
    EXPECT_EQ(out.getAmount(kFood), c.food) << label;
  }
}

// A round starts only if the gardener is idle or asking for help and nothing from the last round
// is still waiting, either as pending gains or as a drop on the ground. Each row changes one of
// these on a fresh grove.
TEST_F(GroveTest, NoRoundWhileOutputIsUndeliveredOrTheGardenerIsBusy) {
  const struct {
    const char* label;
    int32_t gardenerState;
    bool pending;
    bool dropLies;
    bool starts;
  } cases[] = {
      {"idle, nothing held back", kProductionUnitIdle, false, false, true},
      {"asking for help", kProductionUnitAskingHelp, false, false, true},
      {"pending gains", kProductionUnitIdle, true, false, false},
      {"a drop lies untaken", kProductionUnitIdle, false, true, false},
      {"thanks", kProductionUnitThanks, false, false, false},
      {"level over", kProductionUnitLevelOver, false, false, false},
      {"walking back", kGardenerWalkingBack, false, false, false},
      {"one tree", kGardenerWorkOneTree, false, false, false},
      {"two trees", kGardenerWorkTwoTrees, false, false, false},
      {"three trees", kGardenerWorkThreeTrees, false, false, false},
      {"to the stand", kGardenerToStand, false, false, false},
  };
  for (const auto& c : cases) {
    LevelGrove* g = groveOfGrade(2);
    ASSERT_NE(g, nullptr) << c.label;
    ASSERT_EQ(g->phase, LevelGrove::kIdle) << c.label;
    g->gardener->state = c.gardenerState;
    if (c.pending) g->pendingGain = {{kFood, 1}};
    if (c.dropLies) {
      // The drop names the grove as its source and lies on its cell. It joins the level before it
      // is released.
      auto* drop = new act::LevelDrop(g->getCellPosition(), {kFood, 1}, g, 0.0f);
      level_->addDrop(drop);
      drop->release();
    }
    // Only tick is called, so the gardener's own update can't move him out of the state set above
    // before the start is decided.
    g->tick(kStep);
    EXPECT_EQ(g->phase == LevelGrove::kTending, c.starts) << c.label;
  }
}

// Frames are chosen by a value w. It is the grade at rest, grade plus progress in an upgrade (1 +
// 0.4 = 1.4), twice the progress in a repair (0.2 gives 0.4) and, for tearing down grade 1, 1 less
// the progress (1 - 0.4 = 0.6). In the last 0.15 before a band's end the old frames fade into the
// next: at 1.4, with the end at 1.5, the old ones keep 0.1 / 0.15, about two thirds.
TEST_F(GroveTest, BandRowsGiveTheLayerAndTreeFrames) {
  const struct {
    const char* label;
    uint32_t grade;
    bool destroyed;
    uint32_t action;  // running, 0 none
    float progress;
    int32_t layersFrom[5];  // ground, shadow, main, layer 4, layer 5
    int32_t layersTo[5];
    int32_t trees[3][3];  // from, to, overlay
    float fromWeight;     // the from frames' share
  } cases[] = {
      {"ruin",
       2,
       true,
       0,
       0.0f,
       {0, 0, 15, 5, 9},
       {0, 0, 15, 5, 9},
       {{22, 22, 22}, {28, 28, 28}, {33, 33, 33}},
       1.0f},
      {"ruin under repair, w 0.1",
       2,
       true,
       act::kActionRepair,
       0.05f,
       {0, 0, 15, 5, 9},
       {0, 0, 15, 5, 9},
       {{22, 22, 22}, {28, 28, 28}, {33, 33, 33}},
       1.0f},
      {"ruin under repair, w 0.4",
       2,
       true,
       act::kActionRepair,
       0.2f,
       {2, 2, 17, 6, 10},
       {2, 2, 17, 6, 10},
       {{24, 24, 22}, {29, 29, 28}, {34, 34, 33}},
       1.0f},
      {"grade 1",
       1,
       false,
       0,
       0.0f,
       {3, 4, 19, 8, 11},
       {3, 4, 19, 8, 11},
       {{26, 26, 38}, {29, 29, 28}, {34, 34, 33}},
       1.0f},
      {"upgrade 1 to 2 at w 1.4",
       1,
       false,
       act::kActionUpgrade,
       0.4f,
       {3, 4, 19, 8, 11},
       {3, 5, 19, 8, 12},
       {{26, 26, 22}, {29, 30, 28}, {34, 34, 33}},
       (1.5f - 1.4f) / 0.15f},
      {"grade 2",
       2,
       false,
       0,
       0.0f,
       {3, 6, 19, 8, 12},
       {3, 6, 19, 8, 12},
       {{26, 26, 38}, {31, 31, 40}, {34, 34, 33}},
       1.0f},
      {"upgrade 2 to 3 at w 2.9",
       2,
       false,
       act::kActionUpgrade,
       0.9f,
       {3, 7, 19, 8, 13},
       {3, 8, 19, 8, 13},
       {{26, 26, 22}, {31, 31, 28}, {35, 36, 33}},
       (3.0f - 2.9f) / 0.15f},
      {"grade 3",
       3,
       false,
       0,
       0.0f,
       {3, 8, 19, 8, 13},
       {3, 8, 19, 8, 13},
       {{26, 26, 38}, {31, 31, 40}, {36, 36, 42}},
       1.0f},
      {"upgrade 3 to 4 at w 3.4",
       3,
       false,
       act::kActionUpgrade,
       0.4f,
       {3, 8, 19, 8, 13},
       {4, 9, 20, 8, 14},
       {{26, 27, 22}, {31, 32, 28}, {36, 37, 33}},
       (3.5f - 3.4f) / 0.15f},
      {"grade 4",
       4,
       false,
       0,
       0.0f,
       {4, 10, 21, 8, 14},
       {4, 10, 21, 8, 14},
       {{27, 27, 39}, {32, 32, 41}, {37, 37, 43}},
       1.0f},
      {"tearing down grade 1 at w 0.6",
       1,
       false,
       act::kActionDestroy,
       0.4f,
       {2, 2, 17, 6, 10},
       {2, 3, 18, 7, 10},
       {{24, 25, 22}, {29, 29, 28}, {34, 34, 33}},
       (0.66f - 0.6f) / 0.15f},
  };
  for (const auto& c : cases) {
    LevelGrove* g = groveOfGrade(c.grade);
    ASSERT_NE(g, nullptr) << c.label;
    // The grove is ruined before the action starts, since repair is an action of a ruin.
    if (c.destroyed) g->setDestroyed(true);
    if (c.action) {
      g->startAction(c.action);
      // Progress is written after the start and no frame runs, so w stays exactly where the row
      // puts it.
      g->progress = c.progress;
    }
    g->updateVisualState();
    // The old frames are kept as numbers, while the sprites themselves already hold the new ones.
    // Outside a fade both are the same.
    const int32_t from[5] = {g->previousGroundFrame, g->previousShadowFrame, g->previousMainFrame,
                             g->layer4.from, g->layer5.from};
    const uint32_t shown[5] = {g->groundSprite->getFrame(), g->shadowSprite->getFrame(),
                               g->mainSprite->getFrame(), g->layer4.sprite.getFrame(),
                               g->layer5.sprite.getFrame()};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(from[i], c.layersFrom[i]) << c.label << " layer " << i;
      EXPECT_EQ(shown[i], uint32_t(c.layersTo[i])) << c.label << " layer " << i;
    }
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(g->trees[t].from, c.trees[t][0]) << c.label << " tree " << t;
      EXPECT_EQ(g->trees[t].sprite.getFrame(), uint32_t(c.trees[t][1])) << c.label << " tree " << t;
      EXPECT_EQ(g->trees[t].overlay.getFrame(), uint32_t(c.trees[t][2]))
          << c.label << " tree " << t;
    }
    // crossFade is the new frames' share, so a grove at rest has 0 here and a weight of 1 for the
    // old frames.
    EXPECT_NEAR(1.0f - g->crossFade, c.fromWeight, 1e-5f) << c.label;
  }
}

TEST_F(GroveTest, ARepairRunsAtGradeZeroAndGivesTheGradeBack) {
  // Both ways out of a repair must give the grade back. Only the finished one lifts the ruin and
  // earns thanks; the stopped one leaves the gardener asking for help.
  for (const bool finish : {false, true}) {
    const char* label = finish ? "finished" : "stopped";
    LevelGrove* g = groveOfGrade(3);
    ASSERT_NE(g, nullptr);
    g->setDestroyed(true);
    EXPECT_EQ(g->getAvailableActions(), uint32_t(act::kActionRepair | act::kActionDestroy));
    g->startAction(act::kActionRepair);
    // While the repair runs the grade is 0 and the target grade remembers the 3, so code that
    // reads grade in that time sees an unbuilt grove.
    EXPECT_EQ(g->grade, 0u) << label;
    EXPECT_EQ(g->targetGrade, 3u) << label;
    sound_->forget();
    if (finish) {
      g->progress = 1.0f;
      g->finishAction();
      EXPECT_FALSE(g->destroyed) << label;
      EXPECT_EQ(g->gardener->state, kProductionUnitThanks) << label;
      EXPECT_EQ(sound_->count(LevelProductionUnit::kThanksSound), 1) << label;
      // The table of grades counts from 0, so grade 3 is entry 2. A finished repair fills the life
      // up to it.
      EXPECT_FLOAT_EQ(g->life, float(GameData::tuning().grove.grades[2].lives)) << label;
    } else {
      g->stopAction();
      EXPECT_TRUE(g->destroyed) << label;
      EXPECT_EQ(g->gardener->state, kProductionUnitAskingHelp) << label;
    }
    EXPECT_EQ(g->grade, 3u) << label;
    EXPECT_EQ(g->phase, LevelGrove::kIdle) << label;
  }
}

TEST_F(GroveTest, AWonLevelSendsTheIdleGardenerToHisCheer) {
  for (const LevelState state :
       {kLevelPlaying, kLevelCompleted, kLevelNewArtefact, kLevelStatistics, kLevelDone}) {
    LevelGrove* g = groveOfGrade(1);
    ASSERT_NE(g, nullptr);
    g->pendingGain = {{kFood, 1}};  // no round starts
    level_->state = state;
    // One frame is enough for the gardener to notice that the level is over. The playing row is
    // the counter-check: there he must not go.
    frame(*g);
    EXPECT_EQ(g->gardener->state == kProductionUnitLevelOver, state != kLevelPlaying) << state;
    // He stays there, cheering or thanking, whenever an animation ends.
    for (int i = 0; i < 20; ++i) frame(*g, 0.1f);
    EXPECT_EQ(g->gardener->state == kProductionUnitLevelOver, state != kLevelPlaying) << state;
    if (state != kLevelPlaying) {
      EXPECT_TRUE(g->gardener->isPlaying("final") || g->gardener->isPlaying("thanks")) << state;
    }
  }
}

// Frames of kStep from the round's start to its output, counted in the phases.
TEST_F(GroveTest, RoundsLastTheirPeriodWithinAStep) {
  const struct {
    uint32_t grade;
    float period;
    int32_t food;
  } cases[] = {{1, 12.0f, 6}, {2, 11.0f, 9}, {3, 10.0f, 12}, {4, 9.0f, 16}};
  for (const auto& c : cases) {
    LevelGrove* g = groveOfGrade(c.grade);
    ASSERT_NE(g, nullptr) << c.grade;
    // The period shrinks by a second with each grade while the output grows, so both are checked
    // per row.
    EXPECT_FLOAT_EQ(g->roundPeriod(), c.period) << c.grade;
    // The second round shows that the grove starts afresh once its output has been taken.
    for (int round = 0; round < 2; ++round) {
      int started = -1, ripening = -1, ended = -1;
      bool tended = false;
      // 2000 frames are 40 s, more than three times the longest period, so a round that never ends
      // fails the checks below.
      for (int i = 0; i < 2000 && ended < 0; ++i) {
        frame(*g);
        if (started < 0 && g->phase == LevelGrove::kTending) started = i;
        if (ripening < 0 && g->phase == LevelGrove::kRipening) ripening = i;
        tended |= g->trees[0].overlay.alpha > 0;
        // Gains appear at the moment the round ends, so the first frame with a filled list marks
        // its end.
        if (!act::isResourceListEmpty(g->pendingGain)) ended = i;
      }
      ASSERT_GE(started, 0) << c.grade;
      ASSERT_GT(ripening, started) << c.grade;
      ASSERT_GT(ended, ripening) << c.grade;
      EXPECT_TRUE(tended) << c.grade;
      // The frames are counted from the one that showed the start to the one that showed the
      // gains, so the time may be off by one step. The extra hundredth is for rounding.
      EXPECT_NEAR(float(ended - started) * kStep, c.period, kStep * 1.01f) << c.grade;
      EXPECT_EQ(g->pendingGain.getAmount(kFood), c.food) << c.grade;
      EXPECT_EQ(g->phase, LevelGrove::kIdle) << c.grade;
      // Delivered: the next round may come.
      g->pendingGain.entries.clear();
    }
  }
}

TEST_F(GroveTest, TheGardenerTendsAsManyTreesAsTheGradeAndShakesThem) {
  const struct {
    uint32_t grade;
    int32_t state;
    std::vector<std::string> work;  // the work animations in order
  } cases[] = {
      {1, kGardenerWorkOneTree, {"action_left"}},
      {2, kGardenerWorkTwoTrees, {"action_left", "action_right"}},
      {3, kGardenerWorkThreeTrees, {"action_left", "action_right", "action_left2"}},
      {4, kGardenerWorkThreeTrees, {"action_left", "action_right", "action_left2"}},
  };
  for (const auto& c : cases) {
    LevelGrove* g = groveOfGrade(c.grade);
    ASSERT_NE(g, nullptr);
    // Starts the phase directly and skips the wait for a round, so the first frame already belongs
    // to the work.
    g->startPhase(LevelGrove::kTending);
    EXPECT_EQ(g->gardener->state, c.state) << c.grade;
    std::vector<std::string> seen;
    float last = 0.0f;
    bool shook[3] = {};
    for (int i = 0; i < 500 && g->phase == LevelGrove::kTending; ++i) {
      frame(*g);
      for (const char* name : {"action_left", "action_right", "action_left2"}) {
        // An animation runs over many frames and is noted once, when its name differs from the
        // last one noted. The list therefore gives the order of the work and would also show a
        // return to an earlier animation.
        if (g->gardener->isPlaying(name) && (seen.empty() || seen.back() != name)) {
          seen.push_back(name);
        }
      }
      for (int t = 0; t < 3; ++t) shook[t] |= g->trees[t].shake > 0.0f;
      // The frame above may have ended the work, so the fraction is compared only while the phase
      // still runs.
      if (g->phase == LevelGrove::kTending) {
        const float f = g->gardener->workFraction;
        EXPECT_GE(f, last) << c.grade;  // the work only goes forward
        last = f;
      }
    }
    EXPECT_EQ(seen, c.work) << c.grade;
    EXPECT_EQ(g->phase, LevelGrove::kRipening) << c.grade;
    EXPECT_EQ(g->gardener->state, kGardenerToStand) << c.grade;
    // Each tended tree must have shaken at some time and the others never. At grade 1 that is the
    // first tree alone.
    for (size_t t = 0; t < 3; ++t) EXPECT_EQ(shook[t], t < c.work.size()) << c.grade << " " << t;
  }
}

// The fruit's frames and alphas by phase, grade and the work or ripening done, as drawn.
TEST_F(GroveTest, FruitGrowsWithTheWorkAndRipensOverTheRest) {
  // The fruit starts at frame 44. Tending adds the part of 8 steps per tree done so far, divided
  // by 3 and cut. Ripening keeps the full count: grade 2 has 16 / 3 = 5, so frame 49. Three
  // quarters ripe leaves 63.75 for the fruit and 191.25 for the ripe one, cut to 63 and 191.
  const struct {
    uint32_t grade;
    int32_t phase;
    float work;      // tending: the gardener's fraction; ripening: seconds of it
    uint32_t frame;  // the fruit's; the ripe fruit's is 9 further
    uint8_t fruitAlpha, ripeAlpha;
  } cases[] = {
      {1, LevelGrove::kTending, 0.0f, 44, 255, 0},
      {1, LevelGrove::kTending, 0.5f, 45, 255, 0},     // 8 x 1 x 0.5 = 4, / 3
      {3, LevelGrove::kTending, 0.99f, 51, 255, 0},    // 8 x 3 x 0.99 = 23, / 3
      {1, LevelGrove::kRipening, 6.0f, 46, 127, 127},  // half of 12 s
      {2, LevelGrove::kRipening, 0.0f, 49, 255, 0},
      {3, LevelGrove::kRipening, 7.5f, 52, 63, 191},  // three quarters of 10 s
  };
  for (const auto& c : cases) {
    const std::string label =
        std::to_string(c.grade) + " " + std::to_string(c.phase) + " " + std::to_string(c.work);
    LevelGrove* g = groveOfGrade(c.grade);
    ASSERT_NE(g, nullptr) << label;
    g->phase = c.phase;
    if (c.phase == LevelGrove::kTending) {
      g->gardener->state = kGardenerWorkOneTree + int32_t(c.grade) - 1;
      g->gardener->workFraction = c.work;
      g->gardener->state = kGardenerWalkingBack;  // keeps the fraction it has
      g->updateGrowth(0.0f);
    } else {
      // With no time spent tending, ripening fills the whole round: 6 s of grade 1's 12 s is half.
      g->tendingTime = 0.0f;
      g->ripeningTime = c.work;
      // No time passes, so the growth is worked out for exactly the values set above.
      g->updateGrowth(0.0f);
    }
    renderer().draws.clear();
    g->draw(act::kLayerMain);
    bool fruit = false, ripe = false;
    for (const auto& d : renderer().draws) {
      // Draws are told apart by the address of the sprite, as both fruits belong to the grove
      // itself.
      if (d.object == &g->fruit) {
        fruit = true;
        EXPECT_EQ(d.frame, c.frame) << label;
        EXPECT_EQ(d.alpha, c.fruitAlpha) << label;
      } else if (d.object == &g->ripeFruit) {
        ripe = true;
        EXPECT_EQ(d.frame, c.frame + LevelGrove::kRipeFruitShift) << label;
        EXPECT_EQ(d.alpha, c.ripeAlpha) << label;
      }
    }
    // Both must be drawn in every row, even where one has alpha 0.
    EXPECT_TRUE(fruit && ripe) << label;
  }
}

TEST_F(GroveTest, IdleHeadTogglesByItsThresholds) {
  LevelGrove* g = groveOfGrade(1);
  ASSERT_NE(g, nullptr);
  LevelGroveGardener& unit = *g->gardener;
  int toggles[2] = {}, stays[2] = {};
  for (int i = 0; i < 400; ++i) {
    const bool up = unit.headUp;
    // The end of an animation is reported by hand, so each pass makes one decision without waiting
    // for frames. The name is the same whether the head is up or down.
    unit.onAnimationFinished("idle_down");
    const bool toggled = unit.headUp != up;
    const char* expected =
        toggled ? (up ? "head_down" : "head_up") : (up ? "look_loop" : "idle_down");
    EXPECT_TRUE(unit.isPlaying(expected)) << i;
    // Counted under the position the head had before the decision.
    ++(toggled ? toggles : stays)[up];
  }
  for (int up = 0; up < 2; ++up) {
    EXPECT_GT(toggles[up], 0) << up;
    EXPECT_GT(stays[up], 0) << up;
  }
  // Head down toggles at r >= 0.5, head up at r >= 0.6: up stays more often.
  EXPECT_GT(float(stays[1]) / float(stays[1] + toggles[1]),
            float(stays[0]) / float(stays[0] + toggles[0]));
  // Asking for help lowers the head, whatever the passes above left it at.
  unit.setState(kProductionUnitAskingHelp);
  EXPECT_FALSE(unit.headUp);
}

TEST_F(GroveTest, OnePleaEveryFiveSecondsAcrossTheLevel) {
  level_ = std::make_unique<Level>();
  ASSERT_TRUE(loadLevel(*level_,
                        "<maximum_grade grove='4'/>"
                        "<building type='grove' destroyed='true' x='6' y='10'/>"
                        "<building type='grove' destroyed='true' x='12' y='10'/>"));
  level_->state = kLevelPlaying;
  // The wait between pleas belongs to the level and not to a grove, so two ruins take turns. At 0
  // the first plea may come at once.
  level_->askHelpCooldown = 0.0f;
  LevelGrove* groves[2] = {find<LevelGrove>(*level_, 0), find<LevelGrove>(*level_, 1)};
  ASSERT_NE(groves[1], nullptr);
  sound_->forget();
  std::vector<float> pleas;
  int played = 0;
  for (int i = 0; i < 1000; ++i) {  // 20 s
    const float now = float(i) * kStep;
    // The level itself isn't updated here, so its wait is counted down by hand, once per frame and
    // not once per grove.
    level_->askHelpCooldown -= kStep;
    for (LevelGrove* g : groves) {
      EXPECT_EQ(g->gardener->state, kProductionUnitAskingHelp);
      g->update(kStep);
    }
    const int count = sound_->count(LevelProductionUnit::kPleaSound);
    // The recorder's count only grows, so the pleas beyond those already noted were played in this
    // frame.
    for (; played < count; ++played) pleas.push_back(now);
  }
  // With fewer than two pleas the loop over the gaps would check nothing.
  ASSERT_GE(pleas.size(), 2u);
  for (size_t i = 1; i < pleas.size(); ++i) EXPECT_GE(pleas[i] - pleas[i - 1], 5.0f - 1e-3f) << i;
}

TEST_F(GroveTest, ThanksReturnToIdle) {
  LevelGrove* g = groveOfGrade(2);
  ASSERT_NE(g, nullptr);
  sound_->forget();
  g->gardener->setState(kProductionUnitThanks);
  EXPECT_TRUE(g->gardener->isPlaying("thanks"));
  EXPECT_EQ(sound_->count(LevelProductionUnit::kThanksSound), 1);
  // The end of some other animation must not cut the thanks short.
  g->gardener->onAnimationFinished("look");
  EXPECT_EQ(g->gardener->state, kProductionUnitThanks);
  for (int i = 0; i < 20 && g->gardener->state == kProductionUnitThanks; ++i) g->update(kStep);
  EXPECT_EQ(g->gardener->state, kProductionUnitIdle);
}

TEST_F(GroveTest, AGroveAtGradeFourTakesItsRecordsAndStandsOneColumnLeft) {
  LevelGrove* g = groveOfGrade(4);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getCellPosition(), (Point{7, 10}));
  EXPECT_EQ(g->lives, GameData::tuning().grove.grades[3].lives);
  // The destroy costs are indexed by the grade itself, entry 4 for grade 4, while the grades' own
  // records count from 0, entry 3.
  EXPECT_EQ(g->getActionCost(act::kActionDestroy), &GameData::tuning().grove.destroy[4]);
  // Grade 4 is the level's maximum, so no upgrade is offered.
  EXPECT_EQ(g->getAvailableActions(), uint32_t(act::kActionDestroy));
  // Ripening shows no fruit at grade 4.
  g->startPhase(LevelGrove::kRipening);
  g->tick(kStep);
  renderer().draws.clear();
  g->draw(act::kLayerMain);
  for (const auto& d : renderer().draws) {
    EXPECT_NE(d.object, &g->fruit);
    EXPECT_NE(d.object, &g->ripeFruit);
  }
}

// The malformed rows: a grove past the pictures' grades, a work animation the
// atlases lack, production records of no speed.
TEST_F(GroveTest, MalformedTable) {
  {
    SCOPED_TRACE("grade 5");
    level_ = std::make_unique<Level>();
    files_.replace("levels/malformed.xml",
                   readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                "/tests/orvu/objects/malformed/grove_grades.xml"));
    // Loaded from a file of its own and not through grove(), whose texts set the maximum grade to
    // 4.
    ASSERT_TRUE(level_->load("levels/malformed.xml"));
    level_->state = kLevelPlaying;
    LevelGrove* g = find<LevelGrove>(*level_);
    ASSERT_NE(g, nullptr);
    g->unreachable = false;
    // Drops the lines from loading, so the count below covers only what the upgrade and the
    // drawing report.
    takeLines();
    g->startAction(act::kActionUpgrade);
    EXPECT_EQ(g->targetGrade, 5u);
    g->progress = 1.0f;
    g->finishAction();
    EXPECT_EQ(g->grade, 5u);
    g->updateVisualState();
    EXPECT_EQ(g->mainSprite->getFrame(), 21u);  // grade 4's
    int said = 0;
    for (const std::string& line : takeLines())
      said += line.find("drawn as grade 4") != std::string::npos;
    EXPECT_LE(said, 1);
    act::ResourceList out;
    g->getProduction(out);
    // Grade 5 gives the same output as grade 4.
    EXPECT_EQ(out.getAmount(kFood), 16);
    renderer().draws.clear();
    g->draw(act::kLayerMain);
    EXPECT_FALSE(renderer().draws.empty());
    // Twenty seconds of frames, enough for a whole round, so each phase also meets the grade
    // without pictures.
    for (int i = 0; i < 200; ++i) frame(*g, 0.1f);
  }
  {
    SCOPED_TRACE("a missing work animation");
    const std::string atlas = atlasText(80);
    std::string lacking = atlas;
    const std::string cut = "<animation name=\"action_left\" ";
    const size_t at = lacking.find(cut);
    ASSERT_NE(at, std::string::npos);
    // Cuts the whole element, from its opening up to and including the closing "/>", so the rest
    // of the atlas stays readable.
    lacking.erase(at, lacking.find("/>", at) + 2 - at);
    for (const char* name : {"units/gardener1.tai", "units/gardener2.tai"}) {
      files_.replace(name, lacking);
    }
    LevelGrove* g = groveOfGrade(1);
    ASSERT_NE(g, nullptr);
    takeLines();
    int said = 0, rounds = 0;
    float fraction = 0.0f;
    for (int i = 0; i < 3000 && rounds < 2; ++i) {
      frame(*g);
      // Keeps the last value read while the gardener is in the missing animation. It must be 1:
      // the work counts as done, so the round goes on.
      if (g->gardener->isPlaying("action_left")) fraction = g->gardener->getWorkFraction();
      for (const std::string& line : takeLines())
        said += line.find("'action_left'") != std::string::npos;
      if (!act::isResourceListEmpty(g->pendingGain)) {
        ++rounds;
        g->pendingGain.entries.clear();
      }
    }
    EXPECT_EQ(rounds, 2);  // no round stalls
    // One line for both rounds together, so a missing animation doesn't fill the log round after
    // round.
    EXPECT_EQ(said, 1);
    EXPECT_EQ(fraction, 1.0f);
    for (const char* name : {"units/gardener1.tai", "units/gardener2.tai"}) {
      // The whole atlas goes back, since the cases below load groves from the same files.
      files_.replace(name, atlas);
    }
  }
  for (const char* time : {"0", "-4"}) {
    SCOPED_TRACE(std::string("drop1 time ") + time);
    patchSettings("<drop1 units=\"1\" time=\"12\">",
                  (std::string("<drop1 units=\"1\" time=\"") + time + "\">").c_str());
    LevelGrove* g = groveOfGrade(1);
    ASSERT_NE(g, nullptr);
    takeLines();
    // Twenty seconds are longer than the 12 s the record had, so a round would have shown if one
    // could start.
    for (int i = 0; i < 200; ++i) frame(*g, 0.1f);
    EXPECT_EQ(g->phase, LevelGrove::kIdle);
    act::ResourceList out;
    g->getProduction(out);
    EXPECT_TRUE(act::isResourceListEmpty(out));
    EXPECT_TRUE(act::isResourceListEmpty(g->pendingGain));
    int said = 0;
    for (const std::string& line : takeLines())
      said += line.find("no usable speed") != std::string::npos;
    // The record is looked at on many frames and once more by getProduction, yet only one line may
    // come of it.
    EXPECT_EQ(said, 1);
  }
}

}  // namespace
}  // namespace orvu::test
