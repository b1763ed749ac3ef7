// The Win32 touch driver over a table of fake touch functions (the test machine
// has no digitizer): availability, the record buffer, and the slot table.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "kavrion/input/TouchScreenDriverWin32.h"
#include "kavrion/windowsystem/Window.h"
#include "kavrion/windowsystem/WindowSystem.h"
#include "support/FakeDrivers.h"

namespace kavrion::input::touchscreen {
namespace {

struct FakeSystem {
  int digitizer = 0xC0;  // ready, multi-touch
  int maximumTouches = 16;
  bool readWorks = true;
  std::vector<TOUCHINPUT> pending;  // what the next message delivers
  UINT askedCount = 0;
  int registers = 0, unregisters = 0, closes = 0;
};

// Global because the driver calls plain function pointers, which have no argument to carry a test
// object. The fakes read their answers from it and count their calls in it.
FakeSystem fake;

int WINAPI fakeMetrics(int index) {
  if (index == SM_DIGITIZER) return fake.digitizer;
  if (index == SM_MAXIMUMTOUCHES) return fake.maximumTouches;
  return 0;
}
BOOL WINAPI fakeRegister(HWND, ULONG) { return ++fake.registers, TRUE; }
BOOL WINAPI fakeUnregister(HWND) { return ++fake.unregisters, TRUE; }
BOOL WINAPI fakeClose(HTOUCHINPUT) { return ++fake.closes, TRUE; }
// Notes how many records the driver asked for, then copies the smaller of that count and the
// pending number. It still reports success when fewer are pending, and fails when the record size
// is wrong or the test has switched reading off.
BOOL WINAPI fakeRead(HTOUCHINPUT, UINT count, PTOUCHINPUT inputs, int size) {
  fake.askedCount = count;
  if (!fake.readWorks || size != int(sizeof(TOUCHINPUT))) return FALSE;
  for (UINT i = 0; i < count && i < fake.pending.size(); ++i) inputs[i] = fake.pending[i];
  return TRUE;
}

const TouchFunctions kFakes{fakeMetrics, fakeRegister, fakeUnregister, fakeClose, fakeRead};

// Coordinates are in hundredths of a pixel, as in the messages of Windows: x = 5000 means pixel
// 50.
TOUCHINPUT record(DWORD id, LONG x, LONG y, DWORD flags) {
  TOUCHINPUT t{};
  t.dwID = id;
  t.x = x;
  t.y = y;
  t.dwFlags = flags;
  return t;
}

class TouchDriver : public InputFixture {
 protected:
  void SetUp() override {
    // Undoes the settings and counters of the previous test, since the fakes share one global
    // object.
    fake = FakeSystem{};
    // The mouse runs too, because a primary touch also moves the system cursor and the mouse
    // position.
    start(kTouchScreen | kMouse);
  }

