// The arable and its farmer, the oil grove and its gardener on levels from XML
// text over the demo data: the round's output, the field's phases and progress,
// the oil's fill, the rounds' lengths at small steps, the level-wide problem by
// building kind, and malformed tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelBooster.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelOilGrove.h"
#include "orvu/objects/LevelProductionUnit.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/ProductionParts.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;

// Resource kinds as getAmount() takes them.
constexpr int32_t kFood = 0;
constexpr int32_t kOil = 4;
// Seconds per frame. Phases can only change on a frame, so a measured length may be off by one
// step; the tolerances of kStep * 1.01 allow for that plus float rounding.
constexpr float kStep = 0.02f;

// Ground for the production tests. place() and ofGrade() put a building on a level that is ready
// to produce, frame() moves it on by one step, and a round is over when the building's pendingGain
// fills. Nothing collects that output here, so a test that wants another round has to clear it.
// patchData() and restoreData() swap the tables underneath, and said() counts log lines.
class ProductionTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    for (const char* name : {LevelProductionUnit::kPleaSound, LevelProductionUnit::kThanksSound,
                             LevelArable::kDonkeySound, LevelOilGroveGardener::kTendSound}) {
      // The content is a placeholder; the names just have to exist in the file store for the
      // sounds to be found.
      files_.replace(name, "ogg");
    }
    // Problems with data are reported once and then remembered beyond a single level. Without
    // clearing, a report made by an earlier test would swallow the one that MalformedTable counts.
    LevelProductionUnit::clearReports();
    production::clearReports();
    wear(-1);
  }
  void TearDown() override {
    // The level goes before the recorder, so its objects are gone when the sound is stopped.
    level_.reset();
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  // Wears a single artefact, or none for -1. The slot is artefact / 4: 8 goes into slot 2 and 22
  // into slot 5. The other slots are emptied, so cases of a table do not add up.
  static void wear(int32_t artefact) {
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    if (artefact >= 0) profileStore().currentUser().equipped[artefact / 4] = artefact;
  }
  // The first T of the elements on a playing level, reachable.
  template <typename T>
  T* place(const std::string& elements, const char* settings = "") {
    // Destroys the level of the previous call, and with it each object that call returned.
    level_ = std::make_unique<Level>();
    // The maximum grades are raised to 4 ahead of the elements, so that buildings of the top grade
    // can be placed.
    EXPECT_TRUE(loadLevel(*level_, "<maximum_grade arable='4' oil_grove='4' grove='4'/>" + elements,
                          settings));
    // Set by hand, as no game loop starts the level here. Only the object returned is made
    // reachable; others on the level stay as they were loaded.
    level_->state = kLevelPlaying;
    T* made = find<T>(*level_);
    if (made) made->unreachable = false;
    return made;
  }
  template <typename T>
  T* ofGrade(const char* type, uint32_t grade) {
    return place<T>(std::string("<construction type='") + type + "' grade='" +
                    std::to_string(grade) + "' x='8' y='10'/>");
  }
  // One frame of play: update first, then tick, the same order as in playRound().
  static void frame(act::LevelObject& object, float dt = kStep) {
    object.update(dt);
    object.tick(dt);
  }
  // Replaces a piece of the demo data file (the first after `after`) and loads
  // the data again.
  void patchData(const char* file, const std::string& find, const std::string& replace,
                 const std::string& after = "") {
    // Starts from the demo text and not from the stored file, so a second patch of a file undoes
    // the first.
    std::string text = demoFile(file);
    // An empty `after` is found at 0 and searches the whole text. One that is missing gives npos,
    // from where nothing is found, and the assertion below fails.
    const size_t at = text.find(find, text.find(after));
    ASSERT_NE(at, std::string::npos) << find;
    text.replace(at, find.size(), replace);
    files_.replace(file, text);
    // The tables are read on load only, so the changed file has no effect until they are freed and
    // loaded again. Buildings have to be placed after this.
    GameData::free();
    ASSERT_TRUE(GameData::load());
  }
  void restoreData(const char* file) {
    files_.replace(file, demoFile(file));
    GameData::free();
    ASSERT_TRUE(GameData::load());
  }
  static int said(const std::vector<std::string>& lines, const char* part) {
    int n = 0;
    // A line counts once, however often the part occurs in it.
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }

  std::unique_ptr<Level> level_;
  // Obtained from start() in SetUp and handed back to stop() in TearDown.
  RecordingSound* sound_ = nullptr;
};

