// The mouse state of the input system: positions, wheel counters, buttons, events.
#include "kavrion/input/Mouse.h"

#include "kavrion/core/Limits.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/input/DriverReference.h"
#include "kavrion/input/EventList.h"

namespace kavrion::input::mouse {

namespace {

// Holds the mouse's process-wide state, which drivers fill through move and the push functions.
// Unlike the keyboard's table, button states change as soon as an event is pushed. Events, delta
// and wheel counters last for one frame: readers and the pointer merge must use them before update
// clears them.
struct State {
  Point position;
  Point previous;
  Point delta;
  int32_t wheelX = 0;
  int32_t wheelY = 0;
  uint8_t down[kButtonCount] = {};
  EventList<uint8_t, limits::kMaxMouseEvents> events;
  bool outside = true;
  Driver* driver = nullptr;
};

State state;

}  // namespace

bool hasEvent(uint32_t code) { return state.events.has(code); }
void takeEvent(uint32_t code) { state.events.take(code); }
uint32_t getEventCount() { return state.events.count; }
uint32_t getEvent(uint32_t index) { return state.events.at(index); }

Point getPosition() { return state.position; }
Point getPreviousPosition() { return state.previous; }
Point getDelta() { return state.delta; }
int32_t getWheelX() { return state.wheelX; }
int32_t getWheelY() { return state.wheelY; }
bool isLeftButtonDown() { return state.down[0] != 0; }
bool isButtonDown(uint32_t button) { return button < kButtonCount && state.down[button] != 0; }
bool isOutsideWindow() { return state.outside; }

void setPosition(const Point& point) {
  // Position and previous become equal and the delta zero, so a jump made by the program does not
  // count as mouse movement. The driver is then told to place the cursor there.
  state.position = point;
  state.previous = point;
  state.delta = Point{};
  if (state.driver) state.driver->setCursorPosition(point);
}

void move(const Point& point) {
  state.previous = state.position;
  state.position = point;
  // Far positions (a pointer parked at the int32 limits) saturate instead of overflowing.
  state.delta = Point{math::saturatedDifference(point.x, state.previous.x),
                      math::saturatedDifference(point.y, state.previous.y)};
}

void pushButtonEvent(uint32_t button, uint32_t buttonState) {
  // Guards the write to down[], which has exactly kButtonCount entries.
  if (button >= kButtonCount) return;
  state.down[button] = buttonState != kReleased ? 1 : 0;
  state.events.push(uint8_t(button + buttonState));
}

void pushWheelEvent(int32_t steps) {
  // The counter sums the steps of a frame, while each call pushes one event at most: 3 steps add 3
  // and push a single kWheelUp.
  state.wheelY = math::saturatedSum(state.wheelY, steps);
  if (steps != 0) state.events.push(steps > 0 ? kWheelUp : kWheelDown);
}

void pushHorizontalWheelEvent(int32_t steps) {
  state.wheelX = math::saturatedSum(state.wheelX, steps);
  if (steps != 0) state.events.push(steps > 0 ? kWheelRight : kWheelLeft);
}

void reset() {
  // Position, wheel counters and the outside flag are left as they are.
  for (uint8_t& entry : state.down) entry = 0;
  state.events.clear();
  state.delta = Point{};
}

void setButtonDown(uint32_t button, bool down) {
  // Changes the state without pushing an event, so readers of the list do not see it.
  if (button < kButtonCount) state.down[button] = down ? 1 : 0;
}

void setOutsideWindow(bool outside) { state.outside = outside; }

void setDriver(Driver* driver) { replaceDriver(state.driver, driver); }
void releaseDriver() { releaseDriverOf(state.driver); }
Driver* getDriver() { return state.driver; }

void update() {
  // The button table is not cleared, as a held button stays down across frames. The driver runs
  // last so that events it pushes here last until the next update.
  state.events.clear();
  state.delta = Point{};
  state.wheelX = 0;
  state.wheelY = 0;
  if (state.driver) state.driver->update();
}

}  // namespace kavrion::input::mouse
