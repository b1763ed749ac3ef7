// The object context menu over a recording video driver and renderer and a
// recording sound driver, on a level of test objects that show the actions they
// are given: the ring's steps, angles and edge turns, the button positions and
// icons, affordability, the choice on release, the close circle, the opening
// growth, the tutorial restriction, far pointers, the menu's lifetime and the
// level screen's route that orders the choice before the level sees the pointer.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/hud/ContextMenuButton.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelBakery.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelMarket.h"
#include "orvu/objects/LevelTemple.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelTestObjects.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
namespace act = kavrion::game::strategy;

// Stands in for Point{x, y} inside the EXPECT macros, where the comma between braces would split
// the argument.
Point at(int32_t x, int32_t y) { return Point{x, y}; }
namespace mouse = kavrion::input::mouse;

constexpr float kPi = 3.14159265f;
constexpr float kStep = kPi / 6.0f;
constexpr int kButtonSize = 60;  // every test frame: the hit radius is 30
constexpr int32_t kWood = 1;

// A construction that shows the actions it is given.
class Shown : public test::TestObject<LevelConstruction> {
 public:
  using TestObject<LevelConstruction>::TestObject;
  uint32_t getAvailableActions() override { return available; }
  uint32_t available = 0;
};

// The ASCII of a text block.
std::string textOf(const kavrion::video::TextMesh& mesh) {
  std::string out;
  for (const char16_t* p = mesh.text; p && *p; ++p) out += char(*p);
  return out;
}

class ContextMenuTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putStripAtlas("interface/ingame_new", 135, kButtonSize);
    putStripAtlas("interface/common", 28, 16);
    ASSERT_TRUE(loadTexts("LANG_ID;EN\nnumbers_magnitude_separator;,\n"
                          "tooltip_produce1;Bake bread\n"));
    // Built only now, so that the atlases and texts above are in place when it is; the optional
    // puts the menu's construction off until then.
    menu.emplace();
    sound = test::RecordingSound::start();
    ASSERT_NE(sound, nullptr);
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    LevelWorker::resetLooks();
    files.replace("sound/dialog_open.ogg", "sound");
    files.replace("sound/dialog_close.ogg", "sound");
    level.rebuildNavigation();
    level.state = kLevelPlaying;
    route.menu = &menu.value();
    route.connect(&level);
    object = new Shown(Point{10, 10});
    level.addObject(object);
    // The level took a reference of its own in addObject(). Letting go of ours leaves it the only
    // holder, so object is a plain pointer that is good while the level keeps it.
    object->release();
    object->level = &level;
    object->setLevelServices(&level);
    addWorkers(2);
  }
  void TearDown() override {
    // The menu goes first, then the route's tie to the level, while the level and the sound driver
    // are both still there.
    menu.reset();
    route.connect(nullptr);
    test::RecordingSound::stop(sound);
    UiFixture::TearDown();
  }

  void addWorkers(int n) {
    for (int i = 0; i < n; ++i) {
      auto* w = new LevelWorker(test::cellOf(14, 10 + i));
      w->level = &level;
      // Idle workers are the ones that count as free when a button's cost is checked; the two made
      // in SetUp() cover the default of one per action.
      w->state = kWorkerIdle;
      level.workers.push_back(w);
    }
  }
  // An action with a wood cost, one worker unless told.
  void offer(uint32_t action, int32_t wood, int32_t workers = 1) {
    // Adds to what is already offered, so a case that wants a fresh set clears available first.
    object->available |= action;
    act::ActionCost& cost = object->costs[action];
    cost.speed = 1.0f;
    cost.workers = workers;
    cost.cost = {{kWood, wood}};
    cost.drop = {{0, 3}};
  }
  // Opens the menu with its point at the view point.
  void openAt(const Point& view) {
    // buttonOffset is in level coordinates and the menu's point in view coordinates, so the
    // camera's origin is added here: with an origin of (100, 50), view (600, 400) needs an offset
    // of (700, 450). A failed ASSERT leaves just this helper, and the test goes on.
    const Point origin = level.camera.getViewOrigin();
    object->buttonOffset = {view.x + origin.x, view.y + origin.y};
    menu->open(object);
    ASSERT_EQ(menu->point, view);
  }
  // One frame of the menu with the pointer and, when asked, a left release.
  void frame(const Point& pointer, bool release = false, float dt = 0.0f) {
    // The release is pushed before the menu's update, which is to see it, and input::update()
    // afterwards ends the frame and drops it. Tests that ask whether the release was taken call
    // the steps themselves, since the answer is gone after the last. With the default dt of 0 the
    // opening growth stands still.
    if (release) mouse::pushButtonEvent(0, mouse::kReleased);
    menu->update(dt, pointer);
    kavrion::input::update(dt);
  }
  const ContextMenuButton* button(uint32_t action) { return menu->findButton(action); }

  test::RecordingSound* sound = nullptr;
  Level level;
  std::optional<ObjectContextMenu> menu;
  LevelInputRoute route;
  Shown* object = nullptr;
};

