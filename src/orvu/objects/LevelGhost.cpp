// orvu::LevelGhost: its tuning, the target choice, the flight, the attack, damage and death.
#include "orvu/objects/LevelGhost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

constexpr int32_t kGhostAtlases = 4;
// The frame point over the ghost's place: below its tail, so that it floats.
constexpr int32_t kPivotX = 24;
constexpr int32_t kPivotY = 64;
constexpr float kAlphaScale = 0.88f;
// Equal to kSlowing, so the slowing of one hit wears off in one second.
constexpr float kRecoveryPerSecond = 0.3f;
constexpr float kSlowing = 0.3f;
// From the initial fade of 0.125 a ghost at full speed needs 1.75 seconds to appear fully; at
// kFadeOutPerSecond a leaving one is gone within half a second.
constexpr float kFadeInPerSecond = 0.5f;
constexpr float kFadeOutPerSecond = 2.0f;

// An object of the LevelConstructionNew family must also be a LevelBuilding; any other must be a
// LevelConstruction. Anything else, null included, counts as not intact and so can't be a target.
bool isIntact(GameLevelObject* object) {
  if (auto* building = dynamic_cast<LevelConstructionNew*>(object)) {
    return dynamic_cast<LevelBuilding*>(object) && !building->destroyed;
  }
  auto* construction = dynamic_cast<LevelConstruction*>(object);
  return construction && !construction->destroyed;
}

// The pointer leads into the object's own string: use it at once and don't keep it beyond the
// object's life or a change of its name.
const char* typeNameOf(GameLevelObject* object) {
  if (auto* building = dynamic_cast<LevelConstructionNew*>(object)) return building->typeName.c_str();
  if (auto* construction = dynamic_cast<LevelConstruction*>(object)) {
    return construction->typeName.c_str();
  }
  return "";
}

}  // namespace

// A kind that is neither purple nor red gets the normal tuning.
const GhostTuning& LevelGhost::tuningOf(int32_t kind) {
  const Tuning& tuning = GameData::tuning();
  return kind == kGhostPurple ? tuning.purpleGhost
         : kind == kGhostRed  ? tuning.redGhost
                              : tuning.normalGhost;
}

LevelGhost::LevelGhost(int32_t startCell, bool unitsNavigation, int32_t kind, int32_t filter,
                       GhostSpawnPlace* place)
    : LevelUnit(startCell),
      targetFilter(filter),
      useUnitsNavigation(unitsNavigation),
      record(tuningOf(kind)),
      spawnPlace(place) {
  lives = record.lives;
  const char* suffix = kind == kGhostPurple ? "_purple" : kind == kGhostRed ? "_red" : "";
  std::vector<std::string> names;
  for (int32_t i = 1; i <= kGhostAtlases; ++i) {
    names.push_back("units/ghost" + std::to_string(i) + suffix);
  }
  // The sprite must exist and be scaled before placeSprite() and playDirectionalAnimation(), which
  // use it without a null check.
  sprite = makeUnitSprite(names);
  sprite->pivotX = kPivotX;
  sprite->pivotY = kPivotY;
  sprite->scaleX = sprite->scaleY = record.scaling;
  placeSprite();
  playDirectionalAnimation();
}

LevelGhost::~LevelGhost() { delete sprite; }

// The cell's origin stands for fraction 1 on both axes, and the missing part is taken off along
// the cell steps (60, 15) and (-28, 35). In the middle, at 0.5 and 0.5, x moves by -30 + 14 = -16
// and y by -7 - 17 = -24, each product being cut to a whole number by itself.
void LevelGhost::placeSprite() {
  const kavrion::Point origin = LevelGrid::cellOrigin(cell);
  const float fx = x - float(int32_t(x)), fy = y - float(int32_t(y));
  sprite->positionX = origin.x - int32_t(60.0f * (1.0f - fx)) - int32_t(-28.0f * (1.0f - fy));
  sprite->positionY = origin.y - int32_t(15.0f * (1.0f - fx)) - int32_t(35.0f * (1.0f - fy));
}

