#pragma once
// The mouse driver of Win32: mouse messages of the main window into the input
// system's positions, buttons, wheel steps and events. It keeps the mouse captured
// while buttons are held, so that a release outside the window still arrives, and
// tracks when the cursor leaves the window.
#include <cstdint>

#include "kavrion/input/Mouse.h"
#include "kavrion/windowsystem/HandlerRegistry.h"

namespace kavrion::input::mouse {

class DriverWin32 : public Driver, public windowsystem::WindowMessagesHandler {
 public:
  static constexpr uint32_t kFromSystem = 0xFFFFFFFFu;

  // Registers for the window's messages when there is a window with a handle. The
  // wheel settings (lines and characters per notch) are read from the system
  // unless given.
  explicit DriverWin32(windowsystem::Window* window, uint32_t linesPerNotch = kFromSystem,
                       uint32_t charactersPerNotch = kFromSystem);
  // Releases the capture, leaves the system cursor shown once, unregisters.
  ~DriverWin32() override;

  void update() override;
  void releaseCapture() override;
  void setCursorPosition(const Point& point) override;

  bool handleMessage(windowsystem::WindowMessage& message) override;

  int32_t getCaptureCount() const { return captureCount_; }
  uint32_t getLinesPerNotch() const { return linesPerNotch_; }
  uint32_t getCharactersPerNotch() const { return charactersPerNotch_; }

  // A system wheel setting as steps per notch: "one screen per notch" counts as 3.
  static uint32_t notchSetting(uint32_t systemValue);
  // Steps of a wheel delta (120 per notch), truncated toward zero.
  static int32_t wheelSteps(int32_t delta, uint32_t perNotch);

 private:
  void press(uint32_t button, uint32_t state);
  void release(uint32_t button);
  void trackLeave();
  void trackHover();

  void* window_ = nullptr;
  int32_t captureCount_ = 0;
  uint32_t charactersPerNotch_;
  uint32_t linesPerNotch_;
};

}  // namespace kavrion::input::mouse