TEST_F(ContextMenuTest, StepsAnglesAndEdgeTurns) {
  struct Case {
    const char* name;
    uint32_t actions;
    int32_t x;  // the menu's view x
    int32_t steps;
    float firstAngle;
  };
  // Each button takes a step of 30 degrees, and one step stays empty between production (256 and
  // up) and the rest. The ring is centred: the first angle is pi - (steps - 1) x step / 2, so five
  // steps start at 120 degrees and three at 150. Within 152 of a side edge the ring turns by 90
  // degrees towards the inside.
  const Case cases[] = {
      {"production and upgrade: four buttons over five steps", 256 | 512 | 1024 | 8, 600, 5,
       kPi - 4.0f * kStep / 2.0f},
      {"one action straight up", 4, 600, 1, kPi},
      {"repair, upgrade, destroy", 4 | 8 | 16, 600, 3, kPi - kStep},
      {"152 from the left edge turns right", 4, 152, 1, kPi + kPi / 2.0f},
      {"153 from the left edge does not", 4, 153, 1, kPi},
      {"152 from the right edge turns left", 4, 1366 - 152, 1, kPi / 2.0f},
      {"153 from the right edge does not", 4, 1366 - 153, 1, kPi},
  };
  for (const Case& c : cases) {
    menu->close();
    object->available = 0;
    for (uint32_t bit = 1; bit <= 32768; bit <<= 1) {
      if (c.actions & bit) offer(bit, 1);
    }
    openAt({c.x, 400});
    EXPECT_EQ(menu->countSteps(), c.steps) << c.name;
    EXPECT_NEAR(menu->startAngle(), c.firstAngle, 1e-5f) << c.name;
  }
}

TEST_F(ContextMenuTest, ProductionButtonsLeaveOneStepBeforeTheOthers) {
  for (uint32_t action : {256u, 512u, 1024u, 8u}) offer(action, 1);
  openAt({600, 400});
  // The angles run 120, 150, 180 and then 240 degrees: the step at 210 is the empty one.
  const float a = kPi - 2.0f * kStep;
  EXPECT_NEAR(button(256)->angle, a, 1e-5f);
  EXPECT_NEAR(button(512)->angle, a + kStep, 1e-5f);
  EXPECT_NEAR(button(1024)->angle, a + 2 * kStep, 1e-5f);
  EXPECT_NEAR(button(8)->angle, a + 4 * kStep, 1e-5f);  // one empty step
  EXPECT_FLOAT_EQ(button(8)->rotation, button(8)->angle);
}

