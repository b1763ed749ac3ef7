#pragma once
// What the world map and its window ask of the floors above the front end: the
// level list, the screens they lead to, the player status of the achievements,
// the tooltip (its TooltipHost side) and the tutorial arrow of the in-level
// interface. The program implements it; the map's tests record it.
#include <cstdint>

#include "kavrion/core/String.h"
#include "orvu/frontend/TooltipHost.h"

namespace orvu {

class TutorialAim;

class WorldMapHost : public TooltipHost {
 public:
  // Level indexes from this one have no level file.
  virtual int32_t levelCount() = 0;
  // False for an index outside the level list.
  virtual bool startLevel(int32_t levelIndex) = 0;
  virtual void showArtefacts() = 0;
  virtual void showAchievements() = 0;
  virtual void showMainMenu() = 0;

  // 0 to 10: the leading completed rows among the first ten achievements.
  virtual int32_t playerStatus() = 0;
  // The total score at which the next status is reached.
  virtual uint32_t nextStatusScore() = 0;

  // Null without one; it aims at screen points here.
  virtual TutorialAim* tutorialPointer() = 0;
  // Drawn in screen pixels while it shows.
  virtual void drawTutorialPointer() = 0;

 protected:
  ~WorldMapHost() = default;
};

}  // namespace orvu
