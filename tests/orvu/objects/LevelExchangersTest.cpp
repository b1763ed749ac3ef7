// The chests and the visitors on levels from XML text over the demo data, a
// recording renderer and sound driver, a seeded generator and chosen artefacts:
// the fades, the open chest, the bubble and its sound, the giant's bridge, the lamp
// man's light, the wizard's deals and links, the quest staff, and the refusals of
// unknown types, long names, bad subtypes and non-finite shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "orvu/level/LevelFog.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelQuestStaff.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// Positions in the level's stock and keys for getAmount. A price or drop written in XML as food,
// wood or mana is read back under these numbers.
constexpr int32_t kFood = 0, kWood = 1, kMana = 5;

// The units' looks: three facings of each animation; the lighting and the bridge
// last 13 frames at 13 per second, the lighting tags its fourth frame.
std::string unitAtlasText() {
  std::string text = "<texture_atlas version=\"1\" width=\"1024\" height=\"16\">";
  // Frames sit 10 pixels apart and are 8 wide, so the last one ends at 89 * 10 + 8 = 898, inside
  // the 1024 wide picture. The bridge test expects frame numbers up to 80, so this count must not
  // drop below 81.
  for (int i = 0; i < 90; ++i) {
    text += "<image name=\"f" + std::to_string(i) + "\" x=\"" + std::to_string(i * 10) +
            "\" y=\"0\" width=\"8\" height=\"8\" frame_width=\"8\" frame_height=\"8\" "
            "offset_x=\"0\" offset_y=\"0\"/>";
  }
  for (const char* facing : {"right", "down", "left"}) {
    for (const char* stem :
         {"idle1_", "idle2_", "idle3_", "talk_", "dialog_", "idle1_light_", "idle2_light_"}) {
      text += std::string("<animation name=\"") + stem + facing +
              "\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>";
    }
    // Tags count from zero, so tag 3 falls on the fourth frame, which starts 3/13 = 0.23 s into
    // the animation. The lamp tests step in tenths of a second and rely on reaching it within four
    // steps.
    text += std::string("<animation name=\"action_") + facing +
            "\" fps=\"13\" frames_count=\"13\" frames=\"0-12\" tags_count=\"1\" tags=\"3\"/>";
    // The animation lasts exactly one second, so a share of it reads directly as seconds: seven
    // thirteenths is 0.538 s.
    text += std::string("<animation name=\"make_bridge_") + facing +
            "\" fps=\"13\" frames_count=\"13\" frames=\"0-12\"/>";
  }
  return text + "</texture_atlas>";
}

// A bubble that counts what the unit asks of it.
struct CountingBubble : ObjectOfferBubble {
  // Only the presence of the level services is kept. A null pointer means the price is shown
  // without comparing it to the stock.
  void setOffer(const act::ResourceList&, const act::ResourceList&,
                const LevelServices* l) override {
    coloured = l != nullptr;
  }
  void setAnchor(const Point& point) override { anchor = point; }
  void show() override { ++shows; }
  void update(float) override {}
  void draw() override { ++draws; }
  // The counters are static because the unit gets its bubble from the maker and the tests hold no
  // pointer to it. All bubbles therefore share them, and SetUp clears only shows and draws;
  // coloured and anchor keep whatever the last bubble was told.
  static inline int shows = 0;
  static inline int draws = 0;
  static inline bool coloured = false;
  static inline Point anchor = {};
};

// A level that counts its navigation rebuilds.
class CountingLevel : public Level {
 public:
  // The base rebuild still runs, so the walkable cells and paths that the tests ask about stay
  // real.
  void rebuildNavigation() override {
    ++rebuilds;
    Level::rebuildNavigation();
  }
  int rebuilds = 0;
};

// Creatures the staff's magic reaches.
class Creatures : public LevelExchanger, public StaffMagicTarget {
 public:
  Creatures() : LevelExchanger(Point{1, 1}, Point{1, 1}) {}
  // Counts without removing the object, so a second call by the staff would show up as 2.
  void die() override { ++deaths; }
  int deaths = 0;
};

