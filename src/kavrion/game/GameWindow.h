#pragma once
// The game's main window: full screen (a popup over the whole monitor) or windowed
// (caption with minimise and maximise boxes, the design size or the largest size of
// its aspect that fits the work area). Maximising it from its caption makes it full
// screen; a full-screen window minimises when the application is deactivated.
#include <cstdint>

#include "kavrion/windowsystem/Window.h"
#include "kavrion/windowsystem/WindowFit.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::game {

class Window : public windowsystem::Window {
 public:
  static constexpr uint32_t kWindowedFlags =
      windowsystem::kStyleSystemMenu | windowsystem::kStyleMinMaxBoxes;
  static constexpr uint32_t kFullscreenFlags = windowsystem::kStylePopupToo;
  static constexpr uint32_t kIconResource = 101;

  // The design size is the wanted client size.
  Window(int32_t designWidth, int32_t designHeight);

  void onActivate(bool active) override;
  void onDestroy() override;
  void onSize(bool minimised, bool maximised) override;

  // Switches the mode: new style, the icon again when windowed, fitted to the
  // monitor the window is on and placed. Nothing when the mode is unchanged.
  void setFullscreen(bool fullscreen);
  // The client placement of a mode on the window's monitor (the primary one
  // before the system window exists).
  windowsystem::ClientPlacement fitToMonitor(bool fullscreen) const;

  bool isFullscreen() const { return fullscreen_; }
  // False once the system window was destroyed (the game's frame then ends).
  bool isAlive() const { return alive_; }
  bool isActive() const { return active_; }
  bool isMinimised() const { return minimised_; }
  int32_t getWantedWidth() const { return wantedWidth_; }
  int32_t getWantedHeight() const { return wantedHeight_; }
  uint32_t getIconResource() const { return iconResource_; }

 private:
  friend bool createMainWindow(Window& window, bool fullscreen);

  bool fullscreen_ = false;
  bool alive_ = true;
  bool active_ = false;
  bool minimised_ = false;
  int32_t wantedWidth_;
  int32_t wantedHeight_;
  uint32_t windowedFlags_ = kWindowedFlags;
  uint32_t fullscreenFlags_ = kFullscreenFlags;
  uint32_t iconResource_ = kIconResource;
};

// Creates the system window of the main window in a mode, fitted to the primary
// monitor; false when the system window cannot be made.
bool createMainWindow(Window& window, bool fullscreen);

}  // namespace kavrion::game
