// The decorations, the ball columns and the creatures' cave on levels from XML
// text over the demo data, a recording renderer and sound driver and a seeded
// generator: shifts, saving, particles, the doors' lamps, the creatures' animations,
// two decorations on a cell, the columns' glow and the cave's flash and sealing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/Level20Doors.h"
#include "orvu/objects/Level40Miru.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelQuestColumnWithBall.h"
#include "orvu/objects/LevelQuestMiruCave.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "support/LevelObjectsFixture.h"
#include "support/MemoryTestFile.h"
#include "support/RecordingSound.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// A button that only keeps its icon frames.
class FramedButton : public act::LevelObjectActionButton {
 public:
  // The base class keeps the action and this class adds both frame numbers, so a test can read
  // back which icons an object asked for. Nothing here reports a click, so the tests drive actions
  // through startAction and finishAction.
  FramedButton(uint32_t icon, uint32_t disabled, uint32_t action)
      : LevelObjectActionButton(action), frame(icon), disabledFrame(disabled) {}
  Point getPosition() override { return position; }
  void setPosition(const Point& point) override { position = point; }
  bool update(float, const Point&) override { return false; }
  void draw() override {}
  bool wasClicked() override { return false; }
  int32_t getState() override { return 0; }
  void setEnabled(bool) override {}

  uint32_t frame, disabledFrame;
  Point position;
};

class DecorationTest : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    sound_ = RecordingSound::start();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use sound_
    // without checking it.
    ASSERT_NE(sound_, nullptr);
    files_.replace(LevelQuestColumnWithBall::kBallSound, "ogg");
    // This clock is static and outlives a level, so it is reset here to keep one test's running
    // time out of the next.
    Level20Doors::sharedTime = 0.0f;
    ObjectInterfaceMakers makers;
    // The makers must be in place before a level loads: the cave already holds its button when
    // loading returns, before any update. The maker hands back a raw new object, so whoever asked
    // for the button has to own it.
    makers.actionButton = [](uint32_t icon, uint32_t disabled,
                             uint32_t action) -> act::LevelObjectActionButton* {
      return new FramedButton(icon, disabled, action);
    };
    setObjectInterfaceMakers(makers);
  }
  void TearDown() override {
    // The level goes first, while the makers, the sound driver and the base fixture its objects
    // were built against still exist. The rest is undone in the reverse order of SetUp.
    level_.reset();
    setObjectInterfaceMakers({});
    RecordingSound::stop(sound_);
    LevelObjectsFixture::TearDown();
  }
  // A playing level made of the elements.
  Level& make(const std::string& body) {
    // Replaces the level of an earlier call, so pointers found in that one dangle. Tests that loop
    // over cases must look their objects up again after each make().
    level_ = std::make_unique<Level>();
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns a reference.
    EXPECT_TRUE(loadLevel(*level_, body));
    level_->state = kLevelPlaying;
    return *level_;
  }
  // Each object of the level, updated and ticked for that long in steps of dt.
  void run(float seconds, float dt = 0.05f) {
    // The small margin absorbs the rounding error of adding dt repeatedly, which could otherwise
    // add a step. run(0.05f) is exactly one step and run(1.0f) is twenty.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
      // The objects are driven directly and the level's own update is not called. An object marked
      // for removal therefore stays in the list, and the test can still look at it.
      for (GameLevelObject* object : level_->objects) {
        object->update(dt);
        object->tick(dt);
      }
    }
  }
  static Point spriteOffset(const GameLevelObject& object) {
    // Subtracting the cell's own pixel point leaves just the displacement, so expected values do
    // not depend on the cell chosen. The object must have a main sprite.
    const Point at = act::LevelObject::cellPoint(object.cell);
    return {object.mainSprite->positionX - at.x, object.mainSprite->positionY - at.y};
  }

  std::unique_ptr<Level> level_;
  RecordingSound* sound_ = nullptr;
};

// --- the plain decoration ------------------------------------------------------

