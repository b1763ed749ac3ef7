#pragma once
// Drivers that record what the input system asks of them, and a fixture that runs
// the input system over them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kavrion/input/GamePad.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/input/TouchScreen.h"

namespace kavrion::input {

struct FakeKeyboard : keyboard::Driver {
  void update() override { ++updates; }
  void reset() override {}
  bool isCapsLockOn() override { return false; }
  int updates = 0;
};

struct FakeMouse : mouse::Driver {
  void update() override { ++updates; }
  void releaseCapture() override {}
  void setCursorPosition(const Point& point) override { cursor.push_back(point); }
  int updates = 0;
  std::vector<Point> cursor;
};

struct FakeTouch : touchscreen::Driver {
  bool isAvailable() override { return true; }
  void update() override { ++updates; }
  void reset() override {}
  const char* getLastError() override { return nullptr; }
  int updates = 0;
};

// Refills pad 0 from a script each update, as a polling driver would.
struct FakePad : gamepad::Driver {
  void update(float dt) override {
    ++updates;
    if (poll) poll(dt);
  }
  void reset() override {}
  const char* getLastError() override { return nullptr; }
  uint32_t scanDevices() override { return 0; }
  int updates = 0;
  std::function<void(float)> poll;
};

class InputFixture : public ::testing::Test {
 protected:
  void start(uint32_t devices, Settings settings = Settings{}) {
    settings.devices = devices;
    settings.keyboardDriver = &keyboard;
    settings.mouseDriver = &mouse;
    settings.touchScreenDriver = &touch;
    settings.gamePadDriver = &pad;
    ASSERT_TRUE(init(settings));
  }
  void TearDown() override { shutdown(); }

  // The input system's references are released at shutdown; the fixture keeps its
  // own, so the objects outlive it.
  FakeKeyboard keyboard;
  FakeMouse mouse;
  FakeTouch touch;
  FakePad pad;
};

}  // namespace kavrion::input
