#include "orvu/objects/GameLevelObject.h"

namespace orvu {

GameLevelObject::GameLevelObject(const kavrion::Point& cell, const kavrion::Point& footprint)
    : LevelObject(cell, footprint) {}

GameLevelObject::~GameLevelObject() = default;

bool GameLevelObject::damage(float /*amount*/) { return false; }

}  // namespace orvu