TEST_F(DecorationTest, TheShiftIsClampedAndMovesTheSprites) {
  // One whole cell along x moves a sprite by (60, 15) pixels and one along y by (-28, 35). The
  // clamped shift (1, -1) thus gives 60 + 28 = 88 and 15 - 35 = -20, and (-0.5, 0.5) gives -30 -
  // 14 = -44 and -7.5 + 17.5 = 10.
  const struct {
    const char* shift;
    float x, y;
    Point pixels;
  } cases[] = {
      {"2 -3", 1.0f, -1.0f, {88, -20}},     // clamped to the cell
      {"0.5 0", 0.5f, 0.0f, {30, 7}},       // int(7.5)
      {"0.25 0.25", 0.25f, 0.25f, {8, 12}},  // int(15 - 7), int(3.75 + 8.75)
      {"-0.5 0.5", -0.5f, 0.5f, {-44, 10}},  // truncated towards zero
      {"nan 0.5", 0.0f, 0.5f, {-14, 17}},    // non-finite parts read 0
      {"inf -inf", 0.0f, 0.0f, {0, 0}},
      {"", 0.0f, 0.0f, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shift);
    make(std::string("<decoration type='reeds' x='8' y='10' shift='") + c.shift + "'/>");
    auto* reeds = find<LevelDecoration>(*level_);
    ASSERT_NE(reeds, nullptr);
    EXPECT_EQ(reeds->shift.x, c.x);
    EXPECT_EQ(reeds->shift.y, c.y);
    EXPECT_EQ(reeds->shiftOffset(), c.pixels);
    // shiftOffset() is the calculation and this is its effect: the sprite must really have been
    // moved by the same amount when the level loaded.
    EXPECT_EQ(spriteOffset(*reeds), c.pixels);
    // The setter keeps the same rules as the XML reader: NaN becomes 0 and 5 is clamped to 1, so
    // code that sets a shift later cannot break the range.
    reeds->setShift(std::numeric_limits<float>::quiet_NaN(), 5.0f);
    EXPECT_EQ(reeds->shift.x, 0.0f);
    EXPECT_EQ(reeds->shift.y, 1.0f);
  }
}

