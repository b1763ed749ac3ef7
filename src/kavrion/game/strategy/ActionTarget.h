#pragma once
// One place where one worker performs one action of one object: the level's queue
// of pending actions and every unit's current job hold these. While the object is
// set the target holds one reference on it.
#include <cstdint>

namespace kavrion::game::strategy {

class LevelObject;

class ActionTarget {
 public:
  ActionTarget() = default;
  // Retains the object (when set).
  ActionTarget(LevelObject* object, int32_t action, int32_t point);
  ActionTarget(const ActionTarget& other);
  ActionTarget& operator=(const ActionTarget& other) {
    assign(other);
    return *this;
  }
  // Releases the object.
  ~ActionTarget();

  // Copies the three fields; the new object is retained before the old one is
  // released, so assigning a target to itself keeps its object alive.
  void assign(const ActionTarget& other);
  // One more reference on the held object (none: nothing).
  void retain();
  // Releases the object and clears the pointer.
  void reset();

  LevelObject* object = nullptr;
  int32_t action = 0;  // the action bit
  int32_t point = 0;   // index into the object's action points for that action
};

}  // namespace kavrion::game::strategy
