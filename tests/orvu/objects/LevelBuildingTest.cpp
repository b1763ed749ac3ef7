// The building family and the building problems over the demo data tables: the
// factory's grade and destroyed flag, saving, damage, the life bar's place, the
// blocked icon, cross-faded frames, and a problem's timeline with its button and
// its fix animations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/ui/Window.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LifeProgressShower.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// A button that is clicked when the test says so and keeps the pointers it saw.
class ScriptedButton : public act::LevelObjectActionButton {
 public:
  // The newest button registers itself, so a test can reach the button made for the object it has
  // just loaded.
  explicit ScriptedButton(uint32_t action) : LevelObjectActionButton(action) { last = this; }
  ~ScriptedButton() override {
    // A newer button stays registered when an older one is deleted after it was made.
    if (last == this) last = nullptr;
  }
  Point getPosition() override { return position; }
  void setPosition(const Point& point) override { position = point; }
  bool update(float, const Point& pointer) override {
    pointers.push_back(pointer);
    // A pointer far outside never presses the button.
    clicked = clickNext && pointer.x != INT32_MIN;
    // The request lasts for one update whether or not the pointer let it through, so a refused
    // click is not delivered later.
    clickNext = false;
    return clicked;
  }
  void draw() override { ++draws; }
  bool wasClicked() override { return clicked; }
  int32_t getState() override { return 0; }
  void setEnabled(bool) override {}

  // Null before the first button is made and after the registered one is deleted.
  static ScriptedButton* last;
  Point position;
  std::vector<Point> pointers;
  bool clicked = false;
  bool clickNext = false;
  int draws = 0;
};
ScriptedButton* ScriptedButton::last = nullptr;

// Loads one level at a time and counts sounds by file name. The makers set in SetUp hand out
// scripted buttons, so a level has to be loaded after them for a test to control its clicks.
class BuildingTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    // The content is just the text "ogg", because the tests count sounds by name and never look at
    // the audio.
    for (const char* name : {"sound/problem.ogg", "sound/dialog_close.ogg", "sound/oroshenie.ogg",
                             "sound/building_destroy.ogg"}) {
      files_.replace(name, "ogg");
    }
    ObjectInterfaceMakers makers;
    // The first two arguments are ignored and only the action reaches the button. The tests never
    // delete a button themselves.
    makers.actionButton = [](uint32_t, uint32_t, uint32_t action) -> act::LevelObjectActionButton* {
      return new ScriptedButton(action);
    };
    setObjectInterfaceMakers(makers);
  }
  void TearDown() override {
    // The level goes first, while the makers and the recording sound that its objects were made
    // with are still in place.
    level_.reset();
    setObjectInterfaceMakers({});
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  template <typename T>
  T* load(const std::string& body, const char* settings = "") {
    // The assignment deletes the level loaded before, so pointers from an earlier load must not be
    // used after this call.
    level_ = std::make_unique<Level>();
    // ASSERT cannot be used in a function that returns a value, so a failed load is only recorded
    // here and callers check the pointer they get.
    EXPECT_TRUE(loadLevel(*level_, body, settings));
    return find<T>(*level_);
  }
  // Flattens the saved element to "name key=value ...". The node starts as "any", so a matching
  // name shows that saveXML renamed it, and the order of the attributes counts too.
  static std::string saved(GameLevelObject& object) {
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("any");
    object.saveXML(node);
    std::string text = node.name();
    for (pugi::xml_attribute a : node.attributes()) text += std::string(" ") + a.name() + "=" + a.value();
    return text;
  }

  std::unique_ptr<Level> level_;
  RecordingSound* sound_ = nullptr;
};

