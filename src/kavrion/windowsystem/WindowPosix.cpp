// The native build has no window system: a window object exists for the portable
// code that asks one for its size, but it never gets a system window.
#include "kavrion/windowsystem/Window.h"

namespace kavrion::windowsystem {

Window::~Window() = default;
bool Window::handleMessage(WindowMessage&) { return false; }
bool Window::create(int32_t, int32_t, int32_t, int32_t, uint32_t) { return false; }
bool Window::setStyle(uint32_t) { return false; }
bool Window::setPlacement(int32_t, int32_t, int32_t, int32_t) { return false; }
bool Window::show(int32_t) { return false; }
bool Window::setIcon(uint32_t) { return false; }
bool Window::setTitle(const char*) { return false; }
bool Window::setFocus() { return false; }
void Window::destroyWindow() {}

}  // namespace kavrion::windowsystem
