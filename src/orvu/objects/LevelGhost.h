#pragma once
// The level's enemies: a ghost fades in at its spawn place, picks the nearest
// intact building it may attack, flies to it and strikes it in time with its
// attack animation. Clicks, statues and the shield booster take its lives; a
// dead ghost fades out with its death animation, one with nothing to attack
// leaves. The level owns its ghosts and removes the finished ones.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "orvu/data/Tuning.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {

class GhostSpawnPlace;

enum GhostState : int32_t {
  kGhostChoosing = 0,
  kGhostFlying = 1,
  kGhostAttacking = 2,
  kGhostDying = 3,
  kGhostLeaving = 4,
};

enum GhostKind : int32_t { kGhostNormal = 0, kGhostPurple = 1, kGhostRed = 2 };

// What a ghost may attack (the building part of the task codes).
enum GhostTarget : int32_t {
  kGhostTargetAny = 0x30000,     // groves and constructions whose type can be crashed
  kGhostTargetGroves = 0x30001,  // groves only
  kGhostTargetType = 0x30003,    // + i: constructions of building-type row i
};

class LevelGhost : public LevelUnit {
 public:
  // Faint at the middle of the cell, choosing, with the kind's tuning record.
  explicit LevelGhost(int32_t cell, bool useUnitsNavigation = false, int32_t kind = kGhostNormal,
                      int32_t targetFilter = kGhostTargetAny, GhostSpawnPlace* spawnPlace = nullptr);
  ~LevelGhost() override;

  static const GhostTuning& tuningOf(int32_t kind);

  // Age, recovery from slowing, target choice, flight, attack and the fade.
  void update(float dt);
  // The sprite's alpha and animation; a strike on each attack tag.
  void updateAnimation(float dt);
  // Lives lost; a hit that leaves lives slows the ghost unless told not to, one
  // that takes the last starts the death.
  void takeDamage(uint32_t amount, bool doNotSlow);
  // The level point lies within the click radius of the sprite's frame centre.
  bool containsPoint(const kavrion::Point& point) const;
  // Dying or leaving, faded out: the level removes it.
  bool isFinished() const {
    return (state == kGhostDying || state == kGhostLeaving) && fade <= 0.0f;
  }
  // The middle of the sprite's current frame, else where the sprite stands.
  kavrion::Point centre() const;

  float fade = 0.125f;  // 0..1; the sprite shows at 0.88 of it
  uint32_t lives = 0;
  int32_t state = kGhostChoosing;
  int32_t targetFilter = kGhostTargetAny;
  bool useUnitsNavigation = false;
  float speedFactor = 1.0f;  // slowed by hits, scales flight and animation
  float age = 0.0f;          // seconds since it appeared
  GhostTuning record;        // the kind's, copied at creation
  GhostSpawnPlace* spawnPlace = nullptr;  // not owned; may be null

 private:
  void chooseTarget();
  bool isTargetAttackable() const;
  bool mayAttack(GameLevelObject* object) const;
  void placeSprite();
  void playDirectionalAnimation();
  void strike();
};

}  // namespace orvu
