// Orders: the queue of pending actions, the workers sent to them, cancelling
// with its refund, and the worker pass with its statistics.
#include <algorithm>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelMarket.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelOilGrove.h"
#include "orvu/objects/LevelQuarry.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelTemple.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelUnit.h"
#include "orvu/objects/LevelWaterObjects.h"

namespace orvu {
namespace {

using kavrion::game::strategy::ActionCost;
using kavrion::game::strategy::ActionPoint;
using kavrion::game::strategy::ActionTarget;

constexpr int32_t kArtefactFastWalk = 23;
constexpr int32_t kArtefactFastWork = 19;
constexpr uint32_t kBuildActions = 0xFF00u;  // 256 .. 32768
// The last bit a finished job counts as produced: the unnamed bit above produce8.
constexpr uint32_t kProduceBitsEnd = 0x10000u;

// A null object gives false, since dynamic_cast of a null pointer yields null. The checks built on
// this need no null test of their own.
template <typename T>
bool is(const GameLevelObject* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

// Relies on the worker states from kWorkerIdle to kWorkerSeated being adjacent in their enum: a
// new state put between them counts as idle at once. A leaving worker is not idle whatever its
// state, so assignWorker cannot give it a job.
bool isIdle(const LevelWorker* worker) {
  return worker->state >= kWorkerIdle && worker->state <= kWorkerSeated && !worker->leaving;
}

// Cancelling and ending a job reset only workers in these two states. Having the object as target
// is not enough, as a worker in another state may still hold it.
bool isOnJob(const LevelWorker* worker) {
  return worker->state == kWorkerWalkingToJob || worker->state == kWorkerWorking;
}

// Splits the queue in two: assignWorker gives these records to sick workers only and every other
// record to healthy ones.
bool isAltarDefault(const ActionTarget& record) {
  return record.action == static_cast<int32_t>(kavrion::game::strategy::kActionDefault) &&
         is<LevelAltar>(static_cast<const GameLevelObject*>(record.object));
}

// The work speed factor applies to the job: repairs and the like everywhere,
// the default action on what a worker clears or uses, building on a place.
bool workUsesFactor(const LevelWorker* worker) {
  const uint32_t action = static_cast<uint32_t>(worker->action);
  const GameLevelObject* target = worker->target;
  // Within the range, only the single bits 2, 4, 8 and 16 pass. A mix such as 6 fails, because 6 &
  // 5 is 4.
  if (action >= 2 && action <= 16 && (action & (action - 1)) == 0) return true;
  if (action == kavrion::game::strategy::kActionDefault) {
    return is<LevelLake>(target) || is<LevelChest>(target) || is<LevelObstacle>(target) ||
           is<LevelTree>(target);
  }
  // The same single-bit test for the build range: 768 meets the mask but fails, as 768 & 767 is
  // 512.
  return (action & kBuildActions) != 0 && (action & (action - 1)) == 0 &&
         is<LevelConstructionPlace>(target);
}

bool obstacleOfType(const GameLevelObject* object, const char* type) {
  const auto* obstacle = dynamic_cast<const LevelObstacle*>(object);
  return obstacle && std::strcmp(obstacle->typeName.c_str(), type) == 0;
}

// The tests are separate, not exclusive, so one job can raise several counters: repairing a quarry
// adds to both repairs and quarries. Call it once per finished job, as it keeps no memory of what
// was counted.
void countEndedJob(LevelStatistics& s, const GameLevelObject* target, uint32_t action) {
  namespace act = kavrion::game::strategy;
  const bool produces = action >= act::kActionProduce1 && action <= kProduceBitsEnd;
  if (produces && is<LevelConstructionPlace>(target)) ++s.placeBuildings;
  if (produces && is<LevelMarket>(target)) ++s.marketDeals;
  if (action == act::kActionProduce5) ++s.arables;
  if (action == act::kActionProduce6) ++s.quarries;
  if (action == act::kActionProduce4 || action == act::kActionProduce7) ++s.groves;
  if (action == act::kActionRepair) {
    ++s.repairs;
    if (is<LevelArable>(target)) ++s.arables;
    if (is<LevelQuarry>(target)) ++s.quarries;
    if (is<LevelGrove>(target) || is<LevelOilGrove>(target)) ++s.groves;
    if (is<LevelTemple>(target)) ++s.templesRepaired;
    if (is<LevelBridge>(target)) ++s.bridgesRepaired;
  }
  if (action == kavrion::game::strategy::kActionDefault) {
    if (is<LevelChest>(target)) ++s.chestsOpened;
    // One condition for trees and both dry tree types, so a target matching more than one of them
    // still adds a single tree.
    if (is<LevelTree>(target) || obstacleOfType(target, "drytreeh") ||
        obstacleOfType(target, "drytreev")) {
      ++s.treesCut;
    }
    if (obstacleOfType(target, "stonedam")) ++s.stoneDams;
    if (is<LevelLake>(target)) ++s.lakesUsed;
  }
}

}  // namespace

// Appends up to workersNeeded records to out and returns how many. Each record carries a point's
// priority number, not its index in the list, and assignWorker later hands that number to
// findPath. The caller chooses the vector: queueAction passes the live queue, orderAction a local
// one it can throw away.
int32_t Level::numberRecords(GameLevelObject* object, uint32_t action, int32_t workersNeeded,
                             std::vector<ActionTarget>& out) {
  std::vector<ActionPoint>& points = object->getActionPoints(action);
  int32_t highest = 0;
  for (const ActionPoint& point : points) highest = std::max(highest, point.priority);
  int32_t k = 0;
  int32_t number = kFirstPointNumber;
  // The number tried is number + k, and each turn raises exactly one of the two, so priorities are
  // tried upwards, once each. Were the first number 1, with usable points at 1 and 3 and two
  // workers needed: 1 is taken (k = 1), 2 is skipped (number = 2), 3 is taken (k = 2). The bound
  // at highest ends the search when points run out.
  while (k < workersNeeded && number + k <= highest) {
    const int32_t wanted = number + k;
    const bool usable = std::any_of(points.begin(), points.end(), [&](const ActionPoint& point) {
      // The index is computed before the bounds test, but graphA is read only after isInside has
      // passed, so a point off the grid does not index it.
      const int32_t cell = LevelGrid::cellIndex(point.cell);
      return point.priority == wanted && LevelGrid::isInside(point.cell.x, point.cell.y) &&
             graphA[cell].cost != 0;
    });
    if (usable) {
      out.emplace_back(object, static_cast<int32_t>(action), wanted);
      ++k;
    } else {
      ++number;
    }
  }
  if (k < workersNeeded) {
    kavrion::log("orvu::Level::queueAction: action %u of the object at (%d, %d) has usable points "
                 "for %d of %d workers",
                 action, object->cell.x, object->cell.y, k, workersNeeded);
  }
  return k;
}

// Queues work without looking up a cost, spending anything or starting an action on the object.
// The event is posted even when no record could be made, so a caller must look at the returned
// count.
int32_t Level::queueAction(GameLevelObject* object, uint32_t action, int32_t workersNeeded) {
  if (!object) return 0;
  const int32_t k = numberRecords(object, action, workersNeeded, pendingActions);
  postLevelEvent(LevelEvent(kEventObjectStartUnitAction, object->cell.x, object->cell.y));
  return k;
}

bool Level::orderAction(GameLevelObject* object, uint32_t action) {
  if (!object) return false;
  const ActionCost* cost = object->getActionCost(action);
  if (!cost) {
    kavrion::log("orvu::Level::orderAction: the object at (%d, %d) has no cost for action %u",
                 object->cell.x, object->cell.y, action);
    return false;
  }
  // The records are collected aside first, so a refusal leaves both the queue and the stock
  // untouched. A partial result is accepted: one usable point for three workers still starts the
  // action. An action that needs no workers passes with no records.
  std::vector<ActionTarget> queued;
  if (numberRecords(object, action, cost->workers, queued) == 0 && cost->workers > 0) {
    kavrion::log("orvu::Level::orderAction: refused action %u of the object at (%d, %d): no "
                 "usable action point",
                 action, object->cell.x, object->cell.y);
    return false;
  }
  // Nothing here compares the cost with the stock. handlePointer does so beforehand through
  // affordableActionsMask, and another caller has to do the same.
  spendResources(cost->cost);
  // The records go in only after the object started, as the queue holds the
  // order of a running action; the event tells of an order already paid.
  object->startAction(action);
  pendingActions.insert(pendingActions.end(), queued.begin(), queued.end());
  postLevelEvent(LevelEvent(kEventObjectStartUnitAction, object->cell.x, object->cell.y));
  return true;
}

void Level::cancelObjectAction(GameLevelObject* object) {
  if (!object) return;
  uint32_t remembered = 0;
  bool removed = false;
  // Runs from the end, so that erasing an entry does not shift those still to be looked at.
  for (size_t i = pendingActions.size(); i-- > 0;) {
    if (pendingActions[i].object != object) continue;
    remembered = static_cast<uint32_t>(pendingActions[i].action);
    pendingActions.erase(pendingActions.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  bool walking = false;
  for (const LevelWorker* worker : workers) {
    if (worker->target == object && worker->state == kWorkerWalkingToJob) {
      remembered = static_cast<uint32_t>(worker->action);
      walking = true;
    }
  }
  // With no record waiting and nobody on the way, the job is left alone: once all its workers have
  // begun working it can no longer be cancelled. If one still walks while another works, the
  // cancel goes ahead and both are reset below.
  if (!removed && !walking) return;
  // What was paid is the running action's record; a remembered action without
  // one refunds nothing.
  const ActionCost* paid = object->runningAction != 0 ? object->runningCost : nullptr;
  // The paid record was picked up above, before stopAction can run in this loop, because picking
  // it depends on runningAction still being set. Checking runningAction for each worker keeps a
  // second one from stopping an action that has already ended.
  for (LevelWorker* worker : workers) {
    if (worker->target != object || !isOnJob(worker)) continue;
    if (object->runningAction != 0) object->stopAction();
    worker->resetToIdle();
  }
  if (paid) {
    addResources(paid->cost);
  } else {
    kavrion::log("orvu::Level::cancelObjectAction: no cost record of action %u at (%d, %d): "
                 "nothing refunded",
                 remembered, object->cell.x, object->cell.y);
  }
  // Needed when the action had only queued records and no worker on the job, as the loop above
  // then stopped nothing.
  if (object->runningAction != 0) object->stopAction();
}

// Each action is tested alone against the whole stock. With 10 of a resource and two actions
// costing 6 each, both bits are set, though the stock pays for only one, so ask again after every
// order. Workers already on a job are not excluded by that fact, so an order may wait in the queue
// until one is idle.
uint32_t Level::affordableActionsMask(GameLevelObject* object, uint32_t mask) {
  if (!object) return 0;
  uint32_t result = 0;
  const int32_t free = freeWorkerCount();
  const kavrion::game::strategy::ResourceList have = stockList();
  for (uint32_t bit = 1; bit <= 32768; bit <<= 1) {
    if ((mask & bit & kOrderableActions) == 0) continue;
    const ActionCost* cost = object->getActionCost(bit);
    if (cost && cost->isOrderable() && free >= cost->workers && have.covers(cost->cost)) {
      result |= bit;
    }
  }
  return result;
}

int32_t Level::freeWorkerCount() const {
  return static_cast<int32_t>(workers.size()) - countParkedWorkers() - countSickWorkers();
}

int32_t Level::countParkedWorkers() const {
  return static_cast<int32_t>(std::count_if(workers.begin(), workers.end(),
                                            [](const LevelWorker* w) { return w->isParked(); }));
}

int32_t Level::countSickWorkers() const {
  return static_cast<int32_t>(std::count_if(workers.begin(), workers.end(),
                                            [](const LevelWorker* w) { return w->sick; }));
}

void Level::assignHealthyWorker() { assignWorker(false); }
void Level::assignSickWorker() { assignWorker(true); }

// Sends at most one worker per call: the first record in queue order that some candidate can reach
// gets the candidate findPath names. Records of the other kind, or out of reach, keep their
// places.
void Level::assignWorker(bool sick) {
  std::vector<LevelWorker*> candidates;
  for (LevelWorker* worker : workers) {
    if (isIdle(worker) && worker->sick == sick) candidates.push_back(worker);
  }
  std::vector<int32_t> starts;
  // The walk-back names the start cell the wave came from; without it the search
  // reports only that some start reached.
  std::vector<int32_t> path;
  for (size_t i = 0; i < pendingActions.size(); ++i) {
    // A copy, because the entry is erased from the vector after assignJob has used it.
    const ActionTarget record = pendingActions[i];
    if (isAltarDefault(record) != sick) continue;
    auto* object = static_cast<GameLevelObject*>(record.object);
    const ActionPoints& points = object->getActionPoints(static_cast<uint32_t>(record.action));
    // A worker that cannot plan the walk after all drops out, and the others are
    // asked again, so that one such worker never holds the queue up.
    for (;;) {
      if (candidates.empty()) return;
      // Rebuilt on every turn so that the indexes of starts and candidates match. The result of
      // findPath is used directly as an index into candidates.
      starts.clear();
      for (const LevelWorker* worker : candidates) starts.push_back(worker->cell);
      const int32_t found = findPath(starts, points, record.point, &path, true);
      // Not reached by anyone: the record waits and the next one is tried.
      if (found < 0 || found >= static_cast<int32_t>(starts.size())) break;
      // The first start cell equal to the reached one: the earliest worker there.
      LevelWorker* chosen = candidates[static_cast<size_t>(found)];
      if (chosen->assignJob(record)) {
        pendingActions.erase(pendingActions.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
      // The worker is dropped for the rest of this call, later records included, since candidates
      // is not refilled.
      candidates.erase(candidates.begin() + found);
    }
  }
}

void Level::updateWorkers(float dt) {
  // Removes at most one departed worker per pass; the break also ends the loop right after the
  // erase. A second one goes in the next pass.
  for (size_t i = 0; i < workers.size(); ++i) {
    if (workers[i]->leaving && workers[i]->leaveTimer <= 0.0f) {
      delete workers[i];
      workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  bool healthyIdle = false;
  bool sickIdle = false;
  bool totemJobEnded = false;
  for (size_t i = 0; i < workers.size(); ++i) {
    LevelWorker* worker = workers[i];
    // Read before the worker's own update. If nobody else was idle, a worker that finishes in this
    // pass gets new work only in the next one.
    if (isIdle(worker) && !worker->isParked()) (worker->sick ? sickIdle : healthyIdle) = true;
    float factor = 1.0f;
    if (worker->state == kWorkerWalkingToJob && !worker->sick) factor = walkSpeedFactor;
    if (worker->state == kWorkerWorking && !worker->sick && workUsesFactor(worker)) {
      factor = workSpeedFactor;
    }
    const bool wasWorking = worker->state == kWorkerWorking;
    // The job's object stays alive through the pass even when the update lets go.
    GameLevelObject* target = worker->target;
    const uint32_t action = static_cast<uint32_t>(worker->action);
    if (target) target->retain();
    worker->update(factor * dt);
    // A job ends when its worker was working before the update and is not afterwards. endJob then
    // resets the others on the same target, so that their leaving is not counted as further ends.
    if (wasWorking && worker->state != kWorkerWorking && target) {
      endJob(worker, target, action);
      totemJobEnded |= is<LevelTotem>(target);
    }
    if (target) target->release();
  }
  if (!pendingActions.empty() && healthyIdle) assignHealthyWorker();
  if (!pendingActions.empty() && sickIdle) assignSickWorker();
  // The boosts fade by 0.5 per unit of dt and stop at 1: a factor of 2.0 with dt 0.1 becomes 1.95.
  // They fade after the workers were updated, so this pass still used the full value.
  walkSpeedFactor = std::max(1.0f, walkSpeedFactor - 0.5f * dt);
  workSpeedFactor = std::max(1.0f, workSpeedFactor - 0.5f * dt);
  sortWorkers();
  // Left until after the loop, so that fog and navigation are redone once, however many totem jobs
  // ended in the pass.
  if (totemJobEnded) {
    if (fog) fog->recompute();
    rebuildNavigation();
  }
}

// Clears what is left of a job when its first worker finishes: waiting records go, so nobody is
// sent to it later, and other workers on it are reset. Nothing is refunded, unlike in
// cancelObjectAction.
void Level::endJob(LevelWorker* ender, GameLevelObject* target, uint32_t action) {
  for (size_t i = pendingActions.size(); i-- > 0;) {
    if (pendingActions[i].object == target) {
      pendingActions.erase(pendingActions.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (LevelWorker* other : workers) {
    if (other == ender || other->target != target || !isOnJob(other)) continue;
    if (target->runningAction != 0) target->stopAction();
    other->resetToIdle();
  }
  countEndedJob(statistics, target, action);
}

// Scales the animation only; jobs advance in updateWorkers. With walkSpeedFactor at 2.0 and the
// walking artefact worn, a walking worker's animation gets 3.0 times dt.
void Level::updateWorkerAnimations(float dt) {
  const float walk = walkSpeedFactor * (currentUserWears(kArtefactFastWalk) ? 1.5f : 1.0f);
  const float work = workSpeedFactor * (currentUserWears(kArtefactFastWork) ? 1.15f : 1.0f);
  for (LevelWorker* worker : workers) {
    float factor = 1.0f;
    if (worker->state == kWorkerWalkingToJob) factor = walk;
    if (worker->state == kWorkerWorking && workUsesFactor(worker)) factor = work;
    worker->updateAnimation(factor * dt);
  }
}

bool Level::stockCovers(const kavrion::game::strategy::ResourceList& list) const {
  return stockList().covers(list);
}

kavrion::game::strategy::ResourceList Level::stockList() const {
  kavrion::game::strategy::ResourceList list;
  for (int32_t kind = 0; kind < kResourceKinds; ++kind) {
    // Kinds with nothing in stock are left out, so a missing entry means zero.
    if (stock[kind] != 0) list.entries.push_back({kind, stock[kind]});
  }
  return list;
}

void Level::fillStartStock() {
  std::fill(std::begin(stock), std::end(stock), 0);
  for (const auto& entry : settings.initialResources.entries) {
    // Checked before the kind is used as an index, as the settings may name one outside the table.
    if (entry.kind < 0 || entry.kind >= kResourceKinds) {
      kavrion::log("%s: resource kind %d is not in the table: not in the stock",
                   "orvu::Level::fillStartStock", entry.kind);
      continue;
    }
    // Adds instead of assigning, so a kind listed twice sums up: 5 and 3 give 8.
    stock[entry.kind] += entry.amount;
  }
}

}  // namespace orvu
