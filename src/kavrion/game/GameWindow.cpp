// kavrion::game::Window: the modes of the main window over the window system.
#include "kavrion/game/GameWindow.h"

#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::game {

Window::Window(int32_t designWidth, int32_t designHeight)
    : wantedWidth_(designWidth), wantedHeight_(designHeight) {}

windowsystem::ClientPlacement Window::fitToMonitor(bool fullscreen) const {
  // Before the system window exists the index is -1, so createMainWindow can call this too.
  int32_t index = handle_ ? windowsystem::getWindowMonitor(handle_) : -1;
  const windowsystem::MonitorInfo* info = windowsystem::getMonitorInfo(index);
  const windowsystem::Rect* work = windowsystem::getMonitorWorkArea(index);
  // Without monitor data the design size is placed at the origin, unfitted.
  if (!info || !work) return {0, 0, wantedWidth_, wantedHeight_};
  windowsystem::Rect monitor{info->left, info->top, info->right, info->bottom};
  int32_t frameWidth = 0, frameHeight = 0;
  // The frame is measured with the windowed flags in either mode; the fullscreen argument tells
  // fitClient which mode it is fitting.
  windowsystem::getFrameSize(windowedFlags_, true, frameWidth, frameHeight);
  return windowsystem::fitClient(fullscreen, monitor, *work, frameWidth, frameHeight,
                                 wantedWidth_, wantedHeight_);
}

void Window::setFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  // The mode is recorded before the style and placement change, so an onSize arriving during them
  // with maximised set finds the mode already full screen and does not switch again.
  fullscreen_ = fullscreen;
  setStyle(fullscreen ? fullscreenFlags_ : windowedFlags_);
  if (!fullscreen) setIcon(iconResource_);
  windowsystem::ClientPlacement p = fitToMonitor(fullscreen);
  setPlacement(p.x, p.y, p.width, p.height);
}

void Window::onActivate(bool active) {
  active_ = active;
  // A windowed window keeps its size and place when focus changes.
  if (!fullscreen_) return;
  show(active ? windowsystem::kShowMaximised : windowsystem::kShowMinimised);
}

void Window::onDestroy() { alive_ = false; }

void Window::onSize(bool minimised, bool maximised) {
  minimised_ = minimised;
  if (!maximised) return;
  setFullscreen(true);
  setFocus();
}

bool createMainWindow(Window& window, bool fullscreen) {
  // Set directly instead of through setFullscreen, which would restyle and place a system window
  // that is not there yet.
  window.fullscreen_ = fullscreen;
  windowsystem::ClientPlacement p = window.fitToMonitor(fullscreen);
  uint32_t flags = fullscreen ? window.fullscreenFlags_ : window.windowedFlags_;
  return window.create(p.x, p.y, p.width, p.height, flags);
}

}  // namespace kavrion::game
