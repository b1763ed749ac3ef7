// The polled event lists, the per-frame update and the pointer merge, over fake
// drivers.
#include <gtest/gtest.h>

#include "kavrion/core/Limits.h"
#include "kavrion/game/CursorState.h"
#include "support/FakeDrivers.h"

namespace kavrion::input {
namespace {

using InputEvents = InputFixture;

// A key event's code is the key code plus 0x8000 for a press, so 0x41 pushed as pressed is listed
// as 0x8041. The mouse code 16 is a press (16) of button 0. The key table and the button table
// follow their events at different times, which this test pins down on both sides of one update.
TEST_F(InputEvents, AnEventIsVisibleUntilTheNextUpdateAndKeyDownChangesOnlyThere) {
  start(kKeyboard | kMouse);
  keyboard::pushKeyEvent(0x41, true);
  mouse::pushButtonEvent(0, mouse::kPressed);
  EXPECT_TRUE(keyboard::hasEvent(0x8041));
  EXPECT_TRUE(keyboard::wasPressed(0x41));
  EXPECT_FALSE(keyboard::isKeyDown(0x41)) << "the table follows only at the update";
  EXPECT_TRUE(mouse::hasEvent(16));
  EXPECT_TRUE(mouse::isLeftButtonDown()) << "the button table follows the message at once";
  update(0.016f);
  EXPECT_FALSE(keyboard::hasEvent(0x8041));
  EXPECT_FALSE(mouse::hasEvent(16));
  EXPECT_TRUE(keyboard::isKeyDown(0x41));
  EXPECT_EQ(1, keyboard.updates);
  EXPECT_EQ(1, mouse.updates);
}

// A tap shorter than a frame must still be seen by code that polls the list, although the key
// table never shows it: the update applies both events in order and the release wins.
TEST_F(InputEvents, PressAndReleaseInOneFrameLeaveBothCodesAndTheKeyUp) {
  start(kKeyboard);
  keyboard::pushKeyEvent(keyboard::kKeyAlt, true);
  keyboard::pushKeyEvent(keyboard::kKeyAlt, false);
  EXPECT_EQ(2u, keyboard::getEventCount());
  // The press comes first as 0x8012, which is 0x12 plus 0x8000. The release is the bare key code
  // 0x12.
  EXPECT_EQ(0x8012u, keyboard::getEvent(0));
  EXPECT_EQ(0x12u, keyboard::getEvent(1));
  update(0.016f);
  EXPECT_FALSE(keyboard::isAltDown());
  keyboard::pushKeyEvent(keyboard::kKeyAlt, true);
  update(0.016f);
  EXPECT_TRUE(keyboard::isAltDown()) << "held keys stay down without new events";
  // This update finds an empty event list, so it proves that the table is changed by events and
  // not rebuilt from them each frame.
  update(0.016f);
  EXPECT_TRUE(keyboard::isAltDown());
}

TEST_F(InputEvents, TakeEventRemovesTheFirstOfRepeatsAndKeepsTheOrder) {
  start(kKeyboard | kMouse);
  for (uint32_t key : {0x41u, 0x42u, 0x41u, 0x43u}) keyboard::pushKeyEvent(key, true);
  // The list goes from 8041, 8042, 8041, 8043 to 8042, 8041, 8043. One call takes out one entry,
  // so the second press of the same key is still there for another reader.
  keyboard::takeEvent(0x8041);
  ASSERT_EQ(3u, keyboard::getEventCount());
  EXPECT_EQ(0x8042u, keyboard::getEvent(0));
  EXPECT_EQ(0x8041u, keyboard::getEvent(1));
  EXPECT_EQ(0x8043u, keyboard::getEvent(2));
  keyboard::takeEvent(0x8050);
  EXPECT_EQ(3u, keyboard::getEventCount()) << "an absent code changes nothing";

  mouse::pushButtonEvent(1, mouse::kPressed);
  mouse::pushButtonEvent(0, mouse::kPressed);
  mouse::pushButtonEvent(1, mouse::kPressed);
  // The mouse list follows the same rule: 17, 16, 17 becomes 16, 17.
  mouse::takeEvent(17);
  ASSERT_EQ(2u, mouse::getEventCount());
  EXPECT_EQ(16u, mouse::getEvent(0));
  EXPECT_EQ(17u, mouse::getEvent(1));
}

TEST_F(InputEvents, FullListsDropNewEntriesButTablesStillChange) {
  start(kKeyboard | kMouse);
  // Three more presses than the list holds. The checks below show that the oldest entries survive
  // and the newest are lost: the last slot holds the press of key 0x30 + kMaxKeyEvents - 1, not
  // one of the three that came later.
  for (uint32_t i = 0; i < limits::kMaxKeyEvents + 3; ++i) keyboard::pushKeyEvent(0x30 + i, true);
  EXPECT_EQ(limits::kMaxKeyEvents, keyboard::getEventCount());
  EXPECT_EQ(0x8030u + limits::kMaxKeyEvents - 1, keyboard::getEvent(limits::kMaxKeyEvents - 1));
  for (uint32_t i = 0; i < limits::kMaxCharEvents + 3; ++i) keyboard::pushChar(uint16_t('a' + i));
  uint32_t chars = 0;
  uint16_t first = keyboard::popChar();
  // popChar() returns 0 once the queue is empty, which ends the loop. The first character was
  // taken before the loop, and the first pass counts it.
  for (uint16_t c = first; c != 0; c = keyboard::popChar()) ++chars;
  EXPECT_EQ('a', first);
  EXPECT_EQ(limits::kMaxCharEvents, chars);

  // Single wheel steps fill the list to its last entry, so the button press after them finds no
  // room. Its code 18 (16 for a press plus button 2) is missing, yet the button table has changed,
  // and the wheel count equals the number of steps pushed.
  for (uint32_t i = 0; i < limits::kMaxMouseEvents; ++i) mouse::pushWheelEvent(1);
  mouse::pushButtonEvent(2, mouse::kPressed);
  EXPECT_EQ(limits::kMaxMouseEvents, mouse::getEventCount());
  EXPECT_FALSE(mouse::hasEvent(18));
  EXPECT_TRUE(mouse::isButtonDown(2));
  EXPECT_EQ(int32_t(limits::kMaxMouseEvents), mouse::getWheelY());

  // The pad's list has its own limit and takes events even though start() was not given the game
  // pad.
  for (uint32_t i = 0; i < limits::kMaxPadEvents + 2; ++i) gamepad::pushEvent(0, 1, 0x80);
  EXPECT_EQ(limits::kMaxPadEvents, gamepad::getPad(0)->eventCount);
}

TEST_F(InputEvents, MouseCodesWheelsAndPositions) {
  start(kMouse);
  struct Case {
    int kind;  // 0 button, 1 wheel, 2 horizontal wheel
    uint32_t button, state;
    int32_t steps;
    int32_t code;  // -1: no event
  };
  // A button code is the button number plus 16 for a press or 32 for a double click: button 2
  // double-clicked is 2 + 32 = 34, while a released button 4 is plain 4. A wheel code depends on
  // direction and not on distance: 3 steps give 8 and -1 gives 24, or 56 and 40 on the horizontal
  // wheel. Zero steps and button 8 give no event.
  const Case cases[] = {
      {0, 0, mouse::kPressed, 0, 16},     {0, 1, mouse::kPressed, 0, 17},
      {0, 2, mouse::kDoubleClick, 0, 34}, {0, 4, mouse::kReleased, 0, 4},
      {1, 0, 0, 3, 8},                    {1, 0, 0, -1, 24},
      {1, 0, 0, 0, -1},                   {2, 0, 0, 2, 56},
      {2, 0, 0, -2, 40},                  {0, 8, mouse::kPressed, 0, -1},
  };
  for (const Case& c : cases) {
    // Empties the list before each case. Without this the cases that expect no event would count
    // the entries of the case before.
    mouse::update();
    if (c.kind == 0) mouse::pushButtonEvent(c.button, c.state);
    if (c.kind == 1) mouse::pushWheelEvent(c.steps);
    if (c.kind == 2) mouse::pushHorizontalWheelEvent(c.steps);
    if (c.code < 0) {
      EXPECT_EQ(0u, mouse::getEventCount()) << c.kind << " " << c.button << " " << c.steps;
    } else {
      EXPECT_TRUE(mouse::hasEvent(uint32_t(c.code))) << c.code;
    }
  }
  // The wheel count is the signed sum since the last update, 3 - 1 = 2. The steps pushed by the
  // cases above are already gone, because each pass of the loop began with an update.
  mouse::pushWheelEvent(3);
  mouse::pushWheelEvent(-1);
  EXPECT_EQ(2, mouse::getWheelY());
  mouse::move(Point{10, 20});
  mouse::move(Point{13, 16});
  // The delta is the step between the last two positions: 13 - 10 = 3 and 16 - 20 = -4. The update
  // below clears it together with the wheel count but leaves the position alone.
  EXPECT_EQ((Point{3, -4}), mouse::getDelta());
  update(0.016f);
  EXPECT_EQ(0, mouse::getWheelY());
  EXPECT_TRUE(mouse::getDelta().isZero());
  EXPECT_EQ((Point{13, 16}), mouse::getPosition());
}

// A pointer parked far outside (the interface's far cursor, a driver's garbage) and
// moved back: every delta saturates at the int32 limits instead of overflowing.
TEST_F(InputEvents, FarPointerMovesGiveSaturatedDeltas) {
  start(kMouse | kTouchScreen);
  constexpr int32_t kMax = INT32_MAX;
  constexpr int32_t kMin = INT32_MIN;
  struct Case {
    Point from, to, delta;
  };
  // Some cases sit right at the limit: -1 - kMax is exactly kMin and still fits, and the move by
  // -3, 4 near both limits must come out exact. Others go past it: from -2 to kMax would be kMax +
  // 2 and is held at kMax, and from 100 to kMin would be kMin - 100 and is held at kMin.
  const Case cases[] = {
      {{0, 0}, {kMax, kMax}, {kMax, kMax}},       {{kMin, kMin}, {kMax, kMax}, {kMax, kMax}},
      {{kMax, kMax}, {kMin, kMin}, {kMin, kMin}}, {{kMax, 0}, {-1, 0}, {kMin, 0}},
      {{-2, kMin}, {kMax, 5}, {kMax, kMax}},      {{kMax, kMin}, {kMax - 3, kMin + 4}, {-3, 4}},
      {{100, 200}, {kMin, 200}, {kMin, 0}},       {{-100, 7}, {kMax - 50, 7}, {kMax, 0}},
  };
  for (const Case& c : cases) {
    // Puts the pointer at the start point, so that the move after it is measured from there and
    // not from where the previous case ended.
    mouse::setPosition(c.from);
    mouse::move(c.to);
    EXPECT_EQ(c.delta, mouse::getDelta())
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    EXPECT_EQ(c.to, mouse::getPosition());
    EXPECT_EQ(c.from, mouse::getPreviousPosition());
    // The down report gives the slot a point to measure from. The move report then has to saturate
    // in the same way as the mouse.
    touchscreen::setTouch(1, c.from, touchscreen::kDown);
    touchscreen::setTouch(1, c.to, touchscreen::kMoved);
    EXPECT_EQ(c.delta.x, touchscreen::getTouch(1).dx) << c.from.x << " to " << c.to.x;
    EXPECT_EQ(c.delta.y, touchscreen::getTouch(1).dy) << c.from.y << " to " << c.to.y;
    update(0.016f);
  }
  // With a limit at every push the count runs kMax, kMax, -1, kMin, kMin: the second push would
  // overflow upward and the last two downward.
  for (int32_t steps : {kMax, kMax, kMin, kMin, kMin}) mouse::pushWheelEvent(steps);
  EXPECT_EQ(kMin, mouse::getWheelY()) << "the wheel count saturates too";
  mouse::pushHorizontalWheelEvent(kMax);
  mouse::pushHorizontalWheelEvent(1);
  EXPECT_EQ(kMax, mouse::getWheelX());
}

TEST_F(InputEvents, ActivationStateAndTouchFramesFollowTheUpdate) {
  start(kTouchScreen | kGamePad);
  touchscreen::setTouch(3, Point{5, 6}, touchscreen::kDown);
  touchscreen::setTouch(3, Point{9, 4}, touchscreen::kUp);
  // From 5, 6 to 9, 4 is 4, -2. The report that lifts the finger still carries a delta, and the
  // touch stays readable as up until the update turns it into kNone.
  EXPECT_EQ(4, touchscreen::getTouch(3).dx);
  EXPECT_EQ(-2, touchscreen::getTouch(3).dy);
  update(0.016f);
  EXPECT_EQ(touchscreen::kNone, touchscreen::getTouch(3).state);
  // The slot last stood at 9, 4. If the old point were still used, the delta would be 41, 56
  // instead of zero.
  touchscreen::setTouch(3, Point{50, 60}, touchscreen::kDown);
  EXPECT_EQ(0, touchscreen::getTouch(3).dx) << "a new touch has no delta";
  // A slot number far beyond the table is answered with an idle touch.
  EXPECT_EQ(touchscreen::kNone, touchscreen::getTouch(99).state);

  // Button bits and the event list are fed by separate calls. The update clears the event but
  // keeps the bit, as the checks after it show.
  gamepad::setButton(0, gamepad::kButtonA, true);
  gamepad::pushEvent(0, gamepad::kButtonA, gamepad::kButtonPressed);
  gamepad::setConnected(0, true);
  // Stick values up to and including 0.15 read as zero, and larger ones are passed on without
  // rescaling: 0.5 stays 0.5. The direction pad is scaled by 0.8, so -1 reads as -0.8.
  gamepad::setAxes(0, Vector2{0.5f, 0.1f}, Vector2{-0.2f, 0.15f}, Vector2{-1.0f, 1.0f});
  EXPECT_TRUE(gamepad::hasEvent(0x80));
  EXPECT_FLOAT_EQ(0.5f, gamepad::getLeftStick().x);
  EXPECT_EQ(0.0f, gamepad::getLeftStick().y) << "inside the dead zone";
  EXPECT_EQ(0.0f, gamepad::getRightStick().y) << "0.15 itself is inside";
  EXPECT_FLOAT_EQ(-0.8f, gamepad::getDirectionPad().x);
  update(0.016f);
  EXPECT_FALSE(gamepad::hasEvent(0x80));
  // The update sets the sticks back to zero, so a driver has to report a held stick again in every
  // frame.
  EXPECT_EQ(0.0f, gamepad::getLeftStick().x);
  EXPECT_TRUE(gamepad::isFirstButtonDown()) << "button bits stay";
  EXPECT_TRUE(gamepad::isConnected(0));
  EXPECT_FALSE(gamepad::isConnected(4));
  EXPECT_EQ(2, pad.updates);
  EXPECT_EQ(2, touch.updates);
}

TEST_F(InputEvents, OnlyRunningDevicesAreUpdated) {
  start(kMouse);
  keyboard::pushKeyEvent(0x41, true);
  update(0.016f);
  EXPECT_TRUE(keyboard::hasEvent(0x8041)) << "the keyboard does not run";
  EXPECT_EQ(0, keyboard.updates);
  EXPECT_EQ(1, mouse.updates);
  EXPECT_EQ(nullptr, keyboard::getDriver());
  // The update passed the keyboard by and left the event in the list. It is removed by hand here
  // because no update in this test would do it.
  keyboard::clear();
}

class InputLifecycle : public InputFixture {};

TEST_F(InputLifecycle, DriversAreRetainedWhileRunningAndReleasedAtShutdown) {
  EXPECT_EQ(nullptr, getPointer());
  start(kAllDevices);
  // One reference belongs to the fixture's own object and one to the input system. After
  // shutdown() only the first is left.
  EXPECT_EQ(2u, keyboard.refCount());
  EXPECT_EQ(2u, pad.refCount());
  ASSERT_NE(nullptr, getPointer());
  EXPECT_EQ(uint32_t(kMouse), getPointer()->source);
  EXPECT_FALSE(getPointer()->inside);

  FakeKeyboard other;
  // Starts from a copy of the settings in use, so that the second init() differs from the first
  // only in the keyboard driver.
  Settings again = getSettings();
  again.keyboardDriver = &other;
  init(again);
  EXPECT_EQ(1u, other.refCount()) << "a running device is not started twice";
  EXPECT_EQ(&keyboard, keyboard::getDriver());

  shutdown();
  EXPECT_EQ(nullptr, getPointer());
  EXPECT_EQ(1u, keyboard.refCount());
  EXPECT_EQ(1u, touch.refCount());
  // Shutdown also puts the settings back to their defaults: no devices, and a cursor acceleration
  // of 1.
  EXPECT_EQ(0u, getSettings().devices);
  EXPECT_EQ(1.0f, getSettings().cursorAcceleration);
  EXPECT_EQ(nullptr, mouse::getDriver());
}

TEST_F(InputLifecycle, SetDriverRetainsTheNewAndReleasesTheOld) {
  // This driver lives on the heap because the input system is to drop its last reference, which
  // deletes it. The second one is a local object whose own reference keeps its count from reaching
  // zero.
  FakeMouse* first = new FakeMouse;
  FakeMouse second;
  mouse::setDriver(first);
  first->release();
  EXPECT_EQ(1u, first->refCount()) << "the input system holds the only reference";
  mouse::setDriver(&second);  // releases and so deletes the first
  // A null driver is ignored and the current one stays. Only releaseDriver() below leaves the
  // mouse without a driver.
  mouse::setDriver(nullptr);
  EXPECT_EQ(&second, mouse::getDriver());
  EXPECT_EQ(2u, second.refCount());
  mouse::releaseDriver();
  EXPECT_EQ(1u, second.refCount());
  EXPECT_EQ(nullptr, mouse::getDriver());
}

using InputPointer = InputFixture;

TEST_F(InputPointer, FollowsTheMouseAndShowsOnlyAfterTheFirstMove) {
  start(kMouse);
  mouse::move(Point{0, 0});
  update(0.016f);
  EXPECT_FALSE(getPointer()->inside) << "no mouse-move message seen yet";
  mouse::setOutsideWindow(false);
  // The scroll value has the opposite sign of the wheel count: 2 steps become -2.
  mouse::pushWheelEvent(2);
  mergePointer(0.016f);
  // Without a window the bounds are 1 x 1.
  EXPECT_TRUE(getPointer()->inside);
  EXPECT_EQ(-2.0f, getPointer()->scrollY);
  mouse::move(Point{7, 9});
  mergePointer(0.016f);
  EXPECT_EQ(7, getPointer()->x);
  EXPECT_FALSE(getPointer()->inside) << "outside the 1 x 1 bounds";
  EXPECT_TRUE(mouse.cursor.empty()) << "the cursor is where the pointer is";
}

// Sets the axes of pad 0. Axes left out are at rest, so padAxes(Vector2{}) lets go of the whole
// pad.
void padAxes(Vector2 left, Vector2 right = {}, Vector2 dpad = {}) {
  gamepad::setAxes(0, left, right, dpad);
}

// Mouse moves under 4 pixels away (squared distance below 16) from a pad-driven
// pointer do not take it back.
TEST_F(InputPointer, TheMouseTakesBackAPadPointerOnlyFromFourPixelsOn) {
  Settings s;
  s.gamePadMovesCursor = true;
  s.cursorStartSpeed = 1.0f;
  s.cursorMaximumSpeed = 1.0f;
  start(kMouse | kGamePad, s);
  mouse::move(Point{0, 0});
  mouse::setOutsideWindow(false);
  padAxes(Vector2{1.0f, 0.0f});
  mergePointer(1.0f);  // bounds 1 x 1 without a window: 1 pixel per second
  EXPECT_EQ(1, getPointer()->x);
  EXPECT_EQ(uint32_t(kGamePad), getPointer()->source);
  ASSERT_FALSE(mouse.cursor.empty());
  EXPECT_EQ((Point{1, 0}), mouse.cursor.back()) << "the system cursor follows the pad";
  // The pad has to be at rest for the cases below, or it would go on moving the pointer and the
  // distances would no longer be measured from 1, 0.
  padAxes(Vector2{});
  struct Case {
    Point mouse;
    uint32_t source;
  };
  // Squared distances from 1, 0: the point 3, 2 gives 4 + 4 = 8 and 1, 3 gives 9, both below 16,
  // so the pad keeps the pointer. The point 4, 3 gives 9 + 9 = 18 and the mouse takes it.
  const Case cases[] = {{{3, 2}, kGamePad}, {{1, 3}, kGamePad}, {{4, 3}, kMouse}};
  for (const Case& c : cases) {
    getPointer()->source = kGamePad;
    getPointer()->x = 1;
    getPointer()->y = 0;
    mouse::move(c.mouse);
    mergePointer(0.016f);
    EXPECT_EQ(c.source, getPointer()->source) << c.mouse.x << "," << c.mouse.y;
  }
}

TEST_F(InputPointer, PadCursorAcceleratesToItsMaximumAndRestartsAfterAPause) {
  Settings s;
  s.gamePadMovesCursor = true;
  s.cursorStartSpeed = 0.5f;
  s.cursorMaximumSpeed = 4.0f;
  s.cursorAcceleration = 1.0f;  // growth 2 per 1 s frame
  start(kGamePad, s);
  // Clears the outside flag, so that the pointer's inside value below depends on the bounds alone.
  mouse::setOutsideWindow(false);
  padAxes(Vector2{1.0f, 0.0f}, Vector2{0.5f, -0.5f});
  // The speed grows before the pointer moves: 0.5 x 2 = 1 in the first frame, then 2, 4, and 8 cut
  // to 4. The positions are the running sums 1, 3, 7, 11. The merge does not clear the axes, so
  // one padAxes() call serves all four frames.
  const int32_t expected[] = {1, 3, 7, 11};  // speeds 1, 2, 4, 4 (capped)
  for (int32_t x : expected) {
    mergePointer(1.0f);
    EXPECT_EQ(x, getPointer()->x);
  }
  // 0.5 x 1 x 20 = 10. The value belongs to the last merge only; the four merges do not add up.
  EXPECT_FLOAT_EQ(10.0f, getPointer()->scrollX) << "right stick x dt x 20";
  EXPECT_FLOAT_EQ(-10.0f, getPointer()->scrollY);
  EXPECT_EQ(uint32_t(kGamePad), getPointer()->source);
  EXPECT_FALSE(getPointer()->inside) << "beyond the 1 x 1 bounds";
  padAxes(Vector2{});
  mergePointer(1.0f);
  EXPECT_EQ(11, getPointer()->x);
  padAxes(Vector2{1.0f, 0.0f});
  mergePointer(1.0f);
  // One idle frame resets the speed, so this frame moves 0.5 x 2 = 1 pixel. At the old speed of 4
  // the pointer would be at 15.
  EXPECT_EQ(12, getPointer()->x) << "the speed started again at 0.5";
}

TEST_F(InputPointer, PadCursorWrapsOnceAtEitherEdge) {
  Settings s;
  s.gamePadMovesCursor = true;
  s.cursorWraps = true;
  s.cursorStartSpeed = 3.0f;
  s.cursorMaximumSpeed = 3.0f;
  s.cursorAcceleration = 0.0f;
  start(kGamePad, s);
  mouse::setOutsideWindow(false);
  padAxes(Vector2{1.0f, 0.0f});
  mergePointer(1.0f);
  EXPECT_EQ(2, getPointer()->x) << "3 - 1";
  // Each direction starts from 0 again, since the wrap before left the pointer beyond the edge.
  getPointer()->x = 0;
  padAxes(Vector2{-1.0f, 0.0f});
  mergePointer(1.0f);
  EXPECT_EQ(-2, getPointer()->x) << "-3 + 1: wrapped once only";
  EXPECT_FALSE(getPointer()->inside);
  getPointer()->x = 0;
  // Half deflection is 1.5 pixels, of which the pointer moves one whole pixel to -1. Adding the
  // width of 1 brings it back to 0, inside the bounds.
  padAxes(Vector2{-0.5f, 0.0f});
  mergePointer(1.0f);
  EXPECT_EQ(0, getPointer()->x) << "-1 + 1";
  EXPECT_TRUE(getPointer()->inside);
}

TEST_F(InputPointer, WithoutWrappingThePadCursorLeavesTheWindow) {
  Settings s;
  s.gamePadMovesCursor = true;
  s.cursorStartSpeed = 1.0f;
  s.cursorMaximumSpeed = 1.0f;
  start(kGamePad, s);
  mouse::setOutsideWindow(false);
  padAxes(Vector2{}, Vector2{}, Vector2{1.0f, 1.0f});  // stored as 0.8
  // Start and maximum speed are both 1, so acceleration has no effect and the distance is 0.8 x 10
  // s = 8 pixels on each axis.
  mergePointer(10.0f);
  EXPECT_EQ(8, getPointer()->x);
  EXPECT_EQ(8, getPointer()->y);
  EXPECT_FALSE(getPointer()->inside);
}

TEST_F(InputPointer, TouchTakesOverAndHidesThePointer) {
  start(kMouse | kTouchScreen);
  mouse::setOutsideWindow(false);
  mouse::move(Point{0, 0});
  touchscreen::setTouch(0, Point{40, 30}, touchscreen::kDown);
  touchscreen::setTouch(1, Point{90, 90}, touchscreen::kDown);
  // Two fingers are down, and the pointer follows slot 0. The system cursor and the stored mouse
  // position are moved to the same point.
  mergePointer(0.016f);
  EXPECT_EQ(40, getPointer()->x);
  EXPECT_EQ(30, getPointer()->y);
  EXPECT_EQ(uint32_t(kTouchScreen), getPointer()->source);
  EXPECT_FALSE(getPointer()->inside);
  ASSERT_FALSE(mouse.cursor.empty());
  EXPECT_EQ((Point{40, 30}), mouse.cursor.back());
  EXPECT_EQ((Point{40, 30}), mouse::getPosition());
  // The finger goes up and the update turns the slot to kNone, so from here on only the mouse can
  // move the pointer.
  touchscreen::setTouch(0, Point{40, 30}, touchscreen::kUp);
  update(0.016f);
  mouse::move(Point{41, 31});  // within 4 pixels: the touch point stays
  mergePointer(0.016f);
  EXPECT_EQ(uint32_t(kTouchScreen), getPointer()->source);
  EXPECT_FALSE(getPointer()->inside);
  // From 40, 30 the earlier move to 41, 31 is a squared distance of 2 and too short. This one is
  // 400 + 1 = 401, so the mouse takes over.
  mouse::move(Point{60, 31});
  mergePointer(0.016f);
  EXPECT_EQ(uint32_t(kMouse), getPointer()->source);
  EXPECT_EQ(60, getPointer()->x);
}

// Keeps what the cursor functions pass on, including the address of the state, so that the test
// can tell the caller's own object from a copy.
struct RecordingPresenter : game::CursorPresenter {
  void draw() override { ++draws; }
  void update(float dt, game::CursorState& state) override {
    lastDt = dt;
    seen = &state;
  }
  int draws = 0;
  float lastDt = 0.0f;
  game::CursorState* seen = nullptr;
};

TEST(CursorState, StartsVisibleAndCallsItsPresenterOnlyWhenSet) {
  game::CursorState state;
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(0, state.kind);
  // No presenter is set yet, so these two calls must do nothing. The count of one draw at the end
  // comes from the second pair alone.
  game::updateCursor(state, 0.5f);
  game::drawCursor(state);
  RecordingPresenter presenter;
  state.presenter = &presenter;
  game::updateCursor(state, 0.25f);
  game::drawCursor(state);
  EXPECT_EQ(1, presenter.draws);
  EXPECT_EQ(0.25f, presenter.lastDt);
  EXPECT_EQ(&state, presenter.seen);
}

}  // namespace
}  // namespace kavrion::input
