#pragma once
// The keyboard part of the input system (Input.h): the key-down table, the key
// event list and the character queue.
//
// A key event code is the virtual-key code (0 to 255) plus kKeyPressed when the
// key went down (repeats come as further presses while it is held), alone when it
// went up. The key-down table follows the events only at the input update.
#include <cstdint>

#include "kavrion/core/Unknown.h"

namespace kavrion::windowsystem {
class Window;
}

namespace kavrion::input::keyboard {

constexpr uint32_t kKeyPressed = 0x8000;
constexpr uint32_t kKeyAlt = 0x12;     // VK_MENU
constexpr uint32_t kKeyEnter = 0x0D;   // VK_RETURN
constexpr uint32_t kKeyEscape = 0x1B;  // VK_ESCAPE
constexpr uint32_t kKeyEnterPressed = kKeyPressed | kKeyEnter;
constexpr uint32_t kKeyEscapePressed = kKeyPressed | kKeyEscape;
constexpr uint32_t kKeyEnterReleased = kKeyEnter;  // a key going up is its bare code

class Driver : public Unknown {
 public:
  // Once per frame from the input update.
  virtual void update() = 0;
  virtual void reset() = 0;
  virtual bool isCapsLockOn() = 0;
};

// The list holds exactly this code.
bool hasEvent(uint32_t code);
// Removes the first entry equal to code, keeping the order of the rest.
void takeEvent(uint32_t code);
// The list holds key + kKeyPressed.
bool wasPressed(uint32_t key);
bool isAltDown();
bool isKeyDown(uint32_t key);
// Removes and returns the first UTF-16 unit of the character queue; 0 when empty.
uint16_t popChar();
// The event list as it is now (for logs and tests).
uint32_t getEventCount();
uint32_t getEvent(uint32_t index);

// Driver side; a full list drops the new entry.
void pushKeyEvent(uint32_t key, bool down);
void pushChar(uint16_t unit);
// Zeroes the key-down table and empties the event list and the character queue.
void clear();

// Retains the new driver, makes it current and releases the previous one; null
// changes nothing.
void setDriver(Driver* driver);
void releaseDriver();
Driver* getDriver();

// The input update's step: applies the events to the key-down table, empties the
// lists and lets the driver update.
void update();

// The system's keyboard driver for a window; null where there is none.
Driver* createDriver(windowsystem::Window* window);

}  // namespace kavrion::input::keyboard
