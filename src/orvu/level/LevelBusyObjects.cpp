// Whether the level is already busy with an object.
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {

// A queued action is enough to make the object busy, before a worker has it as target. A null
// object is not busy.
bool Level::isObjectBusy(const GameLevelObject* object) const {
  if (!object) return false;
  for (const kavrion::game::strategy::ActionTarget& record : pendingActions) {
    if (record.object == object) return true;
  }
  for (const LevelWorker* worker : workers) {
    // Having the target is not enough: the worker must be on the way or at work.
    if (worker->target == object &&
        (worker->state == kWorkerWalkingToJob || worker->state == kWorkerWorking)) {
      return true;
    }
  }
  return false;
}

}  // namespace orvu
