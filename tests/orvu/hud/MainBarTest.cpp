// The main bar and the task panel over level frames: the time bar, the gold marker
// and the coin's burst, the counters' flash, the quest-item counter, the booster
// buttons, the tooltip anchors and the pointer by level state; the task lines'
// texts, titles, rows and strike lines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "kavrion/core/Strings.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/CustomSprite.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Text.h"
#include "orvu/hud/AdvancedResourcesShower.h"
#include "orvu/hud/BoostersTimerShower.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/hud/MainBar.h"
#include "orvu/hud/MainBarResourceMonitor.h"
#include "orvu/hud/TaskPanel.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelUnit.h"
#include "support/GameSchemes.h"
#include "support/HudBarFixture.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"
#include "support/WidgetText.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::ui::kFarCursor;
using kavrion::ui::test::kPress;
using kavrion::ui::test::kRelease;

using test::textOf;

using test::HudBarFixture;

using MainBarTest = HudBarFixture;

// The bar's value is the remaining time over the play time, held at 0 or above. The coin's opacity
// is the seconds left before the gold time runs out, held between 0 and 1. The gold time is a
// share of the time used, so of 300 s a share of 0.5 ends with 150 s left and 150.5 s gives an
// opacity of 0.5, while a share of 0.995 ends with 1.5 s left and 250 s still shows the whole
// coin.
TEST_F(MainBarTest, TheTimeBarTheGoldMarkerAndTheCoinFollowTheClock) {
  struct Case {
    float playtime, remaining, goldtime;
    float value;
    bool marker;
    float coin;
  };
  const Case cases[] = {
      {300, 300, 0.5f, 1.0f, true, 1.0f},
      {300, 225, 0.5f, 0.75f, true, 1.0f},
      {300, 150.5f, 0.5f, 150.5f / 300, true, 0.5f},
      {300, 150, 0.5f, 0.5f, true, 0.0f},
      {300, -4, 0.5f, 0.0f, true, 0.0f},              // the time is up: empty, and stays so
      {300, 250, 0.995f, 250.0f / 300, false, 1.0f},  // a gold time at the end shows no marker
      {0, 0, 0.5f, 1.0f, false, 0.0f},                // no clock: full, no marker, no coin
      {-10, 5, 0.5f, 1.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    // A new bar for each row, so that no value shown for the row before can carry over; the level
    // is shared, and its three clock fields are set anew each time.
    auto* bar = new MainBar();
    level.settings.playtime = c.playtime;
    level.settings.goldtime = c.goldtime;
    level.remainingTime = c.remaining;
    frame(*bar, kFarCursor);
    EXPECT_FLOAT_EQ(bar->timeBar->value, c.value) << c.playtime << " " << c.remaining;
    EXPECT_EQ(bar->goldMarker->isVisible(), c.marker) << c.goldtime;
    if (c.marker) {
      // The marker's height on the bar is the gold share of 200 pixels with the fraction dropped:
      // 0.5 gives 100.
      EXPECT_EQ(bar->goldMarker->getPosition(),
                (Point{-9, static_cast<int32_t>(200 * c.goldtime)}));
    }
    EXPECT_FLOAT_EQ(bar->coin->opacity, c.coin) << c.remaining;
    EXPECT_FALSE(std::isnan(bar->coin->opacity));
    releaseTree(bar);
  }
}

TEST_F(MainBarTest, TheCoinBurstsOnceOneSecondBeforeTheGoldTimeAndIsGoneWhenItPasses) {
  auto* bar = new MainBar();
  int bursts = 0;
  bool wasActive = false;
  float firstBurstAt = 0.0f;
  // The step of an eighth of a second is exact in binary, so the loop lands on 151 and 150
  // precisely and the comparisons below need no tolerance.
  for (float remaining = 153.0f; remaining >= 148.0f; remaining -= 0.125f) {
    level.remainingTime = remaining;
    frame(*bar, kFarCursor);
    // Only the change from inactive to active counts as a burst, so one that lasts over several
    // frames is counted once and a restart would be counted again.
    if (bar->coinBurst.isActive() && !wasActive) {
      ++bursts;
      firstBurstAt = remaining;
    }
    wasActive = bar->coinBurst.isActive();
    if (remaining >= 151.0f) {
      EXPECT_FLOAT_EQ(bar->coin->opacity, 1.0f) << remaining;
    }
    if (remaining <= 150.0f) {
      EXPECT_FLOAT_EQ(bar->coin->opacity, 0.0f) << remaining;
      EXPECT_FALSE(bar->coinBurst.isActive()) << remaining;
    }
  }
  EXPECT_EQ(bursts, 1);
  // At exactly 151 s left the burst has not begun; the first step that can start it is 150.875 s.
  EXPECT_LT(firstBurstAt, 151.0f);
  EXPECT_GT(firstBurstAt, 150.0f);
  const Point coin = bar->coin->getAbsolutePosition();
  EXPECT_FLOAT_EQ(bar->coinBurst.x, coin.x + 20.0f) << "at the coin's centre";
  EXPECT_FLOAT_EQ(bar->coinBurst.y, coin.y + 20.0f);
  releaseTree(bar);
}

TEST_F(MainBarTest, ACounterFlashesOnlyWhenItRisesWithAStockGain) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nnumbers_magnitude_separator;,\n"));
  auto* bar = new MainBar();
  MainBarResourceMonitor& rocks = *bar->counters[0];
  ASSERT_EQ(rocks.kind, 2);
  level.stock[2] = 1200;
  level.stockGained = true;
  frame(*bar, kFarCursor);
  EXPECT_EQ(textOf(&rocks), "1,200");
  EXPECT_FLOAT_EQ(rocks.flash, 0.0f) << "the first value is no rise";
  EXPECT_FALSE(level.stockGained) << "the bar clears the flag";
  struct Case {
    int32_t amount;
    bool gain;
    bool flashes;
  };
  // The rows build on each other, since a rise is measured against the amount shown before: 1200
  // to 1500 flashes, 1600 rises without the gain flag, 900 has the flag but falls, and the second
  // 900 has the flag but no change.
  const Case cases[] = {
      {1500, true, true}, {1600, false, false}, {900, true, false}, {900, true, false}};
  for (const Case& c : cases) {
    // Cleared by hand, or the 1.1 left by the first row could still be there in the next and pass
    // for a new flash.
    rocks.flash = 0.0f;
    level.stock[2] = c.amount;
    level.stockGained = c.gain;
    frame(*bar, kFarCursor);
    EXPECT_EQ(rocks.shownAmount, c.amount);
    EXPECT_FLOAT_EQ(rocks.flash, c.flashes ? 1.1f : 0.0f) << c.amount;
  }
  level.stock[2] = 2000;
  level.stockGained = true;
  frame(*bar, kFarCursor);
  // The flash falls by 2 a second, so 0.1 s takes it from 1.1 to 0.9. The text is still full gold
  // after this frame, as the colour follows the flash one frame late.
  frame(*bar, kFarCursor, {}, 0.1f);
  EXPECT_EQ(rocks.getTextBlock()->colour.value, 0xFFFFCC00u) << "full gold at first";
  EXPECT_FLOAT_EQ(rocks.flash, 0.9f);
  frame(*bar, kFarCursor, {}, 0.5f);
  // A frame of no length lets the colour catch up with the flash that the half second before it
  // has used up.
  frame(*bar, kFarCursor, {}, 0.0f);
  EXPECT_EQ(rocks.getTextBlock()->colour.value, 0xFFFFFFFFu) << "white again after half a second";
  releaseTree(bar);
}

