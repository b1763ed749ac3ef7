// orvu::PauseBanner: its scheme, sized to the view at each update, and the end of its fade.
#include "orvu/frontend/PauseBanner.h"

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/frontend/Caption.h"

namespace orvu {
namespace {

constexpr const char* kScheme = "interface/schemes/pause_banner.xml";
constexpr const char* kText = "pause_text";

}  // namespace

PauseBanner::PauseBanner() {
  // The scheme is loaded first; a zero alpha with a negative speed then leaves the banner hidden
  // until something turns the fade round.
  loadScheme(kScheme);
  fadeAlpha = 0.0f;
  fadeSpeed = -1.0f;
}

void PauseBanner::update(float dt, const kavrion::Point& cursor) {
  // The size is taken again before the base update, so a changed view is followed; without a
  // renderer the last size stays.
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

void PauseBanner::draw() {
  if (!isVisible()) return;
  const float opacity = getGlobalOpacity();
  // The negated test also sends a NaN opacity to 0. An opacity of 1.4 becomes 1, so the fill's
  // alpha is 255 x 0.75 = 191.25 before channelByte.
  darkness = !(opacity > 0.0f) ? 0.0f : (opacity < 1.0f ? opacity : 1.0f);
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->fillScreen(
        kavrion::video::Color::fromBytes(channelByte(darkness * 255.0f * kDarknessFactor), 0, 0, 0),
        nullptr);
  }
  Window::draw();
}

}  // namespace orvu
