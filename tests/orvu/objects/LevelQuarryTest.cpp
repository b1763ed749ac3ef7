// The quarry and its mason on levels from XML text over the demo data: the
// round's output, the round's length and its lift at small steps, a period
// shorter than the lift, the crane by grade, the frames by row and malformed
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelQuarry.h"
#include "ProductionFixture.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;

// Index under which getAmount and a ResourceList entry count rocks; the buildings.xml drops name
// the same resource by attribute.
constexpr int32_t kRocks = 2;

class QuarryTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    // Puts content under the crane's sound name before a test builds a level; the round test then
    // counts plays of that name through sound_.
    files_.replace(LevelQuarry::kCraneSound, "ogg");
  }
  // Places one quarry of the given grade at column 8, row 10. The extra text lands inside the
  // element, so it must be whole attributes such as destroyed='true'. Callers check the result for
  // null before they use it.
  LevelQuarry* quarry(uint32_t grade, const char* extra = "") {
    return place<LevelQuarry>("<construction type='quarry' grade='" + std::to_string(grade) +
                                  "' x='8' y='10' " + extra + "/>",
                              "quarry='4'");
  }
  // One game frame: update and then tick, both by the same dt, so that a round's length can be
  // read as frames times kStep.
  static void frame(LevelQuarry& q, float dt = kStep) {
    q.update(dt);
    q.tick(dt);
  }
};

// Each expected amount is the grade's 5, 10, 15 or 20 rocks times the factors in force, cut to a
// whole number only at the end. Grade 3 with horn and artefact 0 gives 15 x 2 x 1.1 = 33.
TEST_F(QuarryTest, OutputByGradeHornHeadArtefactAndProblemTruncated) {
  const struct {
    uint32_t grade;
    int32_t artefact;     // worn; -1 none
    bool horn;
    float problemFactor;  // 0: no problem
    int32_t rocks;
  } cases[] = {
      {1, -1, false, 0.0f, 5},  {2, -1, false, 0.0f, 10}, {3, -1, false, 0.0f, 15},
      {4, -1, false, 0.0f, 20}, {1, 0, false, 0.0f, 5},    // 5.5 truncated
      {2, 0, false, 0.0f, 11},  {4, 16, false, 0.0f, 20},  // only the head artefact counts
      {3, -1, true, 0.0f, 30},  {3, 0, true, 0.0f, 33},    // 15 x 2 x 1.1
      {1, -1, false, 0.6f, 3},  {4, 0, true, 1.3f, 57},    // 20 x 2 x 1.1 x 1.3 = 57.2
  };
  for (const auto& c : cases) {
    const std::string label = "grade " + std::to_string(c.grade) + " artefact " +
                              std::to_string(c.artefact) + (c.horn ? " horn" : "") + " factor " +
                              std::to_string(c.problemFactor);
    // Takes off what the previous case wore, before the new quarry is built; otherwise artefact 0
    // would add its tenth to later rows.
    wear({});
    if (c.artefact >= 0) wear({c.artefact});
    LevelQuarry* q = quarry(c.grade);
    ASSERT_NE(q, nullptr) << label;
    if (c.horn) {
      // The horn belongs to the level, not to the quarry, so it is switched on after quarry(). The
      // later row of factor 0.6 expects 5 x 0.6 = 3 and would get 6 if the horn outlived its case.
      level_->boosters[0].kind = kBoosterHorn;
      level_->boosters[0].active = true;
    }
    if (c.problemFactor > 0.0f) {
      q->setProblem(new LevelBuildingProblem(kProblemFlood));
      // Written after setProblem, so the product uses the case's own factor whatever a flood
      // normally brings.
      q->problem->roundFactor = c.problemFactor;
    }
    act::ResourceList out;
    q->getProduction(out);
    EXPECT_EQ(out.getAmount(kRocks), c.rocks) << label;
  }
}