TEST_F(ProductionTest, OutputByGradeHornsScalesArtefactsAndProblemTruncatedPerKind) {
  // The amount is 5 x grade, x 2 with a horn, x 1.15 with artefact 8 on a field, x the problem's
  // factor, truncated once at the end. Grade 1 with a horn and artefact 8 shows the order: 5 x 2 x
  // 1.15 = 11.5 gives 11, whereas truncating 5.75 to 5 before doubling would give 10.
  const struct {
    const char* type;
    uint32_t grade;
    int horns;            // active horn-of-plenty slots
    bool scales;          // an active pair of scales beside them
    int32_t artefact;     // worn; -1 none
    float problemFactor;  // 0: no problem
    int32_t kind, amount;
  } cases[] = {
      {"arable", 1, 0, false, -1, 0.0f, kFood, 5},
      {"arable", 2, 0, false, -1, 0.0f, kFood, 10},
      {"arable", 3, 0, false, -1, 0.0f, kFood, 15},
      {"arable", 4, 0, false, -1, 0.0f, kFood, 20},
      {"arable", 1, 0, false, 8, 0.0f, kFood, 5},    // 5.75
      {"arable", 2, 0, false, 8, 0.0f, kFood, 11},   // 11.5
      {"arable", 1, 1, false, 8, 0.0f, kFood, 11},   // 5 x 2 x 1.15
      {"arable", 4, 2, false, 8, 0.0f, kFood, 46},   // two horns do not stack
      {"arable", 2, 0, false, 0, 0.0f, kFood, 10},   // the quarry's artefact
      {"arable", 2, 0, false, 16, 0.0f, kFood, 10},  // the market's
      {"arable", 2, 0, false, 20, 0.0f, kFood, 10},
      {"arable", 2, 0, true, -1, 0.0f, kFood, 10},  // scales are the market's
      {"arable", 1, 0, false, -1, 0.6f, kFood, 3},
      {"arable", 3, 1, false, 8, 0.6f, kFood, 20},  // 15 x 2 x 1.15 x 0.6 = 20.7
      {"oil_grove", 1, 0, false, -1, 0.0f, kOil, 5},
      {"oil_grove", 2, 0, false, -1, 0.0f, kOil, 10},
      {"oil_grove", 3, 0, false, -1, 0.0f, kOil, 15},
      {"oil_grove", 4, 0, false, -1, 0.0f, kOil, 20},
      {"oil_grove", 2, 1, false, -1, 0.0f, kOil, 20},
      {"oil_grove", 2, 2, true, -1, 0.0f, kOil, 20},
      {"oil_grove", 2, 0, false, 8, 0.0f, kOil, 10},  // no artefact counts
      {"oil_grove", 2, 0, false, 0, 0.0f, kOil, 10},
      {"oil_grove", 2, 0, false, 16, 0.0f, kOil, 10},
      {"oil_grove", 2, 0, false, 20, 0.0f, kOil, 10},
      {"oil_grove", 3, 1, false, -1, 1.3f, kOil, 39},
      {"oil_grove", 1, 0, false, -1, 0.5f, kOil, 2},  // 2.5
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.type) + " grade " + std::to_string(c.grade) +
                              " horns " + std::to_string(c.horns) + " artefact " +
                              std::to_string(c.artefact) + " factor " +
                              std::to_string(c.problemFactor);
    wear(c.artefact);
    // The two classes meet in their common base; the cast on one branch gives the conditional
    // expression a single type.
    LevelSelfWorkedConstruction* made =
        std::strcmp(c.type, "arable") == 0
            ? static_cast<LevelSelfWorkedConstruction*>(ofGrade<LevelArable>(c.type, c.grade))
            : ofGrade<LevelOilGrove>(c.type, c.grade);
    ASSERT_NE(made, nullptr) << label;
    // Scales take the first slot if present and the horns follow, so neither overwrites the other.
    int slot = 0;
    if (c.scales) {
      level_->boosters[slot].kind = kBoosterScales;
      level_->boosters[slot++].active = true;
    }
    for (int i = 0; i < c.horns; ++i) {
      level_->boosters[slot].kind = kBoosterHorn;
      level_->boosters[slot++].active = true;
    }
    if (c.problemFactor > 0.0f) {
      made->setProblem(new LevelBuildingProblem(kProblemFlood));
      // Overwrites the factor the flood came with, so the expected amounts depend on the case
      // table alone.
      made->problem->roundFactor = c.problemFactor;
    }
    act::ResourceList out;
    made->getProduction(out);
    EXPECT_EQ(out.getAmount(c.kind), c.amount) << label;
    // Boosters and artefacts change the amount of the one entry and do not add entries of their
    // own.
    EXPECT_EQ(out.entries.size(), 1u) << label;
  }
}

// One round of the field at small steps: when each phase begins, the progress
// it begins with, and the round's output.
struct FieldRound {
  // Indexed by phase value. -1 means the phase has not begun, which the caller checks before it
  // uses the other values.
  float began[6] = {-1, -1, -1, -1, -1, -1};  // seconds into the round
  float progressAt[6] = {-1, -1, -1, -1, -1, -1};
  // Still negative after playRound() when no output came within its limit of steps.
  float end = -1.0f;
  float finalProgress = -1.0f;
  int32_t food = 0;
  std::vector<std::string> strokes;  // the farmer's work animations in order
  bool rising = true;                // the progress never fell before the output
};

