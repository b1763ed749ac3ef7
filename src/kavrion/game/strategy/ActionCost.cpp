// ActionCost: whether an action record asks for or yields anything.
#include "kavrion/game/strategy/ActionCost.h"

namespace kavrion::game::strategy {

bool ActionCost::isEmpty() const {
  return workers <= 0 || (isResourceListEmpty(cost) && isResourceListEmpty(drop));
}

}  // namespace kavrion::game::strategy
