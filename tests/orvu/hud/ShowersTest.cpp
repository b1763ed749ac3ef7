// The level's small drawables over a recording renderer and test levels: drop
// flights and their landing, the slots of 32 flights, grade flags, the cell area
// frame, the selection marker by footprint, the tutorial pointer over objects,
// menus and drops, the offer bubble's stretch and timing, and what each lets go
// of when its object or drop leaves or the level ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/GameDataTables.h"
#include "orvu/hud/ContextMenuButton.h"
#include "orvu/hud/DropVolumeShower.h"
#include "orvu/hud/ExchangeOfferBubble.h"
#include "orvu/hud/GradeFlagsShower.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/SelectionMarker.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/CellAreaFrame.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelTestObjects.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
namespace act = kavrion::game::strategy;

Point at(int32_t x, int32_t y) { return Point{x, y}; }
constexpr int32_t kWood = 1;
constexpr int32_t kFlagWidth = 20, kFlagHeight = 30;
constexpr uint32_t kFlagFrames = 145;  // the flag's two frames follow the atlas's 145

// "interface/ingame_new": 147 images of 40 x 24 (the pointer's frame 73 is 64 x 96), the
// last two the flag's, and "grade_flag" over them at 4 frames a second.
std::string ingameAtlas() {
  std::string xml = "<texture_atlas version='1' width='2048' height='2048'>";
  // Images lie in a grid of 20 columns, 64 across and 100 down, so the largest, 64 x 96, fits its
  // cell. The pointer's frame 73 lands at x = 13 * 64 = 832, y = 3 * 100 = 300, and all 147 images
  // take eight rows, well inside the 2048 square.
  for (uint32_t i = 0; i < kFlagFrames + 2; ++i) {
    const bool flag = i >= kFlagFrames, pointer = i == TutorialPointer::kFrame;
    const int w = flag ? kFlagWidth : (pointer ? 64 : 40), h = flag ? kFlagHeight : (pointer ? 96 : 24);
    xml += "<image name='" + std::to_string(i) + "' x='" + std::to_string((i % 20) * 64) + "' y='" +
           std::to_string((i / 20) * 100) + "' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'/>";
  }
  // The animation names its frames 145 and 146 literally, so this text has to change together with
  // kFlagFrames.
  xml += "<animation name='grade_flag' fps='4' frames_count='2' frames='145 146' tags_count='0' tags=''/>";
  return xml + "</texture_atlas>";
}

// A construction whose menu shows the actions it is given.
class Shown : public test::TestObject<LevelConstruction> {
 public:
  using TestObject<LevelConstruction>::TestObject;
  uint32_t getAvailableActions() override { return available; }
  // A mask of act::kAction bits, zero until a test sets it; a test sets it before it opens the
  // menu on the object.
  uint32_t available = 0;
};

