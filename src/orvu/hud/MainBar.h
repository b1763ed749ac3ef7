#pragma once
// The strip at the top-left of the level screen: the time bar with the gold-time
// marker and the time coin, six resource counters, three booster buttons, the
// quest-item counter and the menu button. It reads the running level every frame
// and tells the level tooltip what its widgets mean and where a tooltip goes.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/ui/Window.h"

namespace kavrion::ui {
class Button;
class Image;
class Progress;
}  // namespace kavrion::ui

namespace orvu {

class AdvancedResourcesShower;
class BoostersTimerShower;
class Level;
class MainBarResourceMonitor;

class MainBar : public kavrion::ui::Window {
 public:
  static constexpr int32_t kWidth = 844;
  static constexpr int32_t kHeight = 437;
  static constexpr int32_t kCounters = 6;
  static constexpr int32_t kBoosterButtons = 3;
  static constexpr int32_t kFreeWorkersKind = 6;
  static constexpr int32_t kFirstQuestItemKind = 43;
  static constexpr int32_t kLastQuestItemKind = 63;
  static constexpr int32_t kGoldMarkerX = -9;
  static constexpr int32_t kTooltipY = 73;
  static constexpr kavrion::Point kMenuTooltipAt = {56, 73};
  static constexpr kavrion::Point kTimeBarTooltipAt = {50, 190};

  MainBar();
  ~MainBar() override;

  // The frame's update: the clock, the coin, the counters and the boosters. The
  // bar sees the pointer only while the level waits or plays; the booster buttons
  // always do.
  void updateFromLevel(float dt, const kavrion::Point& pointer);
  // The counters from the level's stock and workers; clears the level's
  // stock-gain flag, which makes the rising counters flash.
  void updateCounters(Level& level);
  // The bar while it is visible, then the coin's burst, visible or not.
  void draw() override;
  // The menu button opens the in-game menu.
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;

  // The localised text of the tooltip key of the widget under the screen point,
  // or the text table's not-found text.
  const kavrion::String& tooltipTextAt(const kavrion::Point& point);
  // The text of that key followed by "_info"; empty when the table has none.
  kavrion::String infoTextAt(const kavrion::Point& point);
  // Where a tooltip of that width goes for the widget under the point.
  kavrion::Point tooltipAnchorAt(const kavrion::Point& point, int32_t tooltipWidth);

  // The seconds before the gold time passes (the coin's value); a level without
  // a clock has none.
  static float coinSeconds(float remaining, float playtime, float goldtime);
  // The time bar's fraction: full without a clock.
  static float timeBarValue(float remaining, float playtime);

  kavrion::ui::Image* background = nullptr;     // every widget below is in the tree
  kavrion::ui::Image* timeBarFrame = nullptr;
  kavrion::ui::Progress* timeBar = nullptr;
  kavrion::ui::Image* goldMarker = nullptr;
  kavrion::ui::Image* coin = nullptr;
  kavrion::ui::Button* menuButton = nullptr;
  BoostersTimerShower* boosters[kBoosterButtons] = {};
  AdvancedResourcesShower* questItems = nullptr;
  MainBarResourceMonitor* counters[kCounters] = {};
  kavrion::particlesystem::Emitter coinBurst;

 private:
  void updateClock(const Level& level);
  void showCounter(MainBarResourceMonitor& counter, const Level& level, bool gained);
};

}  // namespace orvu