// Ten pixels a glyph: an amount wider than the counter shrinks onto one line
// inside it, up to the largest the stock holds, and a narrow one is shown whole.
TEST_F(MainBarTest, ACounterShowsAnyAmountOnOneLineInsideItsBox) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nnumbers_magnitude_separator;,\n"));
  auto* bar = new MainBar();
  MainBarResourceMonitor& wood = *bar->counters[1];
  // With its separators 1,234,567 is nine glyphs, 90 pixels unscaled, and the largest amount is
  // thirteen, 130 pixels. The closing 5 runs on the same bar, so it also shows that the scale goes
  // back to full after a shrink.
  const struct {
    int32_t amount;
    bool shrinks;
  } cases[] = {{196, false}, {1234567, true}, {INT32_MAX, true}, {5, false}};
  const float box = float(MainBarResourceMonitor::kWidth);
  for (const auto& c : cases) {
    level.stock[wood.kind] = c.amount;
    frame(*bar, kFarCursor);
    frame(*bar, kFarCursor);
    const kavrion::video::TextMesh& block = *wood.getTextBlock();
    EXPECT_EQ(textOf(&wood), hud::amountText(c.amount).c_str());
    EXPECT_EQ(block.scale < 1.0f, c.shrinks) << c.amount;
    float width = 0.0f;
    // nextLine returns where the following line would start and writes the width of the one it
    // measured; finding the terminator there means that the whole text fitted the first line.
    EXPECT_EQ(block.text[block.nextLine(0, width)], u'\0') << c.amount << " takes one line";
    EXPECT_LE(width, box + 0.01f) << c.amount;
    if (c.shrinks) {
      // Together with the limit above, this holds a shrunk amount to within two pixels of the
      // box's width, so a scale far too small fails as well as one too large.
      EXPECT_GT(width, box - 2.0f) << c.amount << " shrinks no more than it needs";
    }
    EXPECT_LE(block.bounds.width(), MainBarResourceMonitor::kWidth) << c.amount;
  }
  releaseTree(bar);
}

