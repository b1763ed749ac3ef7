#pragma once
// The rung choice behind createOpenGLDriver, apart from the driver's init.
#include "kavrion/video/VideoTypes.h"

namespace kavrion::video {

class DriverOpenGL11;

// The context made, the version read and the highest rung without a missing
// extension constructed; null (context released) when no context can be made or
// the version is below 1.1.
DriverOpenGL11* chooseOpenGLDriver(const Settings& settings);

}  // namespace kavrion::video