  // Delivers the pending records in one WM_TOUCH announcing count of them.
  static bool deliver(DriverWin32& driver, UINT count) {
    // A WM_TOUCH message carries the number of records in its first parameter and the touch handle
    // in its second. The handle value is arbitrary, as the fakes never look at it.
    windowsystem::MessageRecord r{nullptr, WM_TOUCH, count, 0x1234};
    windowsystem::WindowMessage m{&r, 5};
    return driver.handleMessage(m);
  }
  static bool deliver(DriverWin32& driver) { return deliver(driver, UINT(fake.pending.size())); }
};

TEST_F(TouchDriver, AvailabilityAndErrorTexts) {
  struct Case {
    int digitizer;
    bool missingFunction;
    bool available;
    const char* error;
    uint32_t capacity;
  };
  // A device that is ready but lacks a function counts as available, yet has an error text and no
  // buffer. Ready without the multi-touch bit (0x80) gives room for one record, whatever the
  // system's maximum says; with it (0xC0) the maximum of 16 applies.
  const Case cases[] = {
      {0, false, false, DriverWin32::kNotFound, 0},
      {0x40, false, false, DriverWin32::kNotFound, 0},  // multi-input but not ready
      {0x80, true, true, DriverWin32::kNoFunctions, 0},
      {0x80, false, true, nullptr, 1},
      {0xC0, false, true, nullptr, 16},
  };
  for (const Case& c : cases) {
    fake.digitizer = c.digitizer;
    // Works on a copy, so that removing a function in one case does not spoil the shared table for
    // the others.
    TouchFunctions table = kFakes;
    if (c.missingFunction) table.getTouchInputInfo = nullptr;
    DriverWin32 driver(nullptr, &table);
    EXPECT_EQ(c.available, driver.isAvailable()) << c.digitizer;
    EXPECT_STREQ(c.error, driver.getLastError()) << c.digitizer;
    EXPECT_EQ(c.capacity, driver.getCapacity()) << c.digitizer;
  }
  fake.maximumTouches = 0;
  DriverWin32 none(nullptr, &kFakes);
  EXPECT_EQ(1u, none.getCapacity()) << "room for one record at least";
  EXPECT_EQ(nullptr, createDriver(nullptr)) << "this machine has no digitizer";
}

TEST_F(TouchDriver, RegistersTheWindowAndUnregistersOnDestruction) {
  ASSERT_TRUE(windowsystem::startWindowSystem());
  {
    windowsystem::Window window;
    ASSERT_TRUE(window.create(300, 200, 200, 100, 16));
    uint32_t handlers = windowsystem::getHandlerCount();
    {
      // The inner block destroys the driver while the window still exists, so the unregister call
      // and the removed message handler can be checked before the window goes.
      DriverWin32 driver(&window, &kFakes);
      EXPECT_EQ(1, fake.registers);
      EXPECT_EQ(handlers + 1, windowsystem::getHandlerCount());
      // Screen pixels to client pixels: the client starts at 300, 200.
      fake.pending = {record(1, 31234, 20599, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY)};
      // SendMessageW returns only after the window has handled the message, so the touch can be
      // read on the next line.
      SendMessageW(static_cast<HWND>(window.getHandle()), WM_TOUCH, 1, 0x99);
      // 31234 is pixel 312 and 20599 is pixel 205. Less the client origin of 300, 200 that leaves
      // 12, 5.
      EXPECT_EQ(12, getTouch(0).x);
      EXPECT_EQ(5, getTouch(0).y);
    }
    EXPECT_EQ(1, fake.unregisters);
    EXPECT_EQ(handlers, windowsystem::getHandlerCount());
  }
  windowsystem::stopWindowSystem();
}

TEST_F(TouchDriver, PrimaryTouchTakesSlotZeroAndMovesTheMouse) {
  DriverWin32 driver(nullptr, &kFakes);
  fake.pending = {record(1, 100, 200, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY),
                  record(7, 12345, -150, TOUCHEVENTF_DOWN)};
  EXPECT_TRUE(deliver(driver));
  EXPECT_EQ(1, driver.getSlotId(0));
  EXPECT_EQ(7, driver.getSlotId(1)) << "the first free slot";
  // Hundredths of a pixel, truncated toward zero; no window, no conversion.
  EXPECT_EQ(123, getTouch(1).x);
  EXPECT_EQ(-1, getTouch(1).y);
  EXPECT_EQ(kDown, getTouch(1).state);
  EXPECT_EQ(1, fake.closes);
  // A primary touch goes to slot 0 even when another slot holds its id.
  fake.pending = {record(7, 5000, 6000, TOUCHEVENTF_MOVE | TOUCHEVENTF_PRIMARY)};
  EXPECT_TRUE(deliver(driver));
  EXPECT_EQ(7, driver.getSlotId(0));
  EXPECT_EQ(50, getTouch(0).x);
  EXPECT_EQ(60, getTouch(0).y);
  // Slot 0 stood at pixel 1 under id 1. The move to 50 is measured from there although the slot
  // now belongs to id 7, because the record is a move and not a new touch.
  EXPECT_EQ(49, getTouch(0).dx);
  EXPECT_EQ(kMoved, getTouch(0).state);
  EXPECT_EQ(123, getTouch(1).x) << "the other slot is untouched";
  ASSERT_FALSE(mouse.cursor.empty());
  EXPECT_EQ((Point{50, 60}), mouse.cursor.back()) << "the system cursor follows the finger";
  EXPECT_EQ((Point{50, 60}), mouse::getPosition());
}

TEST_F(TouchDriver, TheEleventhTouchIsIgnored) {
  DriverWin32 driver(nullptr, &kFakes);
  // Together with the loop this makes eleven records, ids 100 to 110, for ten slots. The buffer
  // holds 16, so all of them are read and the last fails only for want of a slot.
  fake.pending.push_back(record(100, 0, 0, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY));
  for (DWORD id = 101; id <= 110; ++id) {
    fake.pending.push_back(record(id, LONG(id) * 100, 0, TOUCHEVENTF_DOWN));
  }
  EXPECT_TRUE(deliver(driver));
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    EXPECT_EQ(int32_t(100 + slot), driver.getSlotId(slot)) << slot;
    // Id 103 sits in slot 3 at 10300 / 100 = 103. Slot 0 is the exception, as its record was made
    // with x = 0.
    EXPECT_EQ(int32_t(100 + slot) * (slot ? 1 : 0), getTouch(slot).x) << slot;
  }
  // A known id keeps its slot; the eleventh touch still finds none.
  fake.pending = {record(105, 7700, 0, TOUCHEVENTF_MOVE), record(110, 9900, 0, TOUCHEVENTF_MOVE)};
  deliver(driver);
  EXPECT_EQ(77, getTouch(5).x);
  // Id 105 is found in slot 5, where it stood at pixel 105: 77 - 105 = -28.
  EXPECT_EQ(-28, getTouch(5).dx);
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) EXPECT_NE(99, getTouch(slot).x) << slot;
}