// Plays the field until its output appears, or for 5000 steps (100 s) at most, and notes what
// changed after each step. The field should be idle with an empty pendingGain on entry: output
// already waiting would end the round on the first step.
FieldRound playRound(LevelArable& field) {
  FieldRound round;
  int32_t last = field.phase;
  std::string stroke;
  float before = field.progress;
  for (int i = 0; i < 5000 && round.end < 0.0f; ++i) {
    field.update(kStep);
    field.tick(kStep);
    // The step that delivers the output is left out, since progress drops to 0 there.
    if (act::isResourceListEmpty(field.pendingGain)) round.rising &= field.progress >= before;
    before = field.progress;
    // Time at the end of the step just played, hence i + 1.
    const float t = float(i + 1) * kStep;
    // Only the first beginning of a phase counts. The idle phase the field starts in is not a
    // change, so it is not noted at the start.
    if (field.phase != last && round.began[field.phase] < 0.0f) {
      round.began[field.phase] = t;
      round.progressAt[field.phase] = field.progress;
    }
    // Progress is read on the step that returns to idle, after the output has been taken out of
    // it.
    if (field.phase == LevelArable::kIdle && last != LevelArable::kIdle) {
      round.finalProgress = field.progress;
    }
    last = field.phase;
    for (const char* name :
         {"sows_left", "sows_right", "sows_left2", "mow_left", "mow_right", "mow_left2"}) {
      // An animation runs over several steps, so a name is added only when it differs from the
      // last one noted.
      if (field.farmer->isPlaying(name) && stroke != name) {
        stroke = name;
        round.strokes.push_back(name);
      }
    }
    if (!act::isResourceListEmpty(field.pendingGain)) {
      // Ends the loop, whose condition asks for a negative end.
      round.end = t;
      round.food = field.pendingGain.getAmount(kFood);
    }
  }
  return round;
}

TEST_F(ProductionTest, ArablePhasesTheirProgressAndTheFasterFieldOfArtefact22) {
  // The strokes give the number of patches worked: one at grade 1, two at grade 2, three at grades
  // 3 and 4. The artefact changes the pace but not the list.
  const struct {
    uint32_t grade;
    bool fast;  // artefact 22 worn
    std::vector<std::string> strokes;
  } cases[] = {
      {1, false, {"sows_left", "mow_left"}},
      {2, false, {"sows_left", "sows_right", "mow_left", "mow_right"}},
      {3, false, {"sows_left", "sows_right", "sows_left2", "mow_left", "mow_right", "mow_left2"}},
      {4, false, {"sows_left", "sows_right", "sows_left2", "mow_left", "mow_right", "mow_left2"}},
      {1, true, {"sows_left", "mow_left"}},
      {3, true, {"sows_left", "sows_right", "sows_left2", "mow_left", "mow_right", "mow_left2"}},
  };
  for (const auto& c : cases) {
    const std::string label = "grade " + std::to_string(c.grade) + (c.fast ? " fast" : "");
    wear(c.fast ? 22 : -1);
    LevelArable* field = ofGrade<LevelArable>("arable", c.grade);
    ASSERT_NE(field, nullptr) << label;
    // Placing a field does not start a round; the first one begins in the frames that follow.
    EXPECT_EQ(field->phase, LevelArable::kIdle) << label;
    EXPECT_FLOAT_EQ(field->speedFactor(), 1.0f) << label;  // idle: no bonus
    const FieldRound round = playRound(*field);
    // Everything below is measured on a complete round, so an unfinished one stops the test here.
    ASSERT_GT(round.end, 0.0f) << label;
    for (int32_t phase : {LevelArable::kSowing, LevelArable::kGrowth, LevelArable::kRipening,
                          LevelArable::kHauling}) {
      ASSERT_GE(round.began[phase], 0.0f) << label << " phase " << phase;
    }
    // Each phase begins where the one before left the progress. The farmer mows
    // while the wheat ripens; when he is back before the second is out, the
    // mowing is over as it begins.
    EXPECT_NEAR(round.progressAt[LevelArable::kGrowth], 0.2f, 0.03f) << label;
    EXPECT_FLOAT_EQ(round.progressAt[LevelArable::kRipening], 0.4f) << label;
    EXPECT_FLOAT_EQ(round.progressAt[LevelArable::kHauling], 0.6f) << label;
    EXPECT_TRUE(round.rising) << label;
    EXPECT_FLOAT_EQ(round.finalProgress, 0.0f) << label;  // the output was taken out of it
    EXPECT_EQ(round.strokes, c.strokes) << label;
    // The test atlases' animations last 0.2 s; the ripening 1 s: all 1.2 times
    // faster with the artefact.
    const float speed = c.fast ? 1.2f : 1.0f;
    // Each length is the difference of two times rounded to steps. With the artefact the ripening
    // takes 1 / 1.2 = 0.833 s, which shows as 41 or 42 steps, 0.82 or 0.84 s.
    const float growth = round.began[LevelArable::kRipening] - round.began[LevelArable::kGrowth];
    const float ripening = round.began[LevelArable::kHauling] - round.began[LevelArable::kRipening];
    const float hauling = round.end - round.began[LevelArable::kHauling];
    EXPECT_NEAR(growth, 0.2f / speed, kStep * 1.01f) << label;
    EXPECT_NEAR(ripening, 1.0f / speed, kStep * 1.01f) << label;
    EXPECT_NEAR(hauling, 0.2f / speed, kStep * 1.01f) << label;
    EXPECT_EQ(field->phase, LevelArable::kIdle) << label;
    // The farmer has to be back at rest as well when the output is out.
    EXPECT_EQ(field->farmer->state, kProductionUnitIdle) << label;
    // The output waits to be taken: no new round meanwhile.
    for (int i = 0; i < 50; ++i) frame(*field);
    EXPECT_EQ(field->phase, LevelArable::kIdle) << label;
  }
}