// Builds a playing level with the hud pieces wired to it. The level, the shared hud context and
// the tuning table all hold state outside the test, so SetUp and TearDown mirror each other.
class ShowersTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putAtlas("interface/ingame_new", 2048, 2048, ingameAtlas());
    putStripAtlas("interface/common", 28, 8);
    putStripAtlas("interface/drops", 12, 32);
    putFont("fonts/candara55_tooltip", 95);
    kavrion::video::setFontFolder("fonts");
    // The comma given here is what makes an amount of 1200 read "1,200", six glyphs with its icon,
    // in the bubble's widths.
    ASSERT_TRUE(loadTexts("LANG_ID;EN\nnumbers_magnitude_separator;,\n"));
    sound = test::RecordingSound::start();
    files.replace("sound/dialog_open.ogg", "sound");
    files.replace("sound/dialog_close.ogg", "sound");
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    LevelWorker::resetLooks();
    // The tuning table is shared by the whole program and the tests overwrite its times and rates.
    // This copy is written back in TearDown so that one test's values don't reach the next.
    saved = tuning();
    // A flight of one second makes progress equal to elapsed time: update(0.5f) is exactly half
    // the way, and the label climbs 40 pixels in a full flight.
    tuning().dropUpwardTime = 1.0f;
    tuning().dropUpwardVelocity = {0.0f, -40.0f};
    markerMade = std::make_unique<SelectionMarker>();
    showerMade = std::make_unique<DropVolumeShower>();
    level = std::make_unique<Level>();
    level->rebuildNavigation();
    level->state = kLevelPlaying;
    levelContext().level = level.get();
    menu = new ObjectContextMenu();
    route.menu = menu;
    // The route needs its menu before it is connected, and the contexts below hold plain pointers
    // to the fixture's pieces, which must therefore outlive their use there.
    route.connect(level.get());
    hudContext().contextMenu = menu;
    hudContext().selectionMarker = markerMade.get();
    hudContext().tutorialPointer = &pointer;
    hudContext().dropShower = showerMade.get();
    level->situations.pointer = &pointer;
  }
  void TearDown() override {
    // The level goes first, while the marker, the pointer and the hud context still stand, because
    // its end makes them let go of its objects. A test that has already reset the level passes
    // through here without effect.
    level.reset();
    levelContext().level = nullptr;
    route.connect(nullptr);
    // Emptied before the menu, the shower and the marker are destroyed, so the context isn't left
    // pointing at them.
    hudContext() = HudContext();
    delete menu;
    showerMade.reset();
    markerMade.reset();
    tuning() = saved;
    test::RecordingSound::stop(sound);
    UiFixture::TearDown();
  }
  static Tuning& tuning() { return GameDataTables::get().tuning; }

  // A lying drop of wood at the level point.
  act::LevelDrop* lyingDrop(const Point& at, int32_t kind = kWood, int32_t amount = 5) {
    auto* drop = new act::LevelDrop({8, 12}, {kind, amount}, nullptr, 0.0f);
    drop->position = at;
    level->addDrop(drop);
    drop->release();
    return drop;
  }
  // Puts a Shown into the level with its top cell at the given place, and gives it the level both
  // as its level and as its services.
  Shown* placeObject(const Point& cell, const Point& footprint = {1, 1}) {
    auto* object = test::place<Shown>(*level, cell, footprint);
    object->level = level.get();
    object->setLevelServices(level.get());
    return object;
  }

  Tuning saved;
  std::unique_ptr<Level> level;
  ObjectContextMenu* menu = nullptr;
  LevelInputRoute route;
  // Made once the atlases and fonts are in place.
  std::unique_ptr<SelectionMarker> markerMade;
  std::unique_ptr<DropVolumeShower> showerMade;
  SelectionMarker& marker() { return *markerMade; }
  DropVolumeShower& shower() { return *showerMade; }
  TutorialPointer pointer;
  test::RecordingSound* sound = nullptr;
};

TEST_F(ShowersTest, AWoodDropFliesToItsCounterAndPulsesThere) {
  // The flight is drawn in view coordinates while a drop lies in level coordinates. Adding the
  // view origin makes the start exactly (1200, 600) in the view, wherever the camera stands.
  const Point origin = level->camera.getViewOrigin();
  act::LevelDrop* drop = lyingDrop({origin.x + 1200, origin.y + 600});
  drop->retain();
  ASSERT_TRUE(shower().show(drop));
  DropFlight& flight = shower().flights[0];
  EXPECT_EQ(flight.drop, drop);
  EXPECT_TRUE(drop->frozen);
  EXPECT_EQ(drop->sprite ? drop->sprite->alpha : 0, 0) << "its own sprite hidden";
  EXPECT_EQ(flight.targetX, 375.0f);
  EXPECT_EQ(flight.targetY, 32.0f);
  EXPECT_EQ(flight.icon.getFrame(), uint32_t(kWood));
  const int32_t labelWidth = CostPanel::widthOf(flight.label.get());
  EXPECT_EQ(labelWidth, 2 * 10) << "the glyph and 5";
  EXPECT_FALSE(shower().isIdle());

  // At t = 0.5 the height is interpolated once and the x twice, towards the same target. So y =
  // 600 - 568 * 0.5 = 316, while x goes to 787.5 and from there to 581.25, drawn at 581: three
  // quarters of the way across but half of the way up, which bends the path.
  shower().update(0.5f);
  const float sx = 1200.0f, sy = 600.0f, x1 = sx + (375.0f - sx) * 0.5f;
  EXPECT_EQ(flight.icon.positionX, int32_t(x1 + (375.0f - x1) * 0.5f));
  EXPECT_EQ(flight.icon.positionY, int32_t(sy + (32.0f - sy) * 0.5f));
  EXPECT_FLOAT_EQ(flight.icon.scaleX, 0.75f);
  EXPECT_EQ(flight.icon.alpha, 165) << "(1 - 0.35) x 255";
  // The label doesn't follow the icon. It rises straight from its own start, 40 * 1 s * 0.5 = 20
  // pixels, and its start is kept in level coordinates, hence the view origin taken off here.
  EXPECT_EQ(flight.label->positionY, int32_t(flight.labelStartY - 40.0f * 0.5f) - origin.y)
      << "risen by speed x time x t";
  EXPECT_EQ(flight.label->positionX, int32_t(flight.labelStartX) - origin.x);
  EXPECT_EQ(flight.label->colour.value >> 24, 255u) << "sin(pi / 2) x 768, clamped";

  // Landing ends the flight but not the picture. The drop is taken and let go and the shower
  // counts as idle, while the icon stays at the counter for a pulse of 0.75 s run by landingTimer.
  shower().update(0.5f);
  EXPECT_TRUE(shower().isIdle());
  EXPECT_TRUE(drop->taken);
  EXPECT_EQ(flight.drop, nullptr) << "let go";
  // release() returns the count that is left. The test's own reference was just given up, so a
  // remaining 1 shows that the flight no longer holds one.
  EXPECT_EQ(drop->release(), 1u) << "only the level holds it";
  EXPECT_FLOAT_EQ(flight.landingTimer, 0.75f);
  EXPECT_EQ(flight.icon.positionX, 375);
  EXPECT_FLOAT_EQ(flight.icon.scaleX, 0.75f);
  shower().update(0.5f);
  EXPECT_FLOAT_EQ(flight.icon.scaleX, 1.25f) << "growing while it fades";
  shower().update(0.25f);
  EXPECT_EQ(flight.icon.alpha, 0);
}

