// The demo scene's screenshot: the driver's back buffer read back with the
// capture helper the video tests use too (Direct3D 9Ex, or OpenGL when the scene
// was started through the OpenGL factory).
#include "kavrion/core/Log.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/BackBufferCapture.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"
#include "kavrion/video/opengl/DriverOpenGL11.h"

namespace kavrion::video {

bool isDemoDriver(bool openGL) {
  if (openGL) return dynamic_cast<DriverOpenGL11*>(getDriver()) != nullptr;
  return dynamic_cast<DriverD3D9ExWin32*>(getDriver()) != nullptr;
}

// Call between the driver's begin and end of the scene, before the present.
bool writeDemoScreenshot(const char* path) {
  test::Capture capture;
  if (!test::captureBackBuffer(capture)) {
    kavrion::log("%s: the back buffer cannot be read", "kavrion::video::writeDemoScreenshot");
    return false;
  }
  if (!capture.writePng(path)) {
    kavrion::log("%s: cannot write '%s'", "kavrion::video::writeDemoScreenshot", path);
    return false;
  }
  return true;
}

}  // namespace kavrion::video
