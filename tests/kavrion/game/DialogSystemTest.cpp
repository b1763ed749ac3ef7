// The dialog system over the localised table and a recording presenter: keys by
// speaker and mood in table order, stepping on injected input, not-ready frames,
// and keys that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "support/MemoryTestFile.h"

namespace kavrion::game::strategy {
namespace {

// The position in this table is the speaker number handed to the presenter, so reordering it
// changes the expected lines below. Its length has to match the 17 given to setTables.
const char* const kSpeakers[] = {
    "leader", "luche_zara", "indi_ana",   "fimi_am",     "podha_lim",    "indus",
    "bandit", "ghost",      "aukele_nui", "kuhana_miru", "makea_tutara", "miru",
    "namaka", "vergi_liy",  "lampman",    "wizard",      "giant"};
// The position is the mood number. A key without a mood also reports 0, the same number as
// "normal".
const char* const kMoods[] = {"normal", "evil", "wonder"};

// Showing a line makes the presenter active and closing makes it inactive. The dialog steps only
// while it is active and ready, and a test sets the second flag itself.
class RecordingPresenter : public DialogSystemPresenter {
 public:
  void showLine(int32_t speaker, int32_t mood, const char* key, const char* text) override {
    lines.push_back(std::to_string(speaker) + " " + std::to_string(mood) + " " + key + " " + text);
    active = true;
  }
  void close() override {
    lines.push_back("close");
    active = false;
  }
  bool isActive() override { return active; }
  bool isReady() override { return ready; }
  void update(float) override { ++updates; }
  void draw() override { ++draws; }

  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

  std::vector<std::string> lines;
  bool active = false;
  bool ready = true;
  int updates = 0;
  int draws = 0;
};

using Lines = std::vector<std::string>;

enum Advance { kEnter, kEscape, kLeftPress, kPadA, kPadStart };

// Pushes one press into the queue of its device. The keyboard takes key codes, 0x0D for Enter and
// 0x1B for Escape.
void inject(Advance input) {
  switch (input) {
    case kEnter: input::keyboard::pushKeyEvent(0x0D, true); break;
    case kEscape: input::keyboard::pushKeyEvent(0x1B, true); break;
    case kLeftPress: input::mouse::pushButtonEvent(0, input::mouse::kPressed); break;
    case kPadA:
      input::gamepad::pushEvent(0, input::gamepad::kButtonA, input::gamepad::kButtonPressed);
      break;
    case kPadStart:
      input::gamepad::pushEvent(0, input::gamepad::kButtonStart, input::gamepad::kButtonPressed);
      break;
  }
}

// The queues belong to the input modules and not to a test, so they are emptied before and after
// each one.
void clearInput() {
  input::keyboard::clear();
  input::mouse::reset();
  input::gamepad::resetPads();
}

class DialogSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearInput();
    load(
        "intro01_leader_normal;Welcome ashore.\n"
        "intro02_miru;The tide is turning.\n"
        "intro03_leader_evil;Then we sail at dawn.\n"
        "long07_giant;Seventh.\n"
        "long10_giant;Tenth.\n"
        "long100_giant;Hundredth.\n"
        "pier01_kuhana_miru;Longer name first.\n"
        "pier02_wizard_wonder;A lantern!\n");
    dialog.setTables(kSpeakers, 17, kMoods, 3);
    dialog.setPresenter(&presenter);
  }
  // The loaded table is shared by the whole program, so it is unloaded before the next test.
  void TearDown() override {
    localization::unload();
    clearInput();
  }

  // The rows are given without the header, which is added here and names the EN column. A failed
  // ASSERT returns from this function only, not from the test that called it.
  static void load(const std::string& rows) {
    test::MemoryTestFile file("LANG_ID;EN\n" + rows);
    CsvTable table;
    ASSERT_TRUE(table.loadFromFile(&file));
    ASSERT_TRUE(localization::load(table, "EN"));
  }

  // One frame: the input of the frame, the dialog's update, the input update.
  void frame(std::initializer_list<Advance> inputs) {
    for (Advance a : inputs) inject(a);
    dialog.update(0.016f);
    clearInput();
  }

