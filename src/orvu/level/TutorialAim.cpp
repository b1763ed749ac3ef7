// The tutorial aim: each setter keeps only its own kind of target, by counted reference.
#include "orvu/level/TutorialAim.h"

#include "kavrion/game/strategy/LevelDrop.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

TutorialAim::~TutorialAim() {
  setObject(nullptr);
  setDrop(nullptr);
}

void TutorialAim::setObject(GameLevelObject* pointed) {
  // Retained before the old one is released: if both are the same object and this is its last
  // reference, the other order would let it go while still in use.
  if (pointed) pointed->retain();
  if (object_) object_->release();
  object_ = pointed;
}

void TutorialAim::setDrop(kavrion::game::strategy::LevelDrop* pointed) {
  // The same order as in setObject, for the same reason.
  if (pointed) pointed->retain();
  if (drop_) drop_->release();
  drop_ = pointed;
}

void TutorialAim::pointAt(const kavrion::Point& point, float pointAngle) {
  target = point;
  angle = pointAngle;
  setObject(nullptr);
  setDrop(nullptr);
  shown = true;
}

void TutorialAim::pointAtObject(GameLevelObject* pointed, uint32_t pointedAction,
                                float pointAngle) {
  angle = pointAngle;
  setObject(pointed);
  action = pointedAction;
  setDrop(nullptr);
  // With an object given, the old target point stays as it was.
  if (!pointed) target = {0, 0};
  shown = true;
}

void TutorialAim::pointAtDrop(kavrion::game::strategy::LevelDrop* pointed, float pointAngle) {
  angle = pointAngle;
  setDrop(pointed);
  setObject(nullptr);
  if (!pointed) target = {0, 0};
  shown = true;
}

// Target, angle and action keep their last values; only the references go.
void TutorialAim::hide() {
  shown = false;
  setObject(nullptr);
  setDrop(nullptr);
}

// hide is virtual, so a derived class's version runs here.
void TutorialAim::reset() { hide(); }

void TutorialAim::forgetObject(const GameLevelObject* gone) {
  // Only the address is compared, and shown is left as it is.
  if (gone && object_ == gone) setObject(nullptr);
}

}  // namespace orvu