TEST_F(ProductionTest, TheFieldsBonusStopsWhileAnActionRunsAndItsProgressFollowsTheWheat) {
  wear(22);
  LevelArable* field = ofGrade<LevelArable>("arable", 2);
  ASSERT_NE(field, nullptr);
  // The limit of 2000 steps keeps a stalled field from looping forever; the assertion after it
  // tells the two endings apart.
  for (int i = 0; i < 2000 && field->phase != LevelArable::kRipening; ++i) frame(*field);
  ASSERT_EQ(field->phase, LevelArable::kRipening);
  EXPECT_FLOAT_EQ(field->speedFactor(), 1.2f);
  // Half-way through the ripening: the growing wheat fades out, the ripe in.
  for (int i = 0; i < 21; ++i) frame(*field);
  // 21 steps at 1.2 times the pace bring the timer to about 21 x 0.02 x 1.2 = 0.504. Ripening
  // covers progress from 0.4 to 0.6, so that is about 0.4 + 0.2 x 0.504 = 0.501.
  EXPECT_NEAR(field->progress, 0.4f + 0.2f * field->ripeningTimer, 1e-5f);
  EXPECT_NEAR(field->patches[0].ripe.getAlpha(), field->ripeningTimer, 0.01f);
  EXPECT_NEAR(field->patches[1].growing.getAlpha(), 1.0f - field->ripeningTimer, 0.01f);
  // A shadow fades together with its wheat; if the two drifted apart, a shadow would show without
  // its plant.
  EXPECT_EQ(field->patches[1].ripeShadow.alpha, field->patches[1].ripe.alpha);
  EXPECT_EQ(field->patches[2].ripe.alpha, 0);  // grade 2 has two patches
  // Starting an action breaks the round off: the field and the farmer turn idle at once, and with
  // the idle phase the bonus is gone too.
  field->startAction(act::kActionUpgrade);
  EXPECT_EQ(field->phase, LevelArable::kIdle);
  EXPECT_FLOAT_EQ(field->speedFactor(), 1.0f);
  EXPECT_EQ(field->farmer->state, kProductionUnitIdle);
}

TEST_F(ProductionTest, TheGradeFourFieldGrowsItsOwnWheatOnTwoPatches) {
  LevelArable* field = ofGrade<LevelArable>("arable", 4);
  ASSERT_NE(field, nullptr);
  // Sowing has to be over before the growing wheat gets its animations.
  for (int i = 0; i < 2000 && field->phase != LevelArable::kGrowth; ++i) frame(*field);
  ASSERT_EQ(field->phase, LevelArable::kGrowth);
  ASSERT_NE(field->patches[0].growing.animation, nullptr);
  // At grade 4 each patch has an animation of its own, while the shadow uses the common name
  // "wheat3".
  EXPECT_STREQ(field->patches[0].growing.animation->name.c_str(), "wheat31");
  EXPECT_STREQ(field->patches[1].growing.animation->name.c_str(), "wheat32");
  EXPECT_STREQ(field->patches[1].growingShadow.animation->name.c_str(), "wheat3");
  // The third patch stays hidden during growth.
  EXPECT_EQ(field->patches[2].growing.alpha, 0);
  for (int i = 0; i < 200 && field->phase != LevelArable::kRipening; ++i) frame(*field);
  ASSERT_EQ(field->phase, LevelArable::kRipening);
  // The ripe frames are already set on the step that enters the ripening, before the wheat becomes
  // visible.
  EXPECT_EQ(field->patches[0].ripe.getFrame(), 5u);
  EXPECT_EQ(field->patches[2].ripe.getFrame(), 7u);
  EXPECT_EQ(field->patches[2].ripeShadow.getFrame(), 3u);
  // Alpha rises with the ripening timer, so it takes one more frame for the third patch to show
  // anything.
  frame(*field);
  EXPECT_EQ(field->patches[2].growing.alpha, 0);  // it never grew
  EXPECT_GT(field->patches[2].ripe.alpha, 0);
}

