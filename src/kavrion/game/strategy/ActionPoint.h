#pragma once
// A place next to a level object where a unit stands to work on it, as the object
// data files describe it; the object keeps the absolute cell up to date.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {

struct ActionPoint {
  Point shift;                    // cell offset from the object's cell
  Vector2 inTileShift;            // position inside that cell
  Point direction;                // facing of the working unit
  FixedString<32> animationName;  // the unit's work animation
  int32_t priority = 0;
  Point cell;  // object cell + shift; 0 until the object updates it
};

}  // namespace kavrion::game::strategy