TEST_F(ShowersTest, The33rdDropEndsTheMostAdvancedFlight) {
  std::vector<act::LevelDrop*> drops;
  for (int i = 0; i < DropVolumeShower::kFlights; ++i) {
    // An update after each show spreads the progress out: when the loop ends the first flight has
    // 32 steps of 0.01, about 0.32, the second 31 and the last a single one.
    drops.push_back(lyingDrop({600, 400}));
    ASSERT_TRUE(shower().show(drops.back()));
    shower().update(0.01f);  // the first shown is the most advanced
  }
  const float second = shower().flights[1].progress;
  act::LevelDrop* late = lyingDrop({600, 400});
  ASSERT_TRUE(shower().show(late));
  // The flight that makes room is finished, not dropped: its resource still counts as taken. The
  // new drop then starts from zero in the freed slot.
  EXPECT_TRUE(drops[0]->taken) << "landed at once";
  EXPECT_EQ(shower().flights[0].drop, late);
  EXPECT_EQ(shower().flights[0].progress, 0.0f);
  // An exact comparison is right here, since no update ran in between and show() must not move the
  // other flights.
  EXPECT_EQ(shower().flights[1].progress, second);
  EXPECT_FALSE(drops[1]->taken);
}

TEST_F(ShowersTest, BoostersAndArtefactsAreTakenWithoutAFlight) {
  // A false from show() means that no flight began, not that the drop is still lying there: each
  // of these kinds is marked taken by the same call. Null gives false as well.
  for (int32_t kind : {7, 11, 16, 6, 3}) {
    act::LevelDrop* drop = lyingDrop({600, 400}, kind, 1);
    EXPECT_FALSE(shower().show(drop)) << kind;
    EXPECT_TRUE(drop->taken) << kind;
  }
  EXPECT_TRUE(shower().isIdle());
  EXPECT_FALSE(shower().show(nullptr));
}

TEST_F(ShowersTest, AFlightTimeOfZeroOrLessLandsAtOnce) {
  // Progress is time over flight time, so zero and NaN could turn the positions and the scale into
  // NaN. Each of these times must instead count as a finished flight, with the icon at the
  // counter.
  for (float time : {0.0f, -1.0f, INFINITY, NAN}) {
    tuning().dropUpwardTime = time;
    act::LevelDrop* drop = lyingDrop({600, 400});
    ASSERT_TRUE(shower().show(drop));
    EXPECT_TRUE(shower().isIdle()) << time;
    EXPECT_TRUE(drop->taken) << time;
    // Slot 0 is free again in every round because the flight before has already landed.
    const DropFlight& flight = shower().flights[0];
    EXPECT_FALSE(std::isnan(flight.icon.scaleX)) << time;
    EXPECT_EQ(flight.icon.positionX, 375) << time;
    // The landing pulse follows even without a visible flight, and one more frame of it must not
    // bring a NaN back into the scale.
    shower().update(0.04f);
    EXPECT_FALSE(std::isnan(flight.icon.scaleX)) << time;
  }
}

