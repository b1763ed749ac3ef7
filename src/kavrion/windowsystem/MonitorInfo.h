#pragma once
// What the window system knows of each display monitor.
#include <climits>
#include <cstdint>

namespace kavrion::windowsystem {

// Orientation bits; an application's orientation mask combines them.
enum Orientation : int32_t {
  kLandscape = 1,
  kPortrait = 2,
  kLandscapeFlipped = 4,
  kPortraitFlipped = 8,
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

struct MonitorInfo {
  int32_t left = INT_MAX;  // the monitor rectangle in desktop pixels
  int32_t top = INT_MAX;
  int32_t right = INT_MIN;
  int32_t bottom = INT_MIN;
  float scale = 1.0f;
  int32_t bitsPerPixel = 0;
  int32_t orientation = kLandscape;
};

// The orientation bit of a monitor: portrait when narrower than high; a rotation
// of 180 or 270 degrees flips it. Without display settings only 1 or 2.
int32_t orientationOf(int32_t width, int32_t height, bool haveDisplaySettings,
                      uint32_t rotationDegrees);

}  // namespace kavrion::windowsystem