TEST_F(TouchDriver, SlotsAreFreedOneFrameAfterTheTouchWentUp) {
  DriverWin32 driver(nullptr, &kFakes);
  fake.pending = {record(1, 1000, 1000, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY),
                  record(2, 2000, 2000, TOUCHEVENTF_DOWN | TOUCHEVENTF_UP)};
  deliver(driver);
  EXPECT_EQ(kDown, getTouch(1).state) << "down wins over up in one record";
  fake.pending = {record(2, 2000, 2000, TOUCHEVENTF_UP)};
  deliver(driver);
  EXPECT_EQ(kUp, getTouch(1).state);
  // The update sets the touch state to kNone but does not reach the driver's own table of ids. The
  // next message frees the slot first and then hands it to id 3, which therefore starts without a
  // delta.
  input::update(0.016f);
  EXPECT_EQ(kNone, getTouch(1).state);
  EXPECT_EQ(2, driver.getSlotId(1)) << "freed only by the next message";
  fake.pending = {record(3, 3000, 3000, TOUCHEVENTF_DOWN)};
  deliver(driver);
  EXPECT_EQ(3, driver.getSlotId(1));
  EXPECT_EQ(30, getTouch(1).x);
  EXPECT_EQ(0, getTouch(1).dx) << "a new touch in a free slot has no delta";
}

// A message may announce more records than the digitizer delivers at most: the
// driver reads only what its buffer holds.
TEST_F(TouchDriver, ReadsNoMoreRecordsThanTheBufferHolds) {
  fake.maximumTouches = 2;
  DriverWin32 driver(nullptr, &kFakes);
  ASSERT_EQ(2u, driver.getCapacity());
  fake.pending = {record(1, 100, 100, TOUCHEVENTF_DOWN), record(2, 200, 200, TOUCHEVENTF_DOWN)};
  // Announces 65535 records while the buffer has room for two. The driver must ask for two, or the
  // read would write past the end of the buffer.
  EXPECT_TRUE(deliver(driver, 0xFFFF));
  EXPECT_EQ(2u, fake.askedCount);
  // Neither record is marked primary, so even slot 0 goes to whichever touch comes first.
  EXPECT_EQ(1, driver.getSlotId(0));
  EXPECT_EQ(2, driver.getSlotId(1));
  EXPECT_EQ(-1, driver.getSlotId(2));
}

TEST_F(TouchDriver, AFailedReadChangesNothingButClosesTheHandle) {
  DriverWin32 driver(nullptr, &kFakes);
  fake.readWorks = false;
  fake.pending = {record(1, 100, 100, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY)};
  // The message counts as handled even when the read fails, and the handle is closed all the same.
  EXPECT_TRUE(deliver(driver));
  EXPECT_EQ(kNone, getTouch(0).state);
  EXPECT_EQ(-1, driver.getSlotId(0));
  EXPECT_EQ(1, fake.closes);
  windowsystem::MessageRecord other{nullptr, WM_MOUSEMOVE, 0, 0};
  windowsystem::WindowMessage m{&other, 0};
  // A message other than WM_TOUCH is refused, which leaves it to other handlers.
  EXPECT_FALSE(driver.handleMessage(m));
}

}  // namespace
}  // namespace kavrion::input::touchscreen
