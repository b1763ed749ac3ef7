// kavrion::input::gamepad::createDriver: the pad driver candidates, newest first.
#include <windows.h>

#include "kavrion/core/Log.h"
#include "kavrion/input/GamePadDriverWin32.h"
#include "kavrion/input/GamePadDriverXInputWin32.h"

namespace kavrion::input::gamepad {

namespace {

Driver* makeXInput() { return new DriverXInput(); }
Driver* makeWinMM() { return new DriverWin32(); }

struct Candidate {
  const char* label;
  Driver* (*make)();
};

const Candidate kCandidates[] = {
    {"xinput", makeXInput},
    {"winmm", makeWinMM},
};

}  // namespace

Driver* createDriver() {
  for (const Candidate& candidate : kCandidates) {
    Driver* driver = candidate.make();
    const char* error = driver->getLastError();
    if (!error) return driver;
    kavrion::log("%s: game pad %s driver create error: %s", "kavrion::input::gamepad::createDriver",
                 candidate.label, error);
    driver->release();
  }
  return nullptr;
}

}  // namespace kavrion::input::gamepad
