#pragma once
// Where the game window's client goes on a monitor.
#include <cstdint>

#include "kavrion/windowsystem/MonitorInfo.h"

namespace kavrion::windowsystem {

struct ClientPlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Full screen: the whole monitor. Windowed: the wanted client size when it fits
// the work area with the frame around it, else the largest even size of the same
// aspect that fits; centred in the work area.
ClientPlacement fitClient(bool fullscreen, const Rect& monitor, const Rect& workArea,
                          int32_t frameWidth, int32_t frameHeight, int32_t wantedWidth,
                          int32_t wantedHeight);

}  // namespace kavrion::windowsystem
