#pragma once
// The small bar over a level object: the action progress (flag set) or the life
// of a building (flag clear), a frame behind a cut bar of the in-level atlas.
#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/LevelObjectActionProgressShower.h"

namespace kavrion::ui {
class Progress;
class Window;
}  // namespace kavrion::ui

namespace orvu {

class LifeProgressShower : public kavrion::game::strategy::LevelObjectActionProgressShower {
 public:
  explicit LifeProgressShower(bool actionProgress);
  ~LifeProgressShower() override;

  // value is clamped to 0..1; the bar's frame is centred above point.
  void update(float dt, float value, const kavrion::Point& point) override;
  void draw() override;

  kavrion::ui::Window* group() const { return group_; }
  kavrion::ui::Progress* bar() const { return bar_; }

 private:
  kavrion::ui::Window* group_ = nullptr;   // counted
  kavrion::ui::Progress* bar_ = nullptr;   // a child of the group
};

}  // namespace orvu
