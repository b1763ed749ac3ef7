// orvu::MainBar: the widget tree, the clock and coin, the counters, the boosters and the tooltips.
#include "orvu/hud/MainBar.h"

#include <algorithm>

#include "kavrion/core/Localization.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/hud/AdvancedResourcesShower.h"
#include "orvu/hud/BoostersTimerShower.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/hud/MainBarResourceMonitor.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::video::TextureAtlas;

constexpr const char* kAtlas = "interface/ingame_new";
constexpr const char* kMenuAtlas = "interface/common";
constexpr const char* kCoinBurst = "particles/time_coin_up.emt";
constexpr const char* kMenuButtonName = "btn_menu";

enum Frame : uint32_t {
  kFrameBackground = 0,
  kFrameTimeBarFrame = 5,
  kFrameTimeBar = 6,
  kFrameGoldMarker = 7,
  kFrameCoin = 8,
};
// Frames and caption colours are indexed by the button's state. A state added to the button
// without an entry here would silently get 0.
constexpr uint32_t kMenuFrames[kavrion::ui::Button::kStateCount] = {2, 3, 4, 5};
constexpr uint32_t kMenuCaptionColours[kavrion::ui::Button::kStateCount] = {
    0xFFF8B500u, 0xFFF8E400u, 0xFFF8B500u, 0xFF523C00u};

// Each position is relative to the widget's parent. The time bar sits in its frame, so it starts
// 70 + 76 = 146 below the top of the background.
constexpr Point kTimeBarFrameAt = {0, 70};
constexpr Point kTimeBarAt = {15, 76};
constexpr Point kCoinAt = {4, 6};
constexpr Point kMenuButtonAt = {16, 16};
constexpr int32_t kBoosterX[MainBar::kBoosterButtons] = {758, 830, 902};

struct CounterRow {
  int32_t x;
  int32_t kind;
  const char* tooltip;
};
// Row i sets up counters[i], from left to right; the kinds follow the picture's order, not their
// own numbers.
constexpr CounterRow kCounterRows[MainBar::kCounters] = {
    {197, 2, "tooltip_resources_rocks"}, {293, 0, "tooltip_resources_food"},
    {386, 1, "tooltip_resources_wood"},  {489, 5, "tooltip_resources_mana"},
    {576, 4, "tooltip_resources_oil"},   {659, 6, "tooltip_resources_workers"},
};

// The burst fires this close to the coin's last second, while the coin is still whole.
constexpr float kBurstBelow = 0.99f;

// Makes a still picture as a child of the given parent, with the same frame for the enabled and
// disabled state.
kavrion::ui::Image* image(uint32_t frame, const Point& at, kavrion::ui::Widget* parent) {
  auto* widget = hud::adoptChild(new kavrion::ui::Image(TextureAtlas::load(kAtlas)), parent);
  widget->enabledFrame = widget->disabledFrame = frame;
  widget->updateState();
  widget->setPosition(at);
  return widget;
}

}  // namespace

MainBar::MainBar() {
  dockFlags = kavrion::ui::kDockLeft | kavrion::ui::kDockTop;
  width = kWidth;
  height = kHeight;
  // Parents are built before their children, as each is handed to the next. The gold marker hangs
  // on the bar itself, so updateClock can place it by the bar's height alone.
  background = image(kFrameBackground, {0, 0}, this);
  timeBarFrame = image(kFrameTimeBarFrame, kTimeBarFrameAt, background);
  timeBar = hud::adoptChild(new kavrion::ui::Progress(TextureAtlas::load(kAtlas)), timeBarFrame);
  timeBar->setFrame(kFrameTimeBar, true);
  timeBar->setFrame(kFrameTimeBar, false);
  timeBar->fillType = kavrion::ui::Progress::kFillBottomToTop;
  timeBar->value = 1.0f;
  timeBar->setPosition(kTimeBarAt);
  timeBar->tooltip = "tooltip_timebar";
  goldMarker = image(kFrameGoldMarker, {kGoldMarkerX, 0}, timeBar);
  coin = image(kFrameCoin, kCoinAt, timeBarFrame);

  for (int32_t i = 0; i < kBoosterButtons; ++i) {
    boosters[i] = hud::adoptChild(new BoostersTimerShower(), background);
    boosters[i]->setPosition({kBoosterX[i], 0});
  }
  questItems = hud::adoptChild(new AdvancedResourcesShower(), background);

  menuButton = hud::adoptChild(
      new kavrion::ui::Button(TextureAtlas::load(kMenuAtlas), kavrion::video::getFont("candarab40")),
      background);
  // The name does double duty: onEvent knows the button by it, and it is the key of the localised
  // caption.
  menuButton->name = kMenuButtonName;
  menuButton->tooltip = "tooltip_menubutton";
  for (int32_t state = 0; state < kavrion::ui::Button::kStateCount; ++state) {
    menuButton->setFrame(kMenuFrames[state], state);
    menuButton->setColor(kMenuCaptionColours[state], state, true);
  }
  menuButton->captionPitchX = 1;
  menuButton->captionPitchY = 0;
  menuButton->captionShiftX = 0;
  menuButton->captionShiftY = -2;
  if (kavrion::video::TextMesh* caption = menuButton->getCaption()) {
    caption->setTextFromString(kavrion::localization::getString(kMenuButtonName));
  }
  menuButton->updateState();
  menuButton->setPosition(kMenuButtonAt);

  for (int32_t i = 0; i < kCounters; ++i) {
    counters[i] = hud::adoptChild(new MainBarResourceMonitor(), this);
    counters[i]->kind = kCounterRows[i].kind;
    counters[i]->tooltip = kCounterRows[i].tooltip;
    counters[i]->setPosition({kCounterRows[i].x, 0});
  }
  coinBurst.load(kCoinBurst);
}

