// The OpenGL back buffer read into a capture, before the swap. GL counts rows from
// the bottom; the capture holds them top first.
#include <cstring>

#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/BackBufferCapture.h"
#include "kavrion/video/opengl/GLFunctions.h"

namespace kavrion::video::test {

bool captureGLBackBuffer(Capture& out) {
  int32_t width = 0, height = 0;
  getScreenSize(width, height);
  if (width <= 0 || height <= 0 || !gl.glReadPixels) return false;
  std::vector<uint32_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int i = 0; i < 16 && gl.glGetError() != GL_NO_ERROR; ++i) {
  }  // errors of earlier calls are not the read's
  gl.glReadBuffer(GL_BACK);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  if (gl.glGetError() != GL_NO_ERROR) return false;
  out.width = width;
  out.height = height;
  out.pixels.resize(rows.size());
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(&out.pixels[static_cast<size_t>(y) * width],
                &rows[static_cast<size_t>(height - 1 - y) * width], static_cast<size_t>(width) * 4);
  }
  return true;
}

}  // namespace kavrion::video::test
