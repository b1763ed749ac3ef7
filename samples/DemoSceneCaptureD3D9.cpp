// The demo scene's screenshot: the Direct3D driver's back buffer read back with
// the Direct3D driver's capture helper, which the video tests use too.
#include "kavrion/core/Log.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/BackBufferCapture.h"
#include "kavrion/video/d3d9/DriverD3D9Base.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"

namespace kavrion::video {

bool isDemoDriverD3D9Ex() { return dynamic_cast<DriverD3D9ExWin32*>(getDriver()) != nullptr; }

// Call between the driver's begin and end of the scene, before the present.
bool writeDemoScreenshot(const char* path) {
  auto* driver = dynamic_cast<DriverD3D9Base*>(getDriver());
  test::Capture capture;
  if (!driver || !test::captureBackBuffer(driver->getDevice(), capture)) {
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