TEST_F(MainBarTest, TheWorkersCounterCountsFreeWorkersOnly) {
  auto* bar = new MainBar();
  for (int32_t state : {kWorkerIdle, kWorkerIdle, kWorkerParked, kWorkerIdle}) {
    auto* worker = new LevelWorker(0);
    worker->level = &level;
    worker->state = state;
    level.workers.push_back(worker);
  }
  // The first worker is idle, so without the sickness it would be counted; the parked one is left
  // out by its state alone.
  level.workers[0]->sick = true;
  frame(*bar, kFarCursor);
  EXPECT_EQ(bar->counters[5]->kind, 6);
  EXPECT_EQ(textOf(bar->counters[5]), "2") << "four, less one parked and one sick";
  releaseTree(bar);
}

TEST_F(MainBarTest, TheQuestItemCounterTakesTheLastItemKindAndKeepsIt) {
  auto* bar = new MainBar();
  frame(*bar, kFarCursor);
  EXPECT_FALSE(bar->questItems->isVisible()) << "no quest item: no counter";
  // Two quest kinds are in stock with different amounts, so both the kind and the number tell
  // which was taken: the higher kind, 50.
  level.stock[45] = 2;
  level.stock[50] = 3;
  frame(*bar, kFarCursor);
  EXPECT_EQ(bar->questItems->monitor->kind, 50);
  EXPECT_EQ(textOf(bar->questItems->glyph), hud::resourceGlyph(50).c_str());
  frame(*bar, kFarCursor);
  EXPECT_TRUE(bar->questItems->isVisible());
  EXPECT_EQ(textOf(bar->questItems->monitor), "3") << "its amount from the next frame";
  // Kind 45 still has 2 in stock here, yet the counter does not fall back to it: a kind once taken
  // stays, even at zero.
  level.stock[50] = 0;
  frame(*bar, kFarCursor);
  EXPECT_EQ(bar->questItems->monitor->kind, 50) << "kept when used up";
  EXPECT_EQ(textOf(bar->questItems->monitor), "0");
  frame(*bar, kFarCursor);
  EXPECT_TRUE(bar->questItems->isVisible());
  releaseTree(bar);
}

TEST_F(MainBarTest, TheFirstAndLastQuestKindsShowTheirGlyphs) {
  for (int32_t kind : {MainBar::kFirstQuestItemKind, MainBar::kLastQuestItemKind}) {
    // A counter keeps the kind it has taken, so each end of the range gets a new bar. Two frames
    // follow, the first to take the kind and the second to show its amount.
    auto* bar = new MainBar();
    level.stock[kind] = 1;
    frame(*bar, kFarCursor);
    frame(*bar, kFarCursor);
    EXPECT_EQ(bar->questItems->monitor->kind, kind);
    const char16_t* shown = bar->questItems->glyph->getTextBlock()->text;
    // The glyph font is indexed from the letter A: kind 50 is character 65 + 50 = 115.
    EXPECT_EQ(shown[0], static_cast<char16_t>(u'A' + kind)) << "the font's character " << kind;
    EXPECT_EQ(shown[1], u'\0') << kind;
    EXPECT_EQ(textOf(bar->questItems->monitor), "1") << kind;
    level.stock[kind] = 0;
    releaseTree(bar);
  }
}

