// orvu::LevelSoldier: the scripted runs and bomb walks, its animations and the events it posts.
#include "orvu/objects/LevelSoldier.h"

#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/DataValues.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {
namespace {

// Plays out one scripted order at a time. An order such as runTo only stores a state, a
// destination and a wait; update then counts the wait down, asks for a path, moves him along it
// and posts an event at the end. updateAnimation steps the sprites and flags the end of a custom
// animation, which a later update turns into its event. The body and shadow sprites share
// position, pivot and animation name, so code that changes one must change the other.
constexpr int32_t kFeetX = 24;
constexpr int32_t kFeetY = 60;

// A sprite with no animation counts as not playing, whatever the name.
bool isPlaying(const kavrion::video::Sprite* sprite, const char* name) {
  return sprite->animation && std::strcmp(sprite->animation->name.c_str(), name) == 0;
}

}  // namespace

LevelSoldier::LevelSoldier(int32_t startCell) : LevelUnit(startCell) {
  sprite = makeUnitSprite({"units/soldier1", "units/soldier2"});
  shadowSprite = makeUnitSprite({"units/soldier1_shadow", "units/soldier2_shadow"}, true);
  // His feet on his place, as a worker's.
  sprite->pivotX = shadowSprite->pivotX = kFeetX;
  sprite->pivotY = shadowSprite->pivotY = kFeetY;
  placeSprites();
}

LevelSoldier::~LevelSoldier() {
  delete shadowSprite;
  delete sprite;
}

LevelSoldier* LevelSoldier::createFromXml(const pugi::xml_node& node) {
  const int32_t position = DataValues::readInt(node, "position", 0);
  if (position < 0 || position >= LevelGrid::kCellCount) {
    kavrion::log("%s: position %d is off the grid; no soldier", "orvu::LevelSoldier::createFromXml",
                 position);
    return nullptr;
  }
  auto* soldier = new LevelSoldier(position);
  const char* direction = node.attribute("direction").value();
  // The pair ends up as (1, 0) for right, (-1, 0) for left, (0, 1) for down and (0, -1) for
  // anything else, a missing attribute included.
  soldier->facingX = std::strcmp(direction, "right") == 0  ? 1
                     : std::strcmp(direction, "left") == 0 ? -1
                                                           : 0;
  soldier->facingY = std::strcmp(direction, "down") == 0 ? 1 : soldier->facingX == 0 ? -1 : 0;
  soldier->chooseAnimation();
  return soldier;
}

// The path is not looked up here but in update, once the wait has run out.
void LevelSoldier::runTo(int32_t destinationCell, float waitSeconds) {
  destination = destinationCell;
  soldierState = kSoldierRunning;
  delay = waitSeconds;
}

void LevelSoldier::walkWithBomb(int32_t destinationCell, float waitSeconds) {
  destination = destinationCell;
  soldierState = kSoldierWalkingWithBomb;
  delay = waitSeconds;
}

void LevelSoldier::playCustomAnimation(const char* name) {
  // A null, empty or already playing name starts nothing, yet the state still changes below, so
  // the finish event is posted all the same.
  if (name && *name && !isPlaying(sprite, name)) {
    customAnimation.assign(name);
    sprite->playAnimation(name, 1.0f, false);
    shadowSprite->playAnimation(name, 1.0f, false);
  }
  soldierState = kSoldierCustomAnimation;
  customAnimationDone = false;
}

void LevelSoldier::chooseAnimation() {
  char name[40];
  if (soldierState == kSoldierCustomAnimation) {
    std::snprintf(name, sizeof name, "victory");
  } else {
    const char* word = facingWord(facingX, facingY);
    // With no word for the facing, the current animation goes on.
    if (!word) return;
    const char* prefix = soldierState == kSoldierRunning           ? "run_"
                         : soldierState == kSoldierWalkingWithBomb ? "walk_with_bomb_"
                                                                   : "idle_";
    std::snprintf(name, sizeof name, "%s%s", prefix, word);
  }
  if (isPlaying(sprite, name)) return;
  sprite->playAnimation(name, 1.0f, false);
  shadowSprite->playAnimation(name, 1.0f, false);
}

void LevelSoldier::placeSprites() {
  const kavrion::Point at = screenPosition();
  sprite->positionX = shadowSprite->positionX = at.x;
  sprite->positionY = shadowSprite->positionY = at.y;
}

void LevelSoldier::stop() {
  // The state goes first because chooseAnimation takes the name's prefix from it.
  soldierState = kSoldierIdle;
  path.clear();
  chooseAnimation();
}

void LevelSoldier::update(float dt) {
  delay -= dt;
  if (soldierState == kSoldierIdle) return;
  if (soldierState == kSoldierCustomAnimation) {
    // Holds the state until updateAnimation raises the flag; a sprite with no animation would
    // never raise it, so that case ends at once.
    if (sprite->animation && !customAnimationDone) return;
    customAnimationDone = false;
    postLevelEvent(LevelEvent(kEventSoldierFinishAnimation, int32_t(x), int32_t(y)));
    stop();
    return;
  }
  // A wait of 0 passes on the first update with a positive dt.
  if (delay >= 0.0f) return;
  // Fewer than two path entries means no step is left to take. If he already stands on the
  // destination or no path is found, he goes idle below without posting the moving event.
  if (path.size() < 2 && destination != cell && pathToCell(destination)) chooseAnimation();
  if (path.size() < 2) {
    stop();
    return;
  }
  const Tuning& tuning = GameData::tuning();
  const float speed = soldierState == kSoldierRunning ? tuning.runSpeed : tuning.walkSpeed;
  // The facing is kept from before the step, so an animation is chosen only when advance turned
  // him.
  const int32_t oldX = facingX, oldY = facingY;
  advance(speed * dt);
  placeSprites();
  if (oldX != facingX || oldY != facingY) chooseAnimation();
  if (path.size() > 1) return;
  soldierState = kSoldierIdle;
  chooseAnimation();
  postLevelEvent(LevelEvent(kEventSoldierFinishMoving, int32_t(x), int32_t(y)));
}

void LevelSoldier::updateAnimation(float dt) {
  placeSprites();
  shadowSprite->update(dt);
  const int32_t count = sprite->update(dt);
  for (int32_t i = 0; i < count; ++i) {
    // Only the body sprite's events are read; the shadow's are ignored.
    if (sprite->events[i].kind != kavrion::video::kSpriteEventFinished) continue;
    if (soldierState == kSoldierCustomAnimation) {
      customAnimationDone = true;
    } else {
      chooseAnimation();
    }
  }
}

}  // namespace orvu
