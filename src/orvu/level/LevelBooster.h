#pragma once
// One of the level's three booster slots: a booster kind taken from a drop, its
// timer and whether the player has switched it on from the main bar.
#include <cstdint>

namespace orvu {

class Level;

enum BoosterKind : int32_t {
  kBoosterSandals = 7,
  kBoosterCup = 8,
  kBoosterScales = 9,
  kBoosterHorn = 10,
  kBoosterShield = 11,
  kBoosterNone = 64,
};

class LevelBooster {
 public:
  static constexpr float kNoDuration = 1.0e30f;
  static constexpr int32_t kArtefactLongerBoosters = 5;

  explicit LevelBooster(Level& owner) : level(owner) {}

  static bool isBoosterKind(int32_t kind) { return kind >= kBoosterSandals && kind <= kBoosterShield; }
  // The kind's tuned duration (none for another kind), longer when the current
  // user wears the booster artefact. Keeps the timer and the active flag.
  void setKind(int32_t newKind);
  // Switches the booster on, paying one unit of its kind from the stock. Nothing
  // without one in stock, so an empty slot never runs.
  void activate();
  // One world update of a filled slot: sandals' speed, the timer, and the slot
  // emptied once it is neither running nor in stock.
  void update(float dt);
  void clear();
  // 0 at activation, 1 when the time is up.
  float usedFraction() const { return 1.0f - timeLeft / duration; }

  int32_t kind = kBoosterNone;
  float timeLeft = 0.0f;
  float duration = kNoDuration;
  bool active = false;
  Level& level;
};

// The current user has the artefact (0..23) in its equipment slot.
bool currentUserWears(int32_t artefact);

}  // namespace orvu
