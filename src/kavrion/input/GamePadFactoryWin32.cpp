// kavrion::input::gamepad::createDriver: the pad driver candidates, newest first.
#include <windows.h>

#include "kavrion/core/CandidateWalk.h"
#include "kavrion/input/GamePadDriverWin32.h"
#include "kavrion/input/GamePadDriverXInputWin32.h"

namespace kavrion::input::gamepad {

namespace {

// Pairs a label with a function that constructs each driver and hands the table to walkCandidates,
// together with a callback that releases a driver. The makers pass no function table, so the
// drivers bind the system's own functions.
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
  static const CandidateRules<Driver> rules = {"kavrion::input::gamepad::createDriver", "game pad",
                                               nullptr, [](Driver* d) { d->release(); }};
  // The length is computed from the array, so a new candidate needs only its entry.
  return walkCandidates(
      kCandidates, sizeof kCandidates / sizeof kCandidates[0], rules,
      [](const Candidate& c) { return c.make(); }, [](Driver&) { return true; });
}

}  // namespace kavrion::input::gamepad