TEST_F(ShowersTest, GradeFlagsWaveInARowCentredOnTheAnchor) {
  Shown* construction = placeObject({10, 10});
  // With three flags of 20 the row is 60 wide and starts at 500 - 30 = 470, then 490 and 510; with
  // six it starts at 440. Grade zero draws nothing at all.
  for (uint32_t grade : {3u, 0u, 6u}) {
    construction->grade = grade;
    GradeFlagsShower flags(construction);
    flags.anchorX = 500;
    flags.anchorY = 300;
    flags.update(0.1f);
    // Read after the update and before the draw, because drawing itself moves the time on from
    // flag to flag and has to bring it back to this phase.
    const float phase = flags.time;
    renderer().draws.clear();
    flags.draw();
    const auto sprites = renderer().of("sprite");
    ASSERT_EQ(sprites.size(), grade) << grade;
    for (uint32_t k = 0; k < grade; ++k) {
      EXPECT_EQ(sprites[k].x, 500 - int32_t(grade) * kFlagWidth / 2 + int32_t(k) * kFlagWidth);
      EXPECT_EQ(sprites[k].y, 300 - kFlagHeight / 2);
      // A quarter second apart at 4 frames a second: the neighbours show the other frame.
      if (k > 0) {
        EXPECT_NE(sprites[k].frame, sprites[k - 1].frame) << k;
      }
    }
    EXPECT_NEAR(flags.time, phase, 1e-4f) << "whole loops: the wave keeps its phase";
  }
  GradeFlagsShower flags(construction);
  // Flags start fully visible and fade by one per second: 0.4 s leave 0.6, and 0.6 * 255 = 153.
  // The longer step that follows would go below zero and is held at it.
  flags.shown = false;
  flags.update(0.4f);
  EXPECT_FLOAT_EQ(flags.flagsAlpha, 0.6f);
  EXPECT_EQ(flags.alpha, 153);
  flags.update(1.0f);
  EXPECT_EQ(flags.flagsAlpha, 0.0f);
}

TEST_F(ShowersTest, AreaFramesPickTheirPiecesByRow) {
  struct Case {
    Point topLeft, bottomRight;
    std::vector<uint32_t> frames;
  };
  // Corners are inclusive, so {4, 6} to {7, 6} is four cells: a left end, two middles and a right
  // end. Three rows use all nine pieces, row by row, and a single cell takes the first piece
  // alone.
  const Case cases[] = {
      {{4, 6}, {7, 6}, {136, 137, 137, 138}},
      {{4, 6}, {6, 8}, {136, 137, 138, 139, 140, 141, 142, 143, 144}},
      {{4, 6}, {4, 6}, {136}},
  };
  CellAreaFrame frame;
  frame.show();
  // Half a second of two gives 0.25. Nothing updates the frame until hide(), so each case below
  // draws with the alpha 0.25 * 255 = 63.75, cut to 63.
  frame.update(0.5f);
  EXPECT_FLOAT_EQ(frame.frameAlpha, 0.25f) << "over the default 2 s";
  for (const Case& c : cases) {
    renderer().draws.clear();
    frame.draw(c.topLeft, c.bottomRight);
    const auto sprites = renderer().of("sprite");
    ASSERT_EQ(sprites.size(), c.frames.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
      EXPECT_EQ(sprites[i].frame, c.frames[i]) << i;
      EXPECT_EQ(sprites[i].alpha, 63);
    }
    const Point corner = LevelGrid::cellOrigin(LevelGrid::cellIndex(c.topLeft));
    EXPECT_EQ(at(sprites[0].x, sprites[0].y), corner);
  }
  renderer().draws.clear();
  // Corners far outside are cut to the grid before cells are visited, so a wild rectangle costs
  // one sprite per cell of the grid and not one per coordinate.
  frame.draw({-100000, -5}, {100000, 100000});
  EXPECT_EQ(renderer().of("sprite").size(), size_t(LevelGrid::kCellCount)) << "the grid's cells only";
  frame.hide();
  frame.update(10.0f);
  renderer().draws.clear();
  frame.draw({4, 6}, {6, 8});
  EXPECT_TRUE(renderer().draws.empty()) << "faded out";
  // A time of zero makes the rate infinite, and infinity times a step of 0 is NaN; a time of -2
  // makes the rate -0.5, which would run backwards. In both cases the frame has to jump straight
  // to its end value, even in a step of no length.
  for (float time : {0.0f, -2.0f}) {
    tuning().orvuAreaAppearRate = 1.0f / time;
    tuning().orvuAreaDisappearRate = 1.0f / time;
    frame.show();
    frame.update(0.0f);
    EXPECT_EQ(frame.frameAlpha, 1.0f) << time;
    frame.hide();
    frame.update(0.0f);
    EXPECT_EQ(frame.frameAlpha, 0.0f) << time;
  }
}

