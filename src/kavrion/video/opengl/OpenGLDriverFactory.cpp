// The OpenGL candidate of the driver factory: the highest rung the context's
// version allows, stepping down while a rung lacks an extension. Each step down
// makes the context again, as the rung above deleted it.
#include "kavrion/video/OpenGLDriverFactory.h"

#include "kavrion/core/Log.h"
#include "kavrion/video/opengl/DriverOpenGL14.h"
#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/OpenGLDriverChoice.h"

namespace kavrion::video {

namespace {

constexpr const char* kWhere = "kavrion::video::createOpenGLDriver";
constexpr uint16_t kVersion12 = 0x0102;

DriverOpenGL11* make13() { return new DriverOpenGL13(); }
DriverOpenGL11* make12() { return new DriverOpenGL12(); }
DriverOpenGL11* make11() { return new DriverOpenGL11(); }

struct Rung {
  uint16_t version;
  const char* aboveError;  // logs the error of the rung above before this one is tried
  DriverOpenGL11* (*make)();
};

const Rung kRungs[] = {
    {0x0103, "%s: video opengl 1.4 driver create error: %s", make13},
    {0x0102, "%s: video opengl 1.3 driver create error: %s", make12},
    {0x0101, "%s: video opengl 1.2 driver create error: %s", make11},
};

bool openContext(const Settings& settings, uint16_t version) {
  if (!createGLContext(settings)) {
    kavrion::log("%s: OpenGL create context error - %s", kWhere, getGLContextError());
    releaseGLContext();
    return false;
  }
  if (version >= kVersion12) loadGLExtensions();
  return true;
}

}  // namespace

DriverOpenGL11* chooseOpenGLDriver(const Settings& settings) {
  if (!createGLContext(settings)) {
    kavrion::log("%s: OpenGL create context error - %s", kWhere, getGLContextError());
    releaseGLContext();
    return nullptr;
  }
  uint16_t version = getGLVersion();
  if (version >= kVersion12) loadGLExtensions();
  DriverOpenGL11* candidate = version >= 0x0104 ? new DriverOpenGL14() : nullptr;
  for (const Rung& rung : kRungs) {
    if ((candidate && !candidate->getLastError()) || version < rung.version) continue;
    if (candidate) {
      kavrion::log(rung.aboveError, kWhere, candidate->getLastError());
      delete candidate;
      candidate = nullptr;
      if (!openContext(settings, version)) return nullptr;
    }
    candidate = rung.make();
  }
  if (candidate && !candidate->getLastError()) return candidate;
  delete candidate;
  releaseGLContext();
  return nullptr;
}

IDriver* createOpenGLDriver(const Settings& settings) {
  DriverOpenGL11* driver = chooseOpenGLDriver(settings);
  if (driver) driver->init(settings);
  return driver;
}

}  // namespace kavrion::video
