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

  float phase = 0.0f;
  GameLevelObject* marked = nullptr;  // not owned; compared only
};

}  // namespace orvu
