#pragma once
// What the video code reads of the engine's main window: its client size and its
// native handle. Kept apart so that the facade stays free of system headers.
#include <cstdint>

namespace kavrion::windowsystem {
class Window;
}

namespace kavrion::video {

// False without a window.
bool windowClientSize(const windowsystem::Window* window, int32_t& width, int32_t& height);
// The system window handle (an HWND), null without one.
void* windowNativeHandle(const windowsystem::Window* window);

}  // namespace kavrion::video
