// The touch slots of the input system.
#include "kavrion/input/TouchScreen.h"

#include "kavrion/core/MathUtils.h"
#include "kavrion/input/DriverReference.h"

namespace kavrion::input::touchscreen {

namespace {

Touch slots[kSlotCount];
const Touch kEmpty{};
Driver* current = nullptr;

}  // namespace

// The reference is to the live slot, so what it shows changes with later setTouch and update
// calls.
const Touch& getTouch(uint32_t index) { return index < kSlotCount ? slots[index] : kEmpty; }

void setTouch(uint32_t index, const Point& point, uint32_t state) {
  if (index >= kSlotCount) return;
  Touch& slot = slots[index];
  // A slot at kUp still counts as in use until update() runs. Moving from x 100 to 130 gives dx
  // 30; a second call in the same frame replaces that delta instead of adding to it.
  if (slot.state != kNone) {
    slot.dx = math::saturatedDifference(point.x, slot.x);
    slot.dy = math::saturatedDifference(point.y, slot.y);
  } else {
    slot.dx = 0;
    slot.dy = 0;
  }
  slot.x = point.x;
  slot.y = point.y;
  slot.state = state;
}

void clearTouches() {
  for (Touch& slot : slots) slot = Touch{};
}

void setDriver(Driver* driver) { replaceDriver(current, driver); }
void releaseDriver() { releaseDriverOf(current); }
Driver* getDriver() { return current; }

void update() {
  for (Touch& slot : slots) {
    // Only the state is cleared here; position and delta stay readable.
    if (slot.state == kUp) slot.state = kNone;
  }
  if (current) current->update();
}

}  // namespace kavrion::input::touchscreen
