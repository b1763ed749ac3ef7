// The keyboard state of the input system: key-down table, key events, characters.
#include "kavrion/input/Keyboard.h"

#include "kavrion/core/Limits.h"
#include "kavrion/input/DriverReference.h"
#include "kavrion/input/EventList.h"

namespace kavrion::input::keyboard {

namespace {

// Holds the keyboard's process-wide state, which drivers fill through pushKeyEvent and pushChar
// and readers query or take from. Pushed events wait in the list until update applies them to the
// key-down table, so isKeyDown answers as of the last update while hasEvent and wasPressed see
// newer events.
struct State {
  uint8_t down[256] = {};
  EventList<uint32_t, limits::kMaxKeyEvents> events;
  EventList<uint16_t, limits::kMaxCharEvents> chars;
  Driver* driver = nullptr;
};

State state;

}  // namespace

bool hasEvent(uint32_t code) { return state.events.has(code); }
void takeEvent(uint32_t code) { state.events.take(code); }
bool wasPressed(uint32_t key) { return state.events.has(key + kKeyPressed); }
bool isAltDown() { return state.down[kKeyAlt] != 0; }
bool isKeyDown(uint32_t key) { return key < 256 && state.down[key] != 0; }

uint16_t popChar() {
  if (state.chars.count == 0) return 0;
  uint16_t unit = state.chars.codes[0];
  state.chars.take(unit);
  return unit;
}

uint32_t getEventCount() { return state.events.count; }
uint32_t getEvent(uint32_t index) { return state.events.at(index); }

void pushKeyEvent(uint32_t key, bool down) {
  // Enter going down is stored as 0x800D and going up as 0x0D.
  state.events.push((key & 0xFF) | (down ? kKeyPressed : 0));
}

void pushChar(uint16_t unit) { state.chars.push(unit); }

void clear() {
  for (uint8_t& entry : state.down) entry = 0;
  state.events.clear();
  state.chars.clear();
}

void setDriver(Driver* driver) { replaceDriver(state.driver, driver); }
void releaseDriver() { releaseDriverOf(state.driver); }
Driver* getDriver() { return state.driver; }

void update() {
  // Applied in list order, so a key pressed and released within one frame ends up as not down.
  for (uint32_t i = 0; i < state.events.count; ++i) {
    uint32_t code = state.events.codes[i];
    state.down[code & 0xFF] = (code & kKeyPressed) ? 1 : 0;
  }
  state.events.clear();
  state.chars.clear();
  // After the clearing, so that whatever a driver pushes here stays readable until the next
  // update.
  if (state.driver) state.driver->update();
}

}  // namespace kavrion::input::keyboard