  DialogSystem dialog;
  RecordingPresenter presenter;
};

TEST_F(DialogSystemTest, ThreeLinesByTheirSpeakersAndMoods) {
  dialog.start("intro");
  EXPECT_EQ(presenter.take(), (Lines{"0 0 intro01_leader_normal Welcome ashore."}));
  EXPECT_EQ(dialog.line, 1);
  frame({kEnter});
  EXPECT_EQ(presenter.take(), (Lines{"11 0 intro02_miru The tide is turning."}));
  // A frame without input leaves the line on screen and does not show it again.
  frame({});
  EXPECT_TRUE(presenter.take().empty());
  frame({kEnter});
  EXPECT_EQ(presenter.take(), (Lines{"0 1 intro03_leader_evil Then we sail at dawn."}));
  frame({kEnter});
  EXPECT_EQ(presenter.take(), (Lines{"close"}));
  EXPECT_TRUE(dialog.prefix.isEmpty());
  EXPECT_EQ(dialog.line, 0);
  EXPECT_EQ(dialog.speaker, 0);
  EXPECT_EQ(dialog.mood, 0);
  frame({kEnter});  // an inactive presenter: nothing
  EXPECT_TRUE(presenter.take().empty());
}

TEST_F(DialogSystemTest, EveryAdvanceInputStepsAndIsTakenOutOfItsQueue) {
  for (Advance a : {kEscape, kLeftPress, kPadA, kPadStart}) {
    dialog.start("intro");
    presenter.take();
    // The input is pushed directly because frame() would empty the queues afterwards and hide
    // whether the dialog took the event.
    inject(a);
    dialog.update(0.016f);
    EXPECT_EQ(dialog.line, 2) << a;
    EXPECT_EQ(input::keyboard::getEventCount(), 0u) << a;
    EXPECT_EQ(input::mouse::getEventCount(), 0u) << a;
    EXPECT_FALSE(input::gamepad::hasEvent(0x80)) << a;
    EXPECT_FALSE(input::gamepad::hasEvent(0x87)) << a;
    clearInput();
    dialog.stop();
  }
}

TEST_F(DialogSystemTest, AllFiveEventsAreTakenForOneStep) {
  dialog.start("intro");
  frame({kEnter, kEscape, kLeftPress, kPadA, kPadStart});
  EXPECT_EQ(dialog.line, 2);
}

TEST_F(DialogSystemTest, OtherInputDoesNotAdvance) {
  dialog.start("intro");
  input::keyboard::pushKeyEvent(0x0D, false);  // Enter released
  input::keyboard::pushKeyEvent(0x20, true);
  input::mouse::pushButtonEvent(1, input::mouse::kPressed);
  input::gamepad::pushEvent(0, input::gamepad::kButtonB, input::gamepad::kButtonPressed);
  dialog.update(0.016f);
  EXPECT_EQ(dialog.line, 1);
  // Both keyboard events are still queued: the dialog takes out only the presses it uses.
  EXPECT_EQ(input::keyboard::getEventCount(), 2u);
}

// While the presenter is not ready it is still updated, but the input waits. Once it is ready, the
// two waiting presses together make a single step.
TEST_F(DialogSystemTest, ANotReadyPresenterLeavesTheEventsQueued) {
  dialog.start("intro");
  presenter.take();
  presenter.ready = false;
  inject(kEnter);
  inject(kPadA);
  dialog.update(0.016f);
  EXPECT_EQ(dialog.line, 1);
  // 0x800D is the queued form of an Enter press, the key code 0x0D with 0x8000 added.
  EXPECT_TRUE(input::keyboard::hasEvent(0x800D));
  EXPECT_TRUE(input::gamepad::hasEvent(0x80));
  EXPECT_TRUE(presenter.take().empty());
  EXPECT_EQ(presenter.updates, 1);
  presenter.ready = true;
  dialog.update(0.016f);
  EXPECT_EQ(dialog.line, 2);
}

