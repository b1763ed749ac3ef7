// The sound driver factory's candidates, in trial order: DirectSound 8, then silence.
#include "kavrion/sound/DriverDSound8Win32.h"
#include "kavrion/sound/DriverStub.h"
#include "kavrion/sound/Sound.h"

namespace kavrion::sound {

namespace {
IDriver* makeDSound8() { return new DriverDSound8Win32(); }
IDriver* makeStub() { return new DriverStub(); }

const DriverCandidate kCandidates[] = {
    {"dsound8", makeDSound8},
    {"stub", makeStub},
};
}  // namespace

const DriverCandidate* driverCandidates(size_t& count) {
  count = sizeof kCandidates / sizeof kCandidates[0];
  return kCandidates;
}

}  // namespace kavrion::sound