// The shared ground of the tests below: a level kept in level_, a sound driver that records names,
// and counting bubbles. Objects belong to that level, so a pointer from make() dies with the next
// make().
class ExchangersTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    const std::string units = unitAtlasText();
    // Every visitor kind gets seven numbered looks, each with a shadow. The shadow uses the same
    // atlas text, so an animation name found for the body is found for the shadow too.
    for (const char* stem : {"bandit", "ghostexchanger", "giant", "indus", "lampman", "wizard"}) {
      for (int i = 1; i <= 7; ++i) {
        const std::string name = std::string("units/") + stem + std::to_string(i);
        files_.replace((name + ".tai").c_str(), units);
        files_.replace((name + ".png").c_str(), kavrion::video::test::imageFile(1024, 16));
        files_.replace((name + "_shadow.tai").c_str(), units);
        files_.replace((name + "_shadow.png").c_str(), kavrion::video::test::imageFile(1024, 16));
      }
    }
    files_.replace("units/lampman_shine.tai", units);
    files_.replace("units/lampman_shine.png", kavrion::video::test::imageFile(1024, 16));
    files_.replace("interface/lensflare.dds", kavrion::video::test::imageFile(64, 64));
    for (const char* name : {"particles/bandit_talk.emt", "particles/giant_talk.emt",
                             "particles/indus_talk.emt", "particles/quest_staff_light.emt"}) {
      files_.replace(name, kEmitterText);
    }
    // The content is a mere filler; the tests look only at which names were played.
    for (const char* name :
         {"sound/dialog_open.ogg", "sound/bandit_talk.ogg", "sound/ghost_dialog.ogg",
          "sound/giant_dialog.ogg", "sound/indus_talk.ogg", "sound/lampman_dialog.ogg",
          "sound/wizard_talk.ogg", "sound/giant_make_bridge.ogg", "sound/fire_start.ogg",
          "sound/magic_shot.ogg"}) {
      files_.replace(name, "ogg");
    }
    // The maker has to be in place before a level is loaded, because the units take their bubbles
    // from it.
    ObjectInterfaceMakers makers;
    makers.offerBubble = []() -> ObjectOfferBubble* { return new CountingBubble(); };
    setObjectInterfaceMakers(makers);
    CountingBubble::shows = CountingBubble::draws = 0;
  }
  void TearDown() override {
    // The level goes first, while the sound driver, the makers and the base fixture its objects
    // were built on are still there. The makers are then emptied so that no later test receives a
    // counting bubble.
    level_.reset();
    setObjectInterfaceMakers({});
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  template <typename T>
  T* make(const std::string& body) {
    // The new level replaces the previous one, which is destroyed here along with its objects.
    // Callers that loop over cases must copy out whatever they need from an earlier object before
    // they call this again.
    level_ = std::make_unique<CountingLevel>();
    EXPECT_TRUE(loadLevel(*level_, body));
    // Set after loading, so that the updates and deals in the tests run as in a level under play.
    level_->state = kLevelPlaying;
    // Null when the level holds no object of the type, which is why callers check the result
    // before using it.
    return find<T>(*level_);
  }
  // A wizard at 5,5 asking its price in mana, and the staff at 9,9 he charges,
  // linked by the level's first world update.
  LevelWizard* wizardAndStaff(int32_t mana, const char* staffAttributes = "") {
    auto* wizard = make<LevelWizard>(
        "<exchanger type='wizard' x='5' y='5'><cost mana='" + std::to_string(mana) +
        "'/></exchanger><construction type='queststaff' " + staffAttributes + " x='9' y='9'/>");
    if (!wizard) return nullptr;
    // A step of zero seconds makes the link without moving any timer or animation.
    level_->updateWorld(0.0f);
    EXPECT_NE(wizard->staff, nullptr);
    return wizard->staff ? wizard : nullptr;
  }
  // Counts from the start of the test or from the last forget(), so loops over cases must forget
  // between rows.
  int played(const char* name) const {
    int n = 0;
    for (const auto& s : sound_->sounds) n += s.name == name ? 1 : 0;
    return n;
  }
  // Flattens the saved node into one line: its name, its attributes as name=value, then the bare
  // names of its children. The amounts inside a cost or drop child do not appear, so a test that
  // cares about them has to compare them separately.
  static std::string saved(GameLevelObject& object) {
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("any");
    object.saveXML(node);
    std::string text = node.name();
    for (pugi::xml_attribute a : node.attributes()) {
      text += std::string(" ") + a.name() + "=" + a.value();
    }
    for (pugi::xml_node child : node.children()) text += std::string(" <") + child.name() + ">";
    return text;
  }
  static void wear(std::initializer_list<int32_t> artefacts) {
    // Every slot is emptied first, so nothing worn in an earlier row of a test lingers; -1 marks
    // an empty slot.
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    // Four artefacts share a slot: artefact 2 goes to slot 2 / 4 = 0. Two from the same group of
    // four would overwrite each other.
    for (int32_t a : artefacts) profileStore().currentUser().equipped[a / 4] = a;
  }
  // Runs the deal to its end as the workers do; the progress steps of dt.
  static void work(act::LevelObject& object, float dt = 0.05f) {
    object.startAction(act::kActionDefault);
    // The bound keeps a deal that never completes from hanging the test; at the default step it
    // allows 500 seconds of work. The finishing calls below run either way, so such a deal shows
    // up in the caller's expectations.
    for (int i = 0; i < 10000 && !object.progressAction(act::kActionDefault, dt); ++i) {
    }
    object.finishAction();
    object.stopAction();
  }

  std::unique_ptr<CountingLevel> level_;
  RecordingSound* sound_ = nullptr;
};

// --- the fades ---------------------------------------------------------------

TEST_F(ExchangersTest, EachKindFadesAndEmitsInItsWindow) {
  // The alphas at 0.925 fit straight fades that end at 1. From 0.85 the share left is 0.075 / 0.15
  // = 0.5, or 127 of 255, for the bandit, the indus and the giant; from 0.9 it is 0.075 / 0.1 =
  // 0.75, or 191, for the wizard. The bridge giant, the lamp man and a wizard with a staff stay
  // whole during the deal.
  const struct {
    const char* element;
    float p;
    int alpha;  // of the main sprite, +-1
    // The indus already emits at 0.7 where the others do not; none of the rows emits at 0.925.
    bool emitting;
  } cases[] = {
      {"<exchanger type='bandit' x='5' y='5'/>", 0.7f, 255, false},
      {"<exchanger type='bandit' x='5' y='5'/>", 0.8f, 255, true},
      {"<exchanger type='bandit' x='5' y='5'/>", 0.925f, 127, false},
      {"<exchanger type='bandit' x='5' y='5'/>", 1.0f, 0, false},
      {"<exchanger type='indus' x='5' y='5'/>", 0.7f, 255, true},
      {"<exchanger type='indus' x='5' y='5'/>", 0.8f, 255, true},
      {"<exchanger type='indus' x='5' y='5'/>", 0.925f, 127, false},
      {"<exchanger type='indus' x='5' y='5'/>", 1.0f, 0, false},
      {"<exchanger type='giant' x='5' y='5'/>", 0.7f, 255, false},
      {"<exchanger type='giant' x='5' y='5'/>", 0.8f, 255, true},
      {"<exchanger type='giant' x='5' y='5'/>", 0.925f, 127, false},
      {"<exchanger type='giant' x='5' y='5'/>", 1.0f, 0, false},
      {"<exchanger type='giant' bridge='1' x='5' y='5'/>", 0.925f, 255, false},
      {"<exchanger type='wizard' x='5' y='5'/>", 0.7f, 255, false},
      {"<exchanger type='wizard' x='5' y='5'/>", 0.8f, 255, true},
      {"<exchanger type='wizard' x='5' y='5'/>", 0.925f, 191, false},
      {"<exchanger type='wizard' x='5' y='5'/>", 1.0f, 0, false},
      {"<exchanger type='wizard' x='5' y='5'/><construction type='queststaff' x='9' y='9'/>",
       0.925f, 255, false},
      {"<exchanger type='lampman' x='5' y='5'/>", 0.925f, 255, false},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.element) + " at " + std::to_string(c.p);
    auto* unit = make<LevelExchangerUnit>(c.element);
    ASSERT_NE(unit, nullptr) << label;
    level_->updateWorld(0.0f);  // the wizard links his staff
    unit->startAction(act::kActionDefault);
    // Progress is set by hand and then advanced by zero, so the looks are worked out at exactly
    // this point and do not depend on how long the deal lasts.
    unit->progress = c.p;
    unit->progressAction(act::kActionDefault, 0.0f);
    // One step of tolerance covers the cut to a whole number, since half of 255 is 127.5.
    EXPECT_NEAR(int(unit->mainSprite->alpha), c.alpha, 1) << label;
    EXPECT_NEAR(int(unit->shadowSprite->alpha), c.alpha, 1) << label;
    EXPECT_EQ(unit->emitter.isActive(), c.emitting) << label;
    // Holds for the earliest rows too, so the talk has begun by 0.7 of the deal.
    EXPECT_TRUE(unit->talked) << label;
  }
}

