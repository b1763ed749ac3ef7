// The XInput and WinMM pad drivers over tables of fake system functions (the test
// machine has no pad), and the driver factory on the real system.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "kavrion/input/GamePadDriverWin32.h"
#include "kavrion/input/GamePadDriverXInputWin32.h"

namespace kavrion::input::gamepad {
namespace {

// --- XInput ------------------------------------------------------------------

struct FakeXInput {
  // Indexed by the user number, 0 to 3. A state is handed out only while the matching connected
  // flag is set.
  XINPUT_STATE states[4] = {};
  bool connected[4] = {};
  int enables = 0, disables = 0, capabilityReads = 0;
};

// The system functions have no argument for a context, so the fakes can reach their state only
// through a global. SetUp replaces it before each test.
FakeXInput xi;

// Both operands are int variables, so the conditional yields the chosen counter itself and the
// increment changes it in place.
void WINAPI fakeEnable(BOOL on) { ++(on ? xi.enables : xi.disables); }
DWORD WINAPI fakeGetState(DWORD user, XINPUT_STATE* state) {
  // The range test comes first, because a user number of 4 or more would read past the arrays.
  if (user >= 4 || !xi.connected[user]) return ERROR_DEVICE_NOT_CONNECTED;
  *state = xi.states[user];
  return ERROR_SUCCESS;
}
// Only the flags and the number of calls are checked. The structure is left unwritten, so no test
// may rely on its contents.
DWORD WINAPI fakeGetCapabilities(DWORD, DWORD flags, XINPUT_CAPABILITIES*) {
  EXPECT_EQ(DWORD(XINPUT_FLAG_GAMEPAD), flags);
  ++xi.capabilityReads;
  return ERROR_SUCCESS;
}

const XInputFunctions kXInputFakes{fakeEnable, fakeGetState, fakeGetCapabilities};

class PadDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both the fake and the input system's pads are global; without this, buttons and flags of one
    // test would reach the next.
    xi = FakeXInput{};
    resetPads();
  }
  // One input frame: the pad lists are emptied, then the driver polls.
  static void frame(Driver& driver, float dt = 0.016f) {
    // The emptying has to come before the poll, or the events just queued would be gone when the
    // test reads them. It gets no time; the whole step goes to the driver.
    update(0.0f);
    driver.update(dt);
  }
};

using XInputDriver = PadDrivers;

