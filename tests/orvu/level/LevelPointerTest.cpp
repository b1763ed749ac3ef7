// The click on the level over test objects and injected mouse and pad events:
// what is ordered, cancelled or opened, the hover colour and the cursor kind, and
// the level screen's route that gives an open menu the pointer first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/level/LevelInterface.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelUnit.h"
#include "support/FakeDrivers.h"
#include "support/LevelTestObjects.h"
#include "support/Render2DTestAtlas.h"
#include "support/ViewPoint.h"

namespace orvu {
namespace {

using kavrion::Point;
using test::actionPoint;
using test::cellOf;
using test::TestObject;
namespace act = kavrion::game::strategy;
namespace input = kavrion::input;

// An object that shows the given actions.
class Clickable : public TestObject<GameLevelObject> {
 public:
  using TestObject<GameLevelObject>::TestObject;
  // Returns what the test wrote into available, and no action until then, so a case alone decides
  // which actions the click and the hover colour find on the object.
  uint32_t getAvailableActions() override { return available; }
  uint32_t available = 0;
};

// A button under the test's control. Both update and wasClicked return clicked, so the level gets
// the same answer from either, and it stays set until the test changes it.
class TestButton : public act::LevelObjectActionButton {
 public:
  using LevelObjectActionButton::LevelObjectActionButton;
  Point getPosition() override { return {}; }
  void setPosition(const Point&) override {}
  bool update(float, const Point&) override { return clicked; }
  void draw() override {}
  bool wasClicked() override { return clicked; }
  int32_t getState() override { return state; }
  void setEnabled(bool) override {}
  bool clicked = false;
  int32_t state = 0;
};

// Counts the updates it got while it was the level's hovered object.
class Exchanger : public TestObject<LevelExchanger> {
 public:
  using TestObject<LevelExchanger>::TestObject;
  // The step of 0 sets the level's own start call apart from ordinary updates. The base update is
  // not run, so nothing but the count changes.
  void update(float dt) override {
    if (static_cast<Level*>(level)->hoveredObject == this && dt == 0.0f) ++hoveredUpdates;
  }
  int hoveredUpdates = 0;
};

// The common ground is one object with a free default action and a free repair, and one idle
// worker. Tests set available to choose what shows. Input is injected as events, and the pointer
// goes either straight to the level or through the route that knows the menu.
class LevelPointerTest : public input::InputFixture {
 protected:
  void SetUp() override {
    start(input::kMouse | input::kGamePad);
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    kavrion::random::setSeed(5);
    LevelWorker::resetLooks();
    level.rebuildNavigation();
    level.state = kLevelPlaying;
    route.menu = &menu;
    route.connect(&level);
    object = new Clickable(Point{10, 10});
    level.addObject(object);
    object->release();
    object->level = &level;
    object->setLevelServices(&level);
    for (uint32_t action : {act::kActionDefault, act::kActionRepair}) {
      object->costs[action].speed = 0.5f;
      object->pointsByAction[action].push_back(actionPoint(11, 10, 1));
    }
    auto* w = new LevelWorker(cellOf(14, 10));
    w->level = &level;
    w->state = kWorkerIdle;
    w->idleTimer = 100.0f;
    level.workers.push_back(w);
    levelEvents().clear();
  }
  void TearDown() override {
    menu.close();
    levelEvents().clear();
    InputFixture::TearDown();
  }

  // The view point over the object's cell.
  Point overObject() const { return test::viewPointOver(level, object->cell); }
  // Only the release is pushed, for that is what the level acts on. The event stays until someone
  // takes it or the mouse is updated, so a test that may leave it waiting clears it before the
  // next click.
  void click() { input::mouse::pushButtonEvent(0, input::mouse::kReleased); }