// The first line is looked up before anything is changed, so a failed start neither closes the
// running dialog nor moves its line.
TEST_F(DialogSystemTest, AStartWithoutLineOneKeepsTheRunningDialog) {
  dialog.start("intro");
  frame({kEnter});
  presenter.take();
  dialog.start("nothing");
  dialog.start("long");  // line 1 of "long" does not exist either
  EXPECT_STREQ(dialog.prefix.c_str(), "intro");
  EXPECT_EQ(dialog.line, 2);
  EXPECT_TRUE(presenter.take().empty());
  EXPECT_FALSE(dialog.hasDialog("long"));
  EXPECT_TRUE(dialog.hasDialog("intro"));
}

// Numbers below 10 get a leading zero and longer ones are not cut: 7 becomes 07 and 100 stays 100.
// A missing line gives an empty key.
TEST_F(DialogSystemTest, LineNumbersHaveAtLeastTwoDigits) {
  EXPECT_STREQ(dialog.findLineKey("long", 7).c_str(), "long07_giant");
  EXPECT_STREQ(dialog.findLineKey("long", 10).c_str(), "long10_giant");
  EXPECT_STREQ(dialog.findLineKey("long", 100).c_str(), "long100_giant");
  EXPECT_TRUE(dialog.findLineKey("long", 8).isEmpty());
}

TEST_F(DialogSystemTest, SpeakersAreMatchedInTableOrder) {
  // Both lines are taken together at the end, so their order is checked as well.
  dialog.start("pier");
  frame({kEnter});
  EXPECT_EQ(presenter.take(), (Lines{"9 0 pier01_kuhana_miru Longer name first.",
                                     "15 2 pier02_wizard_wonder A lantern!"}));
}

TEST_F(DialogSystemTest, StopClosesAndForgets) {
  dialog.start("intro");
  presenter.take();
  dialog.stop();
  EXPECT_EQ(presenter.take(), (Lines{"close"}));
  EXPECT_TRUE(dialog.prefix.isEmpty());
  EXPECT_EQ(dialog.line, 0);
  // Drawing is passed on to the presenter even when no dialog is running.
  dialog.draw();
  EXPECT_EQ(presenter.draws, 1);
}

// "intro01" exists only with a mood, so it cannot be found without the mood table. "intro02_miru"
// has none and still can.
TEST_F(DialogSystemTest, WithoutMoodsOnlyPlainKeysAreFound) {
  dialog.setTables(kSpeakers, 17, nullptr, 0);
  EXPECT_TRUE(dialog.findLineKey("intro", 1).isEmpty());
  EXPECT_STREQ(dialog.findLineKey("intro", 2).c_str(), "intro02_miru");
}

TEST_F(DialogSystemTest, WithoutAPresenterNothingIsShownOrAdvanced) {
  dialog.setPresenter(nullptr);
  dialog.start("intro");
  // The line number is set without a presenter, but input does not move it, and stop() still
  // resets it.
  EXPECT_EQ(dialog.line, 1);
  frame({kEnter});
  EXPECT_EQ(dialog.line, 1);
  dialog.stop();
  EXPECT_EQ(dialog.line, 0);
}

TEST_F(DialogSystemTest, KeysAreBuiltWithinTheirBufferAndPercentIsLiteral) {
  // The long key has 60 + 9 = 69 characters. It is in the table, so an empty result means that it
  // did not fit the buffer and was not looked up in a shortened form.
  std::string prefix60(60, 'p');
  load("x%101_leader;Percent.\n" + prefix60 + "01_leader;Too long.\n");
  // The prefix "x%1" is followed by "01". Used as a format string, the percent sign would start a
  // conversion instead of being copied.
  EXPECT_STREQ(dialog.findLineKey("x%1", 1).c_str(), "x%101_leader");
  EXPECT_TRUE(dialog.findLineKey(prefix60.c_str(), 1).isEmpty());
  dialog.start(prefix60.c_str());
  EXPECT_EQ(dialog.line, 0);
  // Here the prefix alone is already too long, before the number and the speaker are added.
  std::string prefix80(80, 'q');
  EXPECT_TRUE(dialog.findLineKey(prefix80.c_str(), 1).isEmpty());
  dialog.start("x%1");
  EXPECT_EQ(presenter.take(), (Lines{"0 0 x%101_leader Percent."}));
}

}  // namespace
}  // namespace kavrion::game::strategy