// Each axis is tested by itself: 7849 is kept and 7848 becomes 0. The vertical sign is turned
// round, so up is negative. -32768 / 32767 lies just below -1 and is held at -1.
TEST_F(XInputDriver, SticksKeepTheirThresholdAndNormalise) {
  DriverXInput driver(&kXInputFakes);
  xi.connected[0] = true;
  struct Case {
    SHORT x, y;
    float outX, outY;
  };
  const float k = 1.0f / 32767.0f;
  const Case cases[] = {
      {5000, 5000, 0.0f, 0.0f},      {8000, 0, 8000 * k, 0.0f},
      {8000, 3000, 8000 * k, 0.0f},  // 3000 / 32767 lies inside the dead zone
      {0, 7849, 0.0f, -7849 * k},    {7848, -7848, 0.0f, 0.0f},
      {-32768, 32767, -1.0f, -1.0f}, {0, -20000, 0.0f, 20000 * k},
  };
  for (const Case& c : cases) {
    // Both sticks get the same values, which shows that they share one threshold.
    xi.states[0].Gamepad.sThumbLX = c.x;
    xi.states[0].Gamepad.sThumbLY = c.y;
    xi.states[0].Gamepad.sThumbRX = c.x;
    xi.states[0].Gamepad.sThumbRY = c.y;
    frame(driver);
    EXPECT_FLOAT_EQ(c.outX, getLeftStick().x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(c.outY, getLeftStick().y) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(c.outX, getRightStick().x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(c.outY, getRightStick().y) << c.x << "," << c.y;
  }
  // A kept axis is its plain share of the full range. Rescaling from the edge of the dead zone
  // would give (8000 - 7849) / (32767 - 7849), about 0.006, instead.
  EXPECT_NEAR(0.2441f, 8000 * k, 1e-4f);
}

// Each axis is -0.8, 0 or 0.8 and a diagonal is not shortened. When opposite bits are set
// together, left wins over right and up over down.
TEST_F(XInputDriver, DirectionPadBitsGiveScaledDirections) {
  DriverXInput driver(&kXInputFakes);
  xi.connected[0] = true;
  struct Case {
    WORD bits;
    float x, y;
  };
  const Case cases[] = {
      {XINPUT_GAMEPAD_DPAD_LEFT, -0.8f, 0.0f},
      {XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_DPAD_DOWN, 0.8f, 0.8f},
      {XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_DPAD_RIGHT, -0.8f, 0.0f},
      {XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_DOWN, 0.0f, -0.8f},
      {0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    xi.states[0].Gamepad.wButtons = c.bits;
    frame(driver);
    EXPECT_FLOAT_EQ(c.x, getDirectionPad().x) << c.bits;
    EXPECT_FLOAT_EQ(c.y, getDirectionPad().y) << c.bits;
  }
}

// An event code is the button number, with 0x80 added for a press. Releasing button 0 gives the
// code 0x00, a real event, which is why each step also states its count.
TEST_F(XInputDriver, ButtonChangesBecomeEvents) {
  DriverXInput driver(&kXInputFakes);
  xi.connected[0] = true;
  xi.connected[2] = true;
  struct Step {
    WORD buttons;
    uint32_t codes[3];
    uint32_t count;
  };
  // The steps build on each other: events come from the difference to the step before, so the
  // order of the rows matters. The fourth repeats the third and gives none.
  const Step steps[] = {
      {XINPUT_GAMEPAD_A, {0x80}, 1},
      {XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START, {0x87}, 1},
      {XINPUT_GAMEPAD_START, {0x00}, 1},
      {XINPUT_GAMEPAD_START, {}, 0},
      // In button order: back pressed, start released, right stick pressed.
      {XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_RIGHT_THUMB, {0x86, 0x07, 0x89}, 3},
      {XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_RIGHT_THUMB,
       {0x82, 0x83}, 2},
  };
  for (const Step& s : steps) {
    xi.states[0].Gamepad.wButtons = s.buttons;
    frame(driver);
    const Pad* pad = getPad(0);
    ASSERT_EQ(s.count, pad->eventCount) << s.buttons;
    for (uint32_t i = 0; i < s.count; ++i) EXPECT_EQ(s.codes[i], pad->events[i]) << s.buttons;
  }
  // Held at the end are X (2), Y (3), back (6) and right stick (9); the bit positions are the
  // button numbers of the events.
  EXPECT_EQ((1u << 2) | (1u << 3) | (1u << 6) | (1u << 9), getPad(0)->buttons);
  EXPECT_EQ(0u, getPad(2)->eventCount);
  xi.states[2].Gamepad.wButtons = XINPUT_GAMEPAD_LEFT_SHOULDER;
  frame(driver);
  EXPECT_EQ(0x84, getPad(2)->events[0]) << "each pad has its own queue";
  EXPECT_FALSE(hasEvent(0x84)) << "the accessors read pad 0";
  // Seven frames ran with two pads connected, so a read in each frame would have given far more.
  EXPECT_EQ(2, xi.capabilityReads) << "capabilities are read when a pad appears";
}

TEST_F(XInputDriver, ConnectedFlagsFollowAtTheRescan) {
  {
    DriverXInput driver(&kXInputFakes);
    EXPECT_EQ(nullptr, driver.getLastError());
    EXPECT_EQ(1, xi.enables);
    xi.connected[1] = true;
    // Half a second is less than the rescan interval, so only the driver's own flag changes in
    // this poll.
    frame(driver, 0.5f);
    EXPECT_TRUE(driver.isPadConnected(1));
    EXPECT_FALSE(isConnected(1)) << "the input system's flag waits for the rescan";
    // 0.5 + 0.6 = 1.1 seconds passes the one-second mark, and the rescan copies the flag to the
    // input system.
    frame(driver, 0.6f);
    EXPECT_TRUE(isConnected(1));
    xi.connected[1] = false;
    frame(driver, 0.5f);
    EXPECT_FALSE(driver.isPadConnected(1));
    EXPECT_TRUE(isConnected(1));
    frame(driver, 0.6f);
    EXPECT_FALSE(isConnected(1)) << "unplugged: cleared within a second";
  }
  // The block above ended the driver's life, and its destructor switched XInput off exactly once.
  EXPECT_EQ(1, xi.disables);
}

TEST_F(XInputDriver, AMissingFunctionMakesTheDriverInvalid) {
  for (int missing = 0; missing < 3; ++missing) {
    // A fresh copy in each pass, so only one function is missing at a time.
    XInputFunctions table = kXInputFakes;
    if (missing == 0) table.enable = nullptr;
    if (missing == 1) table.getState = nullptr;
    if (missing == 2) table.getCapabilities = nullptr;
    DriverXInput driver(&table);
    EXPECT_STREQ("Invalid xinput.dll.", driver.getLastError()) << missing;
  }
  // Two of the tables still had a working enable function; it was not called, so the whole table
  // is checked before first use.
  EXPECT_EQ(0, xi.enables);
}

// --- WinMM joysticks -----------------------------------------------------------

struct FakeJoystick {
  JOYINFOEX position{};
  JOYCAPSW caps{};
  // Clearing this makes position reads fail while the capabilities can still be read, like a stick
  // pulled out after it was found.
  bool present = true;
};

struct FakeWinMM {
  // The number of ids the system offers, not of sticks present; ids without a map entry report as
  // unplugged.
  UINT slots = 16;
  std::map<UINT, FakeJoystick> joysticks;
};

FakeWinMM mm;

UINT WINAPI fakeNumDevs() { return mm.slots; }
MMRESULT WINAPI fakePosEx(UINT id, LPJOYINFOEX info) {
  auto it = mm.joysticks.find(id);
  if (it == mm.joysticks.end() || !it->second.present) return JOYERR_UNPLUGGED;
  // JOYINFOEX has 13 fields of 4 bytes, 52 in all. The copy below overwrites size and flags with
  // zeros, so a driver that reuses the structure must fill in both again before each call.
  EXPECT_EQ(52u, info->dwSize);
  EXPECT_EQ(DWORD(JOY_RETURNALL), info->dwFlags);
  *info = it->second.position;
  return JOYERR_NOERROR;
}
MMRESULT WINAPI fakeDevCaps(UINT_PTR id, LPJOYCAPSW caps, UINT size) {
  auto it = mm.joysticks.find(UINT(id));
  if (it == mm.joysticks.end() || size != sizeof(JOYCAPSW)) return MMSYSERR_NODRIVER;
  *caps = it->second.caps;
  return JOYERR_NOERROR;
}

const JoystickFunctions kWinMMFakes{fakeNumDevs, fakePosEx, fakeDevCaps};

// Builds a stick at rest: 32767 is the middle of 0 to 65535, and 0xFFFF is the centred point of
// view.
FakeJoystick stick(WORD caps, UINT buttons) {
  FakeJoystick j;
  j.caps.wXmin = j.caps.wYmin = j.caps.wUmin = j.caps.wRmin = 0;
  j.caps.wXmax = j.caps.wYmax = j.caps.wUmax = j.caps.wRmax = 65535;
  j.caps.wCaps = caps;
  j.caps.wMaxButtons = buttons;
  j.position.dwXpos = j.position.dwYpos = j.position.dwUpos = j.position.dwRpos = 32767;
  j.position.dwPOV = 0xFFFF;
  return j;
}

class JoystickDriver : public PadDrivers {
 protected:
  void SetUp() override {
    PadDrivers::SetUp();
    mm = FakeWinMM{};
  }
};

// The constructor already scans. The place in the attached list is the pad number, so ids 2 and 5
// become pads 0 and 1.
TEST_F(JoystickDriver, ScansAttachUpToTheCapacityAndDropOneLostPerScan) {
  mm.joysticks[2] = stick(0, 4);
  mm.joysticks[5] = stick(0, 4);
  DriverWin32 driver(&kWinMMFakes);
  EXPECT_EQ(nullptr, driver.getLastError());
  EXPECT_EQ(4u, driver.getCapacity());
  ASSERT_EQ(2u, driver.getAttachedCount());
  EXPECT_EQ(2u, driver.getAttachedId(0));
  EXPECT_EQ(5u, driver.getAttachedId(1));
  EXPECT_TRUE(isConnected(1));
  EXPECT_FALSE(isConnected(2));
  for (UINT id : {7u, 8u, 9u}) mm.joysticks[id] = stick(0, 4);
  // 2, 5, 7 and 8 fill the four places, and 9 has to wait.
  EXPECT_EQ(4u, driver.scanDevices()) << "the first four only";
  mm.joysticks[2].present = false;
  mm.joysticks[5].present = false;
  // Id 2 leaves and 9 joins, so the list is 5, 7, 8, 9. Id 5 is gone too but keeps its place until
  // the next scan.
  EXPECT_EQ(4u, driver.scanDevices()) << "one dropped, 9 takes the free place";
  EXPECT_EQ(5u, driver.getAttachedId(0));
  EXPECT_EQ(3u, driver.scanDevices());
  EXPECT_FALSE(isConnected(3));

  mm = FakeWinMM{};
  // With fewer than four ids offered, the capacity is the number of ids.
  mm.slots = 2;
  for (UINT id : {0u, 1u}) mm.joysticks[id] = stick(0, 4);
  DriverWin32 small(&kWinMMFakes);
  EXPECT_EQ(2u, small.getCapacity());
  EXPECT_EQ(2u, small.getAttachedCount());
}

TEST_F(JoystickDriver, AxesOnlyWhenAnnouncedAndWithinTheirRange) {
  mm.joysticks[0] = stick(0, 4);
  FakeJoystick& j = mm.joysticks[0];
  j.position.dwXpos = 65535;
  j.position.dwYpos = 0;
  j.position.dwUpos = 65535;
  j.position.dwRpos = 0;
  j.position.dwPOV = 9000;
  DriverWin32 driver(&kWinMMFakes);
  frame(driver);
  EXPECT_FLOAT_EQ(1.0f, getLeftStick().x);
  EXPECT_FLOAT_EQ(-1.0f, getLeftStick().y);
  // The position is at its maximum, so the 0 can come only from the missing capability bit.
  EXPECT_EQ(0.0f, getRightStick().x) << "no U axis announced";
  EXPECT_EQ(0.0f, getRightStick().y) << "no R axis announced";
  EXPECT_EQ(0.0f, getDirectionPad().x) << "no point of view announced";
  mm.joysticks[0].caps.wCaps = JOYCAPS_HASU | JOYCAPS_HASR | JOYCAPS_HASPOV;
  // The capabilities have changed, so the test builds a new driver, which finds them in its own
  // first scan.
  DriverWin32 announced(&kWinMMFakes);
  frame(announced);
  EXPECT_FLOAT_EQ(1.0f, getRightStick().x);
  EXPECT_FLOAT_EQ(-1.0f, getRightStick().y);
  EXPECT_FLOAT_EQ(0.8f, getDirectionPad().x);

  struct Case {
    DWORD position;
    UINT minimum, maximum;
    float value;
  };
  // The range maps to -1 to 1: 750 of 1000 gives 2 x 0.75 - 1 = 0.5. Positions outside are held at
  // the ends, and an empty or reversed range gives 0 instead of a division by zero.
  const Case cases[] = {
      {0, 0, 65535, -1.0f},     {65535, 0, 65535, 1.0f},  {500, 0, 1000, 0.0f},
      {750, 0, 1000, 0.5f},     {100, 100, 100, 0.0f},    {50, 100, 20, 0.0f},
      {90000, 0, 1000, 1.0f},   {10, 100, 200, -1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.value, DriverWin32::axis(c.position, c.minimum, c.maximum))
        << c.position << " in " << c.minimum << ".." << c.maximum;
  }
}

// Angles are in hundredths of a degree, so 9000 is a quarter turn and points right. Both 16-bit
// and 32-bit forms of "centred" give no direction.
TEST_F(JoystickDriver, PointOfViewGivesTheDirectionFromUpClockwise) {
  struct Case {
    DWORD value;
    float x, y;
  };
  const Case cases[] = {
      {0, 0.0f, -1.0f},     {9000, 1.0f, 0.0f},  {18000, 0.0f, 1.0f},
      {27000, -1.0f, 0.0f}, {0xFFFF, 0.0f, 0.0f}, {0xFFFFFFFF, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Vector2 v = DriverWin32::pointOfView(c.value);
    // Sine and cosine of these angles need not come out as exact zeros, hence the tolerance.
    EXPECT_NEAR(c.x, v.x, 1e-5f) << c.value;
    EXPECT_NEAR(c.y, v.y, 1e-5f) << c.value;
  }
  mm.joysticks[0] = stick(JOYCAPS_HASPOV, 4);
  mm.joysticks[0].position.dwPOV = 27000;
  DriverWin32 driver(&kWinMMFakes);
  frame(driver);
  EXPECT_FLOAT_EQ(-0.8f, getDirectionPad().x);
  EXPECT_EQ(0.0f, getDirectionPad().y);
}

// Bits 0 to 4 keep their number and from bit 5 on 5 is added: bit 5 becomes 10 and bit 31 becomes
// 36. Numbers 5 to 9 thus keep their XInput meaning.
TEST_F(JoystickDriver, ButtonsFromFiveOnSkipTheXInputNumbers) {
  mm.joysticks[0] = stick(0, 32);
  DriverWin32 driver(&kWinMMFakes);
  struct Step {
    DWORD buttons;
    uint32_t code;
  };
  const Step steps[] = {
      {1u << 0, 0x80},                  {1u << 0 | 1u << 4, 0x84},
      {1u << 4, 0x00},                  {1u << 4 | 1u << 5, 0x80 + 10},
      {1u << 4 | 1u << 5 | 1u << 31, 0x80 + 36},
  };
  for (const Step& s : steps) {
    mm.joysticks[0].position.dwButtons = s.buttons;
    frame(driver);
    ASSERT_EQ(1u, getPad(0)->eventCount) << s.buttons;
    EXPECT_EQ(s.code, getPad(0)->events[0]) << s.buttons;
  }
  // The button mask has 32 bits, so 36 appears only as an event.
  EXPECT_EQ((1u << 4) | (1u << 10), getPad(0)->buttons) << "button 36 has no bit";
  EXPECT_EQ(10u, DriverWin32::buttonNumber(5));

  mm.joysticks[0] = stick(0, 6);
  DriverWin32 six(&kWinMMFakes);
  // The buttons held above must not add releases to the count of the next frame.
  resetPads();
  six.scanDevices();
  // Six buttons are bits 0 to 5, so bit 6 is dropped and only button 1 gives an event.
  mm.joysticks[0].position.dwButtons = 1u << 6 | 1u << 1;
  frame(six);
  ASSERT_EQ(1u, getPad(0)->eventCount) << "buttons beyond the announced count are ignored";
  EXPECT_EQ(0x81, getPad(0)->events[0]);
}

TEST(GamePadFactory, PicksXInputOnThisSystem) {
  Driver* driver = createDriver();
  ASSERT_NE(nullptr, driver) << "XInput 1.3 loads under the test system";
  EXPECT_NE(nullptr, dynamic_cast<DriverXInput*>(driver));
  EXPECT_EQ(nullptr, driver->getLastError());
  // Two seconds is more than the rescan interval, so the connected flags have been refreshed when
  // they are read.
  driver->update(2.0f);
  EXPECT_FALSE(isConnected(0)) << "no pad on the test machine";
  driver->release();
  DriverWin32 winmm;
  EXPECT_EQ(nullptr, winmm.getLastError());
}

}  // namespace
}  // namespace kavrion::input::gamepad
