#pragma once
// The clickable button a level object shows over itself for one action or set of
// actions. The game supplies the look; the object owns the button, moves it after
// every update and placement and draws it in its interface layer unless it is a
// decoration, unreachable, in fog, hidden or running an action.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {

class LevelObjectActionButton {
 public:
  explicit LevelObjectActionButton(uint32_t action) : action(action) {}
  virtual ~LevelObjectActionButton() = default;
  LevelObjectActionButton(const LevelObjectActionButton&) = delete;
  LevelObjectActionButton& operator=(const LevelObjectActionButton&) = delete;

  virtual Point getPosition() = 0;
  virtual void setPosition(const Point& point) = 0;
  // Input and animation; true when the button was pressed and released while
  // enabled this frame.
  virtual bool update(float dt, const Point& pointer) = 0;
  virtual void draw() = 0;
  // The result of the last update.
  virtual bool wasClicked() = 0;
  // 0 normal, 1 hover, 2 pushed, 3 disabled (3 while disabled).
  virtual int32_t getState() = 0;
  virtual void setEnabled(bool enabled) = 0;

  uint32_t action;  // what a click orders (action bits)
};

}  // namespace kavrion::game::strategy
