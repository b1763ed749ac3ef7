#pragma once
// The base of the drawable 2D objects (sprites and quads): the blend mode the
// renderer draws them with.
#include <cstdint>

#include "kavrion/video/render2d/BlendMode.h"

namespace kavrion::video {

class Object2D {
 public:
  Object2D() = default;
  virtual ~Object2D();

  int32_t blendMode = kBlendModeNormal;  // a BlendMode value
};

}  // namespace kavrion::video
