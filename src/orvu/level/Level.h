#pragma once
// A level of play: what its file sets, its objects and units, the stock, the
// tasks and scripts, the navigation. The level owns everything on it.
//
// Its operations are spread over files by concern, all of them this one class:
//   Level.cpp            the load in steps and in one call
//   LevelLoader.cpp      the file's sections, one per step
//   LevelLifecycle.cpp   the start of play and the release of the file's parts
//   LevelFrame.cpp       update, world update, removals, the end sequence, the draw
//   LevelLists.cpp       the destructor, the lists in draw order, lookups, counters,
//                        adding, locks
//   LevelNavigation.cpp  the constructor (the graphs linked), both graphs rebuilt,
//                        reachability, path queries
//   LevelOrders.cpp      the queue of orders, worker assignment, cancel and refund
//   LevelBusyObjects.cpp whether an order or a worker is on an object
//   LevelPointer.cpp     the level's own pointer step: hover, drops, clicks, ghosts
//   LevelStock.cpp       the stock, drops and booster slots
//   LevelTasks.cpp       the task check and the quest targets
//   LevelClock.cpp       the clock, the score and the completion
//   LevelHazards.cpp     sickness, the level-wide problem, fog, ghosts, soldiers
//   LevelWaterLayer.cpp  (beside the water layer) pumping out the flood
// The pieces with a life of their own are classes beside it: LevelTask, LevelBooster,
// LevelFog, LevelWaterLayer, NavigationGraph, SituationList, TutorialAim.
#include <array>
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "kavrion/game/strategy/LevelCamera.h"
#include "kavrion/game/strategy/ResourceList.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/data/LevelStatistics.h"
#include "orvu/level/LevelBooster.h"
#include "orvu/level/LevelSprite.h"
#include "orvu/level/LevelTask.h"
#include "orvu/level/NavigationGraph.h"
#include "orvu/level/Situation.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelServices.h"

namespace kavrion::game::strategy {
class LevelDrop;
class WaterCaustics;
}  // namespace kavrion::game::strategy
namespace kavrion::sound {
class Instance2D;
}
namespace kavrion::video {
class Quad;
class Sprite;
}  // namespace kavrion::video

namespace orvu {

class GameLevelObject;
class LevelFog;
class LevelGhost;
class LevelSoldier;
class LevelUnit;
class LevelWaterLayer;
class LevelWorker;
class LevelInterface;

// What the level file sets for the whole level.
struct LevelSettings {
  // The highest grade the level allows for the building type of that name; 0 for
  // no name or a name outside the building-type table.
  int32_t maximumGradeOf(const char* typeName) const;

  // From the level file.
  kavrion::game::strategy::ResourceList initialResources;  // sorted by kind, no zeros
  float playtime = 0.0f;                                   // seconds
  float goldtime = 0.0f;                                   // fraction of the play time
  int32_t groveMaximumGrade = 0;
  BuildingProblemKind problem = kProblemNone;
  bool unitsSick = false;
  bool fog = false;

  // One entry per row of the building-type table, in table order.
  std::vector<int32_t> maximumGrades;
};

class Level : public LevelServices {
 public:
  // Every kind of the resource table, quest items included: the stock's size.
  static constexpr int32_t kResourceKinds = static_cast<int32_t>(GameData::kResourceKinds);