TEST_F(MainBarTest, TheBoosterPieIsFullWhenReadyShrinksWhileRunningAndEmptyWhenNoneIsLeft) {
  struct Case {
    float timeLeft, duration;
    bool active;
    int32_t inStock;
    float start;
  };
  // The result is the share of the circle already gone, 0 for a full pie and 1 for an empty one. A
  // running booster gives one less the time left over the duration, so 15 s of 60 give 0.75,
  // whatever the stock. An idle one looks at the stock alone: full with some left, empty with
  // none.
  const Case cases[] = {
      {0, 60, false, 2, 0.0f},
      {60, 60, true, 0, 0.0f},
      {15, 60, true, 1, 0.75f},
      {0, 60, false, 0, 1.0f},
      {0, LevelBooster::kNoDuration, false, 0, 1.0f},
      {5, 0, true, 0, 0.0f},  // no duration: no division, shown as ready
      {0, 0, false, 0, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(BoostersTimerShower::pieStart(c.timeLeft, c.duration, c.active, c.inStock),
                    c.start)
        << c.timeLeft << " " << c.duration << " " << c.active << " " << c.inStock;
  }
  EXPECT_STREQ(BoostersTimerShower::tooltipKeyOf(9), "tooltip_scales");
  // A kind without a booster gives an empty text and not a null pointer, which this comparison
  // would tell apart.
  EXPECT_STREQ(BoostersTimerShower::tooltipKeyOf(64), "");
}

TEST_F(MainBarTest, ABoosterButtonAppearsWithItsKindAndAPressStartsTheBooster) {
  auto* bar = new MainBar();
  BoostersTimerShower& button = *bar->boosters[0];
  EXPECT_FALSE(button.isVisible()) << "hidden without a kind";
  LevelBooster& slot = level.boosters[0];
  slot.kind = kBoosterScales;
  slot.duration = 60.0f;
  level.stock[kBoosterScales] = 2;
  frame(*bar, kFarCursor, {}, 0.5f);
  EXPECT_EQ(button.kind, kBoosterScales);
  EXPECT_EQ(button.tooltip, "tooltip_scales");
  EXPECT_EQ(button.icon->enabledFrame, 16u);
  EXPECT_EQ(button.timer.getFrame(), 15u);
  // Half a second of a two-second fade is 0.25. The first frame advances it once, the second
  // twice, which makes 0.25 + 0.25 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(button.fadeAlpha, 0.25f) << "the kind came after the bar's own pass";
  frame(*bar, kFarCursor, {}, 0.5f);
  EXPECT_FLOAT_EQ(button.fadeAlpha, 0.75f) << "a 2-second fade advances twice a frame";
  EXPECT_EQ(textOf(button.count), "2");
  EXPECT_FLOAT_EQ(button.pie->startAngle, 0.0f) << "ready: the full circle";

  const Point centre = {758 + 32, 32};
  // The start takes one from the stock, 2 to 1, but the count on the button adds the running one
  // back and so still reads 2.
  frame(*bar, centre, {kPress});
  EXPECT_TRUE(slot.active) << "the press itself starts it";
  EXPECT_EQ(level.stock[kBoosterScales], 1);
  EXPECT_EQ(sound_->count("sound/button_push.ogg"), 1);
  EXPECT_EQ(textOf(button.count), "2") << "the running one counts";
  frame(*bar, centre, {kRelease});
  EXPECT_FALSE(button.enable) << "disabled while running";
  EXPECT_EQ(button.getState(), kavrion::ui::Button::kDisabled);
  // The clock is set by hand to a quarter of the duration, so three quarters of the turn are gone
  // from the pie. The press in the same frame falls on a disabled button and must leave stock and
  // sound count as they were.
  slot.timeLeft = 15.0f;
  frame(*bar, centre, {kPress});
  EXPECT_NEAR(button.pie->startAngle, 0.75f * kavrion::ui::CustomSprite::kFullTurn, 1e-4);
  EXPECT_EQ(level.stock[kBoosterScales], 1) << "no second start while running";
  EXPECT_EQ(sound_->count("sound/button_push.ogg"), 1);
  // The booster is ended by hand, both fields together. One is still in stock, so the button can
  // be enabled again.
  slot.active = false;
  slot.timeLeft = 0.0f;
  frame(*bar, kFarCursor);
  EXPECT_TRUE(button.enable);
  releaseTree(bar);
}

TEST_F(MainBarTest, APressAndItsReleaseInOneFrameStartTheBoosterOnce) {
  auto* bar = new MainBar();
  BoostersTimerShower& button = *bar->boosters[0];
  LevelBooster& slot = level.boosters[0];
  slot.kind = kBoosterScales;
  slot.duration = 60.0f;
  level.stock[kBoosterScales] = 2;
  // Two seconds cover the whole fade at once, so the button has its kind and is fully shown before
  // the click.
  frame(*bar, kFarCursor, {}, 2.0f);
  const Point centre = {758 + 32, 32};
  // Both events arrive in one frame's list. The press has to start the booster although the button
  // is released again by the frame's end, and the release must not start a second one: the stock
  // goes from 2 to 1, not to 0.
  frame(*bar, centre, {kPress, kRelease});
  EXPECT_TRUE(slot.active) << "a quick click on a slow frame";
  EXPECT_EQ(level.stock[kBoosterScales], 1);
  EXPECT_EQ(sound_->count("sound/button_push.ogg"), 1);
  frame(*bar, centre, {kPress, kRelease});
  EXPECT_EQ(level.stock[kBoosterScales], 1) << "no second start while running";
  EXPECT_FALSE(button.enable);
  releaseTree(bar);
}

TEST_F(MainBarTest, OutsideWaitingAndPlayingTheBarIgnoresThePointerButTheBoostersDoNot) {
  test::putGameSchemes(files);
  InGameMenu menu;
  menu.showAtOnce(false);
  hudContext().inGameMenu = &menu;
  auto* bar = new MainBar();
  const Point menuButton = {16 + 40, 16 + 20};
  struct Case {
    int32_t state;
    bool menuOpens;
  };
  // The states that ignore the pointer come first, then the two that accept it, all on one bar, so
  // a click swallowed earlier must not leave the button stuck. The menu is hidden again before
  // each row, or a menu opened by one row would still be visible in the next.
  for (Case c : {Case{kLevelCompleted, false}, Case{kLevelStatistics, false},
                 Case{kLevelWaiting, true}, Case{kLevelPlaying, true}}) {
    menu.showAtOnce(false);
    level.state = c.state;
    frame(*bar, menuButton, {kPress});
    frame(*bar, menuButton, {kRelease});
    EXPECT_EQ(menu.isVisible(), c.menuOpens) << c.state;
  }
  EXPECT_EQ(sound_->count("sound/button_push.ogg"), 2) << "each click on the menu button";

  level.state = kLevelCompleted;
  LevelBooster& slot = level.boosters[1];
  slot.kind = kBoosterHorn;
  slot.duration = 30.0f;
  level.stock[kBoosterHorn] = 1;
  // This frame lets the button take the kind from its slot and appear; before it there is nothing
  // to press.
  frame(*bar, kFarCursor);
  const Point booster = {830 + 32, 32};
  frame(*bar, booster, {kPress});
  frame(*bar, booster);
  EXPECT_TRUE(slot.active) << "the booster buttons see the pointer in every state";
  // The menu lives on this stack, so the context's pointer to it is cleared before the test ends.
  hudContext().inGameMenu = nullptr;
  releaseTree(bar);
}

TEST_F(MainBarTest, TooltipTextsAndAnchorsByWidget) {
  ASSERT_TRUE(loadTexts(
      "LANG_ID;EN\ntooltip_resources_rocks;Rocks\ntooltip_resources_rocks_info;Break them\n"
      "tooltip_menubutton;Menu\ntooltip_timebar;Time\ntooltip_sandals;Sandals\n"));
  auto* bar = new MainBar();
  level.boosters[0].kind = kBoosterSandals;
  level.stock[kBoosterSandals] = 1;
  frame(*bar, kFarCursor, {}, 1.0f);
  struct Case {
    Point point;
    const char* text;
    const char* info;
    Point anchor;
  };
  // A tooltip 100 pixels wide is centred under a counter or a booster by half the difference of
  // the widths: 197 + (70 - 100) / 2 = 182 for the rocks, 758 + (64 - 100) / 2 = 740 for the
  // sandals. Only the rocks have an info text loaded; the other rows expect an empty one.
  const Case cases[] = {
      {{230, 30}, "Rocks", "Break them", {197 + (70 - 100) / 2, 73}},
      {{790, 32}, "Sandals", "", {758 + (64 - 100) / 2, 73}},
      {{56, 36}, "Menu", "", {56, 73}},
      {{30, 200}, "Time", "", {50, 190}},
      {{600, 150}, nullptr, "", {0, 0}},  // the background alone: no tooltip
  };
  // Where no widget has a tooltip the bar returns what the localization gives for an unknown key,
  // so that value is fetched here to compare with.
  const kavrion::String& missing = kavrion::localization::getString("no such key");
  for (const Case& c : cases) {
    EXPECT_EQ(bar->tooltipTextAt(c.point), c.text ? kavrion::String(c.text) : missing) << c.point.x;
    EXPECT_EQ(bar->infoTextAt(c.point), c.info) << c.point.x;
    EXPECT_EQ(bar->tooltipAnchorAt(c.point, 100), c.anchor) << c.point.x;
  }
  releaseTree(bar);
}

using TaskPanelTest = HudBarFixture;

TEST_F(TaskPanelTest, TheNotCompleteSuffixByTaskClassAndProgress) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nlvl00_task01;Do it\ntask_not_complette; (not yet)\n"));
  level.name = "lvl00";
  struct Case {
    int32_t code, target, progress;
    bool suffix;
  };
  // The suffix needs progress above zero and below the target: 3 of 10 has it, 0 and 10 do not.
  // The class is the code's upper half, and class 1 has no suffix even when partly done. Within
  // class 4 the code decides: 0x40003 has one, 0x40015 has none.
  const Case cases[] = {
      {0x20001, 10, 3, true},   {0x20001, 10, 0, false},
      {0x20001, 10, 10, false}, {0x10001, 10, 3, false},  // stock tasks never
      {0x30002, 4, 1, true},    {0x40003, 2, 1, true},
      {0x40015, 2, 1, false},   {0x50001, 20, 19, true},
  };
  for (const Case& c : cases) {
    LevelTask task;
    task.code = c.code;
    task.target = c.target;
    task.progress = c.progress;
    EXPECT_EQ(std::string(TaskPanelLine::composeText(task, level, 0).c_str()),
              c.suffix ? "Do it (not yet)" : "Do it")
        << std::hex << c.code << std::dec << " " << c.progress;
  }
}