TEST_F(BuildingTest, TheFactoryAppliesGradeAndDestroyed) {
  // A missing grade becomes 1 and grade 9 is cut to the altar's 4 with one message. A destroyed
  // building saves its flag instead of its grade, and a type that makes no object leaves no
  // LevelBuilding message.
  const struct {
    const char* element;
    bool made;
    uint32_t grade;
    bool destroyed;
    const char* saved;
    int lines;
  } cases[] = {
      {"<building type='altar' x='8' y='10'/>", true, 1, false,
       "building type=altar grade=1 x=8 y=10", 0},
      {"<building type='altar' grade='3' x='8' y='10'/>", true, 3, false,
       "building type=altar grade=3 x=8 y=10", 0},
      {"<building type='altar' grade='9' x='8' y='10'/>", true, 4, false,
       "building type=altar grade=4 x=8 y=10", 1},
      {"<building type='altar' grade='2' destroyed='true' x='8' y='10'/>", true, 2, true,
       "building type=altar destroyed=true x=8 y=10", 0},
      {"<building type='castle' x='8' y='10'/>", false, 0, false, "", 0},
  };
  for (const auto& c : cases) {
    // Drops what was said before, so that only this row's load is counted.
    takeLines();
    auto* made = load<LevelBuilding>(c.element);
    EXPECT_EQ(made != nullptr, c.made) << c.element;
    if (made) {
      EXPECT_EQ(made->grade, c.grade) << c.element;
      EXPECT_EQ(made->destroyed, c.destroyed) << c.element;
      EXPECT_EQ(saved(*made), c.saved) << c.element;
    }
    int said = 0;
    // Counts lines, not occurrences: a line that has the name twice still adds one.
    for (const std::string& line : takeLines()) said += line.find("LevelBuilding") != std::string::npos;
    EXPECT_EQ(said, c.lines) << c.element;
  }
}

TEST_F(BuildingTest, DamageDestroysOnceAndTheRuinOnlyWaits) {
  auto* altar = load<LevelAltar>("<building type='altar' x='8' y='10'/>");
  ASSERT_NE(altar, nullptr);
  // Set before the first hit, because damage copies this timeout into regenerationDelay. The altar
  // starts with a life of 10, so the hit of 4 leaves 6, and the first tick of 2 seconds leaves 1
  // second of the delay.
  altar->startRepairTimeout = 3.0f;
  EXPECT_FALSE(altar->damage(4.0f));
  EXPECT_EQ(altar->life, 6.0f);
  altar->tick(2.0f);
  EXPECT_EQ(altar->life, 6.0f);  // still waiting
  altar->tick(2.0f);
  EXPECT_FLOAT_EQ(altar->life, 8.0f);  // the whole tick at one point a second
  // Damage equal to the remaining life is enough to destroy.
  EXPECT_TRUE(altar->damage(8.0f));
  EXPECT_EQ(sound_->count("sound/building_destroy.ogg"), 1);
  // Zeroed so that the 3 seconds read below can only come from the next hit.
  altar->regenerationDelay = 0.0f;
  EXPECT_TRUE(altar->damage(1.0f));
  EXPECT_EQ(altar->regenerationDelay, 3.0f);
  EXPECT_EQ(sound_->count("sound/building_destroy.ogg"), 1);
  // Ten seconds outlast the delay of 3, so it is the destroyed state and not the waiting that
  // keeps the life at 0.
  altar->tick(10.0f);
  EXPECT_EQ(altar->life, 0.0f);
}

TEST_F(BuildingTest, TheLifeBarWithoutAnOffsetStandsTenPixelsOverTheFrame) {
  auto* altar = load<LevelAltar>("<building type='altar' x='8' y='10'/>");
  ASSERT_NE(altar, nullptr);
  // An offset of (0, 0) counts as none given, which selects the place computed from the sprite.
  altar->lifeBarOffset = {0, 0};
  altar->life = 5.0f;
  altar->update(0.0f);
  const kavrion::video::Sprite& main = *altar->mainSprite;
  const auto* image = main.currentImage();
  ASSERT_NE(image, nullptr);
  // The bar's group stands (35, 9) up-left of its anchor.
  const Point group = altar->lifeBar->group()->getPosition();
  // Position minus pivot is the frame's left edge; half the width more is its middle. The next
  // check takes the top edge in the same way and goes 10 pixels up.
  EXPECT_EQ(group.x + 35, main.positionX - main.pivotX + image->width / 2);
  EXPECT_EQ(group.y + 9, main.positionY - main.pivotY - 10);
}

