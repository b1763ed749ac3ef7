#pragma once
// The nuisance a level gives its working buildings: flood, drought or freezing.
// After a drawn number of production rounds it comes up with a pulsing tint and
// waits for the player's click; fixing it takes two seconds. A prompt fix
// rewards the next round, a missed one penalises it.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/Tuning.h"

namespace kavrion::game::strategy {
class LevelObjectActionButton;
}

namespace orvu {

class GameLevelObject;
class LevelServices;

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

// The short animation that fixes a problem: a water pump, a rain cloud or the sun
// over the building, placed at the problem's button.
class LevelBuildingProblemVisualFixer {
 public:
  virtual ~LevelBuildingProblemVisualFixer() = default;
  // fraction: 0..1 of the fix.
  virtual void update(float dt, float fraction) = 0;
  virtual void draw() = 0;
  virtual void start() = 0;

  int32_t x = 0, y = 0;  // level pixels
};

// Freezing: the sun comes up over the building and two rays pulse out of it.
class LevelBuildingProblemVisualFixerSunny : public LevelBuildingProblemVisualFixer {
 public:
  LevelBuildingProblemVisualFixerSunny();
  void update(float dt, float fraction) override;
  void draw() override;
  void start() override {}

  kavrion::video::Sprite sun;
  kavrion::video::Sprite rays[2];
  float phases[2] = {0.0f, 0.5f};
};

// Drought: a rain cloud passes over the building, its drops falling.
class LevelBuildingProblemVisualFixerCloud : public LevelBuildingProblemVisualFixer {
 public:
  static constexpr uint32_t kDrops = 8;
  // Draws each drop's x factor, then its phase.
  LevelBuildingProblemVisualFixerCloud();
  void update(float dt, float fraction) override;
  void draw() override;
  // The rain's sound.
  void start() override;

  kavrion::video::Sprite cloud;
  struct Drop {
    kavrion::video::Sprite sprite;
    float xFactor = 0.0f;  // -1..1 across the cloud
    float phase = 0.0f;    // 0..1 of its fall
  };
  Drop drops[kDrops];
};

// Flood: a water pump rises beside the building and pumps.
class LevelBuildingProblemVisualFixerWaterPump : public LevelBuildingProblemVisualFixer {
 public:
  LevelBuildingProblemVisualFixerWaterPump();
  void update(float dt, float fraction) override;
  void draw() override;
  void start() override {}

  kavrion::video::Sprite stand;
  kavrion::video::Sprite pump;
};

class LevelBuildingProblem {
 public:
  static constexpr float kAppearSeconds = 1.5707964f;
  static constexpr float kFixSeconds = 2.0f;

  static constexpr uint32_t kIconFrames[3] = {48, 49, 50};  // flood, drought, freezing

  // The kind's tuning, its fixer and button, and a drawn round countdown; any
  // other kind stays idle with the neutral values, without button or fixer.
  explicit LevelBuildingProblem(BuildingProblemKind kind);
  ~LevelBuildingProblem();
  LevelBuildingProblem(const LevelBuildingProblem&) = delete;
  LevelBuildingProblem& operator=(const LevelBuildingProblem&) = delete;

  static const ProblemTuning* tuningOf(BuildingProblemKind kind);

  // The state machine: the tint pulses in, the active problem waits for its
  // time or a click on its button (the level's pointer while it plays, else
  // none), the fix fades the tint back to white.
  void update(float dt, const LevelServices* level = nullptr);
  // The button while active, the fix while fixing.
  void draw();
  // Only while appearing or active: a new countdown, the fix animation, and the
  // encouragement for the next round.
  void startFixing();
  // Before a production round: an idle problem whose countdown ran out comes up.
  // Whether the round may run.
  bool checkRound();
  // A round runs: it takes the waiting factor.
  void takeRoundFactor();
  // Where the button and the fix animation stand, in level pixels.
  void placeAt(const kavrion::Point& point);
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
  kavrion::game::strategy::LevelObjectActionButton* button = nullptr;  // owned
  LevelBuildingProblemVisualFixer* fixer = nullptr;                    // owned

 private:
  int32_t drawRounds() const;
};

// The buildings that carry a level-wide problem hold it here.
class BuildingProblemSlot {
 public:
  BuildingProblemSlot() = default;
  virtual ~BuildingProblemSlot();
  BuildingProblemSlot(const BuildingProblemSlot&) = delete;
  BuildingProblemSlot& operator=(const BuildingProblemSlot&) = delete;

  // Deletes the current problem with its button and fixer, takes the new one (or
  // none) and places it.
  void setProblem(LevelBuildingProblem* next);
  // The holder puts its problem at its action button.
  virtual void placeProblem() {}
  // Whether the level's problem of that kind reaches the holder.
  virtual bool takesLevelProblem(BuildingProblemKind /*kind*/) const { return false; }

  LevelBuildingProblem* problem = nullptr;  // owned
};

// The object's problem when it carries one.
LevelBuildingProblem* buildingProblemOf(GameLevelObject* object);

}  // namespace orvu