TEST_F(DecorationTest, SavesWithoutDefaults) {
  // Subtype 0, a zero shift, an empty file name and a zero rotation are left out, while particles
  // write their pass even at the default 8. A shift of 0.0000001 counts as zero, and a backslash
  // in a file name is saved as a forward slash.
  const struct {
    const char* element;
    const char* saved;  // the attributes in order
  } cases[] = {
      {"<decoration type='reeds' x='8' y='10'/>", "type=reeds x=8 y=10 decoration=true"},
      {"<decoration type='reeds' subtype='2' shift='0.5 -0.25' x='8' y='10'/>",
       "type=reeds subtype=2 shift=0.5 -0.25 x=8 y=10 decoration=true"},
      {"<decoration type='reeds' shift='0.0000001 0' x='8' y='10'/>",
       "type=reeds x=8 y=10 decoration=true"},
      {"<decoration type='particles' filename='particles\\smoke.emt' x='8' y='10'/>",
       "filename=particles/smoke.emt pass=8 type=particles x=8 y=10 decoration=true"},
      {"<decoration type='particles' filename='a.emt' rotation='1.5' pass='32' x='8' y='10'/>",
       "filename=a.emt rotation=1.5 pass=32 type=particles x=8 y=10 decoration=true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    make(c.element);
    ASSERT_EQ(level_->objects.size(), 1u);
    pugi::xml_document document;
    // The node starts under another name on purpose: saveXML has to rename it to "decoration" as
    // well as fill it.
    pugi::xml_node node = document.append_child("object");
    ASSERT_TRUE(level_->objects.front()->saveXML(node));
    EXPECT_STREQ(node.name(), "decoration");
    std::string saved;
    // Joining the attributes in document order makes the comparison cover their order too.
    // Particles put their own attributes before the type.
    for (pugi::xml_attribute a : node.attributes()) {
      saved += std::string(saved.empty() ? "" : " ") + a.name() + "=" + a.value();
    }
    EXPECT_EQ(saved, c.saved);
  }
}

// A subtype past the records shows record 0; a type name too long for its field,
// or without a row, is unknown: no sprites, 1 x 1.
TEST_F(DecorationTest, SubtypesAndTypeNamesStayInTheirTable) {
  // Both long names miss the 31 characters that fit: this one has 40, and "reeds" with 27 more
  // letters has 32, just one too many. Reeds has records 0 to 2, so subtype 3 is the first past
  // the end, and 4000000000 would turn negative if it were read as a signed 32-bit number.
  const std::string longName(40, 'r');
  const struct {
    std::string type;
    uint32_t subtype;
    bool sprites;
    uint32_t frame;
  } cases[] = {
      {"reeds", 2, true, 2}, {"reeds", 3, true, 0}, {"reeds", 4000000000u, true, 0},
      {longName, 0, false, 0}, {"reeds" + std::string(27, 's'), 0, false, 0},
      {"nosuchdecoration", 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + std::to_string(c.subtype));
    // Empties the log, so that lines found after the construction come from this case and not from
    // an earlier one.
    takeLines();
    LevelDecoration decoration(c.type.c_str(), c.subtype, {8, 10});
    EXPECT_EQ(decoration.mainSprite != nullptr, c.sprites);
    if (decoration.mainSprite) {
      EXPECT_EQ(decoration.mainSprite->getFrame(), c.frame);
    }
    if (!c.sprites) {
      EXPECT_EQ(decoration.footprint, (Point{1, 1}));
      // The stored name stays below 32 characters even when the given one is longer.
      EXPECT_LT(decoration.typeName.length(), 32u);
      // An unknown type is reported in the log instead of stopping the construction.
      EXPECT_FALSE(takeLines().empty());
    }
    EXPECT_TRUE(decoration.decoration);
    // Scenery offers no actions, whether or not its type was found.
    EXPECT_EQ(decoration.getAvailableActions(), 0u);
  }
}

// Piers, the square and particles are walked over; the rest block.
TEST_F(DecorationTest, BlockingByClass) {
  make("<decoration type='reeds' x='2' y='10'/><decoration type='pier' x='4' y='10'/>"
       "<decoration type='square43' x='8' y='10'/><decoration type='particles' x='14' y='10'/>"
       "<decoration type='bonfire' x='18' y='10'/><decoration type='palm3_stump' x='20' y='10'/>");
  ASSERT_EQ(level_->objects.size(), 6u);
  for (GameLevelObject* object : level_->objects) {
    // The expectation follows the object's class and not its type name. The comparison below works
    // both ways, so a walkable object that blocks fails just like a solid one that does not.
    const bool walked = dynamic_cast<LevelPier*>(object) ||
                        dynamic_cast<LevelDecorationNonNavigationCollider*>(object) ||
                        dynamic_cast<LevelParticles*>(object);
    EXPECT_EQ(object->collider, !walked) << typeid(*object).name();
  }
}

TEST_F(DecorationTest, TwoDecorationsOnOneCellByTheirShift) {
  // The elements stand in exactly the reverse of the expected order. A sort that treats objects on
  // the same cell as equal and leaves them where they are would fail here.
  make("<decoration type='reeds' subtype='1' x='8' y='10' shift='0.5 0.5'/>"
       "<decoration type='reeds' subtype='2' x='8' y='10' shift='0.1 0'/>"
       "<decoration type='reeds' subtype='0' x='8' y='10'/>");
  level_->sortObjects();
  ASSERT_EQ(level_->objects.size(), 3u);
  const uint32_t order[] = {0, 2, 1};  // the smaller shift is drawn first
  for (uint32_t i = 0; i < 3; ++i) {
    // The unchecked cast is valid because the level was built from decorations alone.
    EXPECT_EQ(static_cast<LevelDecoration*>(level_->objects[i])->subtype, order[i]);
  }
}

// --- the animated kinds ----------------------------------------------------------

TEST_F(DecorationTest, ParticlesWithoutFileOrPass) {
  // The pass must be exactly one layer bit. 16 is kept, but 12 is 8 + 4 and -1 has all its bits
  // set, so both fall back to 8. Without a file name there is no emitter, yet the object still
  // exists.
  const struct {
    const char* element;
    bool emitter;
    int32_t pass;
  } cases[] = {
      {"<decoration type='particles' x='8' y='10'/>", false, 8},
      {"<decoration type='particles' filename='particles/temple_fire.emt' x='8' y='10'/>", true, 8},
      {"<decoration type='particles' filename='particles/temple_fire.emt' pass='16' x='8' y='10'/>",
       true, 16},
      {"<decoration type='particles' filename='particles/temple_fire.emt' pass='12' x='8' y='10'/>",
       true, 8},  // not one layer bit
      {"<decoration type='particles' filename='particles/temple_fire.emt' pass='-1' x='8' y='10'/>",
       true, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    make(c.element);
    auto* particles = find<LevelParticles>(*level_);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->emitter != nullptr, c.emitter);
    EXPECT_EQ(particles->pass, c.pass);
    EXPECT_FALSE(particles->collider);
    // Goes through the six layer bits from 1 to 32. Particles without an emitter are drawn and run
    // as well, since they must tolerate both.
    for (int32_t layer = 1; layer <= 32; layer <<= 1) particles->draw(layer);
    run(0.2f);
    if (!particles->emitter) continue;
    EXPECT_TRUE(particles->emitter->isActive());
    // The origin sits 0.9 of both steps back from the cell point.
    const Point at = act::LevelObject::cellPoint(particles->cell);
    // With steps of (60, 15) and (-28, 35) this comes to -54 + 25.2 = -28.8 pixels across and
    // -13.5 - 31.5 = -45 down. It is read after run(), so updating must not shift the emitter.
    EXPECT_FLOAT_EQ(particles->emitter->x, float(at.x) - 0.9f * 60.0f + 0.9f * 28.0f);
    EXPECT_FLOAT_EQ(particles->emitter->y, float(at.y) - 0.9f * 15.0f - 0.9f * 35.0f);
  }
}

TEST_F(DecorationTest, TheBonfireSmokesAndTheStumpGlows) {
  make("<decoration type='bonfire' x='8' y='10'/><decoration type='palm3_stump' x='12' y='10'/>"
       "<decoration type='palm3_stump' subtype='1' x='14' y='10'/>");
  auto* bonfire = find<LevelBonfire>(*level_);
  ASSERT_NE(bonfire, nullptr);
  EXPECT_TRUE(bonfire->smoke.isActive());
  // The smoke is anchored to the point where the action button would appear, so moving one moves
  // the other.
  const Point button = bonfire->getActionButtonPosition();
  EXPECT_EQ(bonfire->smoke.x, float(button.x));
  EXPECT_EQ(bonfire->smoke.y, float(button.y));
  for (int skip = 0; skip < 2; ++skip) {
    auto* stump = find<LevelTree3Stump>(*level_, skip);
    ASSERT_NE(stump, nullptr);
    ASSERT_TRUE(stump->hasGlow);
    // The glow frames lie six after the stump frames, so each subtype finds its own glow by the
    // same offset.
    EXPECT_EQ(stump->glow.getFrame(), stump->mainSprite->getFrame() + 6);
    EXPECT_EQ(stump->glow.blendMode, kavrion::video::kBlendModeAdditive);
  }
  auto* stump = find<LevelTree3Stump>(*level_);
  // (sin(0.75 t) x 0.15 + 0.25) x 255 at t = 0, 2.0944 (the top) and 6.2832 (the bottom).
  const struct {
    float time;
    int alpha;
  } pulse[] = {{0.0f, 63}, {2.0943951f, 102}, {6.2831853f, 25}};
  for (const auto& p : pulse) {
    // Restarting the clock makes the following update land on the absolute time in the table
    // instead of adding to the previous row.
    stump->glowTime = 0.0f;
    stump->update(p.time);
    EXPECT_NEAR(int(stump->glow.alpha), p.alpha, 1) << p.time;
  }
  EXPECT_EQ(stump->glow.positionX, stump->mainSprite->positionX);
  renderer().draws.clear();
  stump->draw(act::kLayerMain);
  ASSERT_FALSE(renderer().of("sprite").empty());
  // The glow has to be the last sprite drawn, because it is added on top of the stump beneath it.
  EXPECT_EQ(renderer().of("sprite").back().object, &stump->glow);
  // Without a type row: neither sprites nor a glow.
  LevelTree3Stump bare("palm3_stump_without_row", 0, {8, 10});
  EXPECT_FALSE(bare.hasGlow);
  // Updating and drawing must cope with the absent sprites; there is no value to compare, just the
  // calls to survive.
  bare.update(1.0f);
  bare.draw(act::kLayerMain);
}

// --- the doors --------------------------------------------------------------------

class DoorsTest : public DecorationTest {
 protected:
  static std::string column(const char* colour, int x, bool destroyed) {
    // The colour letter completes the type name. A destroyed column is one that still lacks its
    // ball, which is the state that keeps the doors closed.
    return std::string("<construction type='questcolumnwithball") + colour + "' grade='1' x='" +
           std::to_string(x) + "' y='14'" + (destroyed ? " destroyed='true'" : "") + "/>";
  }
  Level20Doors* doors() { return find<Level20Doors>(*level_); }
  LevelQuestColumnWithBall* columnOf(char colour) {
    for (GameLevelObject* object : level_->objects) {
      auto* c = dynamic_cast<LevelQuestColumnWithBall*>(object);
      // "questcolumnwithball" has 19 characters, so the colour is the one at index 19. The length
      // is tested first, which keeps the index inside the name.
      if (c && c->typeName.length() == 20 && c->typeName.c_str()[19] == colour) return c;
    }
    return nullptr;
  }
};

TEST_F(DoorsTest, OpenWithTheColumnsThereAre) {
  // Only columns that exist and lack their ball hold the doors closed: none at all, or three
  // finished ones, are enough to open them. Subtype 1 is built open and stays open even beside a
  // column without its ball.
  const struct {
    const char* name;
    std::string body;
    bool openBuilt, openAfter;
  } cases[] = {
      {"no columns", "", false, true},
      {"subtype 1", "<decoration type='orvu2lvl20doors' subtype='1' x='8' y='8'/>" +
                        column("r", 4, true), true, true},
      {"three done", column("r", 4, false) + column("g", 6, false) + column("b", 8, false), false,
       true},
      {"four done", column("r", 4, false) + column("g", 6, false) + column("b", 8, false) +
                        column("p", 10, false), false, true},
      {"four, one still without its ball", column("r", 4, false) + column("g", 6, false) +
                        column("b", 8, false) + column("p", 10, true), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that brings its own doors must not get the default ones too, or doors() could return
    // the wrong pair.
    const bool own = c.body.find("orvu2lvl20doors") != std::string::npos;
    make((own ? "" : "<decoration type='orvu2lvl20doors' x='8' y='8'/>") + c.body);
    Level20Doors* d = doors();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->open, c.openBuilt);
    run(0.05f);
    EXPECT_EQ(d->open, c.openAfter);
    // The opening animation belongs to doors that change from closed to open during play. One step
    // is short enough for it to be still running.
    if (c.openAfter && !c.openBuilt) {
      ASSERT_NE(d->mainSprite->animation, nullptr);  // "doors_open" plays
    }
  }
}

TEST_F(DoorsTest, LampsFollowTheirColumnsAndTheDoorsOpenOnce) {
  // The doors come before their columns in the XML, so the columns do not exist yet when the doors
  // are created. The links are therefore examined after the first step.
  make("<decoration type='orvu2lvl20doors' x='8' y='8'/>" + column("r", 4, true) +
       column("g", 6, false) + column("b", 8, true) + column("p", 10, true));
  Level20Doors* d = doors();
  ASSERT_NE(d, nullptr);
  run(0.05f);
  // The slot number ties everything together: slot i holds the column of type kColumnTypes[i],
  // lamp frame 11 + i and glow frame 27 + i. Slot 0 is red and slot 1 is green.
  for (uint32_t i = 0; i < Level20Doors::kLamps; ++i) {
    ASSERT_NE(d->columns[i], nullptr) << i;
    EXPECT_STREQ(d->columns[i]->typeName.c_str(), Level20Doors::kColumnTypes[i]);
    EXPECT_EQ(d->lamps[i].getFrame(), 11 + i);
    EXPECT_EQ(d->glows[i].getFrame(), 27 + i);
  }
  run(1.0f);
  // The red column lacks its ball, so its lamp stays dark, while the green lamp has been fading in
  // for 1.05 seconds.
  EXPECT_EQ(d->lamps[0].alpha, 0);
  // About one second in all: each half step is truncated to whole bytes.
  EXPECT_GE(d->lamps[1].alpha, 250);
  run(0.1f);
  EXPECT_EQ(d->lamps[1].alpha, 255);
  // The glow reaches about half the lamp's strength at most, even when the lamp is at full alpha.
  EXPECT_LE(d->glows[1].alpha, 128);
  EXPECT_FALSE(d->open);
  // Pointing at a column lights the doors.
  columnOf('g')->hoverFade = 0.5f;
  // Updating the doors alone with no time passed shows the value being copied. run() would also
  // update the column and could change its fade first.
  d->update(0.0f);
  EXPECT_EQ(d->hoverFade, 0.5f);
  // Drawn while closed: four lamps with their highlights, then four glows.
  renderer().draws.clear();
  d->draw(act::kLayerMain);
  EXPECT_GE(renderer().of("sprite").size(), 8u);
  for (char colour : {'r', 'b', 'p'}) {
    LevelQuestColumnWithBall* c = columnOf(colour);
    // Clearing the flag directly skips the repair action; the doors read the flag and do not wait
    // for an event. Green had its ball from the start, so these three complete the set.
    c->destroyed = false;
  }
  run(0.05f);
  EXPECT_TRUE(d->open);
  renderer().draws.clear();
  d->draw(act::kLayerMain);
  for (const auto& r : renderer().of("sprite")) {
    // The recorded draws keep the address of the drawn sprite, so comparing pointers shows that no
    // lamp is drawn once the doors are open.
    for (const auto& lamp : d->lamps) EXPECT_NE(r.object, &lamp);
  }
}

// A column torn down is let go: the doors keep no pointer to it.
TEST_F(DoorsTest, AColumnMarkedForRemovalIsLetGo) {
  make("<decoration type='orvu2lvl20doors' x='8' y='8'/>" + column("r", 4, true) +
       column("g", 6, true));
  Level20Doors* d = doors();
  run(0.05f);
  LevelQuestColumnWithBall* red = columnOf('r');
  ASSERT_EQ(d->columns[0], red);
  EXPECT_EQ(red->refCount(), 2u);  // the level's and the doors'
  red->markedForRemoval = true;
  run(0.05f);
  EXPECT_EQ(d->columns[0], nullptr);
  // The level still holds its reference, which is what keeps red valid to read after the doors
  // have dropped theirs.
  EXPECT_EQ(red->refCount(), 1u);
  EXPECT_FALSE(d->open);  // green holds them closed
  columnOf('g')->destroyed = false;
  run(0.05f);
  // The missing red column no longer counts, so green alone decides and the doors open.
  EXPECT_TRUE(d->open);
}

// --- the creatures --------------------------------------------------------------

TEST_F(DecorationTest, CreaturesAnimateAtRandomUntilTheyDie) {
  make("<decoration type='orvu2lvl40miru' x='8' y='10'/>");
  auto* miru = find<Level40Miru>(*level_);
  ASSERT_NE(miru, nullptr);
  ASSERT_TRUE(miru->animated);
  ASSERT_EQ(miru->mainSprite->getAtlases().size(), 4u);
  ASSERT_EQ(miru->shadowSprite->getAtlases().size(), 4u);
  EXPECT_EQ(miru->shadowSprite->blendMode, kavrion::video::kBlendModeMultiply);
  // Moved back by half of both cell steps.
  EXPECT_EQ(spriteOffset(*miru), (Point{-16, -25}));
  // Every animation ends and a new one follows; some of them sound.
  for (int i = 0; i < 200; ++i) {
    miru->update(0.1f);
    ASSERT_NE(miru->mainSprite->animation, nullptr) << i;
  }
  EXPECT_GT(sound_->count(Level40Miru::kAttackSound) + sound_->count(Level40Miru::kLaughterSound), 0);
  EXPECT_EQ(sound_->count(Level40Miru::kDeathSound), 0);  // never by themselves
  miru->die();
  EXPECT_TRUE(miru->dead);
  EXPECT_EQ(sound_->count(Level40Miru::kDeathSound), 1);
  // Two seconds is enough for the death animation to run out. After that no random animation may
  // start, and the death sound must not repeat.
  for (int i = 0; i < 20; ++i) miru->update(0.1f);
  EXPECT_EQ(miru->mainSprite->animation, nullptr);  // nothing after death
  EXPECT_EQ(sound_->count(Level40Miru::kDeathSound), 1);
}

TEST_F(DecorationTest, TheRandomAnimationsIdleFourTimesInSix) {
  const struct {
    // Indices 0, 1, 3 and 5 hold idle1, which gives it four chances in six; idle2 and laughter
    // have one each.
    uint32_t draw;
    const char* name;
  } table[] = {{0, "idle1"}, {1, "idle1"}, {2, "idle2"}, {3, "idle1"}, {4, "laughter"}, {5, "idle1"}};
  for (const auto& row : table) EXPECT_STREQ(Level40Miru::kAnimations[row.draw], row.name);
  // Seeded: the same draw gives the same first animation.
  kavrion::random::setSeed(77);
  // Takes the draw the constructor is about to make, then rewinds the generator by setting the
  // same seed. This works as long as the constructor's first draw is its nextInt(6) for the
  // animation; another draw before it would break the match.
  const uint32_t pick = kavrion::random::nextInt(6);
  kavrion::random::setSeed(77);
  Level40Miru miru("orvu2lvl40miru", 0, {8, 10});
  ASSERT_NE(miru.mainSprite->animation, nullptr);
  EXPECT_STREQ(miru.mainSprite->animation->name.c_str(), Level40Miru::kAnimations[pick]);
}

TEST_F(DecorationTest, CreaturesWithoutATypeRowStayStill) {
  takeLines();
  Level40Miru miru("orvu2lvl40miru_without_row", 0, {8, 10});
  EXPECT_FALSE(miru.animated);
  EXPECT_EQ(miru.mainSprite, nullptr);
  miru.update(1.0f);
  // Dying still sets the flag, but without sprites to animate it makes no sound.
  miru.die();
  EXPECT_TRUE(miru.dead);
  EXPECT_EQ(sound_->count(Level40Miru::kDeathSound), 0);
  EXPECT_FALSE(takeLines().empty());
}

// --- the columns and the cave ------------------------------------------------------

TEST_F(DoorsTest, AColumnGlowsInASecondOnceItsBallIsSet) {
  make(column("r", 8, true));
  LevelQuestColumnWithBall* c = columnOf('r');
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->glow.getFrame(), 9u);
  EXPECT_EQ(c->glow.colour.value, 0xFFFF1706u);
  EXPECT_EQ(c->glow.blendMode, kavrion::video::kBlendModeAdditive);
  EXPECT_FALSE(c->hasBall);
  run(0.5f);
  // A column without its ball does not start to glow however long it is updated.
  EXPECT_EQ(c->glow.alpha, 0);
  // The repair sets the ball: scenery, with its sound.
  c->startAction(act::kActionRepair);
  c->finishAction();
  EXPECT_FALSE(c->destroyed);
  EXPECT_TRUE(c->hasBall);
  EXPECT_TRUE(c->decoration);
  EXPECT_EQ(sound_->count(LevelQuestColumnWithBall::kBallSound), 1);
  run(0.5f);
  // The fade rises by one per second, so ten steps of 0.05 bring it to a half and ten more to 1.
  EXPECT_NEAR(c->glowFade, 0.5f, 1e-4f);
  run(0.5f);
  EXPECT_EQ(c->glowFade, 1.0f);
  // (sin(1.5 t) x 0.4 + 0.6) at full fade.
  c->glowTime = 0.0f;
  c->update(0.0f);
  EXPECT_EQ(c->glow.alpha, 153);
  // Losing the ball again fades the glow out at the same rate instead of cutting it off.
  c->destroyed = true;
  run(1.0f);
  EXPECT_EQ(c->glowFade, 0.0f);
  EXPECT_EQ(c->glow.alpha, 0);
  // Drawn over the interface layer.
  renderer().draws.clear();
  c->draw(act::kLayerInterface);
  ASSERT_FALSE(renderer().of("sprite").empty());
  EXPECT_EQ(renderer().of("sprite").back().object, &c->glow);
  EXPECT_EQ(LevelQuestColumnWithBall::ballColour("questcolumnwithballp"), 0xFF7408F5u);
  // A type that is not a ball column gets opaque white, so the lookup has an answer for every name
  // it is given here.
  EXPECT_EQ(LevelQuestColumnWithBall::ballColour("hut"), 0xFFFFFFFFu);
}

