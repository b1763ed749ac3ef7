// The level's navigation: both graphs rebuilt from the ground and the objects, the
// derived object flags, the release of parked workers and the path queries.
#include <algorithm>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelStockade.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {
namespace {

using kavrion::game::strategy::ActionPoint;
namespace action = kavrion::game::strategy;

// Bounds the path searches in releaseParkedWorkers: at most eight for each parked worker, over the
// first suitable huts in list order.
constexpr size_t kMostHutsForParkedWorkers = 8;

// The grid cell of an action point, or -1 off the grid.
int32_t pointCell(const ActionPoint& point) {
  return LevelGrid::isInside(point.cell.x, point.cell.y) ? LevelGrid::cellIndex(point.cell) : -1;
}

// Calls visit(cell index) for every grid cell of the object's footprint: its own
// cell for a single cell, else each cell the object's shape takes up and left of
// it.
template <typename Visit>
void forEachFootprintCell(const GameLevelObject& object, Visit visit) {
  // A 2 by 2 footprint at (5, 4) offers (5, 4), (5, 3), (4, 4) and (4, 3), less those that
  // isFootprintCell refuses. Cells off the grid are left out, so visit may index the graphs
  // directly.
  const kavrion::Point cell = object.cell;
  if (object.footprint.x <= 1 && object.footprint.y <= 1) {
    if (LevelGrid::isInside(cell.x, cell.y)) visit(LevelGrid::cellIndex(cell));
    return;
  }
  for (int32_t j = 0; j < object.footprint.x; ++j) {
    for (int32_t k = 0; k < object.footprint.y; ++k) {
      if (!object.isFootprintCell({j, k})) continue;
      // In 64 bits: a cell read from a file may sit at the very bottom of int32_t.
      const int64_t column = int64_t{cell.x} - j, row = int64_t{cell.y} - k;
      // Negative values are dropped here, before the narrowing casts below.
      if (column < 0 || row < 0) continue;
      if (LevelGrid::isInside(int32_t(column), int32_t(row))) {
        visit(LevelGrid::cellIndex(int32_t(column), int32_t(row)));
      }
    }
  }
}

bool isBuilding(const GameLevelObject* object) {
  return dynamic_cast<const LevelBuilding*>(object) != nullptr;
}

bool isConstructionPlace(const GameLevelObject* object) {
  return dynamic_cast<const LevelConstructionPlace*>(object) != nullptr;
}

// Objects whose action points must also be free of other colliders.
bool needsFreeActionPoints(const GameLevelObject* object) {
  // A bridge is left out of the construction test.
  const bool construction = dynamic_cast<const LevelConstruction*>(object) != nullptr &&
                            dynamic_cast<const LevelBridge*>(object) == nullptr;
  return construction || isBuilding(object) || isConstructionPlace(object);
}

// The number 0 takes every point; another takes only the points with that priority. Of points
// numbered 1, 1 and 2, number 1 gives two goals. Points off the grid are dropped, so the result
// may be empty.
std::vector<int32_t> goalCells(const Level::ActionPoints& points, int32_t pointNumber) {
  std::vector<int32_t> goals;
  goals.reserve(points.size());
  for (const ActionPoint& point : points) {
    if (pointNumber != 0 && point.priority != pointNumber) continue;
    const int32_t cell = pointCell(point);
    if (cell >= 0) goals.push_back(cell);
  }
  return goals;
}

}  // namespace

// graphB is a copy of the linked graphA. Members are initialised in the order of their
// declaration, so graphA must stay declared ahead of graphB.
Level::Level() : graphA(linkedNavigationGraph()), graphB(graphA) {
  objects.reserve(LevelGrid::kCellCount);
  drops.reserve(LevelGrid::kCellCount);
  workers.reserve(32);
  ghosts.reserve(32);
  units.reserve(32);
  // Every level's first worker takes the first look.
  LevelWorker::resetLooks();
}

