// orvu::LevelUnit: the counted target and the animation step; a worker's reset to idle.
#include "orvu/objects/LevelUnit.h"

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

// Keeps a unit's place and its counted reference to a target: construction puts it at the middle
// of a valid cell, and setting, clearing and destruction go through setTarget, which pairs retain
// with release.
LevelUnit::LevelUnit(int32_t startCell)
    : cell(startCell >= 0 && startCell < LevelGrid::kCellCount ? startCell : 0) {
  const kavrion::Point c = LevelGrid::cellCoords(cell);
  x = float(c.x) + 0.5f;
  y = float(c.y) + 0.5f;
}

LevelUnit::~LevelUnit() { setTarget(nullptr); }

void LevelUnit::setTarget(GameLevelObject* object) {
  // Retaining before releasing keeps the object alive when the same one is set again.
  if (object) object->retain();
  if (target) target->release();
  target = object;
}

void LevelUnit::advanceAnimation(float seconds) {
  if (sprite) sprite->update(seconds);
  if (shadowSprite) shadowSprite->update(seconds);
}

void LevelWorker::resetToIdle(float idleTime) {
  state = kWorkerIdle;
  idleTimer = idleTime;
  setTarget(nullptr);
  action = 0;
  path.waypoints.clear();
}

}  // namespace orvu
