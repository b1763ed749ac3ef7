#pragma once
// What happened on the level, for the scripted situations: a kind and a short
// parameter text. Posted by the level, its objects and units into one queue that
// the application empties once a frame after the level's update.
#include <cstdint>
#include <vector>

#include "kavrion/core/FixedString.h"

namespace orvu {

enum LevelEventKind : int32_t {
  kEventObjectApproached = 11,  // "on_object_approached": column and row
  kEventNone = 16,
};

struct LevelEvent {
  LevelEvent() = default;
  // The parameter text "%1 %2" with both numbers in decimal.
  LevelEvent(int32_t code, int32_t first, int32_t second);

  int32_t code = kEventNone;
  kavrion::FixedString<40> text;
};

// The one queue of the running game.
std::vector<LevelEvent>& levelEvents();
void postLevelEvent(const LevelEvent& event);

}  // namespace orvu
