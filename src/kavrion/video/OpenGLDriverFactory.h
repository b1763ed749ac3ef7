#pragma once
// The OpenGL candidate of the driver factory.
#include "kavrion/video/IDriver.h"

namespace kavrion::video {

// The highest OpenGL driver the context allows; null when no context can be made
// or the version is below 1.1.
IDriver* createOpenGLDriver(const Settings& settings);

}  // namespace kavrion::video
