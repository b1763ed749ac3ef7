// Native builds have no input devices: every device runs without a driver.
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/input/TouchScreen.h"

namespace kavrion::input {

keyboard::Driver* keyboard::createDriver(windowsystem::Window*) { return nullptr; }
mouse::Driver* mouse::createDriver(windowsystem::Window*) { return nullptr; }
touchscreen::Driver* touchscreen::createDriver(windowsystem::Window*) { return nullptr; }
gamepad::Driver* gamepad::createDriver() { return nullptr; }

}  // namespace kavrion::input
