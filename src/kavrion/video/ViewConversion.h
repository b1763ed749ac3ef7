#pragma once
// Window pixels to the renderer's logical view coordinates: the view is stretched
// over the whole screen, so a point scales by view size / screen size on each axis.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::video {

// Unchanged when the view equals the screen (a 0 x 0 view counts as the screen) or
// the screen is empty; else scaled in floating point and truncated.
Point windowToView(const Point& window, int32_t viewWidth, int32_t viewHeight,
                   int32_t screenWidth, int32_t screenHeight);
// The same over the facade's renderer view and screen size.
Point windowToView(const Point& window);
// The renderer's logical view size, or the screen size while that is 0 x 0.
void getViewSize(int32_t& width, int32_t& height);

}  // namespace kavrion::video