  // What the objects and units ask of the level (LevelServices.h has the contracts).
  LevelState levelState() const override;
  float cellSpeedFactor(int32_t cell) const override;
  bool isRoadCell(int32_t cell) const override;
  void pumpOutWater() override;
  bool isHovered(const GameLevelObject* object) const override;
  kavrion::Point pointerPosition() const override;
  void setAskHelpCooldown(float seconds) override;
  const std::vector<GameLevelObject*>& objectList() const override;
  const std::vector<LevelWorker*>& workerList() const override;
  int32_t maximumGradeOf(const char* typeName) const override {
    return settings.maximumGradeOf(typeName);
  }
  int32_t groveMaximumGrade() const override { return settings.groveMaximumGrade; }
  bool stockCovers(const kavrion::game::strategy::ResourceList& list) const override;
  bool isWalkableCell(int32_t cell) const override;
  void closeMenuOn(const GameLevelObject& object) override;
  bool hasDropOf(const GameLevelObject& owner) const override;
  const std::vector<LevelGhost*>& ghostList() const override { return ghosts; }
  bool isTaskComplete(uint32_t number) const override;
  kavrion::Vector2 cameraPosition() const override { return camera.position; }
  // The target too, so that the clamping (when on) starts from it.
  void setCameraPosition(const kavrion::Vector2& position, bool clamped) override;
  bool drawingAboveFog() const override { return aboveFog; }

  // Links the navigation graphs' neighbours.
  Level();
  // Deletes the ghosts, units and workers, releases the objects (last first), then
  // deletes the fog and the water layer.
  virtual ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // One loading step, chosen by the progress (0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.55,
  // 0.6, 0.7, 0.8, 0.9, then 1); the document holder (empty at first) and the
  // progress persist between calls. State is 0 during a step and stays 0 when it
  // fails (false, the document freed); past 0.9 a call changes nothing.
  virtual bool loadByIterations(const char* fileName, void** document, float& progress);
  // Frees what loadByIterations keeps in the holder and empties it: for a load
  // abandoned between steps.
  virtual void releaseLoadDocument(void** document);
  // Before the first frame of play: the stock, the clock, the start-up dialog,
  // the music and ambient loops, then "level_start" as the only queued event.
  void startPlay();
  // What a click at the view point would do: 0 nothing (the arrow), 1 act on the
  // object there, 2 hit a ghost, 3 a ghost while the button is held.
  int32_t cursorKindAt(const kavrion::Point& view) const;
  // The passes of the mask: 1 background, 2 roads and water, 4 ground objects,
  // 8 ground interface, 16 shadows, 32 objects and units by cell, 64 drops and
  // after-effects, then the clouds.
  virtual void draw(uint32_t passes);
  // Animation, objects, drops, clouds, the state switch and the pointer; the
  // situations read the frame's events.
  virtual void update(float dt, const kavrion::Point& cursor);
  // The clock or the end sequence, workers, units, objects, boosters, tasks.
  virtual void updateWorld(float dt);
  // The stock amount of each resource kind, as the profile reads artefacts from it.
  const int32_t* stockByKind() const { return stock; }
  // The stock amount of a kind; 0 for a kind outside the table.
  int32_t stockAmount(int32_t kind) const {
    return kind >= 0 && kind < kResourceKinds ? stock[kind] : 0;
  }

  // Navigation. Both graphs from the ground, the roads, the water, the fog and the
  // objects' footprints; then the objects' fogged, flooded and blocked flags, and
  // parked workers that can reach a hut are released.
  void rebuildNavigation() override;
  // The index of the start cell from which a path reaches one of the action points
  // (of that number; 0 takes every point), or the number of start cells when none
  // does. The path, when asked for, runs from the reached point's cell back to the
  // cell next to the start. Without a path the walk-back is skipped and a success
  // off a goal reads 0 whichever start reached: ask for the path to learn which.
  // Graph A is the workers' walking graph, graph B knows only buildings and
  // construction places.
  int32_t findPath(const std::vector<int32_t>& starts, const ActionPoints& points,
                   int32_t pointNumber, std::vector<int32_t>* path, bool useGraphA);
  bool findPathToActionPoints(int32_t start, const ActionPoints& points, int32_t pointNumber,
                              std::vector<int32_t>* path, bool useGraphA) override;
  // On graph A to the middle of the goal cell.
  bool findPathToCell(int32_t start, int32_t goal, std::vector<int32_t>* path) override;
  // The actions of the mask with as many usable action points of distinct numbers
  // as their cost needs workers, counting only the numbers the queue gives (from
  // 1), so that an allowed order gets all its workers. Build and stop-fire are
  // never in it.
  uint32_t reachableActionsMask(GameLevelObject* object, uint32_t mask);