TEST_F(ShowersTest, MarkersByFootprint) {
  struct Case {
    Point footprint;
    uint32_t frame;
  };
  // The frame doesn't follow the longer side: 1 x 4 takes the same 132 as a single cell, while 4 x
  // 4 takes 134. Turning 2 x 3 into 3 x 2 changes nothing.
  const Case cases[] = {{{1, 1}, 132}, {{2, 3}, 133}, {{3, 2}, 133}, {{4, 4}, 134}, {{1, 4}, 132}};
  for (const Case& c : cases) {
    Shown* object = placeObject({10, 10}, c.footprint);
    object->mainSprite = new kavrion::video::Sprite();
    object->mainSprite->positionX = 700;
    object->mainSprite->positionY = 400;
    marker().update(object, 0xFF00FF00, 0.0f);
    EXPECT_EQ(marker().getFrame(), c.frame);
    EXPECT_EQ(marker().pivotX, 20);
    EXPECT_EQ(marker().pivotY, 12);
    const int32_t w = c.footprint.x, h = c.footprint.y;
    // A single cell is marked from the grid and ignores the sprite. Larger footprints hang on the
    // main sprite's position: for 2 x 3 the x is 700 - (60 - 42) = 682 and the y is 400 - (15 +
    // 52) = 333, with 35 * 3 / 2 cut to 52.
    if (w == 1 && h == 1) {
      const Point corner = LevelGrid::cellOrigin(LevelGrid::cellIndex(10, 10));
      EXPECT_EQ(at(marker().positionX, marker().positionY), at(corner.x - 16, corner.y - 25));
    } else {
      EXPECT_EQ(marker().positionX, 700 - (60 * w / 2 + int32_t(-28.0f * h / 2)));
      EXPECT_EQ(marker().positionY, 400 - (15 * w / 2 + 35 * h / 2));
    }
    // Lets go of this object before the next case marks another one.
    marker().update(nullptr, 0, 0.0f);
  }
  // From a phase of zero, half a second leads to sin(1.5), which both the scale and the alpha
  // below are computed from. The phase moves on even while the marker is invisible.
  marker().phase = 0.0f;
  marker().update(nullptr, 0x0000FF00, 0.5f);
  EXPECT_EQ(marker().alpha, 0) << "no alpha in the hover colour";
  EXPECT_FLOAT_EQ(marker().scaleX, 0.85f + 0.075f * std::sin(1.5f)) << "still pulsing";
  // The colour's top byte works as a switch and not as a factor: 0x80 gives the pulse's own alpha,
  // about 0.999 * 255 and so 254, not half of it.
  marker().update(nullptr, 0x8000FF00, 0.0f);
  EXPECT_EQ(marker().alpha, uint8_t((0.75f + 0.25f * std::sin(1.5f)) * 255.0f));
}

TEST_F(ShowersTest, ThePointerMovesOntoTheMenuButtonAndBack) {
  Shown* hut = placeObject({10, 10});
  hut->mainSprite = new kavrion::video::Sprite(kavrion::video::TextureAtlas::load("interface/ingame_new"));
  hut->mainSprite->positionX = 640;
  hut->mainSprite->positionY = 420;
  // Two actions are on offer so that the menu has something to leave out: while the pointer asks
  // for the upgrade, only that button may appear. The pointer must be aimed before the menu opens
  // for this.
  hut->available = act::kActionUpgrade | act::kActionRepair;
  for (uint32_t action : {act::kActionUpgrade, act::kActionRepair}) {
    hut->costs[action].speed = 1.0f;
    hut->costs[action].cost = {{kWood, 1}};
  }
  pointer.pointAtObject(hut, act::kActionUpgrade, 0.0f);
  const ScreenRect bounds = hut->getSpriteBounds();
  // The aim above an object is the middle of its sprite bounds' upper edge, in level coordinates.
  const Point above{bounds.left + (bounds.right - bounds.left) / 2, bounds.top};
  EXPECT_EQ(pointer.target, above);
  pointer.update(0.5f);
  EXPECT_FLOAT_EQ(pointer.pointerAlpha, 1.0f);
  EXPECT_EQ(pointer.getFrame(), TutorialPointer::kFrame);
  EXPECT_EQ(pointer.pivotX, 31);
  EXPECT_EQ(pointer.pivotY, 94);
  // The swing is a quarter of the frame's height, 24 pixels, around an offset of half of that, so
  // the pointer moves between 12 pixels below its target and 36 above. The phase is read after the
  // update, as the position was made from it.
  const float bob = 96.0f * 0.25f * (std::sin(2.0f * pointer.phase) + 0.5f);
  EXPECT_EQ(pointer.positionX, above.x);
  EXPECT_EQ(pointer.positionY, int32_t(float(above.y) - bob)) << "bobbing along its axis";

  menu->open(hut);
  ASSERT_EQ(menu->object, hut);
  const ContextMenuButton* button = menu->findButton(act::kActionUpgrade);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(menu->findButton(act::kActionRepair), nullptr) << "the pointer's action only";
  // A step of zero re-aims the pointer without moving its phase or alpha. Buttons stand in view
  // coordinates, so the view origin is added to compare with the target.
  pointer.update(0.0f);
  const Point origin = level->camera.getViewOrigin();
  EXPECT_EQ(pointer.target, at(button->positionX + origin.x, button->positionY + origin.y - 30));
  menu->close();
  pointer.update(0.0f);
  EXPECT_EQ(pointer.target, above) << "back above the hut";

  renderer().draws.clear();
  pointer.draw();
  ASSERT_EQ(renderer().of("sprite").size(), 1u);
  // A quarter turn puts the swing along x, and the cosine near zero leaves the height alone.
  // Aiming at a plain point also lets go of the hut.
  pointer.pointAt({100, 200}, 1.5707964f);
  pointer.update(0.0f);
  EXPECT_EQ(pointer.object(), nullptr);
  const float side = 96.0f * 0.25f * (std::sin(2.0f * pointer.phase) + 0.5f);
  EXPECT_EQ(pointer.positionX, int32_t(100.0f + side) + origin.x) << "a view point, onto the level";
  EXPECT_EQ(pointer.positionY, int32_t(200.0f - side * std::cos(1.5707964f)) + origin.y);
}