// Graph A is built in layers, the later overruling the earlier: ground, water, fog, then
// colliders. A walkable collider thus opens a flooded cell: water sets its cost to 0, the object
// sets it back to kCostWalkable. Graph B starts open everywhere and takes only buildings other
// than stockades, and construction places. The flags and the workers follow once both graphs are
// final.
void Level::rebuildNavigation() {
  setNavigationGround(graphA, navigationDigits, roads);
  if (waterLayer && waterLayer->waterPresent) {
    for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
      if (waterLayer->isWaterCell(i)) graphA[i].cost = 0, graphA[i].speedFactor = 0.0f;
    }
  }
  if (fog) {
    for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
      if (fog->isCellFogged(i)) graphA[i].cost = 0, graphA[i].speedFactor = 0.0f;
    }
  }
  for (NavigationNode& node : graphB) {
    node.cost = kCostWalkable;
    node.speedFactor = 1.0f;
    node.distance = 0;
  }
  for (GameLevelObject* object : objects) {
    // Runs once for an object new to this level, at the first rebuild after it was added. The
    // level is set before onAttachToLevel, which may need it. That call happens inside the walk
    // over objects, so it must not add to the list or remove from it.
    if (object->level != this) {
      object->level = this;
      object->setLevelServices(this);
      object->onAttachToLevel();
    }
    if (!object->collider) continue;
    const uint8_t cost = object->walkable ? kCostWalkable : 0;
    const bool intoGraphB = (isBuilding(object) && !dynamic_cast<LevelStockade*>(object)) ||
                            isConstructionPlace(object);
    forEachFootprintCell(*object, [&](int32_t cell) {
      graphA[cell].cost = cost;
      graphA[cell].speedFactor = 1.0f;
      if (intoGraphB) graphB[cell].cost = cost, graphB[cell].speedFactor = 1.0f;
    });
  }
  // Sealing follows the last change of a cost; a cost written after it would not be taken into
  // account.
  sealImpassableNodes(graphA);
  sealImpassableNodes(graphB);

  for (GameLevelObject* object : objects) {
    if (object->decoration) continue;
    bool fogged = false;
    if (fog) {
      // One fogged cell of the footprint is enough to put the whole object in fog.
      forEachFootprintCell(*object, [&](int32_t cell) { fogged |= fog->isCellFogged(cell); });
    }
    object->inFog = fogged;
  }
  if (waterLayer) {
    const bool flooded = waterLayer->waterPresent;
    // Only the two topmost objects of a cell are known here, so a third one beneath them keeps its
    // state.
    CellCovers cells;
    coversByCell(cells, false);
    for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
      if (!waterLayer->isWaterCell(i)) continue;
      for (GameLevelObject* object : {cells[i].top, cells[i].below}) {
        // Acts on a change only. When the water goes, hidden turns false and revealTimer starts at
        // 1; at the object's next water cell, or at the next rebuild, hidden already equals
        // flooded and the timer is not started again.
        if (!object || object->hidden == flooded) continue;
        object->hidden = flooded;
        object->revealTimer = flooded ? 0.0f : 1.0f;
      }
    }
  }
  // Before updateReachability, so that workers set free here can count among its starts. The
  // unreachable flags of the huts read meanwhile are still those of the previous run.
  releaseParkedWorkers();
  updateReachability();
}

void Level::releaseParkedWorkers() {
  // Spares the collecting of huts and the path searches when no one is parked.
  if (std::none_of(workers.begin(), workers.end(),
                   [](const LevelWorker* w) { return w->isParked(); })) {
    return;
  }
  std::vector<LevelHut*> huts;
  for (GameLevelObject* object : objects) {
    auto* hut = dynamic_cast<LevelHut*>(object);
    if (hut && !hut->decoration && !hut->unreachable && !hut->hidden) huts.push_back(hut);
    if (huts.size() == kMostHutsForParkedWorkers) break;
  }
  const Tuning& tuning = GameData::tuning();
  for (LevelWorker* worker : workers) {
    for (LevelHut* hut : huts) {
      // Asked again before each hut, so that a worker already set free is not reset by the next
      // one. A worker with no way to any of these huts stays parked until a later call.
      if (!worker->isParked()) break;
      // Only whether a way exists matters, hence no path is asked for; any of the hut's default
      // action points will do.
      if (findPathToActionPoints(worker->cell, hut->getActionPoints(action::kActionDefault), 0,
                                 nullptr, true)) {
        worker->resetToIdle(
            kavrion::random::nextFloatInRange(tuning.stayMinimum, tuning.stayMaximum));
        worker->chooseAnimation();
      }
    }
  }
}

