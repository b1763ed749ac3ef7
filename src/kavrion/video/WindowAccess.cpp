// The window fields the video code reads.
#include "kavrion/video/WindowAccess.h"

#include "kavrion/windowsystem/Window.h"

namespace kavrion::video {

bool windowClientSize(const windowsystem::Window* window, int32_t& width, int32_t& height) {
  // Width and height keep the caller's values on this path, so read them only after a true result.
  if (!window) return false;
  width = window->getClientWidth();
  height = window->getClientHeight();
  return true;
}

void* windowNativeHandle(const windowsystem::Window* window) {
  return window ? window->getHandle() : nullptr;
}

}  // namespace kavrion::video