// Unlike the other visitors, the ghost is seldom fully opaque: his pulse is scaled by the fade. At
// phase zero the pulse gives 0.8, and at 0.925 the fade leaves 0.075 / 0.2 = 0.375 of it, which is
// 0.3.
TEST_F(ExchangersTest, TheGhostPulsesAndFadesFromEightTenths) {
  const struct {
    float p;
    float alpha;
  } cases[] = {{0.7f, 0.8f}, {0.8f, 0.8f}, {0.925f, 0.3f}, {1.0f, 0.0f}};
  for (const auto& c : cases) {
    auto* ghost = make<LevelGhostExchanger>("<exchanger type='ghost' x='5' y='5'/>");
    ASSERT_NE(ghost, nullptr);
    ghost->startAction(act::kActionDefault);
    ghost->progress = c.p;
    // Pins the pulse, which would otherwise make the expected alpha depend on the time passed.
    ghost->phase = 0.0f;
    // The ghost's alpha is read after update(), not after progressAction() as for the other units.
    ghost->update(0.0f);
    EXPECT_NEAR(ghost->alpha, c.alpha, 1e-4f) << c.p;
    EXPECT_NEAR(int(ghost->mainSprite->alpha), int(c.alpha * 255.0f), 1) << c.p;
    EXPECT_FALSE(ghost->emitter.isActive()) << "the ghost has no talk effect";
  }
}

// The lamp man is the exception in the last column: he stays on the level as decoration after he
// is paid.
TEST_F(ExchangersTest, VisitorsTalkOnceAndLeaveAfterTheDeal) {
  const struct {
    const char* element;
    const char* sound;
    bool leaves;
  } cases[] = {
      {"<exchanger type='bandit' x='5' y='5'/>", "sound/bandit_talk.ogg", true},
      {"<exchanger type='indus' x='5' y='5'/>", "sound/indus_talk.ogg", true},
      {"<exchanger type='ghost' x='5' y='5'/>", "sound/ghost_dialog.ogg", true},
      {"<exchanger type='giant' x='5' y='5'/>", "sound/giant_dialog.ogg", true},
      {"<exchanger type='wizard' x='5' y='5'/>", "sound/wizard_talk.ogg", true},
      {"<exchanger type='lampman' x='5' y='5'/>", "sound/lampman_dialog.ogg", false},
  };
  for (const auto& c : cases) {
    sound_->forget();
    auto* unit = make<LevelExchangerUnit>(c.element);
    ASSERT_NE(unit, nullptr) << c.element;
    EXPECT_EQ(unit->getAvailableActions(), uint32_t(act::kActionDefault)) << c.element;
    // The deal passes in many small steps, so a talk sound started on each step would be counted
    // more than once.
    work(*unit);
    EXPECT_EQ(played(c.sound), 1) << c.element;
    // The deal only marks the unit; it is still there to be read until the level clears it away.
    EXPECT_EQ(unit->markedForRemoval, c.leaves) << c.element;
  }
}

// --- the chest -----------------------------------------------------------------

TEST_F(ExchangersTest, TheChestsIncomeGrowsByATenthWithArtefactTwo) {
  // The same chest gives 10 of each resource without the artefact and 10 + 10 / 10 = 11 with it.
  const struct {
    bool worn;
    int32_t food, wood;
  } cases[] = {{false, 10, 10}, {true, 11, 11}};
  for (const auto& c : cases) {
    // Both branches name the list type, since bare braces cannot stand in a conditional
    // expression. The empty list matters as well: it takes off whatever the profile wore before.
    wear(c.worn ? std::initializer_list<int32_t>{2} : std::initializer_list<int32_t>{});
    auto* chest = make<LevelChest>("<exchanger type='chest' x='5' y='5'/>");
    ASSERT_NE(chest, nullptr);
    // Taken before the deal, since the open picture is checked as the frame right after this one.
    const uint32_t closed = chest->mainSprite->getFrame();
    work(*chest);
    // The income waits in pendingGain once the deal is done, so the amounts are read there and not
    // from the stock.
    EXPECT_EQ(chest->pendingGain.getAmount(kFood), c.food) << c.worn;
    EXPECT_EQ(chest->pendingGain.getAmount(kWood), c.wood) << c.worn;
    EXPECT_TRUE(chest->open);
    EXPECT_TRUE(chest->decoration);
    EXPECT_EQ(chest->mainSprite->getFrame(), closed + 1) << "the open picture follows";
    // A chest saved at this moment would load closed again, so income that has not yet arrived is
    // not lost with the save.
    EXPECT_EQ(saved(*chest).find("open="), std::string::npos) << "its drops are on their way";
    // Emptying the list stands in for the drops having arrived; from then on the chest is saved as
    // open.
    chest->pendingGain.entries.clear();
    EXPECT_NE(saved(*chest).find("open=true"), std::string::npos);
  }
}

TEST_F(ExchangersTest, AChestReadOpenShowsItsOpenFrame) {
  // The flag is accepted as 'yes' here, while saving writes it as 'true'.
  auto* chest = make<LevelChest>("<exchanger type='chest' subtype='1' open='yes' x='5' y='5'/>");
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(chest->open);
  EXPECT_EQ(chest->mainSprite->getFrame(), 3u);  // subtype 1's frame 2, then the open one
}

// --- the bubble ------------------------------------------------------------------