TEST_F(TaskPanelTest, CountsWithSeparatorsAndTheLeftCountNeverBelowZero) {
  ASSERT_TRUE(
      loadTexts("LANG_ID;EN\nnumbers_magnitude_separator;,\n"
                "lvl00_task02;Gather %COUNT% wood, %LEFT_COUNT% to go (%COUNT%)\n"));
  level.name = "lvl00";
  struct Case {
    int32_t target, progress;
    const char* text;
  };
  // The count left is the target less the progress, stopped at zero: 2000 - 2250 gives 0, not
  // -250. A placeholder that occurs twice is filled in both places. The tasks are of class 1, so
  // no suffix joins the text.
  const Case cases[] = {
      {2000, 1500, "Gather 2,000 wood, 500 to go (2,000)"},
      {2000, 2250, "Gather 2,000 wood, 0 to go (2,000)"},
      {10, 0, "Gather 10 wood, 10 to go (10)"},
  };
  for (const Case& c : cases) {
    LevelTask task;
    task.code = 0x10001;
    task.target = c.target;
    task.progress = c.progress;
    // The slot counts from zero and the text key from one, so slot 1 reads lvl00_task02.
    EXPECT_EQ(std::string(TaskPanelLine::composeText(task, level, 1).c_str()), c.text);
  }
}

