#pragma once
// The pulsing mark under the hovered object, drawn between the level's ground
// and object passes: its frame by the object's footprint, its colour the level's
// hover colour (invisible when that has no alpha).
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

class GameLevelObject;

class SelectionMarker : public kavrion::video::Sprite {
 public:
  static constexpr uint32_t kFrameSmall = 132;
  static constexpr uint32_t kFrameMiddle = 133;
  static constexpr uint32_t kFrameLarge = 134;

  SelectionMarker();

  // A new object places the marker; every frame it pulses in the colour.
  void update(GameLevelObject* object, uint32_t hoverColour, float dt);
  // Sets the frame and places the marker under the object.
  void placeUnder(const GameLevelObject& object);
  // The object leaves the level: the marker lets go of it, so that whatever comes
  // next is placed anew.
  void forget(const GameLevelObject* gone);
  // A new start of play: nothing marked, invisible.
  void reset();

  float phase = 0.0f;
  GameLevelObject* marked = nullptr;  // not owned; cleared when it leaves the level
};

}  // namespace orvu