TEST_F(ShowersTest, ThePointerFadesWhileAWorkerWalksToItsObject) {
  Shown* tree = placeObject({10, 10});
  pointer.pointAtObject(tree, act::kActionDefault, 0.0f);
  pointer.update(1.0f);
  ASSERT_FLOAT_EQ(pointer.pointerAlpha, 1.0f);
  auto* worker = new LevelWorker(test::cellOf(14, 10));
  worker->level = level.get();
  worker->state = kWorkerWalkingToJob;
  worker->target = tree;
  // The worker holds a counted reference to its target, so the test adds one for the pointer it
  // stored by hand.
  tree->retain();
  level->workers.push_back(worker);
  // The fade runs at two per second, so 0.25 s take the alpha from 1 to 0.5. It is only a pause:
  // the object stays aimed at, and the pointer returns once no worker is on the way.
  pointer.update(0.25f);
  EXPECT_FLOAT_EQ(pointer.pointerAlpha, 0.5f);
  EXPECT_EQ(pointer.object(), tree) << "the target kept";
  EXPECT_TRUE(pointer.shown);
  worker->state = kWorkerIdle;  // the job given up
  pointer.update(0.25f);
  EXPECT_FLOAT_EQ(pointer.pointerAlpha, 1.0f);
  // A running action is the end of the hint, unlike a worker on its way: the pointer lets go of
  // the tree and vanishes without a fade, even in a step of zero.
  tree->runningAction = act::kActionDestroy;
  pointer.update(0.0f);
  EXPECT_FALSE(pointer.shown);
  EXPECT_EQ(pointer.object(), nullptr);
  EXPECT_EQ(pointer.pointerAlpha, 0.0f) << "hidden at once";
}

TEST_F(ShowersTest, ThePointerAtADropGoesOnceTheDropIsTaken) {
  act::LevelDrop* drop = lyingDrop({800, 500});
  pointer.pointAtDrop(drop, 0.0f);
  EXPECT_EQ(pointer.target, at(800, 470));
  pointer.update(0.5f);
  // takeDrop() hands the drop to the shower installed here. It is a global pointer, so it is set
  // back to null before the fixture destroys its shower.
  kavrion::game::strategy::setDropVolumeShower(&shower());
  level->takeDrop(drop);
  // The drop is still in flight at this moment, yet being taken is enough for the pointer to let
  // go. It keeps its last target, 30 pixels above the drop, to fade out there.
  pointer.update(0.25f);
  EXPECT_FALSE(pointer.shown);
  EXPECT_EQ(pointer.drop(), nullptr);
  EXPECT_FLOAT_EQ(pointer.pointerAlpha, 0.5f) << "fading where the drop lay";
  EXPECT_EQ(pointer.target, at(800, 470));
  kavrion::game::strategy::setDropVolumeShower(nullptr);
}

