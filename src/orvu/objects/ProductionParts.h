#pragma once
// What the self-working production buildings share beside their units: the row
// of their type's frame table that they show now, and animations played on their
// own sprites that end at the next update when the atlases cannot play them.
#include <cstdint>

#include "kavrion/game/strategy/ResourceList.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelProductionUnit.h"

namespace orvu {

class LevelConstruction;

namespace production {

// The rows of a production type's fixed picture tables.
constexpr int32_t kStateRows = 13;

// The frame records the construction shows: the current row and, during a
// transition, the row it blends towards (else the same).
struct StateRows {
  int32_t current = 0;
  int32_t other = 0;
};

// The rows for the displayed grade, destroyed flag and substate, or for the
// repair's progress, clamped into 0..count - 1; a row outside is reported once per
// type. Rows 0 for a type without frames.
StateRows stateRowsOf(const LevelConstruction& object, int32_t count = kStateRows);

// A sprite whose frame follows the state row: during a transition it keeps the
// frames of both rows.
struct RowSprite {
  kavrion::video::Sprite sprite;
  int32_t current = 0, other = 0;
};
// Both frames cross-faded by the construction's blend factor, or the current one
// alone with the hover highlight.
void drawRowSprite(LevelConstruction& object, RowSprite& row);

// A round still under way shows at most this progress: rounding never lets it
// reach 1, which hands the output over, before the round's own end.
constexpr float kRunningProgressCap = 0.99f;

// The first atlas animation of that name has frames and a positive length.
bool canPlayAnimation(const kavrion::video::Sprite& sprite, const char* name, float speed);

// Plays the animation; one the atlases cannot play is reported once for the
// owner's type and name and stops the sprite, so that it counts as ended at the
// next update. False for such an animation.
bool playOrEnd(kavrion::video::Sprite& sprite, const char* name, bool loop, const char* owner);

// How far the sprite's animation is, 0..1; 1 once it ended or without one.
float playedFraction(const kavrion::video::Sprite& sprite);

// A tree shaken for kShakeSeconds swings three times by up to one degree,
// fading out: the timer runs down by dt and the sprite takes its rotation.
constexpr float kShakeSeconds = 0.75f;
void advanceShake(kavrion::video::Sprite& sprite, float& timer, float dt);

// Where the opening of a self-working building's tick leaves its rounds.
enum class RoundStart : int32_t { kWait, kStart, kNoSpeed };

// The opening the grove, the oil grove and the quarry share: the round's clock
// runs while the building is whole and not under work, and a round at its end
// hands its output to the pending gains. A new round may start once the building
// is at rest (its own phase idle), its unit idle or pleading and nothing of the
// last round undelivered; the level's problem holds it back until the problem's
// round comes, and a record of no speed starts none.
template <class Building>
RoundStart bankRound(Building& building, float dt, bool atRest, const LevelProductionUnit& unit) {
  if (!building.running && !building.destroyed) {
    building.updateGrowth(dt);
    if (building.progress >= 1.0f) {
      building.progress = 0.0f;
      kavrion::game::strategy::ResourceList output;
      building.getProduction(output);
      building.pendingGain.addList(output);
    }
  }
  const bool unitFree =
      unit.state == kProductionUnitIdle || unit.state == kProductionUnitAskingHelp;
  if (!atRest || building.progress > 0.0f || building.running || building.destroyed || !unitFree ||
      building.hasUndeliveredProduction()) {
    return RoundStart::kWait;
  }
  if (!(building.roundPeriod() > 0.0f)) return RoundStart::kNoSpeed;
  if (!building.problem) return RoundStart::kStart;
  if (!building.problem->checkRound()) return RoundStart::kWait;
  building.problem->takeRoundFactor();
  return RoundStart::kStart;
}

// Every type and animation is reported anew (a new level, a new test).
void clearReports();

}  // namespace production
}  // namespace orvu
