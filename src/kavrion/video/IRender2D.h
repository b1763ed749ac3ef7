#pragma once
// The 2D renderer interface the video facade creates and keeps (one global
// renderer). Reference counted; the facade holds one reference.
#include "kavrion/core/Unknown.h"

namespace kavrion::video {

class IRender2D : public Unknown {
 public:
  // False when the renderer cannot work on the current driver.
  virtual bool init() = 0;
};

}  // namespace kavrion::video
