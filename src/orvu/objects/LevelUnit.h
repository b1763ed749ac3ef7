#pragma once
// The figures that walk over the level's cells: the player's workers, the
// production buildings' workers, the soldier and the ghosts. They are no level
// objects; the level or the owning building calls them directly. What the level's
// lists and navigation read of them so far. The soldier and the ghost have their
// own headers.
#include <cstdint>
#include <vector>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include <pugixml.hpp>

#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/game/strategy/ActionTarget.h"

namespace kavrion::video {
class Sprite;
struct SpriteEvent;
}

namespace orvu {

class GameLevelObject;
class LevelServices;

class BaseUnit {
 public:
  virtual ~BaseUnit() = default;
};

// One place on a unit's way: a cell, the position in fractional cells and the
// facing to take towards the next waypoint.
struct Waypoint {
  int32_t cell = 0;
  float x = 0.0f, y = 0.0f;
  int32_t stepX = 0, stepY = 0;
};

// The word the units' animations name a facing step by; null for a diagonal or
// no step, which keeps the animation playing.
inline const char* facingWord(int32_t stepX, int32_t stepY) {
  if (stepX == 0 && stepY == -1) return "up";
  if (stepX == 1 && stepY == 0) return "right";
  if (stepX == -1 && stepY == 0) return "left";
  if (stepX == 0 && stepY == 1) return "down";
  return nullptr;
}

// The square root the units' walking uses: two refinement steps from a bit-trick
// guess, in defined unsigned 32-bit arithmetic; 0 for v <= 0.
float fastSquareRoot(float v);

// Walked from its end (the unit's place) towards its front (the destination).
struct UnitPath {
  // Appends; the new waypoint faces the one before it along the longer axis (a
  // diagonal faces vertically).
  void push(Waypoint waypoint);
  // Each cell's middle, in list order.
  void appendCells(const std::vector<int32_t>& cells);
  // Walks the last waypoint d cells towards the front, dropping the waypoints it
  // passes; the front one always stays.
  void advance(float d);
  // Drops the waypoint before the destination unless the three last lie on a line.
  void cutCorner();
  float length() const;
  bool empty() const { return waypoints.empty(); }
  size_t size() const { return waypoints.size(); }
  void clear() { waypoints.clear(); }

  std::vector<Waypoint> waypoints;
};

class LevelUnit : public BaseUnit {
 public:
  // At the middle of the cell, facing down; a cell outside 0..467 stands at cell 0.
  explicit LevelUnit(int32_t cell);
  ~LevelUnit() override;

  // The job's object, retained; null releases the previous one.
  void setTarget(GameLevelObject* object);
  // Advances the unit's sprites by seconds, so that units do not move in step.
  void advanceAnimation(float seconds);

  // Plans a walk to the middle of the goal cell on graph A. False (path kept) when
  // there is no way or no level.
  bool pathToCell(int32_t goal);
  // Plans a walk to the exact spot of one of the points of that number (0: any);
  // the point reached is reported through reached. False (path kept) without a way.
  bool pathToActionPoint(const std::vector<kavrion::game::strategy::ActionPoint>& points,
                         int32_t pointNumber,
                         const kavrion::game::strategy::ActionPoint** reached, bool useGraphA);
  // Walks d cells and takes over the new current waypoint; a waypoint off the grid
  // keeps the unit's last cell.
  void advance(float d);
  // Where the unit's sprites stand, in level pixels.
  kavrion::Point screenPosition() const;
  Waypoint currentWaypoint() const { return {cell, x, y, facingX, facingY}; }

  int32_t cell = 0;
  float x = 0.5f, y = 0.5f;  // fractional cells
  int32_t facingX = 0, facingY = 1;
  GameLevelObject* target = nullptr;  // counted
  int32_t action = 0;
  int32_t actionPointNumber = 0;
  kavrion::FixedString<32> actionAnimation;  // named by the reached action point
  UnitPath path;
  LevelServices* level = nullptr;                  // not owned; set by the level
  kavrion::video::Sprite* sprite = nullptr;        // owned by the unit classes
  kavrion::video::Sprite* shadowSprite = nullptr;  // owned by the unit classes
  // A unit of the level's own list whose part is over: the level's unit pass
  // counts its removal timer down and deletes it once that has run out.
  bool finished = false;
  float removalTimer = 0.0f;  // seconds
};

enum WorkerState : int32_t {
  kWorkerIdle = 0,
  kWorkerWandering = 1,
  kWorkerSeated = 2,
  kWorkerWalkingToJob = 3,
  kWorkerWorking = 4,
  kWorkerParked = 7,  // on the level, not yet free to work
  kWorkerLevelOver = 8,
};

class LevelWorker : public LevelUnit {
 public:
  // Parked at the cell, in the next of the two looks, with both sprites.
  explicit LevelWorker(int32_t cell);
  ~LevelWorker() override;

  // A worker of the level file's units: parked on the cell of "position".
  static LevelWorker* createFromXml(const pugi::xml_node& node);
  // The next worker takes the first look again (every level starts over).
  static void resetLooks();

  // Idle with the given idle time: no job, no path.
  void resetToIdle(float idleTime);
  // Idle for a drawn time, the job forgotten, a new animation.
  void resetToIdle();
  // The same with the rest after a job.
  void restAfterJob();
  // Idle facing down, thanking the player.
  void endJobWithThanks();
  void setCell(int32_t cell);
  // Walks to the job's action point; false (nothing changed) without a way.
  bool assignJob(const kavrion::game::strategy::ActionTarget& job);
  void setSick(bool sick);
  void update(float dt);
  void updateAnimation(float dt);
  void chooseAnimation();
  void draw(bool shadow);
  bool isParked() const { return state == kWorkerParked; }
  // Counts where workers stand: not parked, and not leaving with its time run out.
  bool isPresent() const { return !isParked() && !(leaving && leaveTimer <= 0.0f); }

  int32_t state = kWorkerParked;
  bool leaving = false;
  float leaveTimer = 1.0f;  // seconds; counts down while leaving
  bool sick = false;
  float idleTimer = 0.0f;
  bool headUp = false;
  bool seated = false;
  float glow = 0.0f;       // 0..1, the sickness glow
  int32_t waterPhase = 0;  // stop-fire leg: 1 to the water, 2 taking, 3 carrying, 4 pouring
  bool girlLook = false;

 private:
  void startWandering();
  // Idle for a drawn time, no job, seated no more, facing down.
  void standFacingDown();
  void playOnce(const char* name);
  void playJobAnimation();
  void onAnimationEvent(const kavrion::video::SpriteEvent& event);
  void clearJob();
  bool justSeated_ = false;
  bool loggedMissing_ = false;
};

}  // namespace orvu
