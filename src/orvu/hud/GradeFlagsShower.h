#pragma once
// The row of waving flags over a construction or a grove, one per grade, centred
// on the anchor that its owner sets; it fades in and out with the shown flag.
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

class LevelConstruction;
class LevelGrove;

class GradeFlagsShower : public kavrion::video::Sprite {
 public:
  static constexpr const char* kAnimation = "grade_flag";  // of "interface/ingame_new"
  static constexpr float kWaveDelay = 0.25f;  // seconds between neighbouring flags

  // The construction's grade; not owned, the construction owns the shower.
  explicit GradeFlagsShower(const LevelConstruction* construction);
  static GradeFlagsShower* createForGrove(const LevelGrove* grove);
  virtual ~GradeFlagsShower() = default;

  void update(float dt);
  void draw();
  // The construction's or the grove's; an owner of another kind tells its own.
  virtual uint32_t grade() const;

  int32_t anchorX = 0, anchorY = 0;
  float flagsAlpha = 1.0f;
  bool shown = true;

 protected:
  GradeFlagsShower(const LevelConstruction* construction, const LevelGrove* grove);

 private:
  const LevelConstruction* construction_ = nullptr;
  const LevelGrove* grove_ = nullptr;
};

}  // namespace orvu