TEST_F(DecorationTest, TheCaveLinksItsSpawnPlacesAndFlashesAtEachGhost) {
  make("<construction type='questmirucave' destroyed='true' x='10' y='10'/>"
       "<ghostspawnplace x='12' y='11'/>"    // 4 + 1
       "<ghostspawnplace x='10' y='12'/>"    // 4
       "<ghostspawnplace x='13' y='10'/>"    // 9: too far
       "<ghostspawnplace x='9' y='9'/>"      // 2
       "<ghostspawnplace x='11' y='11'/>"    // 2
       "<ghostspawnplace x='10' y='11'/>");  // the fifth near one: four at most
  auto* cave = find<LevelQuestMiruCave>(*level_);
  ASSERT_NE(cave, nullptr);
  EXPECT_EQ(cave->flash.getFrame(), 20u);
  ASSERT_NE(cave->actionButton, nullptr);
  EXPECT_EQ(cave->actionButton->action, act::kActionRepair);
  EXPECT_EQ(static_cast<FramedButton*>(cave->actionButton)->frame, 44u);
  EXPECT_EQ(static_cast<FramedButton*>(cave->actionButton)->disabledFrame, 45u);
  // The links are made in the first tick, when the spawn places that follow the cave in the XML
  // have been loaded. A tick of zero length links without advancing the flash.
  cave->tick(0.0f);
  ASSERT_TRUE(cave->linked);
  uint32_t linked = 0;
  for (GhostSpawnPlace* place : cave->spawnPlaces) {
    if (!place) continue;
    ++linked;
    const int32_t dx = place->cell.x - 10, dy = place->cell.y - 10;
    // The bound is on the squared distance in cells. 6 is not a sum of two squares, so the
    // farthest place that can pass is at 5, as at (12, 11), while (13, 10) is out at 9.
    EXPECT_LE(dx * dx + dy * dy, 6);
  }
  EXPECT_EQ(linked, 4u);
  // A spawn: full flash, dark again one second later.
  cave->spawnPlaces[2]->glowTimer = 0.5f;
  cave->tick(0.0f);
  EXPECT_EQ(cave->flash.alpha, 255);
  cave->spawnPlaces[2]->glowTimer = 0.0f;
  cave->tick(0.5f);
  EXPECT_NEAR(int(cave->flash.alpha), 127, 1);
  cave->tick(0.5f);
  EXPECT_EQ(cave->flash.alpha, 0);
  renderer().draws.clear();
  cave->draw(act::kLayerMain);
  bool flashDrawn = false;
  for (const auto& r : renderer().of("sprite")) flashDrawn = flashDrawn || r.object == &cave->flash;
  EXPECT_TRUE(flashDrawn);  // destroyed and idle
  // Built outside the level with other arguments: its flash uses frame 23, where the loaded cave
  // has 20.
  LevelQuestMiruCave second("questmirucave", 1, true, 1, {4, 4});
  EXPECT_EQ(second.flash.getFrame(), 23u);
}