TEST_F(ContextMenuTest, ABakerysProductionShowsBreadIconsBySize) {
  class Bakery : public test::TestObject<LevelBakery> {
   public:
    using TestObject<LevelBakery>::TestObject;
    uint32_t getAvailableActions() override { return 256 | 512 | 1024 | 8; }
  };
  auto* bakery = test::place<Bakery>(level, Point{12, 12});
  bakery->level = &level;
  bakery->setLevelServices(&level);
  for (uint32_t action : {256u, 512u, 1024u, 8u}) {
    bakery->costs[action].workers = 1;
    bakery->costs[action].cost = {{kWood, 1}};
  }
  // One wood covers each cost and an idle worker is free, so all four buttons show their
  // affordable frames: 65 instead of 66, and 42 for the upgrade.
  level.stock[kWood] = 1;
  menu->open(bakery);
  EXPECT_EQ(menu->countSteps(), 5);
  // The three sizes of production share one picture and are told apart by scale alone.
  const float scales[] = {0.76f, 0.88f, 1.0f};
  const uint32_t actions[] = {256, 512, 1024};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(button(actions[i])->icon.getFrame(), 65u);
    EXPECT_FLOAT_EQ(button(actions[i])->icon.scaleX, scales[i]);
  }
  EXPECT_EQ(button(8)->icon.getFrame(), 42u);
}

TEST_F(ContextMenuTest, ButtonPositionsOnTheRing) {
  offer(act::kActionRepair, 1);
  openAt({600, 400});
  const ContextMenuButton& up = *button(act::kActionRepair);  // alone: straight up
  // The button sits 120 pixels from the menu's point and its icon and ring 122, so straight up
  // they come to y 280 and 278.
  EXPECT_EQ(at(up.positionX, up.positionY), at(600, 280));
  EXPECT_EQ(up.iconPosition(), at(600, 278));
  EXPECT_EQ(at(up.ring.positionX, up.ring.positionY), at(600, 278));
  // Three buttons: the first a sixth to the left of straight up, clockwise on.
  menu->close();
  // Repair is still offered from above, so this makes three buttons, at 150, 180 and 210 degrees.
  offer(act::kActionUpgrade, 1);
  offer(act::kActionDestroy, 1);
  openAt({600, 400});
  // 122 x (sin, cos) of a sixth: (61, 105.66), truncated (a pixel either way).
  const Point left = button(act::kActionRepair)->iconPosition();
  const Point right = button(act::kActionDestroy)->iconPosition();
  EXPECT_NEAR(left.x, 600 - 61, 1);
  EXPECT_NEAR(left.y, 400 - 105, 1);
  EXPECT_EQ(button(act::kActionUpgrade)->iconPosition(), at(600, 278));
  EXPECT_NEAR(right.x, 600 + 61, 1);
  EXPECT_NEAR(right.y, 400 - 105, 1);
}

TEST_F(ContextMenuTest, ActionsFillTheButtonsInOrderAtMostSix) {
  object->available = 0xFF00 | 4 | 8 | 16 | 1 | 2 | 32;
  for (uint32_t bit = 1; bit <= 32768; bit <<= 1) {
    if (object->available & bit) offer(bit, 1);
  }
  openAt({600, 400});
  // Production comes first, from 256 upwards, and the other actions get what is left of the six
  // places. Here eight production bits are offered and fill them all, so repair, upgrade and
  // destroy have no button.
  const uint32_t expected[] = {256, 512, 1024, 2048, 4096, 8192};
  for (int i = 0; i < ObjectContextMenu::kButtonCount; ++i) {
    EXPECT_EQ(menu->buttons[i]->action, expected[i]) << i;
  }
  EXPECT_EQ(menu->findButton(act::kActionDefault), nullptr);
}

