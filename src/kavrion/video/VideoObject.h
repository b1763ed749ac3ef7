#pragma once
// The base of every resource a video driver registers: reference counted, with
// the position of its entry in the driver's registry of its kind.
#include <cstdint>

#include "kavrion/core/Unknown.h"

namespace kavrion::video {

class VideoObject : public Unknown {
 public:
  int32_t registryIndex = -1;  // -1 while no driver holds the object
};

}  // namespace kavrion::video