TEST_F(DecorationTest, TheSealedCaveSendsNoMoreGhosts) {
  make("<construction type='questmirucave' destroyed='true' x='10' y='10'/>"
       "<ghostspawnplace x='10' y='12' spawn_period='1' ghost_type='normal'/>"
       "<ghostspawnplace x='20' y='20' spawn_period='1' ghost_type='normal'/>");
  auto* cave = find<LevelQuestMiruCave>(*level_);
  ASSERT_NE(cave, nullptr);
  EXPECT_EQ(level_->countConstructions("questmirucave", 0, true, false), 1);
  // This also gives the cave the tick in which it links its places. Sealing stops linked places,
  // so it needs the links first.
  run(2.5f);
  ASSERT_GT(level_->ghosts.size(), 0u);
  cave->startAction(act::kActionRepair);
  cave->finishAction();
  EXPECT_FALSE(cave->destroyed);
  EXPECT_TRUE(cave->decoration);
  // The place at (10, 12) is two cells away, a squared distance of 4, and is linked. The one at
  // (20, 20) is at 200 and must be left alone by the sealing.
  auto* near = find<GhostSpawnPlace>(*level_);
  auto* far = find<GhostSpawnPlace>(*level_, 1);
  EXPECT_TRUE(near->stopped);
  EXPECT_FALSE(far->stopped);
  // Ghosts from before the sealing remain, so the count is remembered and must not grow, rather
  // than be zero.
  const uint32_t spawned = near->spawned;
  run(3.0f);
  EXPECT_EQ(near->spawned, spawned);
  EXPECT_GT(far->spawned, 0u);
  renderer().draws.clear();
  cave->draw(act::kLayerMain);
  // The flash belongs to the open cave and is not drawn once it has been repaired.
  for (const auto& r : renderer().of("sprite")) EXPECT_NE(r.object, &cave->flash);
}

