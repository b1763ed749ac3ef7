// orvu::production: the state rows of the production buildings and their
// animations that cannot stall a round.
#include "orvu/objects/ProductionParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kavrion/core/Log.h"
#include "kavrion/core/ReportedNames.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/BuildingType.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu::production {

namespace {

// Chooses and draws the picture rows of production buildings, and plays their animations so that a
// broken one cannot hold up a round. stateRowsOf turns the building's state into one or two table
// rows, and drawRowSprite shows a row pair. playOrEnd tests an animation with canPlayAnimation
// first and stops the sprite on failure, which playedFraction then reads as finished. The two
// report sets are shared by all buildings and keep each message to one log line until
// clearReports.
constexpr float kBlendShown = 0.01f;  // as the construction's: a weaker partner is not drawn

kavrion::ReportedNames g_rowTypes;
kavrion::ReportedNames g_animations;

// Needs a count of at least 1, which stateRowsOf ensures, because the clamp's upper bound is count
// - 1. Row 15 of 13 becomes 12.
int32_t clampRow(int32_t row, int32_t count, const LevelConstruction& object) {
  if (row >= 0 && row < count) return row;
  if (g_rowTypes.firstReport(object.typeName.c_str())) {
    kavrion::log("%s: '%s' shows frame record %d of a table of %d rows; the nearest row is used",
                 "orvu::production::stateRowsOf", object.typeName.c_str(), row, count);
  }
  return std::clamp(row, 0, count - 1);
}

}  // namespace

StateRows stateRowsOf(const LevelConstruction& object, int32_t count) {
  StateRows rows;
  const BuildingType* type = object.buildingType;
  if (!type || type->frames.empty() || count <= 0) return rows;
  const float value = object.getDisplayedGrade();
  // Stays -1 when the lookup names no second row; both rows are then the same and nothing blends.
  int32_t shown = -1;
  const int32_t lower =
      object.running && object.runningAction == kavrion::game::strategy::kActionRepair
          ? type->findRepairFrame(value, object.substate, object.progress, &shown, nullptr)
          : type->findStateFrame(value, object.destroyed, object.substate, &shown, nullptr);
  rows.current = clampRow(lower, count, object);
  rows.other = shown < 0 ? rows.current : clampRow(shown, count, object);
  return rows;
}

void drawRowSprite(LevelConstruction& object, RowSprite& row) {
  // Even with two different rows, the current one is drawn alone when there is no blend partner or
  // the factor is under 0.01.
  if (row.current == row.other || !object.blendPartner || object.blendFactor < kBlendShown) {
    row.sprite.setFrame(uint32_t(row.current));
    construction::drawSprite(&row.sprite);
    object.drawHoverHighlight(&row.sprite);
    return;
  }
  object.drawBlended(&row.sprite, uint32_t(row.current), uint32_t(row.other));
}

bool canPlayAnimation(const kavrion::video::Sprite& sprite, const char* name, float speed) {
  if (!name) return false;
  for (kavrion::video::TextureAtlas* atlas : sprite.getAtlases()) {
    const auto* found = atlas->findAnimation(name);
    // The first atlas that knows the name decides; later ones are not tried, even if that
    // animation proves unplayable.
    if (!found) continue;
    // 12 frames at 24 per second and speed 1 last 0.5 seconds. A zero rate or speed gives an
    // infinite or NaN length, which the test below rejects.
    const float length = float(found->framesCount) / found->fps / speed;
    return found->framesCount > 0 && length > 0.0f && std::isfinite(length);
  }
  return false;
}

bool playOrEnd(kavrion::video::Sprite& sprite, const char* name, bool loop, const char* owner) {
  if (canPlayAnimation(sprite, name, 1.0f)) return sprite.playAnimation(name, 1.0f, loop);
  // The owner is part of the key, so the same missing name is reported separately for each owner.
  const std::string key = std::string(owner) + "/" + (name ? name : "");
  // A sprite without atlases shows nothing and has nothing to report.
  if (!sprite.getAtlases().empty() && g_animations.firstReport(key.c_str())) {
    kavrion::log("%s: the %s has no playable animation '%s'; it ends at once",
                 "orvu::production::playOrEnd", owner, name ? name : "");
  }
  sprite.stopAnimation();
  return false;
}

float playedFraction(const kavrion::video::Sprite& sprite) {
  // The negated test also catches a NaN duration and keeps the division below from dividing by
  // zero.
  if (!sprite.animation || !(sprite.duration > 0.0f)) return 1.0f;
  return std::clamp(sprite.time / sprite.duration, 0.0f, 1.0f);
}

void advanceShake(kavrion::video::Sprite& sprite, float& timer, float dt) {
  constexpr float kAmplitude = 0.017453292f;  // one degree
  constexpr float kSwings = 3.0f;
  constexpr float kTwoPi = 6.2831855f;
  // The timer runs down before it is tested again, so the step that uses it up already sets the
  // rotation back to zero.
  if (timer > 0.0f) timer -= dt;
  if (timer > 0.0f) {
    const float t = timer / kShakeSeconds;
    // t scales both the angle and the phase. At t = 1 the sine is zero, so the swing starts
    // upright; at t = 0.75 the sine is 1 and the angle is 0.75 degrees.
    sprite.rotation = t * kAmplitude * std::sin(t * kTwoPi * kSwings);
  } else {
    sprite.rotation = 0.0f;
  }
}

void clearReports() {
  g_rowTypes.clear();
  g_animations.clear();
}

}  // namespace orvu::production