  // The object covers the cell: the cell its footprint counts from (its cell
  // index plus its anchor offset) or, larger than one cell, one of the footprint's
  // cells up and left of it. An object off the grid covers nothing.
  static bool covers(const GameLevelObject* object, int32_t cell);
  // Covers of every cell in one pass over the list: per cell the topmost object
  // covering it (objectAtCellExcept(cell, nullptr)) and the topmost other one
  // (objectAtCellExcept(cell, top)); only colliders when asked.
  struct CellCover {
    GameLevelObject* top = nullptr;
    GameLevelObject* below = nullptr;
  };
  using CellCovers = std::array<CellCover, LevelGrid::kCellCount>;
  void coversByCell(CellCovers& cells, bool collidersOnly) const;

  // Lookups. The topmost (last in the list) object covering the cell, other than
  // the excluded one.
  GameLevelObject* objectAtCellExcept(int32_t cell,
                                      const GameLevelObject* excluded) const override;
  // The topmost object standing on the cell or, larger than one cell, covering it.
  GameLevelObject* objectAtCell(int32_t cell) const override;
  // The topmost object whose outline holds the level point, else the topmost
  // covering the point's cell; null outside the 1366 x 768 field.
  GameLevelObject* objectAtPoint(const kavrion::Point& point) const;
  LevelUnit* findUnitAt(int32_t column, int32_t row) const;

  // Constructions of that type and at least that grade; destroyed ones and
  // decorations only when asked. 0 for no name.
  int32_t countConstructions(const char* typeName, uint32_t minimumGrade, bool includeDestroyed,
                             bool includeDecorations) const override;

  // Adding. The level keeps a reference of its own on objects and owns units.
  void addObject(GameLevelObject* object);
  void addWorker(LevelWorker* worker) override;
  void addSoldier(LevelSoldier* soldier);
  void addGhost(LevelGhost* ghost) override;
  // Stable re-sorts of lists found out of draw order.
  void sortObjects();
  void sortWorkers();
  void sortGhosts();
  void sortUnits();

  // A pending action or a walking or working worker has the object as its
  // target.
  bool isObjectBusy(const GameLevelObject* object) const override;

  // The objects that ignore the player. Locking tells the interface, so that a
  // menu open on the object closes.
  bool isLocked(const GameLevelObject* object) const override;
  void lockObject(GameLevelObject* object);
  void unlockObject(GameLevelObject* object);
  void lockAllObjects();
  void unlockAllObjects();

  // The level file in one call, the parsed document freed (the main menu's scene).
  virtual bool load(const char* fileName);

  struct AmbientSound {
    kavrion::String fileName;  // empty: no sound
    float panning = 0.0f;
    float volume = 1.0f;
    kavrion::sound::Instance2D* instance = nullptr;  // counted
  };
  static constexpr int32_t kAmbientSlots = 4;

  kavrion::String name;
  kavrion::video::Sprite* background = nullptr;                // owned
  std::vector<LevelSprite> sprites;                            // their sprites owned
  kavrion::game::strategy::WaterCaustics* caustics = nullptr;  // owned
  kavrion::video::Sprite* roadSprite = nullptr;                // owned
  kavrion::String startupDialog;
  kavrion::String musicFile;
  kavrion::sound::Instance2D* music = nullptr;  // counted
  AmbientSound ambientSounds[kAmbientSlots];
  kavrion::video::Quad* clouds = nullptr;  // owned
  kavrion::Vector2 cloudOffset;
  kavrion::Vector2 wind;
  int32_t cloudOpacity = 100;  // percent
  float remainingTime = 0.0f;  // seconds; negative once the time is up
  kavrion::game::strategy::LevelCamera camera;

