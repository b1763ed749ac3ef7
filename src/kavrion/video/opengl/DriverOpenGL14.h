#pragma once
// The OpenGL 1.4 driver: the blend operations and mirrored repeat.
#include "kavrion/video/opengl/DriverOpenGL13.h"

namespace kavrion::video {

class DriverOpenGL14 : public DriverOpenGL13 {
 public:
  DriverOpenGL14();

  bool init(const Settings& settings) override;
  void setRenderState(RenderState state, uint32_t value) override;
  void initWrapModes() override;
};

}  // namespace kavrion::video