TEST_F(ContextMenuTest, IconsByClassAndAction) {
  struct Case {
    IconClass objectClass;
    uint32_t action;
    bool affordable;
    uint32_t frame;
    float scale;
  };
  // The class and the action pick a pair of frames, one for affordable and one for not, and a
  // scale. Combinations without a row of their own get frame 12.
  const Case cases[] = {
      {IconClass::kOther, 4, true, 40, 1.0f},         {IconClass::kOther, 4, false, 41, 1.0f},
      {IconClass::kBakery, 8, true, 42, 1.0f},        {IconClass::kMarket, 16, false, 45, 1.0f},
      {IconClass::kBakery, 256, true, 65, 0.76f},     {IconClass::kBakery, 512, false, 66, 0.88f},
      {IconClass::kBakery, 1024, true, 65, 1.0f},     {IconClass::kConstructionPlace, 16384, true, 34, 1.0f},
      {IconClass::kConstructionPlace, 256, false, 39, 1.0f},
      {IconClass::kConstructionPlace, 512, true, 28, 1.0f},
      {IconClass::kConstructionPlace, 1024, true, 36, 1.0f},
      {IconClass::kConstructionPlace, 2048, false, 35, 1.0f},
      {IconClass::kConstructionPlace, 4096, true, 32, 1.0f},
      {IconClass::kConstructionPlace, 8192, false, 31, 1.0f},
      {IconClass::kMarket, 256, true, 69, 1.0f},      {IconClass::kMarket, 512, false, 68, 1.0f},
      {IconClass::kMarket, 1024, true, 65, 1.0f},     {IconClass::kMarket, 2048, true, 69, 0.76f},
      {IconClass::kMarket, 4096, false, 68, 0.76f},   {IconClass::kMarket, 8192, true, 65, 0.76f},
      {IconClass::kTemple, 256, true, 69, 1.0f},      {IconClass::kTemple, 512, false, 70, 0.88f},
      {IconClass::kTemple, 1024, true, 69, 0.76f},
      {IconClass::kOther, 256, true, 12, 1.0f},       // no row: the plain frame
      {IconClass::kTemple, 2048, true, 12, 1.0f},
  };
  for (const Case& c : cases) {
    const ButtonIcon icon = ContextMenuButton::iconFor(c.objectClass, c.action, c.affordable);
    EXPECT_EQ(icon.frame, c.frame) << int(c.objectClass) << " " << c.action;
    EXPECT_FLOAT_EQ(icon.scale, c.scale) << int(c.objectClass) << " " << c.action;
  }
  // The icon class follows from the object's own type; the fixture's plain construction is none of
  // these four and falls to kOther.
  test::TestObject<LevelConstructionPlace> place(Point{3, 3});
  test::TestObject<LevelBakery> bakery(Point{3, 3});
  test::TestObject<LevelMarket> market(Point{3, 3});
  test::TestObject<LevelTemple> temple(Point{3, 3});
  EXPECT_EQ(ContextMenuButton::iconClassOf(&place), IconClass::kConstructionPlace);
  EXPECT_EQ(ContextMenuButton::iconClassOf(&bakery), IconClass::kBakery);
  EXPECT_EQ(ContextMenuButton::iconClassOf(&market), IconClass::kMarket);
  EXPECT_EQ(ContextMenuButton::iconClassOf(&temple), IconClass::kTemple);
  EXPECT_EQ(ContextMenuButton::iconClassOf(object), IconClass::kOther);
}

TEST_F(ContextMenuTest, AffordabilityColoursTheRing) {
  struct Case {
    const char* name;
    int32_t stock;
    int32_t costWorkers;
    int32_t freeWorkers;
    bool affordable;
  };
  // Affordable means that the stock covers the cost, and that the action needs at least one worker
  // and no more than are free. A need of 0 is refused although any number of workers would cover
  // it.
  const Case cases[] = {
      {"covered, one worker of two", 5, 1, 2, true},
      {"the stock short by one", 4, 1, 2, false},
      {"more workers than are free", 5, 3, 2, false},
      {"a record needing no workers", 5, 0, 2, false},
      {"sick and parked workers are not free", 5, 1, 0, false},
  };
  for (const Case& c : cases) {
    menu->close();
    level.stock[kWood] = c.stock;
    for (size_t i = 0; i < level.workers.size(); ++i) {
      level.workers[i]->state = int32_t(i) < c.freeWorkers ? kWorkerIdle : kWorkerParked;
    }
    object->available = 0;
    offer(act::kActionRepair, 5, c.costWorkers);
    openAt({600, 400});
    const ContextMenuButton& b = *button(act::kActionRepair);
    EXPECT_EQ(b.ringColour, c.affordable ? ContextMenuButton::kAffordableRing
                                         : ContextMenuButton::kUnaffordableRing)
        << c.name;
    EXPECT_EQ(b.icon.getFrame(), c.affordable ? 40u : 41u) << c.name;
    // Away from the pointer an affordable button is darkened, opaque.
    frame({0, 0});
    const kavrion::video::Color ring(b.ringColour);
    // An unaffordable ring keeps one colour with the pointer on it or off it. For the other, the
    // OR sets the alpha byte to full whatever scale(175) leaves there.
    EXPECT_EQ(b.ring.colour.value, c.affordable ? ((ring.scale(175).value) | 0xFF000000u)
                                                : b.ringColour)
        << c.name;
    frame(b.iconPosition());
    EXPECT_EQ(b.ring.colour.value, b.ringColour) << c.name;
    EXPECT_EQ(b.icon.colour.value, 0xFFFFFFFFu) << c.name;
  }
}

