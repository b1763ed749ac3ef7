// kavrion::input::touchscreen::DriverWin32: touch messages into the touch slots.
#include "kavrion/input/TouchScreenDriverWin32.h"

#include "kavrion/input/Mouse.h"
#include "kavrion/windowsystem/Window.h"

namespace kavrion::input::touchscreen {

namespace {

constexpr int kDigitizerReady = 0x80;  // NID_READY
constexpr int kMultiInput = 0x40;      // NID_MULTI_INPUT

// The order decides when several flags are set: a record with both down and move counts as kDown.
uint32_t stateOf(DWORD flags) {
  if (flags & TOUCHEVENTF_DOWN) return kDown;
  if (flags & TOUCHEVENTF_UP) return kUp;
  if (flags & TOUCHEVENTF_MOVE) return kMoved;
  return kNone;
}

}  // namespace

// Each early return leaves inputs_ empty and error_ set. The handler may already be registered by
// then, so handleTouch checks for the empty buffer itself.
DriverWin32::DriverWin32(windowsystem::Window* window, const TouchFunctions* functions)
    : user32_(functions ? nullptr : "user32.dll") {
  for (int32_t& id : slotIds_) id = -1;
  if (window) window_ = static_cast<HWND>(window->getHandle());
  if (functions) {
    fn_ = *functions;
  } else {
    // Needed before the other functions are bound, because the digitizer check below decides
    // whether to go on.
    fn_.getSystemMetrics = GetSystemMetrics;
  }
  available_ = fn_.getSystemMetrics &&
               (fn_.getSystemMetrics(SM_DIGITIZER) & kDigitizerReady) != 0;
  if (!available_) {
    error_ = kNotFound;
    return;
  }
  if (window_) registered_ = windowsystem::registerHandler(window_, this);
  if (!functions) bindFunctions();
  // One missing function is enough to give up, since start, handleTouch and the destructor use all
  // four between them.
  if (!fn_.registerTouchWindow || !fn_.unregisterTouchWindow || !fn_.closeTouchInputHandle ||
      !fn_.getTouchInputInfo) {
    error_ = kNoFunctions;
    return;
  }
  start();
}

DriverWin32::~DriverWin32() {
  // An unavailable digitizer ended the constructor before anything was registered. After that
  // point both registrations are undone separately, as the constructor may have stopped between
  // them.
  if (!available_) return;
  if (fn_.unregisterTouchWindow && window_) fn_.unregisterTouchWindow(window_);
  if (registered_) windowsystem::unregisterHandler(this);
}

void DriverWin32::bindFunctions() {
  fn_.registerTouchWindow =
      user32_.function<decltype(fn_.registerTouchWindow)>("RegisterTouchWindow");
  fn_.unregisterTouchWindow =
      user32_.function<decltype(fn_.unregisterTouchWindow)>("UnregisterTouchWindow");
  fn_.closeTouchInputHandle =
      user32_.function<decltype(fn_.closeTouchInputHandle)>("CloseTouchInputHandle");
  fn_.getTouchInputInfo = user32_.function<decltype(fn_.getTouchInputInfo)>("GetTouchInputInfo");
}

void DriverWin32::start() {
  if (window_) fn_.registerTouchWindow(window_, 0);
  int digitizer = fn_.getSystemMetrics(SM_DIGITIZER);
  // Only a multi-input digitizer is asked for its maximum; others get one record. A reported 0
  // also becomes 1, so the buffer is never empty once start has run.
  int capacity = (digitizer & kMultiInput) ? fn_.getSystemMetrics(SM_MAXIMUMTOUCHES) : 1;
  inputs_.resize(capacity > 1 ? size_t(capacity) : 1);
}

bool DriverWin32::isAvailable() { return available_; }
void DriverWin32::update() {}
void DriverWin32::reset() {}
const char* DriverWin32::getLastError() { return error_; }

bool DriverWin32::handleMessage(windowsystem::WindowMessage& message) {
  const windowsystem::MessageRecord& m = *message.record;
  if (m.message != WM_TOUCH) return false;
  message.result = 0;
  return handleTouch(m.wparam, m.lparam);
}

bool DriverWin32::handleTouch(uintptr_t wparam, intptr_t lparam) {
  HTOUCHINPUT handle = reinterpret_cast<HTOUCHINPUT>(lparam);
  if (!fn_.getTouchInputInfo || inputs_.empty()) return false;
  // The message may announce more records than the digitizer said it delivers:
  // read only what the buffer holds.
  UINT count = UINT(wparam & 0xFFFF);
  // With room for 10 records, a message announcing 12 reads 10.
  if (count > inputs_.size()) count = UINT(inputs_.size());
  bool read = count > 0 && fn_.getTouchInputInfo(handle, count, inputs_.data(),
                                                  int(sizeof(TOUCHINPUT)));
  if (read) {
    for (uint32_t i = 0; i < kSlotCount; ++i) {
      // Ids are freed here and not when a touch goes up, because the slot keeps kUp until the
      // frame's update sets it to none. Doing this before the records are applied gives new
      // touches the freed slots.
      if (getTouch(i).state == kNone) slotIds_[i] = -1;
    }
    for (UINT i = 0; i < count; ++i) apply(inputs_[i]);
  }
  // The message is reported as handled, so the handle must be closed here, even when nothing was
  // read.
  fn_.closeTouchInputHandle(handle);
  return true;
}

// The search for a known id must finish before a free slot is considered: a touch held in slot 3
// would otherwise jump to slot 1 as soon as that became free.
int32_t DriverWin32::slotFor(const TOUCHINPUT& input) const {
  if (input.dwFlags & TOUCHEVENTF_PRIMARY) return 0;
  int32_t id = int32_t(input.dwID);
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    if (slotIds_[i] == id) return int32_t(i);
  }
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    if (slotIds_[i] == -1) return int32_t(i);
  }
  return -1;
}

void DriverWin32::apply(const TOUCHINPUT& input) {
  int32_t slot = slotFor(input);
  // With no slot left the record is dropped; the touch gets another chance with its next record.
  if (slot < 0) return;
  slotIds_[slot] = int32_t(input.dwID);
  // Hundredths of a screen pixel.
  POINT at{input.x / 100, input.y / 100};
  // Slots hold client pixels while the record is in screen coordinates. The integer division above
  // has already cut the fraction: 12345 becomes 123.
  if (window_) ScreenToClient(window_, &at);
  Point point{int32_t(at.x), int32_t(at.y)};
  setTouch(uint32_t(slot), point, stateOf(input.dwFlags));
  // This moves the system cursor too when a mouse driver is set, and zeroes the mouse delta.
  if (slot == 0) mouse::setPosition(point);
}

// The constructor cannot return a failure, so its error text is checked here and the caller gets
// null instead of a driver that could read no touches.
Driver* createDriver(windowsystem::Window* window) {
  DriverWin32* driver = new DriverWin32(window);
  if (!driver->getLastError() && driver->isAvailable()) return driver;
  driver->release();
  return nullptr;
}

}  // namespace kavrion::input::touchscreen
