#pragma once
// A decorative picture of a level file: drawn in one of the level's passes, with
// an optional alpha pulse and texture scroll.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::video {
class Sprite;
}

namespace orvu {

struct LevelSprite {
  // The level's pass for a "draw_pass" name: "road" 2, "ground_objects" 4,
  // "ground_ui" 8, "objects_shadows" 16, "objects" 32, "objects_posteffects" 64,
  // anything else 1.
  static uint32_t passOf(const char* name);

  kavrion::video::Sprite* sprite = nullptr;  // owned by the level; null without an atlas
  int32_t frame = 0;
  uint32_t drawPass = 1;
  int32_t position = 0;  // cell index among the objects of pass 32
  int32_t positionX = 0, positionY = 0;
  float minAlpha = 0.0f, maxAlpha = 0.0f, alphaSpeed = 0.0f;
  float scrollX = 0.0f, scrollY = 0.0f;  // texture offsets per second
  float phase = 0.0f;
};

}  // namespace orvu