TEST_F(BuildingTest, TheRockNeverShowsTheBlockedIcon) {
  for (const char* element : {"<building type='rock' x='8' y='10'/>",
                              "<building type='altar' x='8' y='10'/>"}) {
    auto* building = load<LevelBuilding>(element);
    ASSERT_NE(building, nullptr);
    // The altar runs under the same two settings and must show the icon, which proves that they
    // are enough and that only the rock's type holds it back.
    building->unreachable = true;
    building->inFog = false;
    renderer().draws.clear();
    building->draw(act::kLayerInterface);
    bool icon = false;
    // The icon is recognised by the sprite's address, so other sprites drawn in the interface
    // layer do not matter.
    for (const auto& d : renderer().draws) icon |= d.object == building->blockedIcon;
    EXPECT_EQ(icon, std::string(element).find("rock") == std::string::npos) << element;
  }
}

TEST_F(BuildingTest, PreviousFramesCrossFadeIntoTheCurrentOnes) {
  auto* altar = load<LevelAltar>("<building type='altar' x='8' y='10'/>");
  ASSERT_NE(altar, nullptr);
  // Both frames have to be drawn: the previous one first with the weight 1 - crossFade, then the
  // current one over it with crossFade.
  altar->previousMainFrame = 3;
  altar->mainFrame = 0;
  altar->crossFade = 0.25f;
  renderer().draws.clear();
  altar->destroyed = true;  // no glow or fires over the building's own sprites
  altar->draw(act::kLayerMain);
  ASSERT_EQ(renderer().draws.size(), 2u);
  EXPECT_EQ(renderer().draws[0].frame, 3u);
  // 255 x 0.75 = 191.25 here and 255 x 0.25 = 63.75 for the second frame, both cut to whole
  // numbers.
  EXPECT_EQ(renderer().draws[0].alpha, 191);
  EXPECT_EQ(renderer().draws[1].frame, 0u);
  EXPECT_EQ(renderer().draws[1].alpha, 63);
  // Ends the blend at once, so the next draw has a single frame.
  altar->setVisualFramesUnblended();
  renderer().draws.clear();
  altar->draw(act::kLayerMain);
  EXPECT_EQ(renderer().draws.size(), 1u);
}

TEST_F(BuildingTest, TheFootprintMaskEndsAtTheFootprint) {
  // Supplies the two action methods the base leaves open, so that the footprint can be tested
  // without costs or actions.
  struct Plain : LevelConstructionNew {
    using LevelConstructionNew::LevelConstructionNew;
    const act::ActionCost* getActionCost(uint32_t) override { return nullptr; }
    uint32_t getAvailableActions() override { return 0; }
  };
  auto* building = new Plain("bakery", 1, false, {8, 10}, {2, 2});
  const BuildingType* type = GameData::findBuildingType("bakery");
  // One cell past each side of the 2 x 2 footprint. The range has to be checked before the mask:
  // (2, 0) would otherwise give bit 2 x 0 + 2 = 2, which belongs to the cell (0, 1).
  for (const Point& p : {Point{-1, 0}, Point{0, -1}, Point{2, 0}, Point{0, 2}}) {
    EXPECT_FALSE(building->isFootprintCell(p)) << p.x << "," << p.y;
  }
  EXPECT_EQ(building->isFootprintCell({1, 1}), type->colliderBit(3));
  // The building was never handed to a level, so the test itself has to give it up.
  building->release();
}

