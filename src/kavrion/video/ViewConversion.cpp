/*
 * Maps window pixels into the renderer's logical view. The one-argument windowToView gathers the
 * screen size and view rectangle and leaves the arithmetic to the longer overload. A missing
 * renderer or unusable rectangle becomes 0 x 0, which stands for the screen itself.
 */
#include "kavrion/video/ViewConversion.h"

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"

namespace kavrion::video {

Point windowToView(const Point& window, int32_t viewWidth, int32_t viewHeight,
                   int32_t screenWidth, int32_t screenHeight) {
  if (viewWidth == 0 && viewHeight == 0) return window;
  if (viewWidth == screenWidth && viewHeight == screenHeight) return window;
  if (screenWidth <= 0 || screenHeight <= 0) return window;
  Point out;
  // Multiplying in double keeps the product from overflowing int32_t: view 640, x 500 and screen
  // 1920 give 166.67, stored as 166.
  out.x = static_cast<int32_t>(static_cast<double>(viewWidth) * window.x / screenWidth);
  out.y = static_cast<int32_t>(static_cast<double>(viewHeight) * window.y / screenHeight);
  return out;
}

Point windowToView(const Point& window) {
  int32_t screenWidth = 0, screenHeight = 0;
  getScreenSize(screenWidth, screenHeight);
  int32_t viewWidth = 0, viewHeight = 0;
  if (IRender2D* renderer = getRenderer()) {
    Rectangle view = renderer->getViewRect();
    if (view.right > view.left && view.bottom > view.top) {
      viewWidth = view.width();
      viewHeight = view.height();
    }
  }
  return windowToView(window, viewWidth, viewHeight, screenWidth, screenHeight);
}

void getViewSize(int32_t& width, int32_t& height) {
  width = height = 0;
  if (IRender2D* renderer = getRenderer()) {
    Rectangle view = renderer->getViewRect();
    // Equal edges pass here, unlike in windowToView, so a 0 by 480 view is reported as such and
    // only 0 x 0 falls back to the screen.
    if (view.left <= view.right && view.top <= view.bottom) {
      width = view.width();
      height = view.height();
    }
  }
  if (width == 0 && height == 0) getScreenSize(width, height);
}

}  // namespace kavrion::video