  // Declared before the menu and the route, so it is destroyed after them.
  Level level;
  ObjectContextMenu menu;
  LevelInputRoute route;
  Clickable* object = nullptr;
};

TEST_F(LevelPointerTest, ThePointerFindsTheObject) {
  // Objects are found in level coordinates while handlePointer gets view coordinates; the camera's
  // origin is the difference. The click tests rest on this conversion.
  const Point origin = level.camera.getViewOrigin();
  const Point view = overObject();
  ASSERT_EQ(level.objectAtPoint({view.x + origin.x, view.y + origin.y}), object);
}

TEST_F(LevelPointerTest, AClickDecidesByWhatIsShownAndAffordable) {
  enum Outcome { kOrdered, kMenu, kNothing };
  struct Case {
    const char* name;
    uint32_t shown;
    int32_t repairCost;   // wood the repair needs
    int32_t defaultCost;  // wood the default action needs
    Outcome outcome;
  };
  // The stock is empty, so a cost of 5 cannot be paid and a cost of 0 can. A single affordable
  // action is ordered at once. Two, or none out of several, open the menu; a lone action that
  // cannot be paid does nothing.
  const Case cases[] = {
      {"only the default affordable", act::kActionDefault | act::kActionRepair, 5, 0, kOrdered},
      {"both affordable", act::kActionDefault | act::kActionRepair, 0, 0, kMenu},
      {"nothing affordable", act::kActionDefault | act::kActionRepair, 5, 5, kMenu},
      {"only an unaffordable default", act::kActionDefault, 0, 5, kNothing},
      {"only the default", act::kActionDefault, 0, 0, kOrdered},
  };
  for (const Case& c : cases) {
    object->available = c.shown;
    object->costs[act::kActionRepair].cost = {{1, c.repairCost}};
    object->costs[act::kActionDefault].cost = {{1, c.defaultCost}};
    levelEvents().clear();
    click();
    level.handlePointer(overObject(), Level::kPointerTakesDrops | Level::kPointerActs);
    EXPECT_FALSE(input::mouse::hasEvent(input::mouse::kReleased)) << c.name;  // taken
    EXPECT_EQ(object->runningAction, c.outcome == kOrdered ? act::kActionDefault : 0u) << c.name;
    EXPECT_EQ(level.pendingActions.size(), c.outcome == kOrdered ? 1u : 0u) << c.name;
    EXPECT_EQ(menu.object, c.outcome == kMenu ? object : nullptr) << c.name;
    if (c.outcome == kMenu) {
      ASSERT_FALSE(levelEvents().empty());
      EXPECT_EQ(levelEvents().back().code, kEventContextMenuOpened);
      EXPECT_STREQ(levelEvents().back().text.c_str(), "10 10");
    }
    // The next case needs an idle object: on a busy one the click would cancel instead of order.
    menu.close();
    level.cancelObjectAction(object);
    level.pendingActions.clear();
    object->stopAction();
  }
}

TEST_F(LevelPointerTest, AClickOnABusyObjectCancelsAndRefunds) {
  object->available = act::kActionDefault;
  object->costs[act::kActionDefault].cost = {{1, 4}};
  level.stock[1] = 4;
  input::gamepad::pushEvent(0, 0, 0);  // the pad's click
  level.handlePointer(overObject(), 3);
  ASSERT_EQ(object->runningAction, act::kActionDefault);
  EXPECT_EQ(level.stock[1], 0);
  input::gamepad::update(0.0f);
  // The second click comes from the mouse. On the busy object it cancels instead of ordering, so
  // the 4 taken by the first come back and no menu opens.
  click();
  level.handlePointer(overObject(), 3);
  EXPECT_EQ(level.stock[1], 4);
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(object->runningAction, 0u);
  EXPECT_EQ(menu.object, nullptr);
}

TEST_F(LevelPointerTest, TheActionButtonOrdersItsAction) {
  object->available = act::kActionDefault | act::kActionRepair;
  auto* button = new TestButton(act::kActionRepair);
  object->actionButton = button;
  button->state = 1;  // hovered: the candidate even away from the object
  button->clicked = true;
  // The point is far from the object, so nothing is hovered and only the button can lead to the
  // order. It names its action, so no menu opens although two actions could be paid.
  level.handlePointer({-500, -500}, 3);
  EXPECT_EQ(object->runningAction, act::kActionRepair);
  EXPECT_EQ(level.hoveredObject, nullptr);
  EXPECT_EQ(menu.object, nullptr);
}

TEST_F(LevelPointerTest, LockedObjectsDialogsAndOtherStatesIgnoreTheClick) {
  object->available = act::kActionDefault;
  level.lockObject(object);
  click();
  level.handlePointer(overObject(), 3);
  EXPECT_EQ(object->runningAction, 0u);
  EXPECT_EQ(level.cursorKindAt(overObject()), 0);
  level.unlockObject(object);
  EXPECT_EQ(level.cursorKindAt(overObject()), 1);

  act::DialogSystem dialogs;
  DialogSystemPresenter presenter(dialogs);
  presenter.showLine(0, 0, "key", "text");
  levelContext().dialogs = &dialogs;
  // Clears what may be left of the click made on the locked object, so that the route sees just
  // the new one.
  input::mouse::update();
  click();
  // Emptied so that the position read below can only come from this call of the route.
  level.pointer = {};
  route.updatePointer(level, 0.02f, overObject());
  // The context is shared and dialogs is local to this test, so the pointer must be taken back
  // before the test ends.
  levelContext().dialogs = nullptr;
  EXPECT_EQ(object->runningAction, 0u);
  EXPECT_EQ(level.hoveredObject, nullptr);
  const Point origin = level.camera.getViewOrigin();
  EXPECT_EQ(level.pointerPosition(), (Point{overObject().x + origin.x, overObject().y + origin.y}))
      << "the action buttons still see where it is";
  EXPECT_TRUE(input::mouse::hasEvent(input::mouse::kReleased));  // not the level's

  // The click left untaken above is still waiting, so in the completed state the level has a click
  // to ignore.
  level.state = kLevelCompleted;
  level.handlePointer(overObject(), 3);
  EXPECT_EQ(object->runningAction, 0u);
  EXPECT_EQ(level.cursorKindAt(overObject()), 0);
}

TEST_F(LevelPointerTest, ThePointerPassesOverObjectsThatTakeNoOrders) {
  struct Case {
    const char* name;
    bool GameLevelObject::*flag;  // null: locked
  };
  const Case cases[] = {
      {"decoration", &GameLevelObject::decoration},
      {"blocked", &GameLevelObject::unreachable},
      {"fogged", &GameLevelObject::inFog},
      {"flooded", &GameLevelObject::hidden},
      {"locked", nullptr},
  };
  object->available = act::kActionDefault | act::kActionRepair;
  for (const Case& c : cases) {
    if (c.flag) {
      object->*c.flag = true;
    } else {
      level.lockObject(object);
    }
    // No click at first: the hover alone must pass the object over. The click that follows must
    // neither order nor open the menu, although both actions could be paid.
    level.handlePointer(overObject(), 3);
    EXPECT_EQ(level.hoveredObject, nullptr) << c.name;
    click();
    level.handlePointer(overObject(), 3);
    EXPECT_EQ(object->runningAction, 0u) << c.name;
    EXPECT_EQ(menu.object, nullptr) << c.name;
    if (c.flag) {
      object->*c.flag = false;
    } else {
      level.unlockObject(object);
    }
    // Drops a click that may still be waiting, so that it cannot reach the next case or the plain
    // hover at the end.
    input::mouse::update();
  }
  // Without any of them the same pointer hovers it.
  level.handlePointer(overObject(), 3);
  EXPECT_EQ(level.hoveredObject, object);
}

TEST_F(LevelPointerTest, TheMenusChoiceIsOrdered) {
  object->available = act::kActionDefault | act::kActionRepair;
  menu.open(object);
  // Setting chosenAction stands for a pick in the menu. The route orders it on the menu's object
  // in its next step and closes the menu.
  menu.chosenAction = act::kActionRepair;
  route.updatePointer(level, 0.02f, overObject());
  EXPECT_EQ(object->runningAction, act::kActionRepair);
  EXPECT_EQ(menu.object, nullptr);
}

TEST_F(LevelPointerTest, AnOpenMenuHasTheClickBeforeTheLevel) {
  // Another object that a click orders at once: it shows only its default action.
  auto* other = new Clickable(Point{4, 12});
  level.addObject(other);
  other->release();
  other->level = &level;
  other->setLevelServices(&level);
  other->available = act::kActionDefault;
  other->costs[act::kActionDefault].speed = 0.5f;
  other->pointsByAction[act::kActionDefault].push_back(actionPoint(5, 12, 1));
  const Point overOther = test::viewPointOver(level, other->cell);
  object->available = act::kActionDefault | act::kActionRepair;
  menu.open(object);
  click();
  route.updatePointer(level, 0.02f, overOther);
  // The menu stays and nothing is ordered: under the menu the level only takes
  // drops, and its own pointer step (the exchangers' start) never ran.
  EXPECT_EQ(menu.object, object);
  EXPECT_EQ(other->runningAction, 0u);
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(level.hoveredObject, nullptr);
  EXPECT_FALSE(level.exchangersStarted);
  // Closed, the same click is the level's and orders.
  menu.close();
  input::mouse::update();
  click();
  route.updatePointer(level, 0.02f, overOther);
  EXPECT_TRUE(level.exchangersStarted);
  EXPECT_EQ(other->runningAction, act::kActionDefault);
}

TEST_F(LevelPointerTest, TheLevelTellsItsInterface) {
  // What the level tells, in order.
  struct Recorder : LevelInterface {
    // An object other than the expected one is written as "?", so a call about the wrong object
    // fails the comparison of the list at the end.
    void openMenu(GameLevelObject& o) override { said.push_back(&o == target ? "open" : "?"); }
    void objectRemoved(const GameLevelObject& o) override {
      said.push_back(&o == target ? "removed" : "?");
    }
    void levelCompleted() override { said.push_back("completed"); }
    void playStarting() override { said.push_back("starting"); }
    void levelDeleted(const Level&) override { said.push_back("deleted"); }
    void objectLocked(const GameLevelObject& o) override {
      said.push_back(&o == target ? "locked" : "?");
    }
    const GameLevelObject* target = nullptr;
    std::vector<std::string> said;
  };
  // Declared outside the block below, because the level tells of its deletion when the block ends
  // and the recorder must still be there.
  Recorder recorder;
  {
    Level other;
    other.rebuildNavigation();
    other.ui = &recorder;
    other.startPlay();
    other.state = kLevelPlaying;
    auto* gone = new Clickable(Point{10, 10});
    other.addObject(gone);
    gone->release();
    gone->level = &other;
    gone->setLevelServices(&other);
    recorder.target = gone;
    gone->available = act::kActionDefault | act::kActionRepair;
    for (uint32_t action : {act::kActionDefault, act::kActionRepair}) {
      gone->costs[action].speed = 0.5f;
      gone->pointsByAction[action].push_back(actionPoint(11, 10, 1));
    }
    auto* w = new LevelWorker(cellOf(14, 10));
    w->level = &other;
    w->state = kWorkerIdle;
    w->idleTimer = 100.0f;
    other.workers.push_back(w);
    levelEvents().clear();
    click();
    other.handlePointer(test::viewPointOver(other, gone->cell), 3);
    EXPECT_TRUE(levelEvents().empty()) << "the interface posts the menu's event";
    other.lockObject(gone);
    other.lockObject(gone);  // told once
    other.removeObject(0);
    other.completeLevel();
  }
  EXPECT_EQ(recorder.said, (std::vector<std::string>{"starting", "open", "locked", "removed",
                                                     "completed", "deleted"}));
}

TEST_F(LevelPointerTest, HoverColours) {
  const Tuning& tuning = GameData::tuning();
  object->available = act::kActionDefault;
  object->costs[act::kActionDefault].cost = {{1, 5}};
  // The colour is worked out in this call and not when the object changes, so the changes below
  // are each followed by a new call. With no stock the cost of 5 gives the inactive colour.
  level.setHoveredObject(object);
  EXPECT_EQ(level.hoveredObject, object);
  EXPECT_EQ(level.hoverColour, tuning.selectorInactiveColor);
  object->costs[act::kActionDefault].cost = {};
  level.setHoveredObject(object);
  EXPECT_EQ(level.hoverColour, tuning.selectorActiveColor);
  object->available = act::kActionDestroy;
  // A record without cost, speed or workers does not count as an action that can be ordered, even
  // though nothing would have to be paid.
  object->costs[act::kActionDestroy].workers = 0;  // an empty record
  level.setHoveredObject(object);
  EXPECT_EQ(level.hoverColour, tuning.selectorInactiveColor);
  // A waiting record is enough to make the object busy, without a running action.
  level.pendingActions.emplace_back(object, int32_t(act::kActionDefault), 1);
  level.setHoveredObject(object);
  EXPECT_EQ(level.hoverColour, 0u);  // busy
  level.pendingActions.clear();
  object->decoration = true;
  level.setHoveredObject(object);
  EXPECT_EQ(level.hoverColour, 0u);
  // Without a move or a click the pointer only hovers.
  object->decoration = false;
  object->available = act::kActionDefault;
  level.handlePointer(overObject(), 3);
  EXPECT_EQ(level.hoveredObject, object);
  EXPECT_EQ(object->runningAction, 0u);
}

TEST_F(LevelPointerTest, ExchangersGetOneHoveredUpdateAtTheStart) {
  auto* exchanger = new Exchanger(Point{4, 12});
  level.addObject(exchanger);
  exchanger->release();
  exchanger->level = &level;
  exchanger->setLevelServices(&level);
  // Another object is hovered, so the count can rise only if the level itself makes the exchanger
  // the hovered one for the start. The second call must not repeat that step.
  level.hoveredObject = object;
  level.updatePointerInput(0.02f, {-5000, -5000});
  level.updatePointerInput(0.02f, {-5000, -5000});
  EXPECT_EQ(exchanger->hoveredUpdates, 1);
}

// A landed drop on the level with a 32-pixel sprite; the view point over it.
Point lyingDrop(Level& level, const Point& cell, int32_t amount) {
  using kavrion::video::test::makeAtlas;
  using kavrion::video::test::solidTexture;
  auto* drop = new act::LevelDrop(cell, {1, amount}, nullptr, 0.0f);
  // The drop's own sprite is replaced by one of known size, so that the point returned below lies
  // on it.
  delete drop->sprite;
  drop->sprite = new kavrion::video::Sprite(makeAtlas(solidTexture(32, 32, 0xFFFFFFFF)));
  level.addDrop(drop);
  drop->release();
  for (int i = 0; i < 50; ++i) drop->update(0.04f);  // landed, at full size
  const Point origin = level.camera.getViewOrigin();
  // 8 pixels in from the sprite's position lies within its 32, and taking off the camera's origin
  // turns it into the view point that handlePointer expects.
  return {drop->sprite->positionX + 8 - origin.x, drop->sprite->positionY + 8 - origin.y};
}

TEST_F(LevelPointerTest, ThePointerTakesTheDropsItMovesOverOneTenthOfASecondApart) {
  const Point over = lyingDrop(level, {6, 14}, 1);
  lyingDrop(level, {6, 14}, 2);
  lyingDrop(level, {6, 14}, 3);
  // Credited drops leave the list, so count the ones still lying there.
  auto lying = [this] {
    return std::count_if(level.drops.begin(), level.drops.end(),
                         [](act::LevelDrop* d) { return !d->taken; });
  };
  std::vector<int32_t> framesOfTakes;
  for (int frame = 1; frame <= 12; ++frame) {
    const auto before = lying();
    // The wait runs down here, before the pointer is handled. After the take in frame 1 it goes
    // from 0.1 to 0.06 and 0.02 and is over in frame 4, so the next takes fall on 4 and 7.
    level.updateDrops(0.04f);
    level.handlePointer(over, Level::kPointerTakesDrops);
    const auto taken = before - lying();
    if (taken > 0) framesOfTakes.push_back(frame);
    ASSERT_LE(taken, 1);
  }
  // The topmost first; then each as soon as 0.1 s have passed (3 frames of 0.04).
  EXPECT_EQ(framesOfTakes, (std::vector<int32_t>{1, 4, 7}));
}

TEST_F(LevelPointerTest, TheTutorialPointerAtADropLeavesTheOthersLying) {
  const Point first = lyingDrop(level, {6, 14}, 1);
  const Point second = lyingDrop(level, {12, 18}, 2);
  act::LevelDrop* aimed = level.drops[1];
  TutorialPointer tutorial;
  level.situations.pointer = &tutorial;
  tutorial.pointAtDrop(aimed, 0.0f);
  // The tutorial points at the other drop, so the pointer passes over this one and starts no wait;
  // the take at the second point can therefore follow at once.
  level.handlePointer(first, Level::kPointerTakesDrops);
  EXPECT_FALSE(level.drops[0]->taken);
  level.handlePointer(second, Level::kPointerTakesDrops);
  EXPECT_TRUE(aimed->taken);
  // Hidden, it restricts nothing.
  tutorial.hide();
  // The take just before started the wait; setting it to 0 lets the next one follow without
  // updating the drops, so drops[0] is still the first drop.
  level.dropTakeCooldown = 0.0f;
  level.handlePointer(first, Level::kPointerTakesDrops);
  EXPECT_TRUE(level.drops[0]->taken);
  // The tutorial pointer is local and goes before the fixture's level does, so the level must not
  // keep it.
  level.situations.pointer = nullptr;
}

}  // namespace
}  // namespace orvu