// The flood's tuning: colour 6aa8ff, penalty 0.6, encouragement 1.4, 35 s.
TEST_F(BuildingTest, ProblemTimeline) {
  const ProblemTuning& flood = GameData::tuning().flood;
  const struct {
    const char* label;
    bool playing;
    float clickAt;  // seconds into the active state; negative: never
    float factor;
  } cases[] = {
      {"missed: the penalty", true, -1.0f, flood.penalty},
      // The frame that would reach the time: the click comes first.
      {"clicked in the last frame: the encouragement", true, flood.time - 0.15f,
       flood.encouragement},
      {"no click while not playing", false, 1.0f, flood.penalty},
  };
  for (const auto& c : cases) {
    auto* grove = load<LevelGrove>("<building type='grove' x='8' y='10'/>",
                                   "problem='1'");
    ASSERT_NE(grove, nullptr) << c.label;
    // The building's own tick runs the problem; the grove's rounds stay out of it.
    level_->state = c.playing ? kLevelPlaying : kLevelWaiting;
    LevelBuildingProblem* problem = grove->problem;
    ASSERT_NE(problem, nullptr) << c.label;
    // The grove's own button, since it registered itself during the load above.
    ASSERT_NE(ScriptedButton::last, nullptr) << c.label;
    ScriptedButton& button = *ScriptedButton::last;
    EXPECT_EQ(button.position, grove->getActionButtonPosition()) << c.label;
    // With no rounds left the check refuses the round and brings the problem up, instead of
    // waiting for rounds to pass.
    problem->roundsLeft = 0;
    EXPECT_FALSE(problem->checkRound()) << c.label;
    EXPECT_EQ(problem->state, kProblemAppearing);
    // Sounds of the load and of the rows before must not enter the counts below.
    sound_->forget();
    // The qualified call goes past the grove's own tick. The problem appears over pi / 2 = 1.5708
    // seconds, so 1.5 is just short of it.
    grove->LevelBuilding::tick(1.5f);
    EXPECT_EQ(problem->state, kProblemAppearing) << c.label;
    EXPECT_NE(problem->tint, 0xFFFFFFFFu) << c.label;  // pulsing towards the colour
    grove->LevelBuilding::tick(0.0708f);  // past pi / 2
    EXPECT_EQ(problem->state, kProblemActive) << c.label;
    // The tuning's colour has no alpha of its own; the tint is made fully opaque.
    EXPECT_EQ(problem->tint, flood.color | 0xFF000000u) << c.label;
    EXPECT_EQ(sound_->count("sound/problem.ogg"), 1) << c.label;
    float active = 0.0f;
    while (problem->state == kProblemActive) {
      // For the late click this becomes true at about 34.9 of the 35 seconds, so the click and the
      // end of the time fall into the same tick of 0.1.
      if (c.clickAt >= 0.0f && active >= c.clickAt) button.clickNext = true;
      grove->LevelBuilding::tick(0.1f);
      active += 0.1f;
      // Ends the loop with a failure if the problem never leaves the active state.
      ASSERT_LT(active, flood.time + 1.0f) << c.label;
    }
    EXPECT_EQ(problem->state, kProblemFixing) << c.label;
    EXPECT_FLOAT_EQ(problem->nextFactor, c.factor) << c.label;
    if (!c.playing) {
      // A level that is not playing passes a pointer far outside, so the button refuses the click
      // the test asks for and the penalty follows.
      for (const Point& p : button.pointers) EXPECT_EQ(p, (Point{INT32_MIN, INT32_MIN}));
    }
    EXPECT_EQ(sound_->count("sound/dialog_close.ogg"), c.playing && c.clickAt >= 0.0f ? 1 : 0)
        << c.label;
    // The fix lasts two seconds, the tint fading back to white.
    grove->LevelBuilding::tick(1.9f);
    EXPECT_EQ(problem->state, kProblemFixing) << c.label;
    // 1.9 + 0.2 = 2.1 seconds, just past the end of the fix.
    grove->LevelBuilding::tick(0.2f);
    EXPECT_EQ(problem->state, kProblemIdle) << c.label;
    EXPECT_EQ(problem->tint, 0xFFFFFFFFu) << c.label;
    EXPECT_EQ(grove->getTintColor(), grove->tint) << c.label;
    // The round that runs takes the factor.
    problem->roundsLeft = 1;
    // One round left still runs. Taking its factor moves nextFactor into roundFactor and sets
    // nextFactor back to 1, so the outcome of a problem counts for one round only.
    EXPECT_TRUE(problem->checkRound());
    problem->takeRoundFactor();
    EXPECT_FLOAT_EQ(problem->roundFactor, c.factor) << c.label;
    EXPECT_EQ(problem->nextFactor, 1.0f) << c.label;
  }
}