// Under the sanitizers: nothing of the interface reads an object or a drop that
// has gone, and a new start of play finds everything empty.
TEST_F(ShowersTest, RemovedObjectsAndTakenDropsLeaveNothingBehind) {
  kavrion::game::strategy::setDropVolumeShower(&shower());
  Shown* rock = placeObject({10, 10}, {2, 2});
  act::LevelDrop* drop = lyingDrop({800, 500});
  marker().update(rock, 0xFF00FF00, 0.04f);
  pointer.pointAtObject(rock, act::kActionDefault, 0.0f);
  EXPECT_EQ(marker().marked, rock);
  rock->markedForRemoval = true;
  // Removing the marked object inside updateObjects() has to reach both the marker and the
  // pointer, since neither is updated before they are checked.
  level->updateObjects(0.04f);
  EXPECT_EQ(level->objects.size(), 0u);
  EXPECT_EQ(marker().marked, nullptr);
  EXPECT_EQ(pointer.object(), nullptr);
  pointer.pointAtDrop(drop, 0.0f);
  level->takeDrop(drop);
  // Clearing the list and releasing once gives up the level's reference by hand, so the flight's
  // own reference is what keeps the drop alive from here on.
  level->drops.clear();  // the level lets go of taken drops
  drop->release();
  // Forty frames of 0.04 s are 1.6 s, enough to pass the one-second flight and to draw part of the
  // landing pulse after the drop has been let go.
  for (int frame = 0; frame < 40; ++frame) {
    marker().update(level->hoveredObject, level->hoverColour, 0.04f);
    pointer.update(0.04f);
    shower().update(0.04f);
    renderer().draws.clear();
    pointer.draw();
    shower().draw();
  }
  EXPECT_EQ(pointer.drop(), nullptr);
  EXPECT_TRUE(shower().isIdle());

  // A replay: the marked object, the pointer's aim and the flights start empty.
  Shown* palm = placeObject({12, 12});
  marker().update(palm, 0xFF00FF00, 0.04f);
  pointer.pointAtObject(palm, act::kActionDefault, 0.0f);
  ASSERT_TRUE(shower().show(lyingDrop({600, 400})));
  // Called with a mark, an aim and a flight all active. Everything is checked without an update in
  // between, so startPlay() itself has to clear them; the palm stays in the level and is used
  // again below.
  level->startPlay();
  EXPECT_EQ(marker().marked, nullptr);
  EXPECT_EQ(marker().alpha, 0);
  EXPECT_FALSE(pointer.shown);
  EXPECT_EQ(pointer.object(), nullptr);
  EXPECT_EQ(pointer.pointerAlpha, 0.0f);
  EXPECT_TRUE(shower().isIdle());

  // The level's end: nothing is kept of its objects.
  marker().update(palm, 0xFF00FF00, 0.04f);
  pointer.pointAtObject(palm, act::kActionDefault, 0.0f);
  // The end of the level clears the marker and the pointer at once. The updates that follow then
  // run with no level in the context and must cope with that.
  level.reset();
  levelContext().level = nullptr;
  EXPECT_EQ(marker().marked, nullptr);
  EXPECT_EQ(pointer.object(), nullptr);
  pointer.update(0.04f);
  marker().update(nullptr, 0, 0.04f);
  kavrion::game::strategy::setDropVolumeShower(nullptr);
}

class BubbleTest : public ShowersTest {};

