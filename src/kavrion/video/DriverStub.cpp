// The no-op driver's capabilities.
#include "kavrion/video/DriverStub.h"

#include "kavrion/video/Video.h"

namespace kavrion::video {

DriverStub::DriverStub() {
  Caps& caps = capsRecord();
  caps.maxLights = 1;
  caps.textureStages = 1;
  caps.texelOffsetX = 0.0f;
  caps.texelOffsetY = 0.0f;
  // Each format stands for itself, so FileBasedTexture finds no substitute here and keeps the
  // file's own format.
  for (int32_t format = 0; format < kPixelFormatCount; ++format) {
    caps.formatSubstitute[format] = static_cast<uint32_t>(format);
  }
}

// The caller owns the new driver.
IDriver* createDriverStub() { return new DriverStub(); }

}  // namespace kavrion::video