TEST_F(DecorationTest, TheCavesTooltipNamesTheRepair) {
  make("<construction type='questmirucave' destroyed='true' x='10' y='10'/>");
  auto* cave = find<LevelQuestMiruCave>(*level_);
  ASSERT_NE(cave, nullptr);
  cave->unreachable = false;
  kavrion::String text;
  // Without the texts: an empty text and false.
  EXPECT_FALSE(cave->getTooltip(&text, nullptr, 0));
  EXPECT_TRUE(text.isEmpty());
  kavrion::test::MemoryTestFile file(
      "LANG_ID;EN\ntooltip_mirucave;The cave\ntooltip_mirucave_action;Seal the cave\n");
  kavrion::CsvTable table;
  ASSERT_TRUE(table.loadFromFile(&file));
  ASSERT_TRUE(kavrion::localization::load(table, "EN"));
  EXPECT_TRUE(cave->getTooltip(&text, nullptr, 0));
  EXPECT_STREQ(text.c_str(), "Seal the cave");  // repair is shown
  // As scenery the cave has no repair left to offer, so the tooltip changes from the action's text
  // to the cave's name.
  cave->decoration = true;
  EXPECT_TRUE(cave->getTooltip(&text, nullptr, 0));
  EXPECT_STREQ(text.c_str(), "The cave");
  // The loaded texts are global and would otherwise still be there for the tests that follow.
  kavrion::localization::unload();
}

