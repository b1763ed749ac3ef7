// ActionCost: whether an action record asks for or yields anything.
#include "kavrion/game/strategy/ActionCost.h"

namespace kavrion::game::strategy {

bool ActionCost::isEmpty() const {
  return workers <= 0 || (isResourceListEmpty(cost) && isResourceListEmpty(drop));
}

bool ActionCost::isOrderable() const { return !isEmpty() || (workers >= 1 && speed > 0.0f); }

}  // namespace kavrion::game::strategy
