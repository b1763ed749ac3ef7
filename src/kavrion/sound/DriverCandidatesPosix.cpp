// A native build has no sound device: only the silent driver is a candidate.
#include "kavrion/sound/DriverStub.h"
#include "kavrion/sound/Sound.h"

namespace kavrion::sound {

namespace {
IDriver* makeStub() { return new DriverStub(); }
const DriverCandidate kCandidates[] = {{"stub", makeStub}};
}  // namespace

const DriverCandidate* driverCandidates(size_t& count) {
  count = sizeof kCandidates / sizeof kCandidates[0];
  return kCandidates;
}

}  // namespace kavrion::sound