MainBar::~MainBar() = default;

// The share of the play time that is left: 30 of 120 seconds give 0.25. A level without a clock
// shows a full bar, and a time run below zero shows an empty one.
float MainBar::timeBarValue(float remaining, float playtime) {
  if (!(playtime > 0.0f)) return 1.0f;
  return std::clamp(remaining / playtime, 0.0f, 1.0f);
}

// Seconds until the coin is lost. goldtime is a share of the play time: with 120 seconds and 0.75,
// the coin goes when 30 are left, so at 100 remaining this gives 70. The result is negative once
// the coin is gone.
float MainBar::coinSeconds(float remaining, float playtime, float goldtime) {
  if (!(playtime > 0.0f)) return 0.0f;
  return remaining - playtime * (1.0f - goldtime);
}

void MainBar::updateClock(const Level& level) {
  const float playtime = level.settings.playtime;
  const float goldtime = level.settings.goldtime;
  const bool clock = playtime > 0.0f;
  timeBar->value = timeBarValue(level.remainingTime, playtime);
  // A marker within a hundredth of the bar's end is hidden, as it is when the level has no clock.
  goldMarker->fade(clock && goldtime + 0.01f < 1.0f, 0.0f);
  // The bar empties downwards, so the marker's distance from the top is the time that may be used.
  // At height 200 and goldtime 0.75 it stands at 150, and the falling level reaches it just as
  // coinSeconds gets to 0.
  goldMarker->setPosition({kGoldMarkerX, static_cast<int32_t>(timeBar->height * goldtime)});
  const float c = coinSeconds(level.remainingTime, playtime, goldtime);
  // The opacity is still the last frame's here, which makes the burst fire once: the assignment at
  // the end brings it to 0.99 or less, and the test fails until the coin is whole again, as after
  // a restart.
  if (clock && c <= kBurstBelow && coin->opacity > kBurstBelow) {
    const Point at = coin->getAbsolutePosition();
    coinBurst.x = static_cast<float>(at.x + coin->width / 2);
    coinBurst.y = static_cast<float>(at.y + coin->height / 2);
    coinBurst.setActive(true);
  }
  // Also judged by the old opacity, so it stops the burst once, in the frame the coin vanishes.
  // Setting the opacity before these two tests would break both.
  if (c <= 0.0f && coin->opacity > 0.0f) coinBurst.setActive(false);
  // The coin is whole until its last second and fades over that second: 0.4 seconds left give
  // opacity 0.4.
  coin->opacity = std::clamp(c, 0.0f, 1.0f);
}

