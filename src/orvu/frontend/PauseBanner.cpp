// orvu::PauseBanner: its scheme, sized to the view at each update, and the end of its fade.
#include "orvu/frontend/PauseBanner.h"

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"

namespace orvu {
namespace {

constexpr const char* kScheme = "interface/schemes/pause_banner.xml";
constexpr const char* kText = "pause_text";

}  // namespace

PauseBanner::PauseBanner() : GameWindow(kDarknessFactor) {
  loadScheme(kScheme);
  fadeAlpha = 0.0f;
  fadeSpeed = -1.0f;
}

void PauseBanner::update(float dt, const kavrion::Point& cursor) {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    kavrion::video::Rectangle view = renderer->getViewRect();
    width = view.width();
    height = view.height();
    if (kavrion::ui::Widget* text = findChild(kText)) {
      text->width = width;
      text->height = height;
    }
  }
  Window::update(dt, cursor);
  if (fadeSpeed < 0.0f && fadeAlpha < kavrion::ui::kVisibleAlpha) fadeAlpha = 0.0f;
}


}  // namespace orvu
