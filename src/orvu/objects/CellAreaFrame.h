#pragma once
// The frame around a rectangle of cells (a statue's area): border pieces of
// "interface/ingame_new" on the cells of the rectangle's edges and the inside,
// fading in while shown and out after.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

// An opacity 0..1 one step towards 1 (in) or 0 at rate per second; a rate that is
// not a positive finite number (a fade time of 0 or less) gets there at once.
float fadeStep(float alpha, bool in, float rate, float dt);

class CellAreaFrame : public kavrion::video::Sprite {
 public:
  // Top row left, middle, right; middle rows; bottom row.
  static constexpr uint32_t kFirstFrame = 136;

  CellAreaFrame();

  void show() { shown = true; }
  void hide() { shown = false; }
  void update(float dt);
  // Cells outside the grid are left out.
  void draw(const kavrion::Point& topLeft, const kavrion::Point& bottomRight);
  // The piece of a cell: the top row before the bottom row, so one row shows the top pieces.
  static uint32_t frameFor(int32_t column, int32_t row, const kavrion::Point& topLeft,
                           const kavrion::Point& bottomRight);

  float frameAlpha = 0.0f;
  bool shown = false;
};

}  // namespace orvu
