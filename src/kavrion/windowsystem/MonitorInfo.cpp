// The orientation rule of a monitor record.
#include "kavrion/windowsystem/MonitorInfo.h"

namespace kavrion::windowsystem {

// Reduces a monitor's size and rotation to one orientation bit. A square counts as landscape, and
// 1080 x 1920 at 270 degrees gives kPortraitFlipped.
int32_t orientationOf(int32_t width, int32_t height, bool haveDisplaySettings,
                      uint32_t rotationDegrees) {
  bool portrait = width < height;
  bool flipped = haveDisplaySettings && (rotationDegrees == 180 || rotationDegrees == 270);
  if (flipped) return portrait ? kPortraitFlipped : kLandscapeFlipped;
  return portrait ? kPortrait : kLandscape;
}

}  // namespace kavrion::windowsystem