// --- malformed nodes ---------------------------------------------------------------

// Each file of malformed decoration nodes loads; every object keeps bounded numbers.
TEST_F(DecorationTest, MalformedNodesLoadBounded) {
  const struct {
    const char* file;  // in malformed/
    size_t objects;
  } cases[] = {{"decorations_nodes.xml", 14}, {"decorations_quests.xml", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // make() takes elements only, so the whole file is placed under a level path and loaded from
    // there like an ordinary level.
    level_ = std::make_unique<Level>();
    files_.replace("levels/malformed.xml",
                   readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                "/tests/orvu/objects/malformed/" + c.file));
    ASSERT_TRUE(level_->load("levels/malformed.xml"));
    level_->state = kLevelPlaying;
    // The exact count fixes which nodes are kept and which are dropped; a change in how bad nodes
    // are treated shows up here first.
    EXPECT_EQ(level_->objects.size(), c.objects);
    run(1.0f, 0.1f);
    for (GameLevelObject* object : level_->objects) {
      if (auto* d = dynamic_cast<LevelDecoration*>(object)) {
        // Checked after a second of running, so the limits must survive updates and not just the
        // loading.
        EXPECT_TRUE(std::isfinite(d->shift.x) && std::fabs(d->shift.x) <= 1.0f);
        EXPECT_TRUE(std::isfinite(d->shift.y) && std::fabs(d->shift.y) <= 1.0f);
        EXPECT_LT(d->typeName.length(), 32u);
        EXPECT_EQ(d->getAvailableActions(), 0u);
      }
      if (auto* p = dynamic_cast<LevelParticles*>(object)) {
        EXPECT_TRUE(p->pass == 1 || p->pass == 2 || p->pass == 4 || p->pass == 8 ||
                    p->pass == 16 || p->pass == 32);
        EXPECT_TRUE(std::isfinite(p->rotation));
      }
      // Death is tried on creatures from damaged nodes too, before the drawing, so that they are
      // also drawn in that state.
      if (auto* m = dynamic_cast<Level40Miru*>(object)) m->die();
      for (int32_t layer = 1; layer <= 32; layer <<= 1) object->draw(layer);
    }
  }
}

}  // namespace
}  // namespace orvu::test
