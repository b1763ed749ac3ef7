#pragma once
// A scripted extra: it stands until the level's script sends it running or
// walking with a bomb to a cell, or plays one of its animations; on arrival and
// at the end of the animation it posts a level event for the script's next step.
#include <cstdint>
#include <pugixml.hpp>

#include "kavrion/core/FixedString.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {

enum SoldierState : int32_t {
  kSoldierIdle = 0,
  kSoldierRunning = 1,
  kSoldierWalkingWithBomb = 2,
  kSoldierCustomAnimation = 3,
};

class LevelSoldier : public LevelUnit {
 public:
  // Idle at the middle of the cell, facing down.
  explicit LevelSoldier(int32_t cell);
  ~LevelSoldier() override;

  // A child of the level file's "soldiers": "position" (cell index, default 0)
  // and "direction" ("right", "down", "left"; anything else faces up). Null
  // (logged) for a position off the grid.
  static LevelSoldier* createFromXml(const pugi::xml_node& node);

  void runTo(int32_t destinationCell, float waitSeconds);
  void walkWithBomb(int32_t destinationCell, float waitSeconds);
  // Plays the named animation on both sprites unless it already plays.
  void playCustomAnimation(const char* name);
  // The delay, the end of a custom animation (once, when it finishes or nothing
  // plays), the move along the path.
  void update(float dt);
  // Both sprites placed and advanced; a finished animation is chosen anew.
  void updateAnimation(float dt);
  // The state's animation for the facing, unless it already plays.
  void chooseAnimation();

  int32_t soldierState = kSoldierIdle;
  int32_t destination = 0;  // cell index of the current move
  float delay = 0.0f;       // seconds before the move starts
  kavrion::FixedString<40> customAnimation;
  // The script's animation has finished: the next update ends the custom state.
  // Replaying the state's own animation would hold the script's wait forever.
  bool customAnimationDone = false;

 private:
  void placeSprites();
  void stop();
};

}  // namespace orvu
