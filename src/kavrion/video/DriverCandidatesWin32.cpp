// The driver factory's candidates, in trial order: newest interface first.
#include "kavrion/video/DriverStub.h"
#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"
#include "kavrion/video/d3d9/DriverD3D9Win32.h"

namespace kavrion::video {

namespace {
// These wrappers drop the settings, because the creators take none while a candidate's function
// must accept them. createOpenGLDriver already has that signature and goes into the table
// directly.
IDriver* makeD3D9Ex(const Settings&) { return createDriverD3D9ExWin32(); }
IDriver* makeD3D9(const Settings&) { return createDriverD3D9Win32(); }
IDriver* makeStub(const Settings&) { return createDriverStub(); }

const DriverCandidate kCandidates[] = {
    {"d3d9ex", makeD3D9Ex},
    {"d3d9", makeD3D9},
    {"opengl", createOpenGLDriver},
    {"stub", makeStub},
};
}  // namespace

const DriverCandidate* driverCandidates(size_t& count) {
  // The count follows the table by itself; the returned array is static, so callers must not free
  // it.
  count = sizeof kCandidates / sizeof kCandidates[0];
  return kCandidates;
}

}  // namespace kavrion::video
