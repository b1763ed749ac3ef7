#pragma once
// A custom sprite: draws a sprite its owner keeps (and animates), whole or as the
// pie sector a clock hand sweeps from the start to the end angle, at the widget's
// position and with the widget's opacity; the sprite's own alpha is put back
// after the draw. Takes no input. Saved as class "customsprite" with the widget
// keys only, which the scheme loader skips.
#include "kavrion/core/MathUtils.h"
#include "kavrion/ui/Widget.h"

namespace kavrion::video {
class Sprite;
}

namespace kavrion::ui {

class CustomSprite : public Widget {
 public:
  static constexpr float kFullTurn = math::kTwoPi;

  CustomSprite() = default;

  void draw() override;
  void save(pugi::xml_node parent) const override;

  // Sector mode with the start and end fractions of a turn, each clamped to
  // [0, 1] (a NaN counts as 0).
  void setSector(float start, float end);

  video::Sprite* sprite = nullptr;  // not owned
  bool sectorMode = false;
  float startAngle = 0.0f;  // radians, clockwise from the top centre
  float endAngle = kFullTurn;
};

}  // namespace kavrion::ui