TEST_F(ExchangersTest, TheBubbleShowsOnHoverAndOnceWhenThePriceBecomesAffordable) {
  auto* bandit = make<LevelBandit>("<exchanger type='bandit' x='5' y='5'/>");
  ASSERT_NE(bandit, nullptr);
  // The demo bandit asks for 25 food, so an empty stock starts him off as unaffordable and the
  // later change to 25 is a real crossing.
  level_->stock[kFood] = 0;
  bandit->update(0.1f);
  EXPECT_EQ(played("sound/dialog_open.ogg"), 0);
  EXPECT_EQ(CountingBubble::shows, 0);
  EXPECT_TRUE(CountingBubble::coloured) << "the stock colours the price";
  EXPECT_EQ(CountingBubble::anchor.x, bandit->mainSprite->positionX);
  EXPECT_EQ(CountingBubble::anchor.y, bandit->mainSprite->positionY - 50);

  level_->stock[kFood] = 25;
  // Several updates with the price still affordable must yield a single opening: the bubble reacts
  // to the change, not to the state.
  for (int i = 0; i < 5; ++i) bandit->update(0.1f);
  EXPECT_EQ(played("sound/dialog_open.ogg"), 1);
  EXPECT_EQ(CountingBubble::shows, 1);
  EXPECT_EQ(bandit->dialogOpenCount, 1u);

  // Hovering shows the bubble but plays nothing. The sound count of 2 further down is made up of
  // the two moments when the price became affordable.
  level_->hoveredObject = bandit;
  bandit->update(0.1f);
  EXPECT_EQ(CountingBubble::shows, 2) << "hovered";

  // Falling below the price arms the announcement again. The hover is dropped before the next
  // update, so only the return to an affordable price can explain the second sound.
  level_->stock[kFood] = 0;
  bandit->update(0.1f);
  level_->stock[kFood] = 30;
  level_->hoveredObject = nullptr;
  bandit->update(0.1f);
  EXPECT_EQ(played("sound/dialog_open.ogg"), 2) << "affordable again";

  // The bubble belongs to the pass after the fog, so that pass alone is enough to draw it.
  bandit->draw(LevelExchangerUnit::kPassAfterFog);
  EXPECT_EQ(CountingBubble::draws, 1);
  bandit->startAction(act::kActionDefault);
  bandit->update(0.1f);
  EXPECT_FALSE(CountingBubble::coloured) << "no stock colours while the deal runs";
}

// The level draws bandits and the indus a second time above its fog; their
// translucent bubble and particles are still laid once a frame.
TEST_F(ExchangersTest, TheBubbleIsDrawnOnceAFrameWithOrWithoutFog) {
  struct Case {
    const char* body;
    bool fog, inFog;
  };
  // The rows cover a level without fog, one with fog, and a unit standing under the fog. The giant
  // is there as a visitor that has no second drawing above the fog.
  const Case cases[] = {
      {"<exchanger type='bandit' x='5' y='5'/>", false, false},
      {"<exchanger type='bandit' x='5' y='5'/>", true, false},
      {"<exchanger type='bandit' x='5' y='5'/>", true, true},
      {"<exchanger type='indus' x='5' y='5'/>", true, false},
      {"<exchanger type='giant' x='5' y='5'/>", true, false},
  };
  for (const Case& c : cases) {
    auto* unit = make<LevelExchangerUnit>(c.body);
    ASSERT_NE(unit, nullptr) << c.body;
    // The fog is added after loading, since these level texts ask for none.
    if (c.fog) level_->fog = new LevelFog(*level_);
    unit->inFog = c.inFog;
    // Cleared for each row, so the count below belongs to a single frame.
    CountingBubble::draws = 0;
    level_->draw(96);
    EXPECT_EQ(CountingBubble::draws, 1) << c.body << (c.fog ? " fog" : "") << (c.inFog ? " under it" : "");
    // The mark for the pass above the fog must be down again when the frame ends, with or without
    // fog.
    EXPECT_FALSE(level_->drawingAboveFog());
  }
}

TEST_F(ExchangersTest, ThePointerPicksAVisitorByHisOutline) {
  auto* bandit = make<LevelBandit>("<exchanger type='bandit' x='10' y='14'/>");
  ASSERT_NE(bandit, nullptr);
  ASSERT_NE(bandit->boundPolygon, nullptr);
  // Over his head, well above the cell he stands on.
  const Point head = {bandit->mainSprite->positionX, bandit->mainSprite->positionY - 45};
  // Shows that the point lies in another cell than his own, so the pick that follows has to come
  // from his outline and not from the grid.
  EXPECT_NE(LevelGrid::cellIndexAt(head), LevelGrid::cellIndex(10, 14));
  EXPECT_EQ(level_->objectAtPoint(head), bandit);
  // The level's frames leave the outline where he stands.
  level_->updateWorld(0.1f);
  EXPECT_EQ(level_->objectAtPoint(head), bandit);
}

// 90 above the sprite's position, where the bandit's bubble sits 50 above.
TEST_F(ExchangersTest, TheGiantsBubbleSitsHigher) {
  auto* giant = make<LevelGiant>("<exchanger type='giant' x='5' y='5'/>");
  ASSERT_NE(giant, nullptr);
  giant->update(0.0f);
  EXPECT_EQ(CountingBubble::anchor.y, giant->mainSprite->positionY - 90);
}

// --- the giant ---------------------------------------------------------------------

TEST_F(ExchangersTest, TheBridgeGiantsFrameFollowsHisFacing) {
  // The frame is 78 plus the facing, and the facing is the subtype held to at most 2: subtype 7
  // gives 78 + 2 = 80.
  const struct { uint32_t subtype, frame; } cases[] = {{0, 78}, {1, 79}, {2, 80}, {7, 80}};
  for (const auto& c : cases) {
    auto* giant = make<LevelGiant>("<exchanger type='giant' bridge='1' subtype='" +
                                   std::to_string(c.subtype) + "' x='5' y='5'/>");
    ASSERT_NE(giant, nullptr);
    giant->update(0.0f);
    EXPECT_EQ(giant->bridgeSprite->getFrame(), c.frame) << c.subtype;
    EXPECT_EQ(giant->facing(), std::min(c.subtype, 2u));
  }
}

