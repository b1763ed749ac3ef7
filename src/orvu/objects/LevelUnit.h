#pragma once
// The figures that walk over the level's cells: the player's workers, the
// production buildings' workers, the soldier and the ghosts. They are no level
// objects; the level or the owning building calls them directly. What the level's
// lists and navigation read of them so far.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"

namespace kavrion::video {
class Sprite;
}

namespace orvu {

class GameLevelObject;
class Level;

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

// Walked from its end (the unit's place) towards its front (the destination).
struct UnitPath {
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

  int32_t cell = 0;
  float x = 0.5f, y = 0.5f;  // fractional cells
  int32_t facingX = 0, facingY = 1;
  GameLevelObject* target = nullptr;  // counted
  int32_t action = 0;
  UnitPath path;
  Level* level = nullptr;                          // not owned
  kavrion::video::Sprite* sprite = nullptr;        // owned by the unit classes
  kavrion::video::Sprite* shadowSprite = nullptr;  // owned by the unit classes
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
  using LevelUnit::LevelUnit;

  // Idle with the given idle time: no job, no path.
  void resetToIdle(float idleTime);
  bool isParked() const { return state == kWorkerParked; }
  // Counts where workers stand: not parked, and not leaving with its time run out.
  bool isPresent() const { return !isParked() && !(leaving && leaveTimer <= 0.0f); }

  int32_t state = kWorkerParked;
  bool leaving = false;
  float leaveTimer = 1.0f;  // seconds; counts down while leaving
  bool sick = false;
  float idleTimer = 0.0f;
};

class LevelSoldier : public LevelUnit {
 public:
  using LevelUnit::LevelUnit;
};

class LevelGhost : public LevelUnit {
 public:
  using LevelUnit::LevelUnit;
};

}  // namespace orvu