  // Tasks and scripts.
  static constexpr int32_t kTaskCount = 3;
  // Recomputes every task's progress; completes the level when all are met while
  // it is played.
  void checkTasks();
  // The standing constructions (and, for grove and altar codes, groves and
  // altars) that a building task's code counts.
  int32_t countBuildingsForTask(int32_t code) const override;
  // The targets that the level computes for its quests, as the file was loaded.
  void setQuestTargets();
  // The transition to the completed state.
  void completeLevel();

  LevelTask tasks[kTaskCount];
  SituationList situations{*this};
  int32_t ghostsDestroyed = 0;
  int32_t spentThisFrame[kResourceKinds] = {};             // paid since the last world update
  std::vector<kavrion::game::strategy::LevelDrop*> drops;  // counted

  int32_t state = kLevelWaiting;
  LevelStatistics statistics;
  int32_t stock[kResourceKinds] = {};
  LevelSettings settings;

  CellValues navigationDigits{};          // the level file's, one per cell
  CellValues roads{};                     // road frame numbers; 0 no road
  NavigationGraph graphA;                 // the workers' walking graph
  NavigationGraph graphB;                 // buildings and construction places only
  LevelWaterLayer* waterLayer = nullptr;  // owned; none on most levels
  LevelFog* fog = nullptr;                // owned; none on most levels

  std::vector<GameLevelObject*> objects;        // counted; draw order
  std::vector<LevelWorker*> workers;            // owned
  std::vector<LevelGhost*> ghosts;              // owned
  std::vector<LevelUnit*> units;                // owned
  std::vector<GameLevelObject*> lockedObjects;  // not counted
  // Playing, and no sick worker called for help lately.
  bool canAskForHelp() const override { return state == kLevelPlaying && askHelpCooldown <= 0.0f; }
  float askHelpCooldown = 5.0f;  // seconds
  GameLevelObject* hoveredObject = nullptr;     // not counted; under the pointer
  kavrion::Point pointer;  // the pointer in level pixels, as the last pointer step saw it

  // Stock, drops and boosters.
  static constexpr int32_t kBoosterSlots = 3;
  static constexpr float kDropTakeCooldown = 0.1f;
  // Pays the list from the stock and counts it as spent since the last world
  // update.
  void spendResources(const kavrion::game::strategy::ResourceList& list);
  void addResources(const kavrion::game::strategy::ResourceList& list);
  // Kept (one reference of the level's) only while waiting, playing or completed.
  void addDrop(kavrion::game::strategy::LevelDrop* drop);
  // The player takes the drop unless a take is cooling down.
  void takeDrop(kavrion::game::strategy::LevelDrop* drop);
  kavrion::game::strategy::LevelDrop* findDropOf(const GameLevelObject* object) const;
  // The topmost drop still lying there whose sprite holds the level point.
  kavrion::game::strategy::LevelDrop* dropAt(const kavrion::Point& point) const;
  // Part of update: drops age, one faded drop is credited, one is taken by age
  // or, once the level is completed, the next still lying there.
  void updateDrops(float dt);
  // A taken drop's resource reaches the tasks, the stock and the booster slots.
  void creditDrop(const kavrion::game::strategy::Resource& resource);
  // Part of updateWorld.
  void updateBoosters(float dt);
  bool hasBoosterActive(int32_t kind) const override;

  LevelBooster boosters[kBoosterSlots] = {LevelBooster(*this), LevelBooster(*this),
                                          LevelBooster(*this)};
  float dropTakeCooldown = 0.0f;  // seconds
  bool stockGained = false;       // food, wood, rocks, oil or mana came in
  float walkSpeedFactor = 1.0f;   // workers' walking, raised by sandals
  float workSpeedFactor = 1.0f;   // workers' working, raised by sandals