TEST_F(BubbleTest, NarrowOffersKeepTheBodyAndWideOnesStretchIt) {
  ExchangeOfferBubble bubble;
  bubble.setAnchor({300, 500});
  EXPECT_EQ(at(bubble.tail.positionX, bubble.tail.positionY), at(300, 500));
  EXPECT_EQ(at(bubble.body.positionX, bubble.body.positionY), at(300, 440));
  // The content of 20 and its margins of 8 and 10 make 38, which fits the body of 40. The text
  // starts at 300 + (40 - 28 + 4) / 2 = 308 and is centred on the body's height, at 430.
  bubble.setOffer({{kWood, 2}}, {}, nullptr);  // "B2": 20 wide
  EXPECT_FALSE(bubble.hasIncome);
  EXPECT_EQ(bubble.contentWidth, 20);
  EXPECT_FLOAT_EQ(bubble.body.scaleX, 1.0f) << "38 fits the 40 of the body";
  EXPECT_FLOAT_EQ(bubble.body.scaleY, 1.0f);
  EXPECT_EQ(bubble.priceText->positionX, 300 + (40 - 28 + 4) / 2);
  EXPECT_EQ(bubble.priceText->positionY, 440 - 20 / 2);

  // Both lists take one line per entry here, so a side is as wide as its widest entry. The content
  // is 60 + 16 + 20 = 96, where 16 is the arrow of 8 with 4 on either side, and the body stretches
  // to 114 / 40 = 2.85 across and 24 * 2.85 / 40 = 1.71 down.
  bubble.setOffer({{kWood, 1200}, {2, 30}}, {{0, 5}, {4, 1}}, level.get());
  EXPECT_TRUE(bubble.hasIncome);
  const int32_t price = CostPanel::widthOf(bubble.priceText.get());
  const int32_t income = CostPanel::widthOf(bubble.incomeText.get());
  EXPECT_EQ(price, 6 * 10) << "B1,200 over C30: with an income the price breaks its lines too";
  EXPECT_EQ(income, 2 * 10) << "A5 over E1";
  EXPECT_EQ(CostPanel::heightOf(bubble.incomeText.get()), 20 + 12) << "line breaks";
  EXPECT_EQ(bubble.contentHeight, 20 + 12);
  EXPECT_EQ(bubble.contentWidth, price + 8 + 8 + income);
  const float sx = float(bubble.contentWidth + 8 + 10) / 40.0f;
  EXPECT_FLOAT_EQ(bubble.body.scaleX, sx);
  EXPECT_FLOAT_EQ(bubble.body.scaleY, std::max(1.0f, 24.0f * sx / 40.0f)) << "in proportion";
  EXPECT_EQ(bubble.arrow->positionX, bubble.priceText->positionX + price + 4);
  EXPECT_EQ(bubble.incomeText->positionX, bubble.arrow->positionX + 8 + 4);
  EXPECT_EQ(bubble.priceText->text[1], u'^');
  EXPECT_EQ(bubble.priceText->text[2], u'9') << "1,200 wood of none in stock: red";
  renderer().draws.clear();
  bubble.draw();
  // The order matters as later calls cover earlier ones: the tail, the body over it, then the
  // price, the arrow and the income on top.
  std::vector<std::string> calls;
  for (const auto& draw : renderer().draws) calls.push_back(draw.call);
  EXPECT_EQ(calls, (std::vector<std::string>{"sprite", "sprite", "text", "sprite", "text"}));
  EXPECT_EQ(renderer().draws[0].frame, ExchangeOfferBubble::kTailFrame);
  EXPECT_EQ(renderer().draws[1].frame, ExchangeOfferBubble::kBodyFrame);
}

TEST_F(BubbleTest, ShownItFadesInStaysAndFadesOut) {
  tuning().cloudsAppearRate = 1.0f / 0.5f;
  tuning().cloudsShowTime = 2.0f;
  tuning().cloudsDisappearRate = 1.0f / 0.5f;
  ExchangeOfferBubble bubble;
  bubble.setOffer({{kWood, 2}}, {{0, 1}}, nullptr);
  bubble.show();
  struct Step {
    float dt, alpha;
  };
  // The updates add up to 0.25, 0.5, 1.5, 1.75, 2.0, 2.25 and 3.25 s. The show time of 2 s
  // includes the fade in, and the step that reaches it already counts in full towards the fade
  // out, so the alpha is 0.5 at 2.0 s.
  const Step steps[] = {{0.25f, 0.5f}, {0.25f, 1.0f}, {1.0f, 1.0f}, {0.25f, 1.0f},
                        {0.25f, 0.5f}, {0.25f, 0.0f}, {1.0f, 0.0f}};
  for (const Step& step : steps) {
    bubble.update(step.dt);
    EXPECT_FLOAT_EQ(bubble.alpha, step.alpha) << bubble.showTimer;
    EXPECT_EQ(bubble.body.alpha, uint8_t(step.alpha * 255.0f));
    EXPECT_EQ(bubble.priceText->colour.value >> 24, uint32_t(uint8_t(step.alpha * 255.0f)));
    EXPECT_EQ(bubble.arrow->alpha, uint8_t(step.alpha * 255.0f));
  }
  for (float time : {0.0f, -1.0f}) {
    // Zero gives an infinite rate and -1 a negative one; either must act as an immediate change.
    // The 5 s step then passes the whole show time and has to end at exactly zero.
    tuning().cloudsAppearRate = 1.0f / time;
    tuning().cloudsDisappearRate = 1.0f / time;
    bubble.show();
    bubble.update(0.0f);
    EXPECT_EQ(bubble.alpha, 1.0f) << "at once: " << time;
    bubble.update(5.0f);
    EXPECT_EQ(bubble.alpha, 0.0f) << time;
  }
}

}  // namespace
}  // namespace orvu