void MainBar::updateFromLevel(float dt, const Point& pointer) {
  Level* level = levelContext().level;
  const bool live = level && (level->state == kLevelWaiting || level->state == kLevelPlaying);
  if (level) updateClock(*level);
  // Outside waiting and playing the widgets get a pointer far away, so nothing on the bar reacts,
  // while its fades still run.
  update(dt, live ? pointer : kavrion::ui::kFarCursor);
  if (level) {
    updateCounters(*level);
    // The boosters are children of the background, so their own update needs the pointer taken
    // through the bar and then the background. This is the real pointer, even when the bar's pass
    // got the far one.
    const Point inBackground = background->toLocal(toLocal(pointer));
    for (int32_t i = 0; i < kBoosterButtons; ++i) {
      LevelBooster& slot = level->boosters[i];
      // The kind is set only when it differs, not in each frame.
      if (slot.kind != boosters[i]->kind) boosters[i]->setKind(slot.kind);
      boosters[i]->updateFromBooster(slot);
      boosters[i]->update(dt, inBackground);  // its fades advance twice a frame
      // Outside waiting and playing the bar's own pass (far pointer) would let go of a
      // press before the next frame saw it, so the press is taken here.
      if (boosters[i]->getState() == kavrion::ui::Button::kPushed) boosters[i]->updateFromBooster(slot);
    }
  }
  coinBurst.update(dt);
}

void MainBar::showCounter(MainBarResourceMonitor& counter, const Level& level, bool gained) {
  const int32_t value =
      counter.kind == kFreeWorkersKind ? level.freeWorkerCount() : level.stockAmount(counter.kind);
  counter.showValue(value, gained);
}

void MainBar::updateCounters(Level& level) {
  // The flag is copied and then cleared, so every counter of this frame sees the same gain and the
  // next frame does not see it again.
  const bool gained = level.stockGained;
  level.stockGained = false;
  for (MainBarResourceMonitor* counter : counters) showCounter(*counter, level, gained);
  MainBarResourceMonitor& items = *questItems->monitor;
  // Once the quest item has a kind it keeps it, even if its stock falls back to 0; the search
  // below runs only until one is found.
  if (items.kind != MainBarResourceMonitor::kNoKind) {
    showCounter(items, level, gained);
    return;
  }
  int32_t found = MainBarResourceMonitor::kNoKind;
  for (int32_t kind = kFirstQuestItemKind; kind <= kLastQuestItemKind; ++kind) {
    // There is no break, so with several quest items in stock the highest kind wins. Its amount
    // goes through showCounter from the next frame on.
    if (level.stockAmount(kind) != 0) found = kind;
  }
  if (found != MainBarResourceMonitor::kNoKind) questItems->setItemKind(found);
}

void MainBar::draw() {
  if (isVisible()) Window::draw();
  // The burst is drawn after the bar, on top of it, and also while the bar is hidden.
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->drawParticles(coinBurst);
  }
}

bool MainBar::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kavrion::ui::kEventClick && sender && sender->name == kMenuButtonName) {
    if (hudContext().inGameMenu) hudContext().inGameMenu->open();
    hud::playButtonSound();
  }
  return Window::onEvent(code, sender);
}

const kavrion::String& MainBar::tooltipTextAt(const Point& point) {
  kavrion::ui::Widget* widget = findTooltipWidget(toLocal(point));
  // An empty key is never in the table: its lookup gives the not-found text.
  return kavrion::localization::getString(widget ? widget->tooltip.c_str() : "");
}

// The longer text is optional: the time bar's key would be "tooltip_timebar_info". Without a
// widget or such a key the result is empty, where tooltipTextAt gives the not-found text.
kavrion::String MainBar::infoTextAt(const Point& point) {
  kavrion::ui::Widget* widget = findTooltipWidget(toLocal(point));
  if (!widget) return kavrion::String();
  kavrion::String key = widget->tooltip;
  key.append("_info");
  if (!kavrion::localization::hasString(key.c_str())) return kavrion::String();
  return kavrion::localization::getString(key.c_str());
}

Point MainBar::tooltipAnchorAt(const Point& point, int32_t tooltipWidth) {
  kavrion::ui::Widget* widget = findTooltipWidget(toLocal(point));
  if (!widget) return Point{0, 0};
  // Centres the tooltip on a counter or booster: for a widget at 300 and 80 wide, a tooltip of 120
  // starts at 300 + (80 - 120) / 2 = 280. The test is by type, so it covers the quest item's
  // monitor too.
  if (dynamic_cast<MainBarResourceMonitor*>(widget) || dynamic_cast<BoostersTimerShower*>(widget)) {
    return Point{widget->getAbsolutePosition().x + (widget->width - tooltipWidth) / 2, kTooltipY};
  }
  if (widget == menuButton) return kMenuTooltipAt;
  if (widget == timeBar) return kTimeBarTooltipAt;
  return Point{0, 0};
}

}  // namespace orvu