  // Orders and workers.
  // The action bits a player may order: default to stop-fire and the eight
  // production bits.
  static constexpr uint32_t kOrderableActions = 0xFF3Fu;
  // The queue numbers an order's records from here; a point numbered 0 (the
  // default of the data files) takes no worker.
  static constexpr int32_t kFirstPointNumber = 1;
  // One record per worker, on the action's points of consecutive usable numbers
  // (a number whose point stands on a blocked cell is skipped). Stops, with a
  // diagnostic, when no usable number is left. Posts object_start_unit_action.
  // Returns the records queued.
  int32_t queueAction(GameLevelObject* object, uint32_t action, int32_t workersNeeded);
  // Pays the action, starts it on the object, queues its workers and only then
  // posts object_start_unit_action, once. Refused (false, nothing paid, nothing
  // posted) without a cost record or a usable action point.
  bool orderAction(GameLevelObject* object, uint32_t action);
  // Takes back the order on the object: its records, the workers walking to or
  // working on it, one refund of what the running action cost.
  void cancelObjectAction(GameLevelObject* object) override;
  // The actions of the mask that have a cost record, enough free workers and a
  // stock that covers their cost.
  uint32_t affordableActionsMask(GameLevelObject* object, uint32_t mask);
  int32_t freeWorkerCount() const override;
  int32_t countParkedWorkers() const;
  int32_t countSickWorkers() const;
  // One idle worker sent to the first queued record it can reach, nearest first.
  // Sick workers only serve an altar's default action, healthy ones never do.
  void assignHealthyWorker();
  void assignSickWorker();
  // Part of updateWorld: leavers removed, workers updated at their speeds, ended
  // jobs closed and counted, idle workers assigned, the sandal speeds falling.
  void updateWorkers(float dt);
  // Part of update: every worker's animation at the speed it walks or works.
  void updateWorkerAnimations(float dt);

  // The stock as a list of its non-zero kinds.
  kavrion::game::strategy::ResourceList stockList() const;
  // The stock is the start list; a kind outside the table is refused with a line.
  void fillStartStock();

  std::vector<kavrion::game::strategy::ActionTarget> pendingActions;  // queue order

  // Pointer input. update runs its three parts with the level alone; the level
  // screen runs them itself and offers the pointer to the interface in between
  // (LevelInputRoute), so an open menu takes it before the level.
  static constexpr uint32_t kPointerTakesDrops = 1;
  static constexpr uint32_t kPointerActs = 2;
  // Part of update before the pointer: animation, objects, drops, clouds, the fog
  // and the state switch.
  void updateBeforePointer(float dt);
  // Part of update once the interface has left the pointer to the level: nothing
  // hovered while a dialog line is up; else the exchangers' one hovered update,
  // then the pointer over the level takes drops and acts.
  void updatePointerInput(float dt, const kavrion::Point& cursor);
  // Part of update after the pointer: the situations read the frame's events, the
  // help cooldown runs.
  void updateAfterPointer(float dt);
  // The pointer at the view point takes drops it moves over (mode bit 1) and,
  // with bit 2, hovers objects; a click orders, cancels or asks the interface to
  // open the object's menu. In any state it keeps the pointer's level point for
  // the objects' action buttons (pointerPosition).
  void handlePointer(const kavrion::Point& cursor, uint32_t mode);
  // The hovered object and its colour: active when something shown is
  // affordable, inactive otherwise; none while busy.
  void setHoveredObject(GameLevelObject* object);
  LevelGhost* ghostAt(const kavrion::Point& point) const;
  bool hitGhost(const kavrion::Point& point);
  // The object's building problem came up and waits for the player (or is
  // appearing): a click starts the fixing, and an open menu on it closes.
  static bool hasFixableProblem(GameLevelObject* object);
  // A dialog line is up: the running game's dialog system has an active
  // presenter.
  static bool isDialogShown();

  LevelInterface* ui = nullptr;    // not owned; what the level tells the interface
  uint32_t hoverColour = 0;        // 0 none
  bool exchangersStarted = false;  // their one hovered update is done
  bool aboveFog = false;           // drawing bandits and the indus over the fog

