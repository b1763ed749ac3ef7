#pragma once
// A system window of the engine's class with its position and size. The object
// registers itself as the handler of its system window when it is created, keeps
// its fields up to date from the window's messages, and unregisters itself before
// it is destroyed.
//
// Other subsystems reach the window's messages by registering their own handler
// for getHandle() (HandlerRegistry.h). Main thread only.
#include <cstdint>

#include "kavrion/windowsystem/HandlerRegistry.h"

namespace kavrion::windowsystem {

enum ShowMode : int32_t { kShowHidden = 0, kShowNormal = 1, kShowMaximised = 2, kShowMinimised = 3 };

class Window : public WindowMessagesHandler {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool handleMessage(WindowMessage& message) override;
  ~Window() override;
  // The window's events; by default each does nothing and allows what it asks.
  virtual void onActivate(bool /*active*/) {}
  // False keeps the window open.
  virtual bool onClose() { return true; }
  virtual void onDestroy() {}
  virtual void onMove() {}
  // False refuses the minimise, maximise or restore command.
  virtual bool onSysCommand(bool /*minimise*/, bool /*maximise*/) { return true; }
  virtual void onSize(bool /*minimised*/, bool /*maximised*/) {}

  // Creates the system window (destroying the old one) with the client at x, y and
  // the frame of the style flags around it, caption empty. False when the window
  // class is missing or the system refuses.
  bool create(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags);
  // Applies new style flags to the existing window; false (old flags kept) when
  // the system refuses.
  bool setStyle(uint32_t flags);
  // Moves and sizes the window as create would place it, and repaints.
  bool setPlacement(int32_t x, int32_t y, int32_t width, int32_t height);
  bool show(int32_t mode);
  // The icon resource of the program as the large and small class icon.
  bool setIcon(uint32_t resourceId);
  bool setTitle(const char* utf8);
  bool setFocus();
  // Destroys the system window (the object stays).
  void destroyWindow();

  // The system window (an HWND); null when there is none.
  void* getHandle() const { return handle_; }
  uint32_t getStyleFlags() const { return styleFlags_; }
  int32_t getClientX() const { return clientX_; }
  int32_t getClientY() const { return clientY_; }
  int32_t getWindowX() const { return windowX_; }
  int32_t getWindowY() const { return windowY_; }
  int32_t getClientWidth() const { return clientWidth_; }
  int32_t getClientHeight() const { return clientHeight_; }
  int32_t getWindowWidth() const { return windowWidth_; }
  int32_t getWindowHeight() const { return windowHeight_; }
  float getScale() const { return scale_; }

 protected:
  void* handle_ = nullptr;
  uint32_t styleFlags_ = 0;
  int32_t clientX_ = 0;
  int32_t clientY_ = 0;
  int32_t windowX_ = 0;
  int32_t windowY_ = 0;
  int32_t clientWidth_ = 0;
  int32_t clientHeight_ = 0;
  int32_t windowWidth_ = 0;
  int32_t windowHeight_ = 0;
  float scale_ = 1.0f;

 private:
  bool handleSysCommand(WindowMessage& message);
  void readWindowRect(void* window);
};

}  // namespace kavrion::windowsystem
