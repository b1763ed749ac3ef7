// orvu::CursorPresenter: the cursor state followed and the arrow drawn at the pointer.
#include "orvu/frontend/CursorPresenter.h"

#include "kavrion/video/Video.h"
#include "kavrion/video/ViewConversion.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace orvu {
namespace {

constexpr const char* kArrow = "interface/cursor";

}  // namespace

CursorPresenter::CursorPresenter(kavrion::windowsystem::Window* window) : window(window) {
  if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(kArrow)) {
    arrow_ = new kavrion::video::Sprite(atlas);
  }
}

CursorPresenter::~CursorPresenter() { delete arrow_; }

void CursorPresenter::update(float /*dt*/, kavrion::game::CursorState& state) {
  visible_ = state.visible;
  x_ = state.x;
  y_ = state.y;
}

void CursorPresenter::draw() {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) draw(*renderer);
}

void CursorPresenter::draw(kavrion::video::IRender2D& renderer) {
  if (useSystemCursor || !visible_ || !arrow_) return;
  kavrion::Point view = kavrion::video::windowToView({x_, y_});
  arrow_->positionX = view.x;  // the tip is the image's top-left corner
  arrow_->positionY = view.y;
  renderer.drawSprite(*arrow_);
}

}  // namespace orvu