// One wave from all present workers at once answers for every object, instead of a search per
// object and worker.
void Level::updateReachability() {
  NavigationDistances distance = searchDistances(graphA);
  bool anyStart = false;
  for (const LevelWorker* worker : workers) {
    const int32_t cell = worker->cell;
    if (worker->isPresent() && cell >= 0 && cell < LevelGrid::kCellCount &&
        graphA[cell].cost != 0) {
      // Starts count from 1 because 0 stands for a cell the wave has not reached. Workers on
      // blocked cells start nothing.
      distance[cell] = 1;
      anyStart = true;
    }
  }
  if (anyStart) runNavigationWave(graphA, distance);
  CellCovers colliders;
  bool collidersKnown = false;
  for (GameLevelObject* object : objects) {
    if (object->decoration) continue;
    const ActionPoints& points = object->getActionPoints(action::kActionAll);
    bool reachable = std::any_of(points.begin(), points.end(), [&](const ActionPoint& point) {
      const int32_t cell = pointCell(point);
      return cell >= 0 && distance[cell] != 0 && graphA[cell].cost != 0;
    });
    if (reachable && needsFreeActionPoints(object)) {
      // Worked out at the first object that needs it and then shared by the rest, as nothing in
      // this loop moves an object.
      if (!collidersKnown) coversByCell(colliders, true), collidersKnown = true;
      // Another collider on the point's cell: the topmost one unless that is
      // the object itself.
      reachable = std::none_of(points.begin(), points.end(), [&](const ActionPoint& point) {
        const int32_t cell = pointCell(point);
        if (cell < 0) return false;
        const CellCover& cover = colliders[cell];
        return cover.top && (cover.top != object || cover.below);
      });
    }
    // Compared before the flag is overwritten, so the event is posted when the object becomes
    // reachable and not at each rebuild.
    if (reachable && object->unreachable) {
      postLevelEvent(LevelEvent(kEventObjectApproached, object->cell.x, object->cell.y));
    }
    object->unreachable = !reachable;
  }
}

int32_t Level::findPath(const std::vector<int32_t>& starts, const ActionPoints& points,
                        int32_t pointNumber, std::vector<int32_t>* path, bool useGraphA) {
  // An empty list also gives 0, the value that findPathToActionPoints takes for success with its
  // single start. Callers passing a list must check for emptiness themselves.
  if (starts.empty()) return 0;
  return searchNavigationPath(useGraphA ? graphA : graphB, starts, goalCells(points, pointNumber),
                              path);
}

bool Level::findPathToActionPoints(int32_t start, const ActionPoints& points, int32_t pointNumber,
                                   std::vector<int32_t>* path, bool useGraphA) {
  return findPath({start}, points, pointNumber, path, useGraphA) == 0;
}

bool Level::findPathToCell(int32_t start, int32_t goal, std::vector<int32_t>* path) {
  if (goal < 0 || goal >= LevelGrid::kCellCount) return false;
  ActionPoint point;
  // The point keeps its default number, which does not matter: the 0 passed below makes goalCells
  // take it whatever its number.
  point.cell = LevelGrid::cellCoords(goal);
  point.inTileShift = {0.5f, 0.5f};
  return findPathToActionPoints(start, {point}, 0, path, true);
}

float Level::cellSpeedFactor(int32_t cell) const {
  // Off the grid the speed stays unchanged, whereas the two queries below answer no.
  return cell >= 0 && cell < LevelGrid::kCellCount ? graphA[cell].speedFactor : 1.0f;
}

bool Level::isWalkableCell(int32_t cell) const {
  return cell >= 0 && cell < LevelGrid::kCellCount && graphA[cell].cost != 0;
}

bool Level::isRoadCell(int32_t cell) const {
  return cell >= 0 && cell < LevelGrid::kCellCount && roads[cell] != 0;
}

// Bits of the mask that are not in the table, and actions without a cost, never show in the
// result. An action passes when its open points carry at least as many different numbers as it
// needs workers. With two workers needed, points 1, 1 and 2 on open cells pass; if the cell of
// point 2 is blocked, only number 1 is left and the action fails. Whether a worker can get to the
// points is not tested here.
uint32_t Level::reachableActionsMask(GameLevelObject* object, uint32_t mask) {
  static constexpr uint32_t kCounted[] = {
      action::kActionDefault,  action::kActionProduce1, action::kActionProduce2,
      action::kActionProduce3, action::kActionProduce4, action::kActionProduce5,
      action::kActionProduce6, action::kActionProduce7, action::kActionProduce8,
      action::kActionRepair,   action::kActionUpgrade,  action::kActionDestroy,
  };
  if (!object) return 0;
  uint32_t result = 0;
  std::vector<int32_t> numbers;
  for (uint32_t bit : kCounted) {
    if (!(mask & bit)) continue;
    const action::ActionCost* cost = object->getActionCost(bit);
    if (!cost) continue;
    numbers.clear();
    for (const ActionPoint& point : object->getActionPoints(bit)) {
      const int32_t cell = pointCell(point);
      // The queue numbers its records from 1: a point numbered 0 takes no worker.
      if (point.priority < kFirstPointNumber || cell < 0 || graphA[cell].cost == 0) continue;
      if (std::find(numbers.begin(), numbers.end(), point.priority) == numbers.end()) {
        numbers.push_back(point.priority);
      }
    }
    if (static_cast<int32_t>(numbers.size()) >= cost->workers) result |= bit;
  }
  return result;
}

}  // namespace orvu