// Frames of kStep from the round's start to its output: P, the lift inside it.
TEST_F(QuarryTest, RoundsLastTheirPeriodAndTheOutputComesAtTheLiftsEnd) {
  const struct {
    uint32_t grade;
    float period;
    const char* lift;
    int32_t rocks;
  } cases[] = {{1, 10.0f, "action0", 5},
               {2, 9.0f, "action1", 10},
               {3, 8.0f, "action2", 15},
               {4, 7.0f, "action3", 20}};
  for (const auto& c : cases) {
    LevelQuarry* q = quarry(c.grade);
    ASSERT_NE(q, nullptr) << c.grade;
    EXPECT_FLOAT_EQ(q->roundPeriod(), c.period) << c.grade;
    // The second round has to begin by itself once the first one's gain is cleared, and must keep
    // the same length, lift and mason states.
    for (int round = 0; round < 2; ++round) {
      // Clears the recorded plays so that the count of one below holds for this round alone.
      sound_->forget();
      int started = -1, lifting = -1, ended = -1;
      std::vector<int32_t> mason;
      // The bound of 1000 frames turns a stalled round into a failed assertion on the -1 marks
      // instead of an endless loop.
      for (int i = 0; i < 1000 && ended < 0; ++i) {
        frame(*q);
        if (started < 0 && q->phase == LevelQuarry::kWaiting) started = i;
        if (lifting < 0 && q->phase == LevelQuarry::kLifting) {
          lifting = i;
          ASSERT_NE(q->crane->animation, nullptr);
          EXPECT_EQ(q->crane->animation->name, c.lift) << c.grade;
        }
        // Progress is held at 0.99 or below during the lift, so the round cannot count as complete
        // before the crane is done.
        if (q->phase == LevelQuarry::kLifting) {
          EXPECT_LE(q->progress, 0.99f) << c.grade;
        }
        // Notes the mason's state only when it differs from the last one noted, which folds
        // hundreds of frames into the bare sequence of states.
        if (mason.empty() || mason.back() != q->mason->state) mason.push_back(q->mason->state);
        if (!act::isResourceListEmpty(q->pendingGain)) ended = i;
      }
      ASSERT_GE(started, 0) << c.grade;
      ASSERT_GT(lifting, started) << c.grade;
      ASSERT_GT(ended, lifting) << c.grade;
      // Both marks fall on whole frames, so the measured length may miss the period by one step;
      // the extra hundredth leaves room for float rounding.
      EXPECT_NEAR(float(ended - started) * kStep, c.period, kStep * 1.01f) << c.grade;
      // The lift is the round's last 0.2 s (the test atlases' length).
      EXPECT_NEAR(float(ended - lifting) * kStep, q->liftLength(), kStep * 1.01f) << c.grade;
      EXPECT_EQ(q->pendingGain.getAmount(kRocks), c.rocks) << c.grade;
      EXPECT_EQ(q->phase, LevelQuarry::kIdle) << c.grade;
      EXPECT_EQ(sound_->count(LevelQuarry::kCraneSound), 1) << c.grade;
      EXPECT_EQ(mason, (std::vector<int32_t>{kMasonHewing, kMasonWatching, kProductionUnitIdle}))
          << c.grade;
      q->pendingGain.entries.clear();  // delivered: the next round may come
    }
  }
}

// With a period of 0.1 s and a lift of 0.2 s there is no time left to wait: the lift starts on the
// round's first update and its length, not the period, decides when the rocks come.
TEST_F(QuarryTest, APeriodShorterThanTheLiftLiftsAtOnceAndYieldsAtItsEnd) {
  patchData("buildings.xml", "<drop time=\"10\" units=\"1\">\n      <drop rocks=\"5\"/>",
            "<drop time=\"0.1\" units=\"1\">\n      <drop rocks=\"5\"/>");
  LevelQuarry* q = quarry(1);
  ASSERT_NE(q, nullptr);
  // Guards the premise: if the patched period were not below the lift, the checks that follow
  // would prove nothing.
  ASSERT_LT(q->roundPeriod(), q->liftLength());
  frame(*q);
  ASSERT_EQ(q->phase, LevelQuarry::kWaiting);
  frame(*q);  // the first update of the round
  EXPECT_EQ(q->phase, LevelQuarry::kLifting);
  int frames = 0;
  // Counting starts with the crane already lifting, and the gain is tested before each frame, so
  // frames is the number of steps from the lift's start to the output.
  for (; frames < 100 && act::isResourceListEmpty(q->pendingGain); ++frames) {
    EXPECT_LE(q->progress, 0.99f);
    frame(*q);
  }
  EXPECT_EQ(q->pendingGain.getAmount(kRocks), 5);
  EXPECT_NEAR(float(frames) * kStep, q->liftLength(), kStep * 1.01f);
}

