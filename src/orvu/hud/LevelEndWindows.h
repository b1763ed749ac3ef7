#pragma once
// The windows at the end of a level: the new artefact the level gave and then
// the statistics. In this form each shows while the level holds its flag and
// lets the level go on when the player presses Enter or clicks.
#include "kavrion/core/Geometry.h"
#include "kavrion/ui/Window.h"

namespace orvu {

class Level;

// What the two windows share: shown while the level's flag is set; Enter
// released or the left button released clears it.
class LevelEndWindow : public kavrion::ui::Window {
 public:
  // The window's update with the pointer; false while hidden.
  bool updateFromLevel(float dt, const kavrion::Point& pointer);

 protected:
  // The level's flag of this window.
  virtual bool& shownFlag(Level& level) = 0;
};

class LevelStatisticsWindow : public LevelEndWindow {
 public:
  LevelStatisticsWindow();

 protected:
  bool& shownFlag(Level& level) override;
};

class LevelNewArtefactWindow : public LevelEndWindow {
 public:
  LevelNewArtefactWindow();

 protected:
  bool& shownFlag(Level& level) override;
};

}  // namespace orvu