TEST_F(ExchangersTest, TheBridgeGiantFadesAfterSevenThirteenthsThenFreesHisCellOnce) {
  auto* giant = make<LevelGiant>("<exchanger type='giant' bridge='1' x='5' y='5'/>");
  ASSERT_NE(giant, nullptr);
  const int32_t cell = LevelGrid::cellIndex(5, 5);
  // Brings the grid up to date with the giant's collider and has to come before the count is
  // taken, or this rebuild would be counted as his.
  level_->rebuildNavigation();
  EXPECT_FALSE(level_->isWalkableCell(cell)) << "he stands on it";
  const int before = level_->rebuilds;
  // Paying the bridge giant starts his bridge instead of sending him away. From here only update()
  // moves him on.
  work(*giant);
  EXPECT_TRUE(giant->makingBridge);
  EXPECT_EQ(giant->getAvailableActions(), 0u);
  EXPECT_EQ(played("sound/giant_make_bridge.ogg"), 1);
  // 13 frames at 13 a second: 0.5 s in he is whole, 0.6 s in he fades.
  giant->update(0.5f);
  EXPECT_EQ(int(giant->mainSprite->alpha), 255);
  EXPECT_FALSE(giant->emitter.isActive());
  EXPECT_EQ(int(giant->bridgeSprite->alpha), 0);
  // Brings him to 0.6 s, past the 0.538 s where the seventh of the 13 frames ends, so he fades out
  // while the bridge fades in.
  giant->update(0.1f);
  EXPECT_LT(int(giant->mainSprite->alpha), 255);
  EXPECT_GT(int(giant->bridgeSprite->alpha), 0);
  EXPECT_TRUE(giant->emitter.isActive());
  // His cell stays blocked while he fades; the grid is touched only when he is gone.
  EXPECT_EQ(level_->rebuilds, before);
  // Two more seconds run well beyond the one second animation, so many updates come after he is
  // gone. A rebuild asked for on each of them would be counted below.
  for (int i = 0; i < 20; ++i) giant->update(0.1f);
  EXPECT_TRUE(giant->gone);
  // The collider has to be off before the rebuild, or the new grid would still hold his cell as
  // blocked.
  EXPECT_FALSE(giant->collider);
  EXPECT_EQ(int(giant->mainSprite->alpha), 0);
  EXPECT_EQ(int(giant->bridgeSprite->alpha), 255);
  EXPECT_GT(giant->alpha, 0.0f) << "the level still draws his planks";
  EXPECT_EQ(level_->rebuilds, before + 1) << "one rebuild, not one a frame";
  EXPECT_TRUE(level_->isWalkableCell(cell)) << "a path across";
  // The two ends lie on either side of his cell in the same column.
  std::vector<int32_t> path;
  EXPECT_TRUE(
      level_->findPathToCell(LevelGrid::cellIndex(5, 3), LevelGrid::cellIndex(5, 7), &path));
}

// Each coordinate falls back to zero on its own: 'nan 0.5' keeps the 0.5. The attribute is written
// only when at least one coordinate is not zero, so 'inf -inf' leaves no trace in the saved node.
TEST_F(ExchangersTest, TheGiantsShiftRoundTripsAndANonFiniteShiftReadsZero) {
  const struct {
    const char* attribute;
    float x, y;
    bool written;
  } cases[] = {
      {"intileshift='0.25 -0.5'", 0.25f, -0.5f, true},
      {"intileshift='0 0'", 0.0f, 0.0f, false},
      {"intileshift='nan 0.5'", 0.0f, 0.5f, true},
      {"intileshift='inf -inf'", 0.0f, 0.0f, false},
      {"", 0.0f, 0.0f, false},
  };
  for (const auto& c : cases) {
    auto* giant = make<LevelGiant>(std::string("<exchanger type='giant' bridge='1' ") +
                                   c.attribute + " x='5' y='5'/>");
    ASSERT_NE(giant, nullptr) << c.attribute;
    EXPECT_EQ(giant->inTileShift.x, c.x) << c.attribute;
    EXPECT_EQ(giant->inTileShift.y, c.y) << c.attribute;
    const std::string text = saved(*giant);
    EXPECT_EQ(text.find("intileshift=") != std::string::npos, c.written) << text;
    // The flag was read as '1' and comes back as 'true'.
    EXPECT_NE(text.find("bridge=true"), std::string::npos) << text;
  }
}

// --- the lamp man --------------------------------------------------------------------

TEST_F(ExchangersTest, TheLampManLightsAndFightsFogOnlyAsAFogFighter) {
  // Both kinds of lamp man are paid, play the lighting animation and end up lit. The flame's sound
  // and the flare come only with the fog fighter.
  for (const bool fighter : {false, true}) {
    sound_->forget();
    auto* lamp = make<LevelLampMan>(
        std::string(
            "<exchanger type='lampman' x='5' y='5' antifogradiusx='3' antifogradiusy='3' ") +
        (fighter ? "fogfighter='yes'" : "") + "/>");
    ASSERT_NE(lamp, nullptr);
    work(*lamp);
    EXPECT_TRUE(lamp->decoration);
    EXPECT_EQ(lamp->getAvailableActions(), 0u);
    // A unit picks its next look when its sprite has no running animation, so stopping the current
    // one makes the following update choose at once.
    lamp->mainSprite->stopAnimation();
    lamp->update(0.0f);  // idle: the lighting look
    ASSERT_NE(lamp->mainSprite->animation, nullptr);
    EXPECT_STREQ(lamp->mainSprite->animation->name.c_str(), "action_right");
    // The tag at 0.23 s lights the lamp, which the third step of a tenth passes; the fourth is
    // slack.
    for (int i = 0; i < 4 && !lamp->lit; ++i) lamp->update(0.1f);
    EXPECT_TRUE(lamp->lit) << fighter;
    EXPECT_EQ(lamp->fogFighter, fighter);
    EXPECT_EQ(played("sound/fire_start.ogg"), fighter ? 1 : 0);
    lamp->update(0.5f);
    EXPECT_EQ(lamp->lensFlare.alpha > 0, fighter) << "the flare shines while he fights fog";
    // Once lit, he must pick one of the lit idle looks. There are two of them, so the check below
    // compares only the end of the name.
    lamp->mainSprite->stopAnimation();
    lamp->update(0.0f);
    ASSERT_NE(lamp->mainSprite->animation, nullptr);
    EXPECT_NE(std::strstr(lamp->mainSprite->animation->name.c_str(), "_light_right"), nullptr);
  }
}