TEST_F(BuildingTest, RoundsComeFromTheTuningAndAMaximumBelowTheMinimumIsTheMinimum) {
  // The rounds drawn lie between minimum + 1 and the larger of both limits + 1. With 5 and 1 the
  // minimum wins, which leaves exactly 6.
  const struct {
    int32_t minimum, maximum;
    int32_t fewest, most;
  } cases[] = {{2, 2, 3, 3}, {1, 3, 2, 4}, {5, 1, 6, 6}};
  for (const auto& c : cases) {
    // The number is drawn at random, so one draw would prove little; twenty check the bounds but
    // not how the values spread.
    for (int draw = 0; draw < 20; ++draw) {
      LevelBuildingProblem problem(kProblemFlood);
      problem.minRounds = c.minimum;
      problem.maxRounds = c.maximum;
      problem.state = kProblemActive;
      problem.startFixing();  // draws anew
      EXPECT_GE(problem.roundsLeft, c.fewest);
      EXPECT_LE(problem.roundsLeft, c.most);
    }
  }
  // min = max = 2: three rounds run, the fourth finds the problem up.
  LevelBuildingProblem problem(kProblemFlood);
  problem.minRounds = problem.maxRounds = 2;
  problem.state = kProblemActive;
  problem.startFixing();
  // Set by hand in place of ticking through the two seconds of the fix, because checkRound is
  // tried here on an idle problem.
  problem.state = kProblemIdle;
  int rounds = 0;
  while (problem.checkRound()) {
    problem.takeRoundFactor();
    ++rounds;
  }
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(problem.state, kProblemAppearing);
}

TEST_F(BuildingTest, FixersAnimateOverTheButton) {
  const struct {
    BuildingProblemKind kind;
    size_t sprites;  // drawn per frame of the fix
    int rain;        // the rain's sound at the start
  } cases[] = {{kProblemFlood, 2, 0}, {kProblemDrought, 9, 1}, {kProblemFreezing, 3, 0}};
  for (const auto& c : cases) {
    sound_->forget();
    LevelBuildingProblem problem(c.kind);
    // Each kind has to bring its own fixer; the drawing below depends on it.
    ASSERT_NE(problem.fixer, nullptr);
    problem.placeAt({400, 300});
    problem.state = kProblemActive;
    problem.startFixing();
    EXPECT_EQ(sound_->count("sound/oroshenie.ogg"), c.rain) << c.kind;
    problem.update(1.0f);  // half-way: the highest point of the arc
    renderer().draws.clear();
    problem.draw();
    ASSERT_EQ(renderer().draws.size(), c.sprites) << c.kind;
    // The sprite that moves on the arc is looked up at the front of the flood's draws and at the
    // back of the other kinds'.
    const auto& first = c.kind == kProblemFlood ? renderer().draws.front() : renderer().draws.back();
    EXPECT_LT(first.y, 300) << c.kind;  // over the button
    EXPECT_EQ(first.alpha, 255) << c.kind;  // sin(pi / 2) x 2, clamped
  }
}

TEST_F(BuildingTest, SelfWorkedConstructionsOfferNothingWhileTheirProblemIsUp) {
  auto* field = load<LevelArable>(
      "<maximum_grade arable='3'/><construction type='arable' grade='1' x='8' y='10'/>",
      "problem='1'");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->problem, nullptr);
  // Grade 1 under a maximum of 3, so there is something to offer before the problem comes up.
  EXPECT_NE(field->getAvailableActions(), 0u);
  field->problem->roundsLeft = 0;
  field->problem->checkRound();
  EXPECT_EQ(field->getAvailableActions(), 0u);
  // One second is less than pi / 2, so the problem is still appearing and its tint lies between
  // white and its colour. The drawn tint is the product of that and the field's own.
  field->tick(1.0f);
  EXPECT_EQ(field->getTintColor(),
            kavrion::video::Color::modulate(kavrion::video::Color(field->problem->tint),
                                            kavrion::video::Color(field->tint))
                .value);
  EXPECT_FALSE(field->hasUndeliveredProduction());
  // A single entry in pendingGain is enough to count as undelivered.
  field->pendingGain.add({0, 3}, true);
  EXPECT_TRUE(field->hasUndeliveredProduction());
}

}  // namespace
}  // namespace orvu::test