// A standing quarry of grade g uses row 2g, and the ruins follow the standing rows, which puts the
// ruin of grade 2 at row 10. Only the first entry of each frame pair is checked for these, as
// nothing is fading.
TEST_F(QuarryTest, FramesByTheTypesRow) {
  const struct {
    const char* label;
    uint32_t grade;
    bool destroyed;
    int32_t quarry, crane, shadow;
  } cases[] = {
      {"grade 1, row 2", 1, false, 29, 296, 117}, {"grade 2, row 4", 2, false, 29, 339, 132},
      {"grade 3, row 6", 3, false, 31, 474, 200}, {"grade 4, row 8", 4, false, 33, 522, 224},
      {"ruin of grade 2, row 10", 2, true, 29, 5, 5},
  };
  for (const auto& c : cases) {
    LevelQuarry* q = quarry(c.grade, c.destroyed ? "destroyed='true'" : "");
    ASSERT_NE(q, nullptr) << c.label;
    q->onStateChanged();
    EXPECT_EQ(q->quarryFrames[0], c.quarry) << c.label;
    EXPECT_EQ(q->craneFrames[0], c.crane) << c.label;
    EXPECT_EQ(q->craneShadowFrames[0], c.shadow) << c.label;
    EXPECT_EQ(q->mason->state, c.destroyed ? kProductionUnitAskingHelp : kProductionUnitIdle)
        << c.label;
  }
  // Halfway through an upgrade from 1 the rows blend 2 into 3.
  LevelQuarry* q = quarry(1);
  ASSERT_NE(q, nullptr);
  q->startAction(act::kActionUpgrade);
  q->progress = 0.45f;
  q->updateVisualState();
  q->onStateChanged();
  // Entry 0 keeps row 2's frame, the same 296 a standing grade 1 shows, while entry 1 holds the
  // frame of row 3 that it fades into.
  EXPECT_EQ(q->craneFrames[0], 296);
  EXPECT_EQ(q->craneFrames[1], 2);
}

TEST_F(QuarryTest, TheMasonStandsByGradeThanksAndCheersAtTheEnd) {
  LevelQuarry* q = quarry(3);
  ASSERT_NE(q, nullptr);
  // The mason stands at an offset from the quarry's cell (8, 10): 0.29 across and 0.4 down for
  // grade 3, but only 0.1 down for grade 2.
  EXPECT_FLOAT_EQ(q->mason->x, 8.29f);
  EXPECT_FLOAT_EQ(q->mason->y, 10.4f);
  q->startAction(act::kActionUpgrade);
  q->progress = 1.0f;
  q->finishAction();
  EXPECT_EQ(q->mason->state, kProductionUnitThanks);
  LevelQuarry* low = quarry(2);
  ASSERT_NE(low, nullptr);
  EXPECT_FLOAT_EQ(low->mason->y, 10.1f);
  low->pendingGain = {{kRocks, 1}};  // no round starts
  level_->state = kLevelCompleted;
  frame(*low);
  EXPECT_EQ(low->mason->state, kProductionUnitLevelOver);
}