// The flare sits on the centre of the shine's stored frame (a dot at the lantern,
// 9 x 9 inside a 120 x 176 picture, 11 right of and 65 above the foot).
TEST_F(ExchangersTest, TheLampsFlareSitsOnTheShinesDotNotOnItsPicturesMiddle) {
  std::string text = "<texture_atlas version=\"1\" width=\"16\" height=\"16\">"
                     "<image name=\"dot\" x=\"0\" y=\"0\" width=\"120\" height=\"176\" "
                     "frame_width=\"9\" frame_height=\"9\" offset_x=\"11\" offset_y=\"-65\"/>";
  for (const char* facing : {"right", "down", "left"}) {
    // Each animation shows the same single frame, so the flare's expected place does not depend on
    // which look the man happens to pick.
    for (const char* stem : {"idle1_", "idle2_", "idle3_", "talk_", "action_", "idle1_light_",
                             "idle2_light_"}) {
      text += std::string("<animation name=\"") + stem + facing +
              "\" fps=\"10\" frames_count=\"1\" frames=\"0\"/>";
    }
  }
  // Replaced before the level is loaded, so the lamp man is built with this shine in place of the
  // one from SetUp.
  files_.replace("units/lampman_shine.tai", text + "</texture_atlas>");
  files_.replace("units/lampman_shine.png", kavrion::video::test::imageFile(16, 16));
  auto* lamp = make<LevelLampMan>(
      "<exchanger type='lampman' x='5' y='5' fogfighter='yes' antifogradiusx='3' "
      "antifogradiusy='3'/>");
  ASSERT_NE(lamp, nullptr);
  work(*lamp);
  lamp->mainSprite->stopAnimation();
  lamp->update(0.0f);
  for (int i = 0; i < 4 && !lamp->lit; ++i) lamp->update(0.1f);
  ASSERT_TRUE(lamp->fogFighter);
  lamp->update(0.1f);
  // The stored frame is 9 wide and high, half of which is 4 in whole numbers. The centre therefore
  // lies at 11 + 4 = 15 to the right and 65 - 4 = 61 above the man's position.
  EXPECT_EQ(lamp->lensFlare.positionX, lamp->mainSprite->positionX + 11 + 4);
  EXPECT_EQ(lamp->lensFlare.positionY, lamp->mainSprite->positionY - 65 + 4);
}

// The "lampmans" quest counts a paid lamp man only once his lamp burns: he turns
// decoration when paid and lights when his lighting animation tags, frames later.
TEST_F(ExchangersTest, TheLampMenQuestCountsALampManOnceHisLampIsLit) {
  auto* lamp = make<LevelLampMan>(
      "<exchanger type='lampman' x='5' y='5' fogfighter='yes' antifogradiusx='3' "
      "antifogradiusy='3'/>"
      "<exchanger type='lampman' x='9' y='9' decoration='true'/>"
      "<tasks><quest type='lampmans' count='5'/></tasks>");
  ASSERT_NE(lamp, nullptr);
  // The quest asks for 5, but its target is cut down to the lamp men still able to count.
  EXPECT_EQ(level_->tasks[0].target, 1) << "a lamp man standing as decoration is no task";
  struct Step {
    const char* what;
    int32_t progress;
  };
  const Step steps[] = {{"offering", 0}, {"paid, the lamp not yet lit", 0}, {"lit", 1}};
  // The steps build on each other with the same lamp man, so their order in the table matters.
  for (const Step& step : steps) {
    const std::string what = step.what;
    if (what == "paid, the lamp not yet lit") {
      work(*lamp);
      lamp->mainSprite->stopAnimation();
      lamp->update(0.0f);  // the lighting animation starts
      ASSERT_TRUE(lamp->decoration);
    } else if (what == "lit") {
      // Twenty steps of 0.05 s cover the whole one second animation, and the tag comes within the
      // first five.
      for (int i = 0; i < 20 && !lamp->lit; ++i) lamp->update(0.05f);
      ASSERT_TRUE(lamp->lit);
    }
    // Makes sure that the middle step really stands between payment and light; otherwise its zero
    // progress would say nothing.
    EXPECT_FALSE(lamp->lit && what != "lit") << what;
    level_->checkTasks();
    EXPECT_EQ(level_->tasks[0].progress, step.progress) << what;
  }
}

// --- the wizard and the staff -----------------------------------------------------------

TEST_F(ExchangersTest, TheWizardChargesTheStaffThreeSixNineTenThenOffersNothing) {
  // The mana he is paid is the charge he gives. The last deal would reach 9 + 3 = 12 and is held
  // at 10.
  auto* wizard = wizardAndStaff(3);
  ASSERT_NE(wizard, nullptr);
  for (const int32_t expected : {3, 6, 9, 10}) {
    ASSERT_EQ(wizard->getAvailableActions(), uint32_t(act::kActionDefault)) << expected;
    work(*wizard);
    EXPECT_EQ(wizard->staff->chargeCount, expected);
    EXPECT_FALSE(wizard->markedForRemoval);
    EXPECT_EQ(int(wizard->mainSprite->alpha), 255) << "he stays whole with a staff";
  }
  EXPECT_EQ(wizard->getAvailableActions(), 0u);
  EXPECT_TRUE(wizard->decoration);
  EXPECT_TRUE(wizard->staff->decoration);
  // The full charge starts the beam's timer at one second. Nothing has updated the staff since, so
  // it still stands at its starting value.
  EXPECT_FLOAT_EQ(wizard->staff->beamTimer, 1.0f);
}

// With no staff to charge, the wizard links overgrown places instead, 16 at most, and clears them
// when he is paid. The 20 places fill columns 4 to 8 and rows 6 to 9.
TEST_F(ExchangersTest, AWizardWithoutStaffClearsSixteenOfTwentyPlaces) {
  std::string body = "<exchanger type='wizard' x='2' y='8'/>";
  for (int i = 0; i < 20; ++i) {
    body += "<construction_place overgrown='yes' x='" + std::to_string(4 + i % 5) + "' y='" +
            std::to_string(6 + i / 5) + "'/>";
  }
  auto* wizard = make<LevelWizard>(body);
  ASSERT_NE(wizard, nullptr);
  // The links are made by this first world update, not while loading.
  level_->updateWorld(0.0f);
  EXPECT_EQ(wizard->linkedCount, 16u);
  work(*wizard);
  EXPECT_TRUE(wizard->markedForRemoval);
  int cleared = 0, left = 0;
  for (GameLevelObject* object : level_->objects) {
    if (auto* place = dynamic_cast<LevelConstructionPlace*>(object)) {
      (place->overgrown ? left : cleared) += 1;
    }
  }
  EXPECT_EQ(cleared, 16);
  EXPECT_EQ(left, 4);
}

