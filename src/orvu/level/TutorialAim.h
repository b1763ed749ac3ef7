#pragma once
// What the tutorial arrow aims at, as the level's scripts set it: a level point,
// an object (and the one action of its menu the player may take) or a drop, with
// the arrow's angle and whether it is shown. The level reads it too: an aimed
// drop is the only one the pointer takes. The interface draws the arrow and
// refreshes its place (the setters are virtual for that). The aim holds counted
// references to its object and drop, so it never points at something gone.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {
class LevelDrop;
}

namespace orvu {

class GameLevelObject;

class TutorialAim {
 public:
  TutorialAim() = default;
  TutorialAim(const TutorialAim&) = delete;
  TutorialAim& operator=(const TutorialAim&) = delete;
  virtual ~TutorialAim();

  // A level point; the angle in radians.
  virtual void pointAt(const kavrion::Point& point, float angle);
  // The object's button of that action, or the object itself.
  virtual void pointAtObject(GameLevelObject* object, uint32_t action, float angle);
  virtual void pointAtDrop(kavrion::game::strategy::LevelDrop* drop, float angle);
  // The arrow fades out.
  virtual void hide();
  // Hidden at once, aiming at nothing: a level that ends or starts again.
  virtual void reset();
  // Lets go of the object when it is that one (it leaves the level).
  void forgetObject(const GameLevelObject* gone);

  GameLevelObject* object() const { return object_; }
  kavrion::game::strategy::LevelDrop* drop() const { return drop_; }

  kavrion::Point target;
  float angle = 0.0f;
  bool shown = false;
  uint32_t action = 0;

 protected:
  void setObject(GameLevelObject* object);
  void setDrop(kavrion::game::strategy::LevelDrop* drop);

 private:
  GameLevelObject* object_ = nullptr;                   // counted
  kavrion::game::strategy::LevelDrop* drop_ = nullptr;  // counted
};

}  // namespace orvu
