#pragma once
// A depth-stencil surface that a driver can bind beside a render target.
#include <cstdint>

#include "kavrion/video/PixelFormat.h"
#include "kavrion/video/VideoObject.h"

namespace kavrion::video {

class DepthSurface : public VideoObject {
 public:
  DepthSurface(int32_t width, int32_t height, PixelFormat format)
      : width(width), height(height), format(format) {}

  int32_t width;
  int32_t height;
  PixelFormat format;
};

}  // namespace kavrion::video
