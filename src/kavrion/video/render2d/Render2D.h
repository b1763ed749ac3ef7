#pragma once
// The renderer the facade chooses when the driver reports shader model 2.0 in
// both pipelines. It draws exactly as Render2DFFP does: every request of the
// engine is served by the fixed-function stages.
#include "kavrion/video/render2d/Render2DFFP.h"

namespace kavrion::video {

class Render2D : public Render2DFFP {
 public:
  Render2D() = default;
};

}  // namespace kavrion::video
