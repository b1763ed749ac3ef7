#pragma once
// The mark over every object that has work waiting or on its way: one sprite of
// the in-level atlas, drawn at the action-button point of each pending record's
// object and of each walking worker's target, in level pixels.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

class Level;

class PendingActionMark : public kavrion::video::Sprite {
 public:
  static constexpr uint32_t kFrame = 131;

  PendingActionMark();

  // The points the mark goes to this frame: the records' objects in queue order,
  // then the walking workers' targets.
  static void collectPoints(const Level& level, std::vector<kavrion::Point>& out);
  // The mark at every point; the caller has set the renderer's offset to the
  // camera's view origin.
  void drawOver(const Level& level);

 private:
  std::vector<kavrion::Point> points_;  // kept between frames
};

}  // namespace orvu
