// A native build has no device drivers: only the no-op driver is a candidate.
#include "kavrion/video/DriverStub.h"
#include "kavrion/video/Video.h"

namespace kavrion::video {

namespace {
IDriver* makeStub(const Settings&) { return createDriverStub(); }
const DriverCandidate kCandidates[] = {{"stub", makeStub}};
}  // namespace

const DriverCandidate* driverCandidates(size_t& count) {
  count = sizeof kCandidates / sizeof kCandidates[0];
  return kCandidates;
}

}  // namespace kavrion::video
