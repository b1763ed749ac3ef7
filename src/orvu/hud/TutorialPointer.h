#pragma once
// The tutorial arrow of the in-level interface (and of the world map): it aims
// where the level's scripts set its aim, bobbing along its own axis, onto the
// menu button of the aimed action while the object's menu is open, fading out
// while a worker walks to the object and gone once the object leaves or its drop
// is taken. Drawn in level pixels, inside the level camera's offset.
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/level/TutorialAim.h"

namespace orvu {

class TutorialPointer : public kavrion::video::Sprite, public TutorialAim {
 public:
  static constexpr uint32_t kFrame = 73;  // of "interface/ingame_new"
  static constexpr int32_t kPivotX = 31, kPivotY = 94;
  static constexpr int32_t kAboveTarget = 30;  // a drop's or a button's point

  TutorialPointer();

  void pointAt(const kavrion::Point& point, float angle) override;
  void pointAtObject(GameLevelObject* object, uint32_t action, float angle) override;
  void pointAtDrop(kavrion::game::strategy::LevelDrop* drop, float angle) override;
  void reset() override;
  void update(float dt);
  void draw();
  bool isVisible() const { return pointerAlpha > kVisibleAlpha; }

  static constexpr float kVisibleAlpha = 1.1920929e-7f;
  float phase = 0.0f;
  float pointerAlpha = 0.0f;
  // The target is in level pixels (an object's or a drop's), else a view point
  // that the camera's origin moves onto the level.
  bool targetOnLevel = false;

 private:
  void refreshTarget();
  bool looksLoaded_ = false;
};

}  // namespace orvu