// The malformed rows: a frame record past the table, the mason's work and the
// crane's lift missing from the atlases, a round record of no speed.
TEST_F(QuarryTest, MalformedTable) {
  {
    SCOPED_TRACE("a level of odd grades, flags and substates");
    level_ = std::make_unique<Level>();
    files_.replace("levels/malformed.xml",
                   readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                "/tests/orvu/objects/malformed/production.xml"));
    ASSERT_TRUE(level_->load("levels/malformed.xml"));
    level_->state = kLevelPlaying;
    int made = 0;
    for (GameLevelObject* object : level_->objects) {
      auto* c = dynamic_cast<LevelConstruction*>(object);
      if (!c) continue;
      ++made;
      c->unreachable = false;
      // A hundred steps of 0.1 s give each construction ten seconds of running before its costs,
      // actions and drawing are tried.
      for (int i = 0; i < 100; ++i) {
        c->update(0.1f);
        c->tick(0.1f);
      }
      // Doubling the bit asks for the price of each single action up to kActionProduce6, offered
      // or not. The results are dropped, since the calls only have to return.
      for (uint32_t bit = 1; bit <= act::kActionProduce6; bit <<= 1) c->getActionCost(bit);
      c->getAvailableActions();
      renderer().draws.clear();
      for (int32_t layer : {act::kLayerGround, act::kLayerShadow, act::kLayerMain,
                            act::kLayerInterface}) {
        c->draw(layer);
      }
    }
    // Without this count the loop would also pass on a level from which no construction was made.
    EXPECT_EQ(made, 7);
    level_.reset();
  }
  {
    SCOPED_TRACE("a row past the table");
    // Adds a fifth destroyed record after the fourth. The ruin of grade 4 is row 12, the last of
    // 13, so the added record would be row 13.
    patchData("buildings.xml",
              "<destroyed value=\"4\" spriteframeindex=\"12\" shadowframeindex=\"12\" "
              "groundframeindex=\"12\"/>\n  </substate>\n  <gameplay grade=\"1\">\n    <common "
              "lives=\"100\" repairspeed=\"6\" startrepairtimeout=\"7\"/>\n    <build time=\"6\" "
              "units=\"2\">\n      <cost wood=\"30\"/>",
              "<destroyed value=\"4\" spriteframeindex=\"12\" shadowframeindex=\"12\" "
              "groundframeindex=\"12\"/>\n<destroyed value=\"5\" spriteframeindex=\"12\" "
              "shadowframeindex=\"12\" groundframeindex=\"12\"/>\n  </substate>\n  <gameplay "
              "grade=\"1\">\n    <common lives=\"100\" repairspeed=\"6\" "
              "startrepairtimeout=\"7\"/>\n    <build time=\"6\" units=\"2\">\n      <cost "
              "wood=\"30\"/>");
    takeLines();
    LevelQuarry* q = quarry(4, "destroyed='true'");
    ASSERT_NE(q, nullptr);
    q->stateRow = 13;
    // Row 13 falls back to the last row's frames, and asking twice still leaves a single line in
    // the log.
    q->onStateChanged();
    q->onStateChanged();
    EXPECT_EQ(q->craneFrames[0], 5);  // row 12's
    EXPECT_EQ(saidLines("past its 13 rows"), 1);
  }
  {
    SCOPED_TRACE("no lift, no pickaxe");
    std::string atlas = atlasText(80);
    for (const char* cut : {"<animation name=\"action0\" ", "<animation name=\"kirka\" "}) {
      const size_t at = atlas.find(cut);
      ASSERT_NE(at, std::string::npos);
      // Cuts one self-closing tag whole: the length runs from its start to the \"/>\" plus 2 for
      // those two characters. A tag starting at 100 with its end mark at 140 loses 42 characters.
      atlas.erase(at, atlas.find("/>", at) + 2 - at);
    }
    for (const char* name :
         {"buildings/quarry_crane1.tai", "buildings/quarry_crane2.tai", "buildings/quarry_crane3.tai",
          "buildings/quarry_crane4.tai", "units/mason1.tai", "units/mason2.tai"}) {
      files_.replace(name, atlas);
    }
    takeLines();
    LevelQuarry* q = quarry(1);
    ASSERT_NE(q, nullptr);
    // A missing lift animation counts as a lift of no length, so the round has to yield without
    // waiting for an animation to end.
    EXPECT_EQ(q->liftLength(), 0.0f);
    int rounds = 0;
    for (int i = 0; i < 2000 && rounds < 2; ++i) {
      frame(*q);
      if (!act::isResourceListEmpty(q->pendingGain)) {
        ++rounds;
        q->pendingGain.entries.clear();
      }
    }
    EXPECT_EQ(rounds, 2);  // no round stalls
    // Two rounds ask for the mason's missing work animation, yet it is reported once.
    EXPECT_EQ(saidLines("'kirka'"), 1);
  }
  // (A time of 0 reads as one second.)
  for (const char* time : {"-0.5", "-4"}) {
    SCOPED_TRACE(std::string("drop time ") + time);
    patchData("buildings.xml", "<drop time=\"10\" units=\"1\">\n      <drop rocks=\"5\"/>",
              std::string("<drop time=\"") + time + "\" units=\"1\">\n      <drop rocks=\"5\"/>");
    LevelQuarry* q = quarry(1);
    ASSERT_NE(q, nullptr);
    takeLines();
    // 200 steps of 0.1 s make 20 s, twice the unpatched period of 10 s, so a round running at the
    // usual speed would have yielded by now. The missing speed is reported once, not on each
    // frame.
    for (int i = 0; i < 200; ++i) frame(*q, 0.1f);
    EXPECT_EQ(q->phase, LevelQuarry::kIdle);
    EXPECT_TRUE(act::isResourceListEmpty(q->pendingGain));
    EXPECT_EQ(saidLines("no usable speed"), 1);
  }
}

}  // namespace
}  // namespace orvu::test