TEST_F(ProductionTest, OilFillByGradeAndProgress) {
  // Oil rises while progress goes from 0.6 to 0.95, and the jars fill one after another. Grade 1
  // has one jar: (0.775 - 0.6) / 0.35 = 0.5. Grade 2 splits the range in two of 0.175, so 0.6875
  // is half of the first and 0.8625 half of the second. At grade 3 the parts are not exact thirds:
  // 0.775 gives 0.51 for the second jar, where an even split would give 0.5.
  const struct {
    uint32_t grade;
    float progress;
    float l1, l2, l3;
  } cases[] = {
      {1, 0.3f, 0, 0, 0},          {1, 0.6f, 0, 0, 0},       {1, 0.775f, 0.5f, 0, 0},
      {1, 0.95f, 1, 0, 0},         {1, 0.99f, 1, 0, 0},      {2, 0.6875f, 0.5f, 0, 0},
      {2, 0.775f, 1, 0, 0},        {2, 0.8625f, 1, 0.5f, 0}, {2, 0.95f, 1, 1, 0},
      {3, 0.6583333f, 0.5f, 0, 0}, {3, 0.775f, 1, 0.51f, 0}, {3, 0.95f, 1, 1, 1},
      {4, 0.9f, 0, 0, 0},  // other grades show no oil
  };
  for (const auto& c : cases) {
    const std::string label =
        "grade " + std::to_string(c.grade) + " progress " + std::to_string(c.progress);
    LevelOilGrove* grove = ofGrade<LevelOilGrove>("oil_grove", c.grade);
    ASSERT_NE(grove, nullptr) << label;
    // The levels follow from grade, progress and the running flag alone, so no round has to be
    // played.
    grove->progress = c.progress;
    float levels[3];
    grove->oilLevels(levels);
    EXPECT_NEAR(levels[0], c.l1, 1e-4f) << label;
    EXPECT_NEAR(levels[1], c.l2, 1e-4f) << label;
    EXPECT_NEAR(levels[2], c.l3, 1e-4f) << label;
    grove->running = true;  // no oil while an action runs
    grove->oilLevels(levels);
    // Levels are not negative, so a sum of 0 means that each of the three is 0.
    EXPECT_EQ(levels[0] + levels[1] + levels[2], 0.0f) << label;
    grove->running = false;
  }
}

TEST_F(ProductionTest, OilGroveRoundsLastTheirPeriodAndTheGardenerTendsByGrade) {
  const struct {
    uint32_t grade;
    float period;
    int32_t oil;
    std::vector<std::string> work;
  } cases[] = {{1, 14.0f, 5, {"action_left"}},
               {2, 13.0f, 10, {"action_left", "action_right"}},
               {3, 12.0f, 15, {"action_left", "action_right", "action_left2"}},
               {4, 11.0f, 20, {"action_left", "action_right", "action_left2"}}};
  for (const auto& c : cases) {
    const std::string label = "grade " + std::to_string(c.grade);
    LevelOilGrove* grove = ofGrade<LevelOilGrove>("oil_grove", c.grade);
    ASSERT_NE(grove, nullptr) << label;
    EXPECT_FLOAT_EQ(grove->roundPeriod(), c.period) << label;
    // The second round shows that nothing is carried over from the first: period, output and work
    // must come out the same.
    for (int round = 0; round < 2; ++round) {
      int started = -1, ended = -1;
      std::vector<std::string> work;
      // The recorder counts over the whole test, so each round is measured from the count before
      // it.
      const int before = sound_->count(LevelOilGroveGardener::kTendSound);
      for (int i = 0; i < 3000 && ended < 0; ++i) {
        frame(*grove);
        // The period runs from the start of the tending, not from the idle time before it.
        if (started < 0 && grove->phase == LevelOilGrove::kTending) started = i;
        for (const char* name : {"action_left", "action_right", "action_left2"}) {
          // Only a change of animation is added, so one that lasts several frames counts once.
          if (grove->gardener->isPlaying(name) && (work.empty() || work.back() != name)) {
            work.push_back(name);
          }
        }
        if (!act::isResourceListEmpty(grove->pendingGain)) ended = i;
      }
      ASSERT_GE(started, 0) << label;
      ASSERT_GT(ended, started) << label;
      // Tending and ripening together fill the period, however long the gardener's work takes.
      EXPECT_NEAR(float(ended - started) * kStep, c.period, kStep * 1.01f) << label;
      EXPECT_EQ(grove->pendingGain.getAmount(kOil), c.oil) << label;
      EXPECT_EQ(work, c.work) << label;
      // One tag in each work animation.
      EXPECT_EQ(sound_->count(LevelOilGroveGardener::kTendSound) - before, int(c.work.size()))
          << label;  // one tag in each work animation
      EXPECT_EQ(grove->phase, LevelOilGrove::kIdle) << label;
      // Takes the output away, which lets the grove begin its next round.
      grove->pendingGain.entries.clear();
    }
  }
}

