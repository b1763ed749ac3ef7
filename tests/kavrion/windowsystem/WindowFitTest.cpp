// The placement rule of the game window, the orientation rule of a monitor and the
// message-handler registry: portable rules, no window needed.
#include <gtest/gtest.h>

#include <vector>

#include "kavrion/core/Limits.h"
#include "kavrion/windowsystem/HandlerRegistry.h"
#include "kavrion/windowsystem/MonitorInfo.h"
#include "kavrion/windowsystem/WindowFit.h"

namespace kavrion::windowsystem {
namespace {

// Covers three rules of the window code that can be run with plain numbers and addresses.
// fitClient turns monitor, work area and frame size into a client rectangle, and orientationOf
// turns a screen's shape and rotation into an orientation flag. The handler registry is shared by
// the whole process, so its tests use a fixture that empties it around each one. There, Recorder
// objects log their ids into one list, which shows who was offered a message and in what order.
struct FitCase {
  const char* what;
  bool fullscreen;
  // Edges are left, top, right, bottom in desktop coordinates, not sizes: {1920, 0, 3286, 768} is
  // a 1366 x 768 monitor to the right of another.
  Rect monitor, work;
  int32_t frameWidth, frameHeight;
  ClientPlacement expected;
};

TEST(WindowFit, PlacesTheClientByMode) {
  // The frame is taken off the work area first. In the first case 1280 x 720 less 16 x 39 leaves
  // 1264 x 681, too small for 1366 x 768; height limits, so 681 drops to the even 680 and the
  // width becomes 1210. Centring the client gives x = (1280 - 1210) / 2 = 35 and y = 20. In the
  // portrait case width limits: 768 - 16 = 752, which gives a height of 422. Full screen ignores
  // both work area and frame.
  const FitCase cases[] = {
      {"work area too small: largest even size of the design aspect", false,
       {0, 0, 1280, 720}, {0, 0, 1280, 720}, 16, 39, {35, 20, 1210, 680}},
      {"wanted size fits: used as is, centred", false,
       {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 16, 39, {277, 136, 1366, 768}},
      {"work area offset by a taskbar on top", false,
       {0, 0, 1920, 1080}, {0, 40, 1920, 1080}, 16, 39, {277, 176, 1366, 768}},
      {"a design-sized screen leaves room for no frame", false,
       {0, 0, 1366, 768}, {0, 0, 1366, 768}, 8, 31, {28, 16, 1310, 736}},
      {"portrait work area: the width limits", false,
       {0, 0, 768, 1366}, {0, 0, 768, 1366}, 16, 39, {8, 472, 752, 422}},
      {"full screen: the monitor rectangle", true,
       {1920, 0, 3286, 768}, {1920, 0, 3286, 728}, 16, 39, {1920, 0, 1366, 768}},
  };
  for (const FitCase& c : cases) {
    ClientPlacement p =
        fitClient(c.fullscreen, c.monitor, c.work, c.frameWidth, c.frameHeight, 1366, 768);
    EXPECT_EQ(c.expected.x, p.x) << c.what;
    EXPECT_EQ(c.expected.y, p.y) << c.what;
    EXPECT_EQ(c.expected.width, p.width) << c.what;
    EXPECT_EQ(c.expected.height, p.height) << c.what;
  }
}

TEST(MonitorOrientation, FollowsShapeAndRotation) {
  struct Case {
    int32_t width, height;
    bool settings;
    uint32_t degrees;
    int32_t expected;
  };
  // Shape decides between landscape and portrait, and the rotation adds the flipped variants.
  // Without display settings the degrees are ignored, so 768 x 1366 at 270 is plain portrait. A
  // square counts as landscape.
  const Case cases[] = {
      {1366, 768, true, 0, kLandscape},       {1366, 768, true, 180, kLandscapeFlipped},
      {768, 1366, true, 90, kPortrait},        {768, 1366, true, 270, kPortraitFlipped},
      {768, 1366, false, 270, kPortrait},      {1366, 768, false, 180, kLandscape},
      {1000, 1000, true, 0, kLandscape},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, orientationOf(c.width, c.height, c.settings, c.degrees))
        << c.width << "x" << c.height << " at " << c.degrees;
  }
  // The game accepts landscape either way round.
  const int32_t mask = kLandscape | kLandscapeFlipped;
  // Orientations are bit flags, so one is acceptable when no bit is left after removing the mask.
  EXPECT_EQ(0, kLandscapeFlipped & ~mask);
  EXPECT_NE(0, kPortrait & ~mask);
  EXPECT_NE(0, kPortraitFlipped & ~mask);
}

// Records the order in which handlers see a message; handles it when told to.
struct Recorder : WindowMessagesHandler {
  Recorder(int id, bool handles, std::vector<int>* seen) : id(id), handles(handles), seen(seen) {}
  bool handleMessage(WindowMessage& m) override {
    seen->push_back(id);
    // Only a handler that claims the message writes the result, so the id left in it names the one
    // that answered.
    if (handles) m.result = id;
    return handles;
  }
  int id;
  bool handles;
  // Borrowed, and shared by several recorders so that their calls land in one sequence. It must
  // outlive them.
  std::vector<int>* seen;
};

class HandlerRegistryTest : public ::testing::Test {
 protected:
  // The registry keeps plain pointers to recorders that are locals of a test body. Clearing it on
  // both sides keeps one test's entries out of the next.
  void SetUp() override { clearHandlers(); }
  void TearDown() override { clearHandlers(); }
  std::vector<int> seen;
  // Only the addresses matter, as keys that tell the two windows apart.
  int windowA = 0, windowB = 0;  // stand-ins for two window handles
};

TEST_F(HandlerRegistryTest, RefusesNullsAndAFullTableAcceptsRepeats) {
  Recorder r(1, false, &seen);
  EXPECT_FALSE(registerHandler(nullptr, &r));
  EXPECT_FALSE(registerHandler(&windowA, nullptr));
  EXPECT_TRUE(registerHandler(&windowA, &r));
  // A repeat reports success without taking a second slot, hence the count of 1.
  EXPECT_TRUE(registerHandler(&windowA, &r));
  EXPECT_EQ(1u, getHandlerCount());
  // Sized once, so the element addresses given to the registry stay valid. One slot is already
  // taken by r, so the loop adds one fewer than the limit and the last element is the one that
  // finds the table full.
  std::vector<Recorder> more(limits::kMaxWindowHandlers, Recorder(2, false, &seen));
  for (uint32_t i = 0; i + 1 < limits::kMaxWindowHandlers; ++i) {
    EXPECT_TRUE(registerHandler(&windowB, &more[i]));
  }
  EXPECT_FALSE(registerHandler(&windowB, &more.back()));
  EXPECT_EQ(limits::kMaxWindowHandlers, getHandlerCount());
  EXPECT_FALSE(unregisterHandler(&more.back()));
}

TEST_F(HandlerRegistryTest, OffersEveryHandlerOfTheWindowInOrder) {
  Recorder first(1, false, &seen), second(2, true, &seen), third(3, false, &seen),
      other(4, true, &seen);
  registerHandler(&windowA, &first);
  registerHandler(&windowB, &other);
  registerHandler(&windowA, &second);
  registerHandler(&windowA, &third);
  MessageRecord record{&windowA, 0x0100, 0, 0};
  WindowMessage m{&record};
  // A handler that claims the message does not stop the round: the third still sees it after the
  // second has answered, and its refusal leaves both the true return and the result of 2 in place.
  // The handler of the other window is skipped.
  EXPECT_TRUE(dispatchMessage(m));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), seen);
  EXPECT_EQ(2, m.result);

  seen.clear();
  EXPECT_TRUE(unregisterHandler(&second));
  WindowMessage again{&record};
  // Removing the second keeps the order of the rest, and with nobody claiming the message the
  // dispatch returns false.
  EXPECT_FALSE(dispatchMessage(again));
  EXPECT_EQ((std::vector<int>{1, 3}), seen);
}

}  // namespace
}  // namespace kavrion::windowsystem
