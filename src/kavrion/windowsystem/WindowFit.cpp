// The fitting rule of the game window.
#include "kavrion/windowsystem/WindowFit.h"

#include <algorithm>

namespace kavrion::windowsystem {

// Chooses the client rectangle for a monitor. Full screen copies the monitor's rectangle; windowed
// takes the frame off the work area, shrinks a size that does not fit and centres the client, not
// the frame.
ClientPlacement fitClient(bool fullscreen, const Rect& monitor, const Rect& workArea,
                          int32_t frameWidth, int32_t frameHeight, int32_t wantedWidth,
                          int32_t wantedHeight) {
  ClientPlacement p;
  if (fullscreen) {
    p = {monitor.left, monitor.top, monitor.width(), monitor.height()};
    return p;
  }
  int32_t availableWidth = workArea.width() - frameWidth;
  int32_t availableHeight = workArea.height() - frameHeight;
  p.width = wantedWidth;
  p.height = wantedHeight;
  bool fits = wantedWidth <= availableWidth && wantedHeight <= availableHeight;
  // Zero or negative wanted sizes skip the scaling, which divides by both.
  if (!fits && wantedWidth > 0 && wantedHeight > 0) {
    // 64-bit products: a wanted size times a screen size may pass 2^31.
    int32_t height = std::min(wantedHeight, availableHeight);
    // Height limits first, then width, and the height is recomputed from the cut width. Wanting
    // 1920 x 1080 with 1264 x 900 available gives width 1600, cut to 1264, then height 711, made
    // even as 710.
    int64_t width = int64_t(height) * wantedWidth / wantedHeight;
    p.width = int32_t(std::min<int64_t>(width, availableWidth)) & ~1;
    int64_t height2 = int64_t(p.width) * wantedHeight / wantedWidth;
    p.height = int32_t(std::min<int64_t>(height2, height)) & ~1;
  }
  p.x = workArea.left + (workArea.width() - p.width) / 2;
  p.y = workArea.top + (workArea.height() - p.height) / 2;
  return p;
}

}  // namespace kavrion::windowsystem