// A linked place can be removed by others while the wizard still waits. He must drop the pointer
// while the place is only marked, before the level deletes it.
TEST_F(ExchangersTest, AWizardLetsGoOfAPlaceMarkedForRemoval) {
  auto* wizard = make<LevelWizard>(
      "<exchanger type='wizard' x='2' y='8'/><construction_place overgrown='yes' x='6' y='6'/>"
      "<construction_place overgrown='yes' x='7' y='6'/>");
  ASSERT_NE(wizard, nullptr);
  level_->updateWorld(0.0f);
  ASSERT_EQ(wizard->linkedCount, 2u);
  LevelConstructionPlace* gone = wizard->linkedPlaces[0];
  gone->markedForRemoval = true;
  wizard->update(0.0f);
  EXPECT_EQ(wizard->linkedCount, 1u);
  // The remaining link moves up into the freed slot and the slot behind it is set to null, so the
  // first linkedCount entries have no gaps.
  EXPECT_NE(wizard->linkedPlaces[0], gone);
  EXPECT_EQ(wizard->linkedPlaces[1], nullptr);
}

TEST_F(ExchangersTest, TheStaffsBeamRunsASecondAndTheQuestCountsItAfterThree) {
  auto* staff = make<LevelQuestStaff>("<construction type='queststaff' x='9' y='9'/>");
  ASSERT_NE(staff, nullptr);
  auto* creatures = new Creatures();
  // The object joins the level by hand, so it also needs the level services set by hand, which
  // loading does for the others.
  level_->objects.push_back(creatures);
  creatures->setLevelServices(level_.get());
  // The staff looks up its target during tick(), so that has to happen before the beam can kill
  // anything.
  staff->tick(0.0f);
  EXPECT_EQ(staff->creatures, creatures);
  staff->update(0.1f);
  EXPECT_FALSE(staff->light.isActive()) << "the light it is built with goes off";
  EXPECT_EQ(creatures->deaths, 0);
  // One short of full: the staff stores the charge but stays dark and is not yet decoration.
  staff->charge(9);
  EXPECT_FALSE(staff->decoration);
  staff->update(0.1f);
  EXPECT_FALSE(staff->light.isActive());
  // 9 + 5 = 14 is held at 10, and reaching 10 is what starts the beam.
  staff->charge(5);
  EXPECT_EQ(staff->chargeCount, 10);
  EXPECT_TRUE(staff->decoration);
  float t = 0.0f;
  const float dt = 0.25f;  // exact in binary: the edges fall on steps
  bool shotSeen = false;
  // The light burns at 0.25, 0.5 and 0.75 s, and is out at 1.0 s with the creatures killed. The
  // staff is not yet complete at exactly 3.0 s but is at 3.25 s.
  while (t < 3.5f) {
    staff->update(dt);
    t += dt;
    if (t < 1.0f) {
      EXPECT_TRUE(staff->light.isActive()) << t;
      EXPECT_GT(staff->light.maxSpeed, 0.0f) << t;
      shotSeen = true;
    }
    if (t >= 1.0f) {
      EXPECT_FALSE(staff->light.isActive()) << t;
      EXPECT_EQ(creatures->deaths, 1) << t;
    }
    EXPECT_EQ(staff->isCompleted(), t > 3.0f) << t;
  }
  // Guards against a loop that never entered the burning part and so checked nothing there.
  EXPECT_TRUE(shotSeen);
  EXPECT_TRUE(staff->isCompleted());
  EXPECT_EQ(creatures->deaths, 1) << "once";
  EXPECT_EQ(played("sound/magic_shot.ogg"), 1);
}

TEST_F(ExchangersTest, TheStaffsTooltipFollowsItsCharge) {
  auto* staff = make<LevelQuestStaff>("<construction type='queststaff' x='9' y='9'/>");
  ASSERT_NE(staff, nullptr);
  kavrion::String text;
  // Set directly, without the beam or the decoration a deal would bring. At full charge the staff
  // gives no tooltip and leaves the text empty.
  staff->chargeCount = 10;
  EXPECT_FALSE(staff->getTooltip(&text, nullptr, 0));
  EXPECT_TRUE(text.isEmpty());
}

// A charge from the file is held to 0 to 9, and a value outside is logged. The tenth point has to
// come from charge(), because that is what starts the beam and turns the staff into decoration.
TEST_F(ExchangersTest, TheStaffStartsWithItsFilesChargeBelowFull) {
  const struct {
    const char* charge;  // the attribute, or none
    int32_t expected;
    bool logged;
  } cases[] = {
      {nullptr, 0, false}, {"0", 0, false},  {"5", 5, false},
      {"9", 9, false},     {"10", 9, true},  {"-3", 0, true},
  };
  for (const auto& c : cases) {
    const std::string attribute = c.charge ? std::string(" charge='") + c.charge + "'" : "";
    // Throws away earlier log lines, so a line found below comes from this load.
    takeLines();
    auto* staff = make<LevelQuestStaff>("<construction type='queststaff'" + attribute +
                                        " x='9' y='9'/>");
    ASSERT_NE(staff, nullptr) << attribute;
    EXPECT_EQ(staff->chargeCount, c.expected) << attribute;
    EXPECT_FALSE(staff->decoration) << attribute << ": only a deal fills it";
    bool found = false;
    for (const std::string& line : takeLines()) found |= line.find("charge") != std::string::npos;
    EXPECT_EQ(found, c.logged) << attribute;
    // What it keeps is what it loads again.
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("any");
    staff->saveXML(node);
    EXPECT_EQ(node.attribute("charge").as_int(0), c.expected) << attribute;
    // An empty staff is saved without the attribute, which reads back as zero.
    EXPECT_EQ(bool(node.attribute("charge")), c.expected > 0) << attribute;
  }
  auto* wizard = wizardAndStaff(2, "charge='5'");
  ASSERT_NE(wizard, nullptr);
  // Starting from the file's 5, deals of 2 give 7, 9 and then 11, held at 10.
  for (const int32_t expected : {7, 9, 10}) {
    work(*wizard);
    EXPECT_EQ(wizard->staff->chargeCount, expected);
  }
  EXPECT_EQ(wizard->getAvailableActions(), 0u);
}

// --- refusals -----------------------------------------------------------------------------