TEST_F(ProductionTest, APeriodShorterThanTheWorkRipensAtOnce) {
  // The searched text spans two lines of the file and includes the oil amount, which pins it to
  // the record of 5 oil. Its spaces have to match the file exactly.
  patchData("buildings.xml", "<drop time=\"14\" units=\"1\">\n      <drop oil=\"5\"/>",
            "<drop time=\"0.1\" units=\"1\">\n      <drop oil=\"5\"/>");
  LevelOilGrove* grove = ofGrade<LevelOilGrove>("oil_grove", 1);
  ASSERT_NE(grove, nullptr);
  EXPECT_NEAR(grove->roundPeriod(), 0.1f, 1e-6f);
  for (int i = 0; i < 2000 && grove->phase != LevelOilGrove::kRipening; ++i) frame(*grove);
  ASSERT_EQ(grove->phase, LevelOilGrove::kRipening);
  // The work alone outlasts the period of 0.1 s, so no time is left for the ripening.
  EXPECT_GT(grove->tendingTime, 0.1f);
  // Tending holds progress at 0.6 at most. Counted by the period alone it would have passed 1
  // before the gardener was done.
  EXPECT_LE(grove->progress, 0.6f);
  // A single frame of ripening completes the round, pays the full amount and sets progress back to
  // 0.
  frame(*grove);
  EXPECT_EQ(grove->phase, LevelOilGrove::kIdle);
  EXPECT_EQ(grove->pendingGain.getAmount(kOil), 5);  // progress reached 1 at once
  EXPECT_FLOAT_EQ(grove->progress, 0.0f);
}

TEST_F(ProductionTest, TheLevelProblemReachesEachKindAtLoadAndAsASuccessor) {
  // The drought spares the quarry alone, and a kind outside the known ones, such as 5, affects no
  // building.
  const struct {
    BuildingProblemKind problem;
    bool grove, field, oil, quarry;
  } cases[] = {{kProblemNone, false, false, false, false},
               {kProblemFlood, true, true, true, true},
               {kProblemDrought, true, true, true, false},
               {kProblemFreezing, true, true, true, true},
               {BuildingProblemKind(5), false, false, false, false}};
  for (const auto& c : cases) {
    const std::string label = "problem " + std::to_string(int(c.problem));
    // The level file carries the problem as its number, which is how the unknown 5 gets in as
    // well.
    const std::string settings = "problem='" + std::to_string(int(c.problem)) + "'";
    LevelGrove* grove = place<LevelGrove>(
        "<building type='grove' grade='1' x='8' y='4'/>"
        "<construction type='arable' grade='1' x='8' y='10'/>"
        "<construction type='oil_grove' grade='1' x='14' y='10'/>"
        "<construction type='quarry' grade='1' x='20' y='10'/>"
        "<construction type='hut' grade='1' x='20' y='4'/>",
        settings.c_str());
    ASSERT_NE(grove, nullptr) << label;
    // A building without a problem gives null here.
    const auto has = [](GameLevelObject* object) { return buildingProblemOf(object) != nullptr; };
    EXPECT_EQ(has(grove), c.grove) << label;
    EXPECT_EQ(has(find<LevelArable>(*level_)), c.field) << label;
    EXPECT_EQ(has(find<LevelOilGrove>(*level_)), c.oil) << label;
    EXPECT_EQ(has(find<LevelQuarry>(*level_)), c.quarry) << label;
    // The hut stands on the same level to show that some buildings are left out whatever the
    // problem.
    EXPECT_FALSE(has(find<LevelHut>(*level_))) << label;
    if (LevelBuildingProblem* problem = buildingProblemOf(find<LevelArable>(*level_))) {
      EXPECT_EQ(problem->kind, c.problem) << label;
    }
    // A field built on a place gets it too.
    auto* place = new LevelArable("arable", 1, false, 0, {8, 16});
    // A new field has no problem of its own accord; it receives one only through
    // applyLevelProblem(), which here gets the kind from the loaded settings.
    EXPECT_FALSE(has(place)) << label;
    level_->applyLevelProblem(place, level_->settings.problem);
    EXPECT_EQ(has(place), c.field) << label;
    // It was never added to the level's objects, so the level will not release it.
    place->release();
  }
}

TEST_F(ProductionTest, ThanksAfterWorkAndPleasFromARuin) {
  LevelArable* field = ofGrade<LevelArable>("arable", 1);
  ASSERT_NE(field, nullptr);
  field->startAction(act::kActionUpgrade);
  // Skips the time of the upgrade: finishAction raises the grade and sends the farmer into his
  // thanks.
  field->progress = 1.0f;
  field->finishAction();
  EXPECT_EQ(field->grade, 2u);
  EXPECT_EQ(field->farmer->state, kProductionUnitThanks);
  // This replaces the level, so the field above must not be used from here on.
  LevelOilGrove* grove = place<LevelOilGrove>(
      "<construction type='oil_grove' grade='2' destroyed='true' x='8' y='10'/>");
  ASSERT_NE(grove, nullptr);
  // Called by hand to bring the gardener into line with the ruined state.
  grove->onStateChanged();
  EXPECT_EQ(grove->gardener->state, kProductionUnitAskingHelp);
  for (int i = 0; i < 500; ++i) frame(*grove);
  EXPECT_EQ(grove->phase, LevelOilGrove::kIdle);  // a ruin yields nothing
  EXPECT_TRUE(act::isResourceListEmpty(grove->pendingGain));
}