TEST_F(ContextMenuTest, OnlyAReleaseOverAnAffordableButtonChooses) {
  level.stock[kWood] = 5;
  offer(act::kActionRepair, 5);
  // 50 wood against a stock of 5: the button is on the ring but can't be chosen.
  offer(act::kActionUpgrade, 50);
  openAt({600, 400});
  frame({0, 0}, false, 0.3f);  // fully open
  const Point repair = button(act::kActionRepair)->iconPosition();
  const Point upgrade = button(act::kActionUpgrade)->iconPosition();
  frame(repair);
  EXPECT_EQ(menu->hoveredAction, act::kActionRepair);
  EXPECT_EQ(menu->chosenAction, 0u);  // hovering chooses nothing
  mouse::pushButtonEvent(0, mouse::kPressed);
  frame(repair);
  EXPECT_EQ(menu->chosenAction, 0u);  // nor does a press
  sound->forget();
  mouse::pushButtonEvent(0, mouse::kReleased);
  // update() alone and not frame(), so that the release can still be looked for before
  // input::update() drops it.
  menu->update(0.0f, upgrade);
  EXPECT_EQ(menu->chosenAction, 0u);  // unaffordable: neither chosen...
  EXPECT_EQ(menu->object, object);    // ...nor closed
  EXPECT_TRUE(mouse::hasEvent(mouse::kReleased));  // and the release is left
  kavrion::input::update(0.0f);
  EXPECT_EQ(sound->count("sound/dialog_close.ogg"), 0);
  mouse::pushButtonEvent(0, mouse::kReleased);
  // The circles of neighbouring buttons don't meet: icons 122 pixels out and 30 degrees apart are
  // about 63 pixels from each other, more than twice the radius of 30.
  menu->update(0.0f, {repair.x + 29, repair.y});  // inside the 30-pixel hit circle
  EXPECT_EQ(menu->chosenAction, act::kActionRepair);
  EXPECT_FALSE(mouse::hasEvent(mouse::kReleased));  // taken
  kavrion::input::update(0.0f);
}

TEST_F(ContextMenuTest, TheRouteOrdersTheChoiceAndClosesTheMenu) {
  level.stock[kWood] = 5;
  offer(act::kActionRepair, 5);
  // The order is really given here, so the repair gets a point to be worked at; tests that stop at
  // the menu's choice go without.
  object->pointsByAction[act::kActionRepair].push_back(test::actionPoint(11, 10, 1));
  openAt({600, 400});
  // Set by hand, as a click would leave it. The route reads the choice from here, so the pointer
  // at (0, 0), over no button, makes no difference.
  menu->chosenAction = act::kActionRepair;
  route.updatePointer(level, 0.0f, {0, 0});
  EXPECT_EQ(menu->object, nullptr);
  EXPECT_EQ(level.stock[kWood], 0);  // paid
  EXPECT_EQ(object->runningAction, act::kActionRepair);
}