TEST_F(ExchangersTest, BadTypesSubtypesAndSpeedsAreBounded) {
  const std::string longName(40, 'b');
  // A row with offered set carries a null logged, so the code below must test one of the two
  // before it searches the text.
  const struct {
    std::string element;
    bool offered;
    const char* logged;
  } cases[] = {
      {"<exchanger type='chest' subtype='99' x='5' y='5'/>", true, nullptr},
      {"<exchanger type='bandit' subtype='4294967295' x='5' y='5'/>", true, nullptr},
      {"<exchanger type='nosuchtype' x='5' y='5'/>", false, "unknown type"},
      {"<exchanger type='" + longName + "' x='5' y='5'/>", false, "too long"},
      {"<exchanger type='bandit' x='5' y='5'/>", false, "not positive"},
  };
  for (const auto& c : cases) {
    // This row spoils the game data for every level loaded after it, so it has to stay last in the
    // table.
    if (!c.offered && std::strstr(c.logged, "positive")) {
      std::string text = demoFile("exchangers.xml");
      // The action's line looks the same for several exchangers; taking in the food price of 25
      // after it finds the bandit's own entry.
      const size_t at =
          text.find("<action type=\"default\" time=\"1\" units=\"1\">\n    <cost food=\"25\"/>");
      ASSERT_NE(at, std::string::npos);
      // Only the action's opening part is replaced; the price behind it stays as it was.
      text.replace(at, std::strlen("<action type=\"default\" time=\"1\""),
                   "<action type=\"default\" time=\"-1\"");
      files_.replace("exchangers.xml", text);
      // The data already in memory has to be freed before the changed file is loaded in its place.
      GameData::free();
      ASSERT_TRUE(GameData::load());
    }
    takeLines();
    auto* exchanger = make<LevelExchanger>(c.element);
    ASSERT_NE(exchanger, nullptr) << c.element;
    EXPECT_LT(exchanger->typeName.length(), LevelExchanger::kTypeNameLimit);
    EXPECT_EQ(exchanger->getAvailableActions() != 0, c.offered) << c.element;
    // Asks a second time, so that a refusal repeated on every query would be counted as two below.
    exchanger->getAvailableActions();
    const std::vector<std::string> lines = takeLines();
    int refusals = 0;
    for (const std::string& line : lines)
      refusals += line.find("offers no deal") != std::string::npos;
    EXPECT_EQ(refusals, c.offered ? 0 : 1) << c.element << " logs once";
    if (c.logged) {
      bool found = false;
      for (const std::string& line : lines) found |= line.find(c.logged) != std::string::npos;
      EXPECT_TRUE(found) << c.element;
    }
    if (auto* unit = dynamic_cast<LevelExchangerUnit*>(exchanger)) {
      // Holds for the largest 32-bit subtype too, which must end up as one of the three facings.
      EXPECT_LE(unit->facing(), 2u);
    }
  }
}

TEST_F(ExchangersTest, ElementsRoundTrip) {
  const char* elements[] = {
      "<exchanger type='chest' subtype='1' x='5' y='5'/>",
      "<exchanger type='bandit' x='5' y='5'><cost food='7' wood='2'/><drop mana='4'/></exchanger>",
      "<exchanger type='giant' bridge='true' intileshift='0.5 0.25' subtype='2' x='5' y='5'/>",
      ("<exchanger type='lampman' fogfighter='true' antifogradiusx='2' antifogradiusy='2' x='5' "
       "y='5'/>"),
  };
  for (const char* element : elements) {
    auto* first = make<LevelExchanger>(element);
    ASSERT_NE(first, nullptr) << element;
    const std::string once = saved(*first);
    // Copied by value, because the next make() destroys the first exchanger along with its level.
    const act::ResourceList price = first->cost.cost;
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("any");
    // Saved a second time as a real node, since the flattened text above cannot be loaded again.
    first->saveXML(node);
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);
    auto* second = make<LevelExchanger>(text.str());
    ASSERT_NE(second, nullptr) << text.str();
    EXPECT_EQ(saved(*second), once) << element;
    // Compared on its own, because the flattened text names the cost child but not its amounts.
    EXPECT_EQ(second->cost.cost, price);
  }
  auto* bandit = make<LevelBandit>(
      "<exchanger type='bandit' x='5' y='5'><cost food='7'/><drop mana='4'/></exchanger>");
  ASSERT_NE(bandit, nullptr);
  // The price in the level's text takes the place of the 25 food from the game data.
  EXPECT_EQ(bandit->cost.cost.getAmount(kFood), 7);
  EXPECT_EQ(bandit->cost.drop.getAmount(kMana), 4);
}

// Each file of malformed exchanger nodes loads; every object keeps bounded numbers
// and works through the deal it offers without a fault.
TEST_F(ExchangersTest, MalformedNodesLoadBounded) {
  const struct {
    const char* file;  // in malformed/
    size_t objects;
  } cases[] = {{"exch_types.xml", 7}, {"exch_shifts.xml", 7}};  // the indus off the grid is refused
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    level_ = std::make_unique<CountingLevel>();
    // The file is read from the source tree and placed among the game's files, so it goes through
    // the ordinary loading path.
    files_.replace("levels/malformed.xml", readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                                        "/tests/orvu/objects/malformed/" + c.file));
    ASSERT_TRUE(level_->load("levels/malformed.xml"));
    level_->state = kLevelPlaying;
    // Loading may rebuild the grid itself, so only what comes after it is held against the giants.
    const int loaded = level_->rebuilds;
    EXPECT_EQ(level_->objects.size(), c.objects);
    for (GameLevelObject* object : level_->objects) {
      if (auto* exchanger = dynamic_cast<LevelExchanger*>(object)) {
        EXPECT_LT(exchanger->typeName.length(), LevelExchanger::kTypeNameLimit);
      }
      if (auto* unit = dynamic_cast<LevelExchangerUnit*>(object)) {
        EXPECT_LE(unit->facing(), 2u);
      }
      if (auto* giant = dynamic_cast<LevelGiant*>(object)) {
        EXPECT_TRUE(std::isfinite(giant->inTileShift.x));
        EXPECT_TRUE(std::isfinite(giant->inTileShift.y));
      }
      // Clears the mark, so that an object standing where no path leads is put through its deal as
      // well.
      object->unreachable = false;
      if (object->getAvailableActions() & act::kActionDefault) work(*object);
    }
    // Three seconds let the bridge giants finish and vanish, and go on long enough to show a
    // rebuild asked for over and over.
    for (int i = 0; i < 30; ++i) level_->updateWorld(0.1f);
    EXPECT_LE(level_->rebuilds - loaded, 2) << "each bridge giant asks once";
  }
}

}  // namespace
}  // namespace orvu::test
