// The level's hazards and enemies: workers falling sick, the level-wide problem
// of the production buildings, the fog of war, the ghosts and the soldiers.
#include <algorithm>

#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelBooster.h"
#include "orvu/level/LevelFog.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {
namespace {

constexpr int32_t kArtefactNoSickness = 6;
constexpr int32_t kArtefactSlowSickness = 18;

}  // namespace

void Level::recomputeFog() {
  if (!fog) return;
  fog->recompute();
  // Must follow the recompute, since the navigation depends on which cells are fogged.
  rebuildNavigation();
}

void Level::updateSickness(float dt) {
  if (!settings.unitsSick || currentUserWears(kArtefactNoSickness)) return;
  // With the slowing artefact the timer runs at half speed, so a timeout of 30 seconds takes 60.
  sicknessTimer += currentUserWears(kArtefactSlowSickness) ? 0.5f * dt : dt;
  const Tuning& tuning = GameData::tuning();
  if (sicknessTimer < tuning.newWorkerSickTimeout) return;
  // Too few free workers: nobody falls sick and a whole new timeout begins.
  if (freeWorkerCount() <= int32_t(tuning.minimumNotSickWorkers)) {
    sicknessTimer = 0.0f;
    return;
  }
  for (LevelWorker* worker : workers) {
    // The first idle, healthy worker who is not parked is taken, one per timeout.
    if (worker->state != kWorkerIdle || worker->sick || worker->isParked()) continue;
    worker->setSick(true);
    sicknessTimer = 0.0f;
    return;
  }
  // Nobody idle and healthy: the next frame tries again.
}

void Level::applyLevelProblem(GameLevelObject* object, BuildingProblemKind problem) {
  // A range test on the enum's order: only the kinds from kProblemFlood to kProblemFreezing go on.
  if (!object || problem < kProblemFlood || problem > kProblemFreezing) return;
  // Each kind of production building tells which problems reach it.
  auto* slot = dynamic_cast<BuildingProblemSlot*>(object);
  // The building is asked first, so a problem is created only for one that takes it.
  if (slot && slot->takesLevelProblem(problem)) slot->setProblem(new LevelBuildingProblem(problem));
}

void Level::updateUnitAnimations(float dt) {
  for (LevelUnit* unit : units) {
    if (auto* soldier = dynamic_cast<LevelSoldier*>(unit)) {
      soldier->updateAnimation(dt);
    } else {
      unit->advanceAnimation(dt);
    }
  }
  for (LevelGhost* ghost : ghosts) ghost->updateAnimation(dt);
}

void Level::updateUnits(float dt) {
  for (LevelUnit* unit : units) {
    if (auto* soldier = dynamic_cast<LevelSoldier*>(unit)) soldier->update(dt);
    // The countdown starts once the unit has finished, and the unit stays in the list until it
    // runs out.
    if (unit->finished) unit->removalTimer -= dt;
  }
  // At most one a frame, the first whose time is out.
  auto out = std::find_if(units.begin(), units.end(), [](const LevelUnit* unit) {
    return unit->finished && unit->removalTimer <= 0.0f;
  });
  if (out != units.end()) {
    delete *out;
    units.erase(out);
  }
  // The units may have changed cells, and the main draw pass needs them in cell order.
  sortUnits();
}

void Level::updateGhosts(float dt) {
  // The index moves on only past a ghost that stays; after an erase the next ghost is already at
  // i.
  for (size_t i = 0; i < ghosts.size();) {
    LevelGhost* ghost = ghosts[i];
    if (!ghost->isFinished()) {
      ghost->update(dt);
      ++i;
      continue;
    }
    // The statues may still refer to the ghost, so they let go of it before it is deleted below.
    for (GameLevelObject* object : objects) {
      if (auto* statue = dynamic_cast<LevelOrvu*>(object)) statue->forgetGhost(ghost);
    }
    // No lives left means destroyed, which is counted and does not free a spawn at its place. The
    // place is null when it was removed before the ghost.
    if (ghost->lives == 0) {
      ghostsDestroyed += 1;
    } else if (GhostSpawnPlace* place = ghost->spawnPlace; place && place->spawned > 0) {
      place->spawned -= 1;  // it left: its place may send another
    }
    ghosts.erase(ghosts.begin() + static_cast<std::ptrdiff_t>(i));
    delete ghost;
  }
  sortGhosts();
}

void Level::shieldGhosts() {
  const float lifeTime = GameData::tuning().shieldGhostLiveTime;
  for (LevelGhost* ghost : ghosts) {
    // Ghosts still younger than the limit are spared for now; LevelBooster::update calls this on
    // every update while the shield runs, so they are caught when they reach it. The test on lives
    // keeps ghosts already destroyed from being hit again.
    if (ghost->age > lifeTime && ghost->speedFactor >= 1.0f && ghost->lives > 0) {
      // Damage equal to the remaining lives, to take them all in one hit.
      ghost->takeDamage(ghost->lives, false);
    }
  }
}

}  // namespace orvu
