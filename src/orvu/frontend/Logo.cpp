// orvu::Logo: the localised logo image, docked at the top centre and scaled to the view.
#include "orvu/frontend/Logo.h"

#include "kavrion/core/Localization.h"
#include "kavrion/ui/Image.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace orvu {
namespace {

// Loads the localised image once and makes it a child widget whose size the window takes over,
// then works out the scale anew from the renderer's view width in each update.
constexpr int32_t kNarrowView = 1024;
constexpr float kNarrowScale = 0.65f;
constexpr float kScalePerPixel = 0.35f;

}  // namespace

Logo::Logo() {
  const kavrion::String path = kavrion::localization::getLocalizedPath("logo.dds");
  image = new kavrion::ui::Image(kavrion::video::TextureAtlas::load(path.c_str()));
  image->name = "logo";
  image->setParent(this);
  image->release();  // the tree holds it
  // Taken once from the image; update later scales the sprite and leaves these sizes alone.
  width = image->width;
  height = image->height;
  setPosition({0, kTop});
  dockFlags = kavrion::ui::kDockCentreX;
}

float Logo::scaleForView(int32_t viewWidth) {
  const float s = static_cast<float>(viewWidth - kNarrowView) * kScalePerPixel + kNarrowScale;
  return s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
}

void Logo::update(float dt, const kavrion::Point& cursor) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  const float s = scaleForView(renderer ? renderer->getViewRect().width() : 0);
  // Read and applied per update, so a change of view size is followed, and set before the base
  // update runs. Both axes share the factor, which keeps the proportions.
  if (kavrion::video::Sprite* sprite = image->getSprite()) sprite->scaleX = sprite->scaleY = s;
  Window::update(dt, cursor);
}

}  // namespace orvu
