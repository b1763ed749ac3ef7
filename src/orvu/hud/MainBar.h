#pragma once
// The strip at the top-left of the level screen that shows the clock, the stock
// and the boosters. In this form it is the empty docked window the level screen
// updates and draws; its counters and buttons come with its own widgets.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/ui/Window.h"

namespace orvu {

class MainBar : public kavrion::ui::Window {
 public:
  static constexpr int32_t kWidth = 844;
  static constexpr int32_t kHeight = 437;

  MainBar();

  // The frame's update: the pointer counts only while the level waits or plays.
  void updateFromLevel(float dt, const kavrion::Point& pointer);
};

}  // namespace orvu