void LevelGhost::playDirectionalAnimation() {
  const char* word = facingWord(facingX, facingY);
  if (!word) return;
  const char* prefix = state == kGhostAttacking ? "atack_" : state == kGhostDying ? "death_" : "fly_";
  char name[32];
  std::snprintf(name, sizeof name, "%s%s", prefix, word);
  // An animation that already plays under this name is left to run, so repeated calls don't throw
  // it back to its first frame.
  if (sprite->animation && std::strcmp(sprite->animation->name.c_str(), name) == 0) return;
  if (!sprite->getAtlases().empty()) sprite->playAnimation(name, 1.0f, false);
}

kavrion::Point LevelGhost::centre() const {
  if (const kavrion::video::TextureAtlasImage* image = sprite->currentImage()) {
    const kavrion::Vector2 middle = sprite->getTransform().transform(
        {float(image->width) * 0.5f, float(image->height) * 0.5f});
    return {int32_t(middle.x), int32_t(middle.y)};
  }
  return {sprite->positionX, sprite->positionY};
}

bool LevelGhost::containsPoint(const kavrion::Point& point) const {
  const kavrion::Point middle = centre();
  const float dx = float(point.x - middle.x), dy = float(point.y - middle.y);
  // Compares squares to spare the root; the edge counts as inside. With a radius of 30, an offset
  // of (18, 24) gives 324 + 576 = 900 and is a hit.
  return dx * dx + dy * dy <= record.boundRadius * record.boundRadius;
}

void LevelGhost::takeDamage(uint32_t amount, bool doNotSlow) {
  // Strictly less, so a hit equal to the remaining lives kills, and the unsigned subtraction can't
  // wrap below zero.
  if (amount < lives) {
    lives -= amount;
    if (!doNotSlow) speedFactor = std::max(speedFactor - kSlowing, 0.0f);
    return;
  }
  lives = 0;
  state = kGhostDying;
  // Full speed again, so that earlier slowing doesn't drag out the death animation.
  speedFactor = 1.0f;
  playDirectionalAnimation();
  kavrion::sound::play("sound/ghost_damage.ogg", 1.0f, 0.0f, 0.0f);
}

bool LevelGhost::mayAttack(GameLevelObject* object) const {
  if (object->decoration || object->unreachable || object->isReadyForRemoval() ||
      object->inFog || object->running || !isIntact(object)) {
    return false;
  }
  const bool grove = dynamic_cast<LevelGrove*>(object) != nullptr;
  // Groves qualify at once; anything else needs a known type that can be crashed and must be a
  // LevelConstruction.
  if (targetFilter == kGhostTargetAny) {
    if (grove) return true;
    const BuildingType* type = GameData::findBuildingType(typeNameOf(object));
    return type && type->canBeCrashed && dynamic_cast<LevelConstruction*>(object);
  }
  if (targetFilter == kGhostTargetGroves) return grove;
  // The lower bound must be checked before the subtraction, or the unsigned row number would wrap.
  // Filter 0x30005 asks for row 2, while 0x30002 is refused.
  if (targetFilter < kGhostTargetType || !dynamic_cast<LevelConstruction*>(object)) return false;
  const BuildingType* row = GameData::buildingTypeAt(uint32_t(targetFilter - kGhostTargetType));
  return row && std::strcmp(row->descriptor.name.c_str(), typeNameOf(object)) == 0;
}

void LevelGhost::chooseTarget() {
  // Leaving is the default: a missing level, a level not in play or no reachable target returns
  // early and sends the ghost away.
  state = kGhostLeaving;
  if (!level || level->levelState() != kLevelPlaying) return;
  GameLevelObject* best = nullptr;
  float bestLength = 0.0f;
  for (GameLevelObject* object : level->objectList()) {
    if (!mayAttack(object)) continue;
    const std::vector<act::ActionPoint>& points = object->getActionPoints(act::kActionDestroy);
    // Each search overwrites the ghost's own path, which is how its length is read below. Objects
    // that can't be reached are skipped.
    if (!pathToActionPoint(points, 0, nullptr, useUnitsNavigation)) continue;
    const float length = path.length();
    // The comparison is strict, so of two equally near targets the earlier in the object list
    // wins.
    if (!best || length < bestLength) best = object, bestLength = length;
  }
  if (!best) return;
  setTarget(best);
  action = act::kActionDestroy;
  actionPointNumber = 0;
  // The path now belongs to the last object searched, not necessarily to the best one, so it has
  // to be found again before the flight.
  pathToActionPoint(best->getActionPoints(act::kActionDestroy), 0, nullptr, useUnitsNavigation);
  state = kGhostFlying;
  playDirectionalAnimation();
}

