#pragma once
// The nuisance a level gives its working buildings: flood, drought or freezing.
// After a drawn number of production rounds it comes up with a pulsing tint and
// waits for the player's click; fixing it takes two seconds. A prompt fix
// rewards the next round, a missed one penalises it.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "orvu/data/Tuning.h"

namespace orvu {

class GameLevelObject;

// Also the level-wide problem of the level file, which writes it as this number.
enum BuildingProblemKind : int32_t {
  kProblemNone = 0,
  kProblemFlood = 1,
  kProblemDrought = 2,
  kProblemFreezing = 3,
};

enum BuildingProblemState : int32_t {
  kProblemIdle = 0,
  kProblemAppearing = 1,
  kProblemActive = 2,
  kProblemFixing = 3,
};

class LevelBuildingProblem {
 public:
  static constexpr float kAppearSeconds = 1.5707964f;
  static constexpr float kFixSeconds = 2.0f;

  // The kind's tuning and a drawn round countdown; any other kind stays idle
  // with the neutral values.
  explicit LevelBuildingProblem(BuildingProblemKind kind);

  static const ProblemTuning* tuningOf(BuildingProblemKind kind);

  // The state machine: the tint pulses in, the active problem waits for its
  // time, the fix fades the tint back to white.
  void update(float dt);
  // Only while appearing or active: a new countdown, the fix animation, and the
  // encouragement for the next round.
  void startFixing();
  // Before a production round: an idle problem whose countdown ran out comes up.
  // Whether the round may run.
  bool checkRound();
  // A round runs: it takes the waiting factor.
  void takeRoundFactor();
  // Where the button and the fix animation stand, in level pixels.
  void placeAt(const kavrion::Point& point) { position = point; }
  // The player can start the fix now: it came up and is not being fixed.
  bool isFixable() const {
    return roundsLeft <= 0 && state != kProblemIdle && state != kProblemFixing;
  }

  BuildingProblemKind kind = kProblemNone;
  uint32_t tint = 0xFFFFFFFFu;
  uint32_t fixStartTint = 0xFFFFFFFFu;
  float timer = -0.1f;
  int32_t roundsLeft = 0;
  uint32_t colour = 0xFFFFFFFFu;  // alpha always 255
  float penalty = 1.0f;
  float encouragement = 1.0f;
  float time = 0.0f;  // seconds an active problem waits for the click
  int32_t minRounds = 0;
  int32_t maxRounds = 0;
  int32_t state = kProblemIdle;
  float roundFactor = 1.0f;
  float nextFactor = 1.0f;
  kavrion::Point position;

 private:
  int32_t drawRounds() const;
};

// The buildings that carry a level-wide problem hold it here.
class BuildingProblemSlot {
 public:
  BuildingProblemSlot() = default;
  ~BuildingProblemSlot();
  BuildingProblemSlot(const BuildingProblemSlot&) = delete;
  BuildingProblemSlot& operator=(const BuildingProblemSlot&) = delete;

  // Deletes the current problem and takes the new one (or none).
  void setProblem(LevelBuildingProblem* next);

  LevelBuildingProblem* problem = nullptr;  // owned
};

// The object's problem when it carries one.
LevelBuildingProblem* buildingProblemOf(GameLevelObject* object);

}  // namespace orvu
