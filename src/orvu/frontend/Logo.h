#pragma once
// The game's logo at the top of the main menu: the localised "logo.dds", centred
// across the view 20 pixels below its top, at 0.65 of its size on a view 1024
// pixels wide and whole from 1025 on.
#include <cstdint>

#include "kavrion/ui/Window.h"

namespace kavrion::ui {
class Image;
}

namespace orvu {

class Logo : public kavrion::ui::Window {
 public:
  static constexpr int32_t kTop = 20;

  Logo();
  // The image's scale for the renderer's view width, then the window's update.
  void update(float dt, const kavrion::Point& cursor) override;
  // (viewWidth - 1024) x 0.35 + 0.65, clamped to [0, 1].
  static float scaleForView(int32_t viewWidth);

  kavrion::ui::Image* image = nullptr;  // the only child
};

}  // namespace orvu
