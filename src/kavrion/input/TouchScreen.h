#pragma once
// The touch-screen part of the input system (Input.h): ten touch slots. Slot 0
// belongs to the primary touch, which the pointer merge turns into the pointer.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Unknown.h"

namespace kavrion::windowsystem {
class Window;
}

namespace kavrion::input::touchscreen {

constexpr uint32_t kSlotCount = limits::kTouchSlots;

enum TouchState : uint32_t { kNone = 0, kDown = 1, kMoved = 2, kUp = 4 };

struct Touch {
  int32_t x = 0;  // client pixels
  int32_t y = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  uint32_t state = kNone;
};

class Driver : public Unknown {
 public:
  virtual bool isAvailable() = 0;
  // Once per frame from the input update.
  virtual void update() = 0;
  virtual void reset() = 0;
  // Null while the driver works; else why it does not.
  virtual const char* getLastError() = 0;
};

// A slot by index; an index of kSlotCount or more gives an empty slot.
const Touch& getTouch(uint32_t index);
// Stores position and state; the delta is the movement from the old position
// while the slot was in use, else zero.
void setTouch(uint32_t index, const Point& point, uint32_t state);
// Every slot back to none at the origin.
void clearTouches();

void setDriver(Driver* driver);
void releaseDriver();
Driver* getDriver();

// The input update's step: slots that went up become none; the driver updates.
void update();

// The system's touch-screen driver for a window; null when no usable touch screen
// exists.
Driver* createDriver(windowsystem::Window* window);

}  // namespace kavrion::input::touchscreen
