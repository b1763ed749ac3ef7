#pragma once
// A resource amount that pops out of a level object, flies for 0.6 s in two hops
// and lands beside it, where the player collects it. The level holds the live
// drops and reads their fields; a volume shower holds a collected one while it
// moves it (freezeAt). A drop holds a reference on its owner until it goes, so the
// level can match drops by owner even after it released the object.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/Unknown.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::video {
class Sprite;
}

namespace kavrion::game::strategy {

class LevelObject;

class LevelDrop : public Unknown {
 public:
  static constexpr float kFlightTime = 0.6f;
  // From the cell's map point to the landing point.
  static constexpr int32_t kLandingOffsetX = -16;
  static constexpr int32_t kLandingOffsetY = -25;

  // Lands at the cell's map point + (-16, -25); shows frame resource.kind of
  // "interface/drops.tai" (no atlas: no sprite, nothing drawn). Retains the owner
  // (may be null). spread: sideways drift of the flight in grid columns, -1..1.
  LevelDrop(const Point& cell, const Resource& resource, LevelObject* owner, float spread);
  // Deletes the sprite and releases the owner.
  ~LevelDrop() override;

  // Nothing while frozen: the flight, the fade of a taken drop, the highlight and
  // the age.
  virtual void update(float dt);
  // The sprite, and again additively while highlighted.
  void draw();
  // Stops the drop's own motion and shows it at the point (a shower moves it).
  void freezeAt(const Point& point, float scale, float alpha);
  // The sprite shows the frame of the resource kind; false when the atlas has none.
  bool showResourceFrame();

  video::Sprite* sprite = nullptr;  // owned
  Resource resource;                // negative amounts come from a spend list
  Point position;                   // landing point, level pixels
  float spread = 0.0f;
  float flightTimer = kFlightTime;  // seconds of flight left
  LevelObject* owner = nullptr;     // retained
  float highlight = 0.0f;           // 0..1 glow while the pointer rests on it
  bool highlightRequest = false;    // set by the level for one frame
  bool taken = false;               // collected: fades out
  float alpha = 1.0f;
  float age = 0.0f;  // seconds lived while not taken
  bool frozen = false;
};

}  // namespace kavrion::game::strategy
