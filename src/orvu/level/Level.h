#pragma once
// A level of play. No level format is read yet: the loader fails on its first
// step, so the game returns to the world map.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "orvu/level/LevelGrid.h"
#include "orvu/level/LevelStatistics.h"
#include "orvu/level/NavigationGraph.h"

namespace orvu {

class GameLevelObject;
class LevelFog;
class LevelGhost;
class LevelSoldier;
class LevelUnit;
class LevelWaterLayer;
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

// What the level file sets for the whole level.
struct LevelSettings {
  // The highest grade the level allows for the building type of that name; 0 for
  // no name or a name outside the building-type table.
  int32_t maximumGradeOf(const char* typeName) const;

  // One entry per row of the building-type table, in table order.
  std::vector<int32_t> maximumGrades;
};

class Level {
 public:
  static constexpr int32_t kResourceKinds = 40;
  using ActionPoints = std::vector<kavrion::game::strategy::ActionPoint>;

  // Links the navigation graphs' neighbours.
  Level();
  // Deletes the ghosts, units and workers, releases the objects (last first), then
  // deletes the fog and the water layer.
  virtual ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // One loading step; the document holder and progress persist between calls.
  // False when the file cannot be read.
  virtual bool loadByIterations(const char* fileName, void** document, float& progress);
  void startPlay() { state = kLevelWaiting; }
  int32_t cursorKindAt(const kavrion::Point& /*view*/) const { return 0; }
  virtual void draw(uint32_t /*passes*/) {}
  virtual void update(float /*dt*/, const kavrion::Point& /*cursor*/) {}
  virtual void updateWorld(float /*dt*/) {}
  // The stock amount of each resource kind, as the profile reads artefacts from it.
  const int32_t* stockByKind() const { return stock; }

  // Navigation. Both graphs from the ground, the roads, the water, the fog and the
  // objects' footprints; then the objects' fogged, flooded and blocked flags, and
  // parked workers that can reach a hut are released.
  void rebuildNavigation();
  // The index of the start cell from which a path reaches one of the action points
  // (of that number; 0 takes every point), or the number of start cells when none
  // does. The path, when asked for, runs from the reached point's cell back to the
  // cell next to the start. Graph A is the workers' walking graph, graph B knows
  // only buildings and construction places.
  int32_t findPath(const std::vector<int32_t>& starts, const ActionPoints& points,
                   int32_t pointNumber, std::vector<int32_t>* path, bool useGraphA);
  bool findPathToActionPoints(int32_t start, const ActionPoints& points, int32_t pointNumber,
                              std::vector<int32_t>* path, bool useGraphA);
  // On graph A to the middle of the goal cell.
  bool findPathToCell(int32_t start, int32_t goal, std::vector<int32_t>* path);
  // The actions of the mask with as many usable action points of distinct numbers
  // as their cost needs workers. Build and stop-fire are never in it.
  uint32_t reachableActionsMask(GameLevelObject* object, uint32_t mask);

  // The object covers the cell: the cell its footprint counts from (its cell
  // index plus its anchor offset) or, larger than one cell, one of the footprint's
  // cells up and left of it. An object off the grid covers nothing.
  static bool covers(const GameLevelObject* object, int32_t cell);

  // Lookups. The topmost (last in the list) object covering the cell, other than
  // the excluded one.
  GameLevelObject* objectAtCellExcept(int32_t cell, const GameLevelObject* excluded) const;
  // The topmost object standing on the cell or, larger than one cell, covering it.
  GameLevelObject* objectAtCell(int32_t cell) const;
  // The topmost object whose outline holds the level point, else the topmost
  // covering the point's cell; null outside the 1366 x 768 field.
  GameLevelObject* objectAtPoint(const kavrion::Point& point) const;
  LevelUnit* findUnitAt(int32_t column, int32_t row) const;

  // Constructions of that type and at least that grade; destroyed ones and
  // decorations only when asked. 0 for no name.
  int32_t countConstructions(const char* typeName, uint32_t minimumGrade, bool includeDestroyed,
                             bool includeDecorations) const;

  // Adding. The level keeps a reference of its own on objects and owns units.
  void addObject(GameLevelObject* object);
  void addWorker(LevelWorker* worker);
  void addSoldier(LevelSoldier* soldier);
  void addGhost(LevelGhost* ghost);
  // Stable re-sorts of lists found out of draw order.
  void sortObjects();
  void sortWorkers();
  void sortGhosts();
  void sortUnits();

  // The objects that ignore the player.
  bool isLocked(const GameLevelObject* object) const;
  void lockObject(GameLevelObject* object);
  void unlockObject(GameLevelObject* object);
  void lockAllObjects();
  void unlockAllObjects();

  int32_t state = kLevelWaiting;
  LevelStatistics statistics;
  int32_t stock[kResourceKinds] = {};
  LevelSettings settings;

  CellValues navigationDigits{};  // the level file's, one per cell
  CellValues roads{};             // road frame numbers; 0 no road
  NavigationGraph graphA;         // the workers' walking graph
  NavigationGraph graphB;         // buildings and construction places only
  LevelWaterLayer* waterLayer = nullptr;  // owned; none on most levels
  LevelFog* fog = nullptr;                // owned; none on most levels

  std::vector<GameLevelObject*> objects;  // counted; draw order
  std::vector<LevelWorker*> workers;      // owned
  std::vector<LevelGhost*> ghosts;        // owned
  std::vector<LevelUnit*> units;          // owned
  std::vector<GameLevelObject*> lockedObjects;  // not counted

 private:
  void releaseParkedWorkers();
  void updateReachability();
};

}  // namespace orvu