TEST_F(TaskPanelTest, TheTitleNumbersTheLevelsAndTheAdvancedOnes) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\ningame_lvl_handle;Level %LEVEL_NUMBER%\n"));
  struct Case {
    int32_t index;
    const char* title;
  };
  for (Case c :
       {Case{0, "Level 1"}, Case{39, "Level 40"}, Case{40, "Level 1(A)"}, Case{41, "Level 2(A)"}}) {
    // Indices 0 to 39 show as levels 1 to 40; from 40 on the number starts over with the mark
    // added, so 41 becomes 41 - 40 + 1 = 2.
    EXPECT_EQ(std::string(TaskPanel::titleFor(c.index).c_str()), c.title) << c.index;
  }
}

TEST_F(TaskPanelTest, ALineIsCutAtAWholeCharacter) {
  struct Case {
    std::string text;
    size_t kept;
  };
  const std::string a766(766, 'a');
  // Lengths are in bytes, with 767 the most kept. 766 letters and a two-byte character make 768,
  // and a plain cut would leave half the character, so it goes whole and 766 remain. In the last
  // row 767 would keep two bytes of three, so the cut moves back to 765.
  const Case cases[] = {
      {a766 + "b", 767},              // exactly the capacity
      {a766 + "\xC3\xA9", 766},       // a two-byte character across the end goes whole
      {a766 + "b\xE2\x82\xAC", 767},  // a three-byte one after the end
      {std::string(765, 'a') + "\xE2\x82\xAC", 765},
  };
  for (const Case& c : cases) {
    kavrion::String line(c.text.c_str());
    TaskPanelLine::cutToWholeCharacters(line, TaskPanelLine::kTextCapacity);
    EXPECT_EQ(line.length(), c.kept);
    EXPECT_EQ(std::string(line.c_str()), c.text.substr(0, c.kept));
  }
}

