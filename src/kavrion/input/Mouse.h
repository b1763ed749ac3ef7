#pragma once
// The mouse part of the input system (Input.h): positions in client pixels, wheel
// step counts, the button-down table and the mouse event list.
//
// Event codes: button + kPressed when pressed (left press 16), button + kDoubleClick
// on a double-click (it also counts as a press), the button alone when released;
// buttons 0 left, 1 right, 2 middle, 3 and 4 the extra ones. Wheel steps give
// kWheelUp, kWheelDown, kWheelRight and kWheelLeft.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/Unknown.h"

namespace kavrion::windowsystem {
class Window;
}

namespace kavrion::input::mouse {

enum EventCode : uint8_t {
  kReleased = 0,
  kWheelUp = 8,  // vertical, away from the user
  kPressed = 16,
  kWheelDown = 24,
  kDoubleClick = 32,
  kWheelLeft = 40,
  kWheelRight = 56,
};

constexpr uint32_t kButtonCount = 8;

class Driver : public Unknown {
 public:
  // Once per frame from the input update.
  virtual void update() = 0;
  virtual void releaseCapture() = 0;
  // Moves the system cursor to a point in client pixels.
  virtual void setCursorPosition(const Point& point) = 0;
};

bool hasEvent(uint32_t code);
// Removes the first entry equal to code, keeping the order of the rest.
void takeEvent(uint32_t code);
uint32_t getEventCount();
uint32_t getEvent(uint32_t index);

Point getPosition();
Point getPreviousPosition();
// The movement of the last mouse-move message.
Point getDelta();
int32_t getWheelX();
int32_t getWheelY();
bool isLeftButtonDown();
bool isButtonDown(uint32_t button);
// True while the system cursor is known to be outside the window (and until the
// first mouse-move message).
bool isOutsideWindow();

// Current and previous position become the point, the delta zero, and the driver
// moves the system cursor there.
void setPosition(const Point& point);

// Driver side. A full list drops the event; the tables still change.
void move(const Point& point);
// state: kPressed, kDoubleClick or kReleased.
void pushButtonEvent(uint32_t button, uint32_t state);
void pushWheelEvent(int32_t steps);
void pushHorizontalWheelEvent(int32_t steps);
// Clears the button-down table, the event list and the delta.
void reset();
void setButtonDown(uint32_t button, bool down);
void setOutsideWindow(bool outside);

void setDriver(Driver* driver);
void releaseDriver();
Driver* getDriver();

// The input update's step: clears the events, the delta and the wheel counters
// and lets the driver update.
void update();

// The system's mouse driver for a window; null where there is none.
Driver* createDriver(windowsystem::Window* window);

}  // namespace kavrion::input::mouse