  // The frame.
  // In the waiting and playing states: the camera stays inside the level.
  void clampCamera();
  // Part of updateWorld: successors taken in, paced drops thrown out, objects
  // marked for removal released once nothing is pending on them.
  void updateObjects(float dt);
  // The object leaves every list and piece that points to it; the level's own
  // reference is released last.
  void removeObject(size_t index);
  // Once the banner is done and the drops are in: the score, then the window of
  // a new artefact or the statistics.
  void updateEndSequence();

  // What the level reads and writes of the interface around it.
  float bannerFade = -1.0f;            // the completion banner; below 0 when done
  bool fireworksActive = false;
  // An end window's flag: the level sets it to have the window shown; the
  // interface opens the window and then keeps the flag to whether it is still
  // visible, so that the level goes on once it has faded out.
  bool newArtefactWindowShown = false;
  int32_t newArtefact = -1;  // the artefact (0..23) the window shows
  bool statisticsWindowShown = false;

  // Hazards and enemies: sickness, the level-wide problem, the fog, ghosts and
  // soldiers.
  // The fog cleared anew around the active fog fighters, then the navigation
  // rebuilt; nothing on a level without fog.
  void recomputeFog() override;
  // Part of updateWorld while playing: now and then an idle healthy worker falls
  // sick, as long as enough workers stay free.
  void updateSickness(float dt);
  // Problems 1 to 3 given to a production object of the kinds each one hits.
  void applyLevelProblem(GameLevelObject* object, BuildingProblemKind problem);
  // Part of update: the soldiers' and the ghosts' animations (ghost strikes).
  void updateUnitAnimations(float dt);
  // Part of updateWorld: soldiers move and the first finished unit whose removal
  // timer has run out goes (one a frame); finished ghosts go, the others fly.
  void updateUnits(float dt);
  void updateGhosts(float dt);
  // The shield booster's pass: old ghosts at full speed lose all their lives.
  void shieldGhosts();
  float sicknessTimer = 0.0f;  // seconds

  // The clock and the end.
  static constexpr float kLastSeconds = 15.0f;  // the warning ticks and music fade
  // One world update of the running clock: the gold-time coin, the warning ticks
  // of the last seconds, the time-up sound and the music fading out and back in.
  // A level without play time has no clock.
  void updateClock(float dt);
  bool hasClock() const { return settings.playtime > 0.0f; }
  // The grade and the total score of the statistics from the time left and the
  // stock; the three parts stay in scoreParts, so that what shows the score
  // later adds up to it whatever the stock does meanwhile.
  void computeScore();
  struct ScoreParts {
    int32_t grade = 0;      // 10000 for grade 5, else 2000
    int32_t time = 0;       // 100 a second left
    int32_t resources = 0;  // the stock's weighted amounts
  };
  ScoreParts scoreParts;

 private:
  // The load's sections; false ends the load.
  bool loadHeader(const pugi::xml_node& root, const char* fileName);
  bool loadMusic(const pugi::xml_node& root, const char* fileName);
  bool loadSounds(const pugi::xml_node& root, const char* fileName);
  void loadPictures(const pugi::xml_node& root);
  void loadCameraAndRoads(const pugi::xml_node& root);
  void loadNavigationAndClouds(const pugi::xml_node& root);
  void loadObjects(const pugi::xml_node& root);
  void loadScripts(const pugi::xml_node& root);
  void loadUnits(const pugi::xml_node& root);
  void loadTasksAndFinish(const pugi::xml_node& root);
  // What the file made: pictures, the fog, the water and the sounds.
  void releaseFileParts();

  // The records of queueAction appended to out, without the event.
  int32_t numberRecords(GameLevelObject* object, uint32_t action, int32_t workersNeeded,
                        std::vector<kavrion::game::strategy::ActionTarget>& out);
  void assignWorker(bool sick);
  // A worker's job ended: the target's records go, the others on it are idle again,
  // the job is counted.
  void endJob(LevelWorker* ender, GameLevelObject* target, uint32_t action);
  void releaseParkedWorkers();
  void updateReachability();
};

}  // namespace orvu
