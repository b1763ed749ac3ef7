// Booster slots: the kinds' durations, activation and the running timer.
#include "orvu/level/LevelBooster.h"

#include <algorithm>

#include "orvu/data/GameData.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/level/Level.h"

namespace orvu {

// Four artefacts share one equipment slot: the division sends artefacts 4 to 7 to slot 1, so the
// user wears artefact 5 when slot 1 holds exactly 5. Without a valid current user the answer is
// false.
bool currentUserWears(int32_t artefact) {
  ProfileStore& users = profileStore();
  const int32_t index = users.currentUserIndex();
  if (index < 0 || index >= users.userCount() || artefact < 0) return false;
  return users.currentUser().equipped[artefact / 4] == artefact;
}

namespace {

float tunedDuration(int32_t kind) {
  const Tuning& tuning = GameData::tuning();
  switch (kind) {
    case kBoosterSandals: return tuning.sandalsTime;
    case kBoosterCup: return tuning.fertilityTime;
    case kBoosterScales: return tuning.scalesTime;
    case kBoosterHorn: return tuning.hornTime;
    case kBoosterShield: return tuning.shieldTime;
    default: return LevelBooster::kNoDuration;
  }
}

}  // namespace

void LevelBooster::setKind(int32_t newKind) {
  kind = newKind;
  duration = tunedDuration(newKind);
  // The duration has just been set anew from the tuning, so repeated calls do not compound the
  // factor. A tuned 40 seconds becomes 46.
  if (currentUserWears(kArtefactLongerBoosters)) duration *= 1.15f;
}

void LevelBooster::activate() {
  // The kind indexes the stock, so its range is tested before the stock is read.
  if (kind < 0 || kind >= Level::kResourceKinds || level.stock[kind] <= 0) return;
  active = true;
  timeLeft = duration;
  level.spendResources({{kind, 1}});
  const Tuning& tuning = GameData::tuning();
  if (kind == kBoosterCup && !kavrion::game::strategy::isResourceListEmpty(tuning.fertilityGain)) {
    level.addResources(tuning.fertilityGain);
    level.stockGained = true;
  }
}

void LevelBooster::update(float dt) {
  if (kind == kBoosterNone) return;
  level.statistics.boosterUsed |= active;
  if (active) {
    const Tuning& tuning = GameData::tuning();
    if (kind == kBoosterSandals) {
      // The factor climbs by one per second of running time and stops at the tuned speed.
      level.walkSpeedFactor = std::min(level.walkSpeedFactor + dt, tuning.sandalsRunSpeed);
      level.workSpeedFactor = std::min(level.workSpeedFactor + dt, tuning.sandalsWorkSpeed);
    } else if (kind == kBoosterShield) {
      level.shieldGhosts();
    }
    timeLeft -= dt;
    // The booster goes off in the update that brings timeLeft to zero or below.
    active = usedFraction() < 1.0f;
  }
  const bool inStock = kind >= 0 && kind < Level::kResourceKinds && level.stock[kind] > 0;
  // A running booster keeps its slot even when its last unit was the one paid at activation.
  if (!active && !inStock) clear();
}

void LevelBooster::clear() {
  kind = kBoosterNone;
  timeLeft = 0.0f;
  duration = kNoDuration;
  active = false;
}

}  // namespace orvu
