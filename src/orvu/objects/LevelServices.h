#pragma once
// What the level's objects and units may ask of the level that holds them: paths,
// the fog, the flood, the pointer and hover, the help calls, its state and lists.
// The level implements it; the objects sit a floor below the level and see no more.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace orvu {

class GameLevelObject;
class LevelGhost;
class LevelWorker;

enum LevelState : int32_t {
  kLevelLoading = 0,
  kLevelWaiting = 1,  // loaded, waiting for the first action
  kLevelPlaying = 2,
  kLevelCompleted = 3,
  kLevelNewArtefact = 4,
  kLevelStatistics = 5,
  kLevelDone = 6,
};

class LevelServices {
 public:
  using ActionPoints = std::vector<kavrion::game::strategy::ActionPoint>;

  // Where the level is in its run.
  virtual LevelState levelState() const = 0;

  // Paths. From the start cell to the middle of the goal cell on the workers'
  // walking graph (graph A); false for a goal off the grid or without a way.
  virtual bool findPathToCell(int32_t start, int32_t goal, std::vector<int32_t>* path) = 0;
  // From the start cell to one of the action points of that number (0 takes every
  // point), on graph A or on graph B (buildings and construction places only). The
  // path, when asked for, runs from the reached point's cell back to the cell next
  // to the start; false without a way.
  virtual bool findPathToActionPoints(int32_t start, const ActionPoints& points,
                                      int32_t pointNumber, std::vector<int32_t>* path,
                                      bool useGraphA) = 0;
  // Graph A's walking speed factor of the cell (0 where it cannot be walked); 1 for
  // a cell off the grid.
  virtual float cellSpeedFactor(int32_t cell) const = 0;
  // A road runs over the cell; false off the grid.
  virtual bool isRoadCell(int32_t cell) const = 0;

  // The fog cleared anew around the active fog fighters, then the navigation
  // rebuilt; nothing on a level without fog.
  virtual void recomputeFog() = 0;
  // The flood drains: its cells become walkable and its overlay fades out; nothing
  // on a level without water or once it is drained.
  virtual void pumpOutWater() = 0;

  // The pointer hovers the object (null never is hovered).
  virtual bool isHovered(const GameLevelObject* object) const = 0;
  // The pointer in level pixels.
  virtual kavrion::Point pointerPosition() const = 0;
  // A pending action or a walking or working worker has the object as its target.
  virtual bool isObjectBusy(const GameLevelObject* object) const = 0;

  // Playing, and no worker called for help lately.
  virtual bool canAskForHelp() const = 0;
  // A worker called for help: no other call for that many seconds.
  virtual void setAskHelpCooldown(float seconds) = 0;

  // The level's objects in draw order and its workers; objects and units read them
  // and must not add or remove entries.
  virtual const std::vector<GameLevelObject*>& objectList() const = 0;
  virtual const std::vector<LevelWorker*>& workerList() const = 0;

  // What constructions ask. The highest grade the level allows for the building
  // type (0: not allowed), and for the grove.
  virtual int32_t maximumGradeOf(const char* typeName) const = 0;
  virtual int32_t groveMaximumGrade() const = 0;
  // The stock holds every amount of the list.
  virtual bool stockCovers(const kavrion::game::strategy::ResourceList& list) const = 0;
  // All workers but the parked and the sick.
  virtual int32_t freeWorkerCount() const = 0;
  // Constructions of that type and at least that grade; destroyed ones and
  // decorations only when asked.
  virtual int32_t countConstructions(const char* typeName, uint32_t minimumGrade,
                                     bool includeDestroyed, bool includeDecorations) const = 0;
  // The level takes the new worker in.
  virtual void addWorker(LevelWorker* worker) = 0;
  // The cell can be walked on the workers' graph.
  virtual bool isWalkableCell(int32_t cell) const = 0;
  // One of the booster slots holds the kind and is switched on.
  virtual bool hasBoosterActive(int32_t kind) const = 0;
  // A drop of the object lies on the level, not yet taken.
  virtual bool hasDropOf(const GameLevelObject& owner) const = 0;
  // A menu the interface has open on the object closes.
  virtual void closeMenuOn(const GameLevelObject& object) = 0;

  // What the ghosts' spawn places and the statues ask. The level's ghosts in its
  // order; the level takes a new ghost in (owned from then on).
  virtual const std::vector<LevelGhost*>& ghostList() const = 0;
  virtual void addGhost(LevelGhost* ghost) = 0;
  // Intact buildings counted for a building task code ((grade << 8) | index).
  virtual int32_t countBuildingsForTask(int32_t code) const = 0;
  // The level's task of that 1-based number (1..3) has reached its target; false
  // for any other number.
  virtual bool isTaskComplete(uint32_t number) const = 0;

  // What the stockade rows and the staged repairs ask. The topmost object standing
  // on the cell (or covering it, when larger), and the topmost covering it other
  // than the excluded one; null for none.
  virtual GameLevelObject* objectAtCell(int32_t cell) const = 0;
  virtual GameLevelObject* objectAtCellExcept(int32_t cell,
                                              const GameLevelObject* excluded) const = 0;
  // A script locked the object: it ignores the player.
  virtual bool isLocked(const GameLevelObject* object) const = 0;
  // The walking graphs are made anew from the objects as they stand now: what the
  // bridge giant asks once gone, the staged repairs once whole and a bridge laid or
  // repaired.
  virtual void rebuildNavigation() = 0;
  // What the quest constructions ask besides: the object's order taken back, its
  // price refunded; the camera's centre as a fraction of the level, and whether the
  // level keeps it inside its edges (off while a blast shakes it).
  virtual void cancelObjectAction(GameLevelObject* object) = 0;
  virtual kavrion::Vector2 cameraPosition() const = 0;
  virtual void setCameraPosition(const kavrion::Vector2& position, bool clamped) = 0;
  // True while the level draws bandits and the indus a second time above its fog:
  // what they draw over everything (particles, the offer bubble) waits for their
  // own turn, so a translucent bubble is not laid twice.
  virtual bool drawingAboveFog() const { return false; }

 protected:
  // Objects never own the level.
  ~LevelServices() = default;
};

// An action button's enabled state: the record can be ordered, the stock covers
// its price and enough workers are free.
inline bool canOrderNow(const LevelServices* owner, const kavrion::game::strategy::ActionCost* cost) {
  return owner && cost && cost->isOrderable() && owner->stockCovers(cost->cost) &&
         owner->freeWorkerCount() >= cost->workers;
}

}  // namespace orvu