TEST_F(ProductionTest, FramesFollowTheStateRows) {
  // The numbers are rows of the frame tables: one for each field sprite, and for the grove two
  // building parts followed by three trees. Grade and ruin pick the row, and a sprite may keep its
  // row over several grades, as the first grove part does with 31.
  const struct {
    const char* element;
    int32_t field[3];
    uint32_t donkey;
    int32_t oil[5];
  } cases[] = {
      {"grade='1'", {7, 11, 13}, 2, {31, 35, 48, 54, 62}},
      {"grade='2'", {9, 11, 13}, 2, {31, 37, 48, 56, 62}},
      {"grade='3'", {9, 11, 13}, 2, {31, 39, 48, 56, 64}},
      {"grade='4'", {9, 11, 15}, 2, {31, 41, 50, 58, 66}},
      {"grade='1' destroyed='true'", {7, 12, 13}, 0, {32, 42, 51, 54, 67}},
      {"grade='4' destroyed='true'", {7, 12, 16}, 0, {32, 45, 53, 61, 70}},
  };
  for (const auto& c : cases) {
    LevelArable* field = place<LevelArable>(std::string("<construction type='arable' ") +
                                            c.element + " x='8' y='10'/>");
    ASSERT_NE(field, nullptr) << c.element;
    for (int i = 0; i < 3; ++i) {
      // At rest a sprite has the same row twice, so there is nothing to blend.
      EXPECT_EQ(field->fields[i].current, c.field[i]) << c.element << " field " << i;
      EXPECT_EQ(field->fields[i].other, c.field[i]) << c.element << " field " << i;
    }
    // A ruin shows the donkey as a still frame with no animation; otherwise it plays "idle", and
    // its frame is not compared.
    if (field->destroyed) {
      EXPECT_EQ(field->donkey->getFrame(), c.donkey) << c.element;
      EXPECT_EQ(field->donkey->animation, nullptr) << c.element;
    } else {
      ASSERT_NE(field->donkey->animation, nullptr) << c.element;
      EXPECT_STREQ(field->donkey->animation->name.c_str(), "idle") << c.element;
    }
    LevelOilGrove* grove = place<LevelOilGrove>(std::string("<construction type='oil_grove' ") +
                                                c.element + " x='8' y='10'/>");
    ASSERT_NE(grove, nullptr) << c.element;
    // In the order of the oil column.
    const production::RowSprite* sprites[5] = {&grove->building[0], &grove->building[1],
                                               &grove->trees[0].look, &grove->trees[1].look,
                                               &grove->trees[2].look};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(sprites[i]->current, c.oil[i]) << c.element << " sprite " << i;
    }
  }
  // Half-way through an upgrade the frames of two rows blend.
  LevelArable* field = ofGrade<LevelArable>("arable", 1);
  ASSERT_NE(field, nullptr);
  field->startAction(act::kActionUpgrade);
  // Dividing by the speed turns the wanted progress of 0.9 into seconds, so the check holds
  // whatever duration the table gives. runningCost is set by the startAction before it.
  field->progressAction(act::kActionUpgrade, 0.9f / field->runningCost->speed);
  EXPECT_EQ(field->fields[0].current, 8);  // row 3, 1.5
  EXPECT_EQ(field->fields[0].other, 9);    // row 4, 2
}

