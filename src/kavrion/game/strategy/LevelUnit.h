#pragma once
// A unit of the engine's generic level: it stands in a cell, walks the level grid
// along a waypoint path to an action point of a level object and works there. The
// level owns its units (a reference each), sets their level when it adds them and
// assigns them the pending actions. Derived units supply the look and the work;
// the base plans, moves and holds the job. Main thread only.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/Unknown.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "kavrion/game/strategy/LevelObject.h"

namespace kavrion::game::strategy {

class Level;

// One place on a unit's path. The path is walked from its end: the last waypoint
// is the unit's current place, the first the action point it walks to.
struct Waypoint {
  Point cell;
  Vector2 position;  // inside the cell, 0..1
  // The unit step toward the waypoint before this one in the path (toward the
  // goal), along the axis of the larger difference (x on a tie); the first
  // waypoint carries the action point's direction.
  Point step;
};

// Facing codes of a unit step.
enum FacingCode : int32_t {
  kFacingOther = 0,
  kFacingUp = 1,     // (0, -1)
  kFacingRight = 2,  // (1, 0)
  kFacingDown = 3,   // (0, 1)
  kFacingLeft = 4,   // (-1, 0)
};
int32_t facingCode(const Point& step);

// A unit that a level produced lives first as an object's attachment.
class LevelUnit : public Unknown, public LevelObject::Attachment {
 public:
  // Makes a new unit for a level-file element, or null.
  using FactoryCallback = LevelUnit* (*)(const pugi::xml_node& node);

  LevelUnit() = default;
  // Frees the path and releases the job's object.
  ~LevelUnit() override;

  // Names the node "unit" and writes "x" and "y".
  virtual bool saveXML(pugi::xml_node& node);
  // Called once the level added the unit; random is in [0, 1).
  virtual void onAddedToLevel(float random) = 0;
  // Moves the unit on, once per world update.
  virtual void update(float dt) = 0;
  // Draws pass 1, the shadow, or pass 0, the unit itself.
  virtual void draw(int32_t pass) = 0;
  // False once the unit is done: the level releases it (one per frame).
  virtual bool isAlive();
  // Whether the level may hand the unit a job.
  virtual bool canTakeJob();
  // Called once dropJob ended the job.
  virtual void onJobDropped() = 0;
  // The path's end and the work's start and end are the derived unit's own events;
  // the base never calls them.
  virtual void onPathFinished() = 0;
  virtual void onWorkStarted() = 0;
  // Called once assignJob gave the unit its job and placed it on its path.
  virtual void onJobAssigned() = 0;
  virtual void onWorkFinished() = 0;
  // Whether the unit counts among the workers the level may assign.
  virtual bool isAvailable();

  // Plans a path to the target's action point and takes the job (job state 1);
  // false, and no change, when no path exists.
  bool assignJob(const ActionTarget& target);
  // Stops the target's running action, releases the target, empties the path.
  void dropJob();
  // The path from the unit's place to a free action point of the target's action
  // (of the target's priority when it is not 0), the corner at the goal cell cut;
  // false when there is none or the unit has no level. animation (optional)
  // receives the reached point's work animation.
  bool planPath(const ActionTarget& target, FixedString<32>* animation = nullptr);
  // Walks dt x the terrain speed factor of the unit's cell (cells) along the path.
  void move(float dt);
  // No job, available and able to take one.
  bool isFree();

  // Null when no callback is installed or the callback makes none; else the
  // callback's unit with its cell read from "x" and "y".
  static LevelUnit* createFromXml(const pugi::xml_node& node);
  static void setFactoryCallback(FactoryCallback callback);
  static FactoryCallback getFactoryCallback();

  Point cell;
  Vector2 position{0.5f, 0.5f};  // inside the cell
  Point facing;
  int32_t direction = kFacingOther;  // facingCode (facing)
  ActionTarget job;
  FixedString<32> animationName;  // the work animation of the job's action point
  std::vector<Waypoint> path;
  Level* level = nullptr;  // set by the level that holds the unit
  int32_t jobState = 0;    // 1 while the unit has a job

 private:
  void takePlace(const Waypoint& waypoint);
};

}  // namespace kavrion::game::strategy