TEST_F(ContextMenuTest, TheMenuTakesTheReleaseAndTheLevelNeverSeesIt) {
  level.stock[kWood] = 5;
  offer(act::kActionRepair, 5);
  offer(act::kActionUpgrade, 5);
  object->pointsByAction[act::kActionRepair].push_back(test::actionPoint(11, 10, 1));
  openAt({600, 400});
  frame({0, 0}, false, 0.3f);  // fully open
  const Point repair = button(act::kActionRepair)->iconPosition();
  // One frame as the level screen runs it: the interface, then the level with
  // the pointer step routed between its parts.
  mouse::pushButtonEvent(0, mouse::kReleased);
  // The order of these calls matters: the menu takes the release first, then the route finds the
  // choice, gives the order and closes the menu instead of passing the pointer on. With the menu
  // updated after the level, the level would still find the release.
  menu->update(0.0f, repair);
  EXPECT_FALSE(mouse::hasEvent(mouse::kReleased));  // the menu's
  level.updateBeforePointer(0.0f);
  route.updatePointer(level, 0.0f, repair);
  level.updateAfterPointer(0.0f);
  EXPECT_EQ(object->runningAction, act::kActionRepair);
  EXPECT_EQ(level.stock[kWood], 0);
  EXPECT_EQ(menu->object, nullptr);
  // The level's own pointer step did not run: nothing hovered, the exchangers'
  // start still to come.
  EXPECT_EQ(level.hoveredObject, nullptr);
  EXPECT_FALSE(level.exchangersStarted);
  kavrion::input::update(0.0f);
  // With the menu closed the next frame's pointer is the level's.
  route.updatePointer(level, 0.0f, repair);
  EXPECT_TRUE(level.exchangersStarted);
}

TEST_F(ContextMenuTest, AClickBeyond120PixelsCloses) {
  offer(act::kActionRepair, 1);
  struct Case {
    Point pointer;
    bool closes;
  };
  // Straight down from the point, where no button is.
  const Case cases[] = {{{600, 519}, false}, {{600, 520}, false}, {{600, 521}, true},
                        {{600 + 85, 400 + 85}, true}, {{600 + 84, 400 + 84}, false}};
  // A distance of exactly 120 keeps the menu open. On the diagonal, 85 and 85 give 14450, above
  // 120 x 120 = 14400, and close it; 84 and 84 give 14112 and don't.
  for (const Case& c : cases) {
    menu->close();
    openAt({600, 400});
    sound->forget();
    frame(c.pointer, true);
    EXPECT_EQ(menu->object == nullptr, c.closes) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(sound->count("sound/dialog_close.ogg"), c.closes ? 1 : 0);
  }
}