// The malformed table: a frame record past the table's rows, animations the
// atlases lack, production records of no speed.
TEST_F(ProductionTest, MalformedTable) {
  {
    SCOPED_TRACE("a row past the table");
    // The extra record at 0.25 moves each later record of that list up by one. The last of them
    // then asks for a row that the table of 13 does not have.
    patchData("buildings.xml",
              "    <grade value=\"0\" spriteframeindex=\"0\" shadowframeindex=\"0\" "
              "groundframeindex=\"0\"/>\n    <grade value=\"0.5\"",
              "    <grade value=\"0\" spriteframeindex=\"0\" shadowframeindex=\"0\" "
              "groundframeindex=\"0\"/>\n    <grade value=\"0.25\" spriteframeindex=\"0\"/>\n"
              "    <grade value=\"0.5\"");
    // Loaded directly and not through place(), because the level comes from a file on the host.
    level_ = std::make_unique<Level>();
    files_.replace("levels/malformed.xml",
                   readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                "/tests/orvu/objects/malformed/production_rows.xml"));
    ASSERT_TRUE(level_->load("levels/malformed.xml"));
    level_->state = kLevelPlaying;
    LevelOilGrove* grove = find<LevelOilGrove>(*level_);
    ASSERT_NE(grove, nullptr);
    EXPECT_EQ(grove->building[1].current, 45);  // the last row's
    for (GameLevelObject* object : level_->objects) {
      // Each object has to be reachable here, since all of them are played for 10 s and then
      // drawn, with a row out of range among their data.
      object->unreachable = false;
      for (int i = 0; i < 100; ++i) frame(*object, 0.1f);
      // Keeps the list of recorded draws from growing over the objects.
      renderer().draws.clear();
      for (int32_t layer :
           {act::kLayerGround, act::kLayerShadow, act::kLayerMain, act::kLayerInterface}) {
        object->draw(layer);
      }
    }
    EXPECT_EQ(said(takeLines(), "of a table of 13 rows"), 1);  // once for the type
  }
  {
    SCOPED_TRACE("missing animations");
    // Brings the intact table back, so that only the atlases are at fault in this block.
    restoreData("buildings.xml");
    const std::string atlas = atlasText(80);
    std::string lacking = atlas;
    // The closing quote belongs to the searched text: without it "sows_left" would match
    // "sows_left2" too.
    for (const char* cut : {"<animation name=\"wheat0\" ", "<animation name=\"action\" ",
                            "<animation name=\"sows_left\" "}) {
      const size_t at = lacking.find(cut);
      ASSERT_NE(at, std::string::npos) << cut;
      // Removes the whole element, from its opening bracket to the end of "/>"; the 2 is the
      // length of that ending.
      lacking.erase(at, lacking.find("/>", at) + 2 - at);
    }
    for (const char* name :
         {"buildings/arable_wheat.tai", "buildings/arable_wheat_shadow.tai",
          "buildings/arabledonkey1.tai", "buildings/arabledonkey2.tai",
          "buildings/arabledonkey1_shadow.tai", "units/farmer1.tai", "units/farmer2.tai"}) {
      files_.replace(name, lacking);
    }
    // Placed after the atlases were replaced, so that it is built from the reduced ones.
    LevelArable* field = ofGrade<LevelArable>("arable", 1);
    ASSERT_NE(field, nullptr);
    // Drops the lines of the loading; the reports counted below have to come from play.
    takeLines();
    int rounds = 0;
    std::vector<std::string> lines;
    for (int i = 0; i < 3000 && rounds < 2; ++i) {
      frame(*field);
      // takeLines() empties the log, so the lines are gathered over the frames and counted at the
      // end.
      for (std::string& line : takeLines()) lines.push_back(line);
      if (!act::isResourceListEmpty(field->pendingGain)) {
        // Two rounds are played so that a report repeated in the second would show in the counts.
        ++rounds;
        field->pendingGain.entries.clear();
      }
    }
    EXPECT_EQ(rounds, 2);                      // no round stalls
    EXPECT_EQ(said(lines, "'wheat0'"), 2);     // the wheat and its shadow, once each
    EXPECT_EQ(said(lines, "'action'"), 2);     // the donkey and its shadow
    EXPECT_EQ(said(lines, "'sows_left'"), 1);  // the farmer
    // The full atlases return for the block that follows, which places fields again.
    for (const char* name :
         {"buildings/arable_wheat.tai", "buildings/arable_wheat_shadow.tai",
          "buildings/arabledonkey1.tai", "buildings/arabledonkey2.tai",
          "buildings/arabledonkey1_shadow.tai", "units/farmer1.tai", "units/farmer2.tai"}) {
      files_.replace(name, atlas);
    }
  }
  for (const char* type : {"arable", "oil_grove"}) {
    SCOPED_TRACE(std::string(type) + " with a drop record of no speed");
    // Gives the first drop record of this building a negative time and keeps the old value under a
    // name nobody reads: time="14" becomes time="-4" ignored="14". The record stays well formed
    // and only its speed is unusable.
    patchData("buildings.xml", "<drop time=", "<drop time=\"-4\" ignored=",
              std::string("<building name=\"") + type + "\"");
    LevelSelfWorkedConstruction* made =
        std::strcmp(type, "arable") == 0
            ? static_cast<LevelSelfWorkedConstruction*>(ofGrade<LevelArable>(type, 1))
            : ofGrade<LevelOilGrove>(type, 1);
    ASSERT_NE(made, nullptr);
    takeLines();
    // 30 s of play, longer than the 14 s a grade 1 grove normally needs for its output.
    for (int i = 0; i < 300; ++i) frame(*made, 0.1f);
    act::ResourceList out;
    // Asked directly, the building has no output either, so the empty pendingGain is not just a
    // matter of waiting.
    made->getProduction(out);
    EXPECT_TRUE(act::isResourceListEmpty(out));
    EXPECT_TRUE(act::isResourceListEmpty(made->pendingGain));
    // One report for 300 frames and the direct question together.
    EXPECT_EQ(said(takeLines(), "no usable speed"), 1);
  }
}

}  // namespace
}  // namespace orvu::test
