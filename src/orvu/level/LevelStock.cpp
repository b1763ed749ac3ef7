// The stock and the drops the player takes into it.
#include <cstdio>

#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelEvent.h"

namespace orvu {
namespace {

using kavrion::game::strategy::LevelDrop;
using kavrion::game::strategy::Resource;
using kavrion::game::strategy::ResourceList;
using kavrion::math::saturatedDifference;
using kavrion::math::saturatedSum;

// An alpha this low is a drop that has faded out.
constexpr float kFadedAlpha = 1.1920929e-7f;

// stock and spentThisFrame are indexed by kind directly, so a kind outside 0 to kResourceKinds - 1
// has to be turned away before the subscript.
bool isKind(int32_t kind) { return kind >= 0 && kind < Level::kResourceKinds; }

LevelEvent ownerEvent(int32_t code, const kavrion::game::strategy::LevelObject* owner) {
  return LevelEvent(code, owner->cell.x, owner->cell.y);
}

// The shared test of dropAt and both automatic pickups in updateDrops: a taken drop stays in the
// list until it has faded, and must not be picked a second time meanwhile.
bool isLying(const LevelDrop* drop) { return !drop->taken && !drop->frozen; }

}  // namespace

void Level::spendResources(const ResourceList& list) {
  for (const Resource& entry : list.entries) {
    if (!isKind(entry.kind)) {
      kavrion::log("orvu::Level::spendResources: resource kind %d is outside the stock", entry.kind);
      continue;
    }
    stock[entry.kind] = saturatedDifference(stock[entry.kind], entry.amount);
    // checkTasks adds this tally to the progress of the kTaskUse tasks, so an expense has to be
    // entered here as well as taken from the stock.
    spentThisFrame[entry.kind] = saturatedSum(spentThisFrame[entry.kind], entry.amount);
  }
}

void Level::addResources(const ResourceList& list) {
  for (const Resource& entry : list.entries) {
    if (!isKind(entry.kind)) {
      kavrion::log("orvu::Level::addResources: resource kind %d is outside the stock", entry.kind);
      continue;
    }
    stock[entry.kind] = saturatedSum(stock[entry.kind], entry.amount);
  }
  // Posted once for the whole list, after the last entry, even when some entries were skipped.
  postLevelEvent(kEventResourcesIncrease, "");
}

void Level::addDrop(LevelDrop* drop) {
  if (!drop || state < kLevelWaiting || state > kLevelCompleted) return;
  // The list holds its own reference, which updateDrops releases after crediting the drop. A drop
  // refused above keeps its count unchanged.
  drop->retain();
  drops.push_back(drop);
  if (state != kLevelWaiting) kavrion::sound::play("sound/drop.ogg", 1.0f, 0.0f, 0.0f);
  if (drop->owner) postLevelEvent(ownerEvent(kEventDropSpawn, drop->owner));
}

void Level::takeDrop(LevelDrop* drop) {
  // During the cooldown the call does nothing and the drop stays as it was, so an automatic pickup
  // simply tries again on a later frame.
  if (!drop || dropTakeCooldown > 0.0f) return;
  dropTakeCooldown = kDropTakeCooldown;
  kavrion::game::strategy::LevelDropVolumeShower* shower =
      kavrion::game::strategy::getDropVolumeShower();
  if (!shower) {
    // Without a shower there is no sound and no event, but the mark is enough for updateDrops to
    // credit the drop once its alpha has faded.
    drop->taken = true;
    return;
  }
  shower->show(drop);
  drop->taken = true;
  kavrion::sound::play("sound/drop_take.ogg", 1.0f, 0.0f, 0.0f);
  const ResourceType* type = GameData::resourceAt(drop->resource.kind);
  char text[40];
  // snprintf cuts a long name to fit the 40 bytes and still ends the text with a zero.
  std::snprintf(text, sizeof text, "%s %d", type ? type->name.c_str() : "", drop->resource.amount);
  postLevelEvent(kEventDropTaken, text);
  if (drop->owner) postLevelEvent(ownerEvent(kEventDropTakenFrom, drop->owner));
}

// Unlike hasDropOf, this also returns a drop that is already taken and still fading.
LevelDrop* Level::findDropOf(const GameLevelObject* object) const {
  for (LevelDrop* drop : drops) {
    if (drop->owner && drop->owner == object) return drop;
  }
  return nullptr;
}

bool Level::hasDropOf(const GameLevelObject& owner) const {
  for (const LevelDrop* drop : drops) {
    if (drop->owner == &owner && !drop->taken) return true;
  }
  return false;
}

LevelDrop* Level::dropAt(const kavrion::Point& point) const {
  // Walks from the back, so where drops overlap the one added last gets the hit.
  for (auto it = drops.rbegin(); it != drops.rend(); ++it) {
    LevelDrop* drop = *it;
    if (isLying(drop) && drop->sprite && drop->sprite->hitTest(point)) return drop;
  }
  return nullptr;
}

void Level::updateDrops(float dt) {
  dropTakeCooldown -= dt;
  for (LevelDrop* drop : drops) drop->update(dt);
  for (size_t i = 0; i < drops.size(); ++i) {
    LevelDrop* drop = drops[i];
    // The stock grows only when a taken drop has faded out, not at the moment of taking.
    if (!drop->taken || drop->alpha > kFadedAlpha) continue;
    drops.erase(drops.begin() + static_cast<std::ptrdiff_t>(i));
    // creditDrop gets a reference into the drop, so the release, which may end the drop's life,
    // has to come after it. The loop stops after this one drop because the erase has shifted the
    // indices; another faded drop waits for the next call.
    creditDrop(drop->resource);
    drop->release();
    break;
  }
  const float timeout = GameData::tuning().dropAutotakeTimeout;
  for (LevelDrop* drop : drops) {
    // One attempt per call is enough, since a successful takeDrop starts the cooldown and would
    // refuse a second drop.
    if (isLying(drop) && drop->age >= timeout) {
      takeDrop(drop);
      return;
    }
  }
  // On a completed level the remaining drops are collected whatever their age, still one per
  // cooldown.
  if (state != kLevelCompleted) return;
  for (LevelDrop* drop : drops) {
    if (isLying(drop)) {
      takeDrop(drop);
      return;
    }
  }
}

void Level::creditDrop(const Resource& resource) {
  for (LevelTask& task : tasks) {
    // A drop counts as one whatever its amount: a drop of 50 of kind 3 moves a task with code
    // 0x50003 by 1.
    if (task.code == (kTaskDrop | resource.kind)) task.setProgress(task.progress + 1);
  }
  if (resource.amount != 0) addResources({resource});
  const int32_t kind = resource.kind;
  if (kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 5) stockGained = true;
  if (!LevelBooster::isBoosterKind(kind)) return;
  LevelBooster* slot = nullptr;
  for (LevelBooster& booster : boosters) {
    if (booster.kind == kind) {
      slot = &booster;
      break;
    }
  }
  // A slot already holding the kind is preferred; otherwise the first empty one is used, as later
  // ones fail the !slot test. With no slot free the amount added to the stock above remains.
  for (LevelBooster& booster : boosters) {
    if (!slot && booster.kind == kBoosterNone) slot = &booster;
  }
  if (!slot) return;
  slot->setKind(kind);
  kavrion::sound::play("sound/drop_effect.ogg", 1.0f, 0.0f, 0.0f);
}

void Level::updateBoosters(float dt) {
  for (LevelBooster& booster : boosters) booster.update(dt);
}

bool Level::hasBoosterActive(int32_t kind) const {
  for (const LevelBooster& booster : boosters) {
    if (booster.kind == kind && booster.active) return true;
  }
  return false;
}

}  // namespace orvu
