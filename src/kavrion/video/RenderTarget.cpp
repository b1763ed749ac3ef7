// Render targets: a size and a format; the device keeps the contents.
#include "kavrion/video/Texture.h"

namespace kavrion::video {

RenderTarget::RenderTarget(int32_t width, int32_t height, PixelFormat format) {
  this->width = width;
  this->height = height;
  this->format = format;
  mipLevels = 1;
  updateTexelSize();
}

const char* RenderTarget::getName() const {
  return name.isEmpty() ? "RenderTarget - name undefined." : name.c_str();
}

}  // namespace kavrion::video
