// ActionTarget: a counted reference on a level object together with the action and
// the action point a worker uses.
#include "kavrion/game/strategy/ActionTarget.h"

#include "kavrion/game/strategy/LevelObject.h"

namespace kavrion::game::strategy {

ActionTarget::ActionTarget(LevelObject* object, int32_t action, int32_t point)
    : object(object), action(action), point(point) {
  if (object) object->retain();
}

ActionTarget::ActionTarget(const ActionTarget& other)
    : object(other.object), action(other.action), point(other.point) {
  if (object) object->retain();
}

ActionTarget::~ActionTarget() { reset(); }

void ActionTarget::assign(const ActionTarget& other) {
  LevelObject* previous = object;
  if (other.object) other.object->retain();
  object = other.object;
  action = other.action;
  point = other.point;
  if (previous) previous->release();
}

void ActionTarget::retain() {
  if (object) object->retain();
}

void ActionTarget::reset() {
  LevelObject* previous = object;
  object = nullptr;
  if (previous) previous->release();
}

}  // namespace kavrion::game::strategy