// Ten pixels a glyph in a 320-pixel box: a task with its "left" count wider than
// the box shrinks onto one line rather than wrapping into the next row.
TEST_F(TaskPanelTest, ALineLongerThanItsBoxShrinksOntoOneLine) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\ntask_not_complette; (%LEFT_COUNT% left)\n"
                        "lvl05_task01;Totems lit: %COUNT%\n"
                        "lvl05_task02;Workers cured at the altar by the lake: %COUNT%\n"));
  level.name = "lvl05";
  const struct {
    int32_t slot;
    int32_t progress;
    const char* text;
    bool shrinks;
  } cases[] = {
      {0, 0, "Totems lit: 2", false},
      {0, 1, "Totems lit: 2 (1 left)", false},
      {1, 1, "Workers cured at the altar by the lake: 2 (1 left)", true},
  };
  for (const auto& c : cases) {
    auto* panel = new TaskPanel();
    level.tasks[0] = LevelTask();
    level.tasks[c.slot].code = 0x40001;
    level.tasks[c.slot].target = 2;
    level.tasks[c.slot].progress = c.progress;
    level.tasks[c.slot].changed = true;
    panel->update(0.0f);
    const TaskPanelLine& line = panel->lines[c.slot];
    const kavrion::video::TextMesh& block = *line.text->getTextBlock();
    EXPECT_EQ(std::string(line.content.c_str()), c.text);
    EXPECT_EQ(block.scale < 1.0f, c.shrinks) << c.text;
    float width = 0.0f;
    EXPECT_EQ(block.text[block.nextLine(0, width)], u'\0') << c.text << " takes one line";
    EXPECT_LE(width, float(TaskPanelLine::kTextWidth) + 0.01f) << c.text;
    EXPECT_LE(block.bounds.width(), TaskPanelLine::kTextWidth) << c.text;
    releaseTree(panel);
    level.tasks[c.slot] = LevelTask();
  }
}

// The tab's title shows whole: a two-digit level number shrinks the text to the tab.
TEST_F(TaskPanelTest, TheTitleFitsItsTab) {
  auto* panel = new TaskPanel();
  const kavrion::video::TextMesh& block = *panel->title->getTextBlock();
  for (const char* text : {"Level 7", "Level 27", "Level 127 of the long way"}) {
    panel->setTitle(kavrion::String(text));
    float width = 0.0f;
    block.nextLine(0, width);
    // Rules out a title that fits only because nothing was laid out.
    EXPECT_GT(width, 0.0f) << text;
    EXPECT_LE(width, float(TaskPanel::kTitleWidth) + 0.01f) << text;
    EXPECT_FLOAT_EQ(panel->title->scale, block.scale) << text;
  }
  releaseTree(panel);
}

