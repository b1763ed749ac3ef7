// No OpenGL driver is built yet: the factory answers "not available" (null), which
// the facade skips without a log line.
#include "kavrion/video/OpenGLDriverFactory.h"

namespace kavrion::video {

IDriver* createOpenGLDriver(const Settings&) { return nullptr; }

}  // namespace kavrion::video