// Asked anew on each update in flight or attack, since the target may be destroyed or start
// running an action meanwhile. Without a level, the check of the level's state is skipped.
bool LevelGhost::isTargetAttackable() const {
  if (!target || target->running) return false;
  if (level && level->levelState() != kLevelPlaying) return false;
  return isIntact(target);
}

void LevelGhost::update(float dt) {
  age += dt;
  speedFactor = std::min(speedFactor + kRecoveryPerSecond * dt, 1.0f);
  // Slowed time: flight and fading use it, while age and the recovery itself run on the plain dt.
  const float d = dt * speedFactor;
  switch (state) {
    case kGhostChoosing:
      if (lives > 0) chooseTarget();
      break;
    case kGhostFlying:
      if (isTargetAttackable()) {
        const int32_t oldX = facingX, oldY = facingY;
        advance(record.flySpeed * d);
        placeSprite();
        if (oldX != facingX || oldY != facingY) playDirectionalAnimation();
        // At most one point left on the path means that the ghost has arrived.
        if (path.size() <= 1) {
          state = kGhostAttacking;
          playDirectionalAnimation();
        }
      } else {
        state = kGhostChoosing;
        playDirectionalAnimation();
      }
      break;
    case kGhostAttacking:
      // Only watches the target here; the blows themselves come from updateAnimation(), so
      // update() alone does no damage.
      if (!isTargetAttackable()) {
        state = kGhostChoosing;
        playDirectionalAnimation();
      }
      break;
    case kGhostDying:
      // Without a death animation to end it, a dead ghost would stay forever.
      if (!sprite->animation) state = kGhostLeaving;
      break;
    default:
      break;
  }
  // The death fade follows the animation: 0.6 seconds into one of 1.2 gives 0.5. Leaving drains
  // the fade at a fixed rate, and the remaining states fill it.
  if (state == kGhostDying && sprite->animation && sprite->duration > 0.0f) {
    fade = 1.0f - sprite->time / sprite->duration;
  } else if (state == kGhostLeaving) {
    fade -= kFadeOutPerSecond * d;
  } else if (state != kGhostDying) {
    fade += kFadeInPerSecond * d;
  }
  fade = std::clamp(fade, 0.0f, 1.0f);
}

// Needs a non-null target, which updateAnimation() checks. A destroyed target is dropped at once,
// and the ghost chooses anew on the next update().
void LevelGhost::strike() {
  const bool destroyed = target->damage(float(record.power));
  kavrion::sound::play(kavrion::random::nextFloat() >= 0.4f ? "sound/ghost_kick.ogg"
                                                             : "sound/ghost_kick2.ogg",
                       1.0f, 0.0f, 0.0f);
  if (!destroyed) return;
  setTarget(nullptr);
  state = kGhostChoosing;
  playDirectionalAnimation();
}

void LevelGhost::updateAnimation(float dt) {
  sprite->setAlpha(std::clamp(fade * kAlphaScale, 0.0f, 1.0f));
  const int32_t count = sprite->update(dt * speedFactor);
  kavrion::video::SpriteEvent events[kavrion::limits::kMaxSpriteEvents];
  // Works on a copy, because handling an event can start another animation on the same sprite.
  std::copy(sprite->events, sprite->events + count, events);
  for (int32_t i = 0; i < count; ++i) {
    if (events[i].kind == kavrion::video::kSpriteEventFinished) {
      if (state == kGhostDying) state = kGhostLeaving;
      playDirectionalAnimation();
    } else if (state == kGhostAttacking && target) {
      strike();
    }
  }
}

}  // namespace orvu
