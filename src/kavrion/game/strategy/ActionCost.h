#pragma once
// What one action of one object type and grade costs, yields and how fast it runs.
// The game data tables own these records and hand them out by pointer.
#include <cstdint>

#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::game::strategy {

struct ActionCost {
  // Needs no workers, or neither list holds a non-zero amount: such an action is
  // not offered.
  bool isEmpty() const;
  // A player may order it: it is not empty, or it needs at least one worker and
  // takes time (a free action that yields nothing, such as a cure).
  bool isOrderable() const;

  float speed = 0.0f;   // progress per second of work; the action is done at 1
  int32_t workers = 1;  // workers needed at once
  ResourceList cost;    // taken from the level's stock on acceptance
  ResourceList drop;    // yielded when the action finishes
};

}  // namespace kavrion::game::strategy