TEST_F(ContextMenuTest, FarPointersHitNothingAndOverflowNothing) {
  level.stock[kWood] = 5;
  offer(act::kActionRepair, 1);
  for (const Point far : {Point{INT_MIN, INT_MIN}, Point{INT_MAX, INT_MAX}, Point{INT_MIN, 400},
                          Point{600, INT_MAX}}) {
    menu->close();
    openAt({600, 400});
    // INT_MIN - 600 doesn't fit 32 bits: a distance worked out in int could wrap round to a small
    // one and hit a button.
    frame(far);
    EXPECT_EQ(menu->hoveredAction, 0u);
    frame(far, true);
    EXPECT_EQ(menu->chosenAction, 0u);
    EXPECT_EQ(menu->object, nullptr);  // a release far away closes
  }
  // Each difference is 2^32 - 1 here, and its square alone passes the range of a signed 64-bit
  // integer.
  EXPECT_FALSE(isWithinRadius({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, INT_MAX));
  // The distance is exactly INT_MAX, and the edge of the circle counts as inside.
  EXPECT_TRUE(isWithinRadius({INT_MIN, 0}, {-1, 0}, INT_MAX));
  // A negative radius holds nothing, not even its own centre; squaring it to 1 first would let the
  // centre in.
  EXPECT_FALSE(isWithinRadius({0, 0}, {0, 0}, -1));
  EXPECT_TRUE(isWithinRadius({0, 0}, {3, 4}, 5));
  EXPECT_FALSE(isWithinRadius({0, 0}, {3, 4}, 4));
}

TEST_F(ContextMenuTest, OnlyTheCentreGrowsDuringTheFirstQuarterSecond) {
  level.stock[kWood] = 5;
  offer(act::kActionRepair, 1);
  openAt({600, 400});
  EXPECT_EQ(sound->count("sound/dialog_open.ogg"), 1);
  EXPECT_FLOAT_EQ(menu->scaleX, 0.0f);
  frame({0, 0}, false, 0.125f);
  EXPECT_FLOAT_EQ(menu->scaleX, 0.5f);
  renderer().draws.clear();
  menu->draw();
  ASSERT_EQ(renderer().draws.size(), 1u);  // the centre alone
  EXPECT_EQ(renderer().draws[0].frame, ObjectContextMenu::kFrameCentre);
  // A click already counts against the hit areas.
  frame(button(act::kActionRepair)->iconPosition(), true, 0.05f);
  EXPECT_EQ(menu->chosenAction, act::kActionRepair);
  // No route runs here to take the choice, so it is cleared by hand.
  menu->chosenAction = 0;
  frame({0, 0}, false, 0.1f);
  EXPECT_FLOAT_EQ(menu->scaleX, 1.0f);
  renderer().draws.clear();
  menu->draw();
  ASSERT_EQ(renderer().draws.size(), 4u);  // centre, ring, icon, button
  EXPECT_EQ(renderer().draws[1].frame, ContextMenuButton::kFrameRing);
  EXPECT_EQ(renderer().draws[2].frame, 40u);
  EXPECT_EQ(renderer().draws[3].frame, ContextMenuButton::kFrameButton);
}

TEST_F(ContextMenuTest, TheTutorialPointerLeavesOnlyItsAction) {
  offer(act::kActionRepair, 1);
  offer(act::kActionUpgrade, 1);
  offer(act::kActionDestroy, 1);
  TutorialPointer pointer;
  pointer.pointAtObject(object, act::kActionRepair, 0.0f);
  // The level gets the bare address of a local and outlives it, so the address is taken back
  // before the test ends.
  level.situations.pointer = &pointer;
  openAt({600, 400});
  EXPECT_EQ(menu->countSteps(), 1);
  EXPECT_NE(button(act::kActionRepair), nullptr);
  EXPECT_EQ(button(act::kActionUpgrade), nullptr);
  level.situations.pointer = nullptr;
}

TEST_F(ContextMenuTest, ATutorialPointerAtAnActionNotShownLeavesTheRingWhole) {
  offer(act::kActionUpgrade, 1);
  offer(256, 1);
  TutorialPointer pointer;
  // The action pointed at isn't offered. Applying the restriction would drop both buttons, so it
  // applies only when its action is on the ring.
  pointer.pointAtObject(object, act::kActionDefault, 0.0f);
  level.situations.pointer = &pointer;
  openAt({600, 400});
  // An empty ring would leave no way on.
  EXPECT_NE(button(act::kActionUpgrade), nullptr);
  EXPECT_NE(button(256), nullptr);
  level.situations.pointer = nullptr;
}

TEST_F(ContextMenuTest, TheInfoPanelShowsAConstructionsProduction) {
  level.stock[kWood] = 1500;
  offer(256, 1200);
  object->costs[256].drop = {};  // nothing yielded: the gain column stays empty
  openAt({600, 400});
  // Past the opening growth, with the pointer on no button: the panel needs a hovered button and
  // stays hidden.
  frame({0, 0}, false, 0.3f);
  EXPECT_FALSE(menu->infoShown);
  frame(button(256)->iconPosition());
  EXPECT_TRUE(menu->infoShown);
  EXPECT_EQ(menu->infoBackdrop.alpha, 191);
  EXPECT_EQ(menu->infoBackdrop.colour.value, ContextMenuButton::kAffordableRing);
  EXPECT_EQ(menu->costAmount->colour.value, 0xFFFFFFFFu);
  EXPECT_EQ(menu->title->colour.value, 0xFF00FF00u);
  EXPECT_EQ(textOf(*menu->title), "Bake bread");
  // The comma is the numbers_magnitude_separator of the texts loaded in SetUp().
  EXPECT_EQ(textOf(*menu->costAmount), "^I1,200");
  EXPECT_EQ(textOf(*menu->costGlyph), "B");  // wood
  EXPECT_EQ(textOf(*menu->gainAmount), "");
  EXPECT_EQ(textOf(*menu->gainGlyph), "");
  renderer().draws.clear();
  menu->draw();
  EXPECT_EQ(renderer().draws.front().frame, ObjectContextMenu::kFrameInfoBackdrop);
  frame({0, 0});
  EXPECT_FALSE(menu->infoShown);
}

TEST_F(ContextMenuTest, TheMenuNeverHoldsAnObjectTheLevelLetGo) {
  offer(act::kActionRepair, 1);
  openAt({600, 400});
  object->retain();  // keep it readable after the level lets it go
  // The object is the only one added, so it has index 0. The menu lets go during the removal
  // itself, with no frame in between.
  level.removeObject(0);
  EXPECT_EQ(menu->object, nullptr);
  object->release();
  object = new Shown(Point{8, 8});
  level.addObject(object);
  object->release();
  object->level = &level;
  object->setLevelServices(&level);
  offer(act::kActionRepair, 1);
  openAt({600, 400});
  {
    // Declared before other because locals are destroyed in reverse: the level goes first, while
    // the route is still there to be told.
    LevelInputRoute otherRoute;  // told when the level below goes
    otherRoute.menu = &menu.value();
    Level other;
    otherRoute.connect(&other);
    auto* gone = new Shown(Point{5, 5});
    other.addObject(gone);
    gone->release();
    gone->level = &other;
    gone->setLevelServices(&other);
    gone->available = act::kActionRepair;
    gone->costs[act::kActionRepair].cost = {{kWood, 1}};
    menu->open(gone);
    EXPECT_EQ(menu->object, gone);
  }
  EXPECT_EQ(menu->object, nullptr);  // its level was deleted
}

TEST_F(ContextMenuTest, AnObjectThatStopsOfferingClosesTheMenu) {
  offer(act::kActionRepair, 1);
  for (int which = 0; which < 5; ++which) {
    menu->close();
    // Undoes the round before, so that each round has one cause alone.
    object->decoration = object->unreachable = object->hidden = object->inFog = false;
    object->available = act::kActionRepair;
    openAt({600, 400});
    if (which == 0) object->decoration = true;
    if (which == 1) object->unreachable = true;
    if (which == 2) object->hidden = true;
    if (which == 3) object->inFog = true;
    if (which == 4) object->available = 0;
    // The menu checks its object in its own update, so one frame of no length is enough to close
    // it.
    frame({0, 0});
    EXPECT_EQ(menu->object, nullptr) << which;
  }
}

TEST_F(ContextMenuTest, LockingTheMenusObjectClosesTheMenu) {
  auto* other = test::placed<LevelConstruction>(level, Point{4, 12});
  struct Case {
    const char* name;
    std::function<void()> lock;
    bool closes;
  };
  const Case cases[] = {
      {"the menu's object", [&] { level.lockObject(object); }, true},
      {"another object", [&] { level.lockObject(other); }, false},
      {"every object", [&] { level.lockAllObjects(); }, true},
      {"every object by the script",
       [&] { ASSERT_TRUE(level.situations.runCommand("lock_all_objecs", "")); }, true},
  };
  offer(act::kActionRepair, 1);
  for (const Case& c : cases) {
    // A lock outlasts the menu: without this, the object locked in the case before would still be
    // locked when the menu opens.
    level.unlockAllObjects();
    openAt({600, 400});
    c.lock();
    // Looked at without a frame in between: the lock itself closes the menu and doesn't wait for
    // its next update.
    EXPECT_EQ(menu->object, c.closes ? nullptr : object) << c.name;
    menu->close();
  }
}

}  // namespace
}  // namespace orvu