TEST_F(TaskPanelTest, RowsShareTheBandAndAMetTaskIsStruckOverHalfASecond) {
  ASSERT_TRUE(loadTexts("LANG_ID;EN\nlvl00_task01;One\nlvl00_task02;Two\nlvl00_task03;Three\n"));
  level.name = "lvl00";
  struct Case {
    int32_t codes[3];
    int32_t rows[3];
  };
  // The figures fit a band of 80 pixels starting at 56, shared equally by the shown lines with
  // each box at its row's middle. Three lines get 26 pixels each, so the first is at 56 + 13 = 69
  // and the next at 95. A slot without a code takes no row: slots 0 and 2 alone stand at 76 and
  // 116.
  const Case cases[] = {
      {{0x10001, 0, 0x10002}, {76, 116, 0}},
      {{0x10001, 0x10002, 0x10003}, {69, 95, 121}},
      {{0, 0x10002, 0}, {96, 0, 0}},
  };
  for (const Case& c : cases) {
    auto* panel = new TaskPanel();
    for (int i = 0; i < 3; ++i) {
      level.tasks[i] = LevelTask();
      level.tasks[i].code = c.codes[i];
      level.tasks[i].target = 5;
    }
    panel->update(0.0f);
    panel->draw();
    int row = 0;
    for (const TaskPanelLine& line : panel->lines) {
      if (!line.shown) continue;
      EXPECT_EQ(line.checkBox->y - panel->y, c.rows[row]) << row;
      EXPECT_EQ(line.checkBox->x - panel->x, 45);
      ++row;
    }
    releaseTree(panel);
  }

  auto* panel = new TaskPanel();
  level.tasks[0].code = 0x10001;
  // The target of 5 is left over from the loop above, so a progress of 5 just meets it and the 4
  // set later does not.
  level.tasks[0].progress = 5;  // met
  level.tasks[0].changed = true;
  panel->update(0.0f);
  TaskPanelLine& line = panel->lines[0];
  EXPECT_TRUE(line.checkBox->checked) << "the mark at once";
  EXPECT_EQ(line.strike.alpha, 0);
  panel->update(0.25f);
  const float width = static_cast<float>(line.text->getTextBlock()->bounds.width());
  ASSERT_GT(width, 0.0f);
  // Half of the half second has passed, so the fade is 0.5 and the strike's alpha is 0.5 * 255 =
  // 127.5 with the fraction dropped.
  EXPECT_EQ(line.strike.alpha, 127);
  EXPECT_FLOAT_EQ(line.strike.scaleX, width * 0.5f) << "grown half way";
  panel->update(0.25f);
  EXPECT_FLOAT_EQ(line.fade, 1.0f);
  EXPECT_FLOAT_EQ(line.strike.scaleX, width);
  EXPECT_EQ(line.text->getTextBlock()->colour.value >> 24, 127u) << "the text at half strength";
  panel->draw();
  // The strike's place is read after a draw, and it lies 25 pixels below the top of the text.
  EXPECT_EQ(line.strike.positionX, line.text->x);
  EXPECT_EQ(line.strike.positionY, line.text->y + 25);
  level.tasks[0].progress = 4;  // no longer met: the strike goes at once, the text returns
  level.tasks[0].changed = true;
  panel->update(0.5f);
  EXPECT_FALSE(line.checkBox->checked);
  EXPECT_EQ(line.strike.alpha, 0);
  EXPECT_FLOAT_EQ(line.fade, 0.0f);
  releaseTree(panel);
}

TEST_F(TaskPanelTest, WithoutALevelNoLineIsShown) {
  auto* panel = new TaskPanel();
  level.tasks[0].code = 0x10001;
  panel->update(0.0f);
  // The line has to be seen shown first, or its absence after the level is taken away would prove
  // nothing.
  EXPECT_TRUE(panel->lines[0].shown);
  levelContext().level = nullptr;
  panel->update(0.1f);
  for (const TaskPanelLine& line : panel->lines) {
    EXPECT_FALSE(line.shown);
    EXPECT_FLOAT_EQ(line.fade, 0.0f);
  }
  releaseTree(panel);
}

}  // namespace
}  // namespace orvu
