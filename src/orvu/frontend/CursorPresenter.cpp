// orvu::CursorPresenter: the system cursor by what lies under the pointer, or the
// game's cursor sprites at the pointer with the zap's flash.
#include "orvu/frontend/CursorPresenter.h"

#include "kavrion/app/Settings.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/ViewConversion.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/windowsystem/Cursors.h"
#include "kavrion/windowsystem/Window.h"
#include "orvu/data/SettingsKeys.h"

namespace orvu {
namespace {

using kavrion::video::Sprite;

// Turns the pointer's state into either a system cursor id or up to three sprites. Each update
// stores the visibility flag first, then takes one of two branches: the system branch picks an id
// and returns, while the sprite branch blanks the system cursor, moves the sprites to the pointer
// and sets their frames. draw() works from what the last update left behind: visible_, the
// sprites' places and whether the flash has an animation. A sprite whose atlas did not load stays
// null and is skipped throughout.
void placeAt(Sprite* sprite, const kavrion::Point& at) {
  if (!sprite) return;
  sprite->positionX = at.x;
  sprite->positionY = at.y;
}

void advance(Sprite* sprite, float dt) {
  if (sprite) sprite->update(dt);
}

void show(Sprite* sprite, uint32_t frame) {
  if (sprite && sprite->getFrame() != frame) sprite->setFrame(frame);
}

// A range test, so it relies on the kinds 1 to 3 being consecutive; 0 and anything above 3 count
// as no object and get the arrow.
bool overObject(int32_t kind) { return kind >= kCursorKindAction && kind <= kCursorKindZap; }

}  // namespace

CursorPresenter::CursorPresenter(kavrion::windowsystem::Window* mainWindow)
    : useSystemCursor(!kavrion::app::settings::getBool(settingskeys::kGameCursor)),
      window(mainWindow) {
  if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(kAtlas)) {
    cursor = new Sprite(atlas);
    // The overlay gets its own clone of the atlas, so cursor and overlay can stand on different
    // frames. Both stay null together when this atlas fails, while the flash depends on its own
    // atlas alone.
    overlay = new Sprite(atlas->clone());
    overlay->setFrame(kOverlayFrame);
  }
  if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(kFlashAtlas)) {
    flash = new Sprite(atlas);
  }
}

CursorPresenter::~CursorPresenter() {
  delete flash;
  delete overlay;
  delete cursor;
}

bool CursorPresenter::flashing() const { return flash && flash->animation; }

void CursorPresenter::setSystemCursor(uint32_t id) {
  kavrion::windowsystem::setCursor(window ? window->getHandle() : nullptr, id);
}

void CursorPresenter::update(float dt, kavrion::game::CursorState& state) {
  visible_ = state.visible;
  if (useSystemCursor) {
    // Blank unless the pointer is visible. This branch returns before the sprites are placed or
    // advanced.
    uint32_t id = kavrion::windowsystem::kCursorBlank;
    if (visible_) {
      id = overObject(state.kind) ? kavrion::windowsystem::kCursorHand
                                  : kavrion::windowsystem::kCursorArrow;
    }
    setSystemCursor(id);
    return;
  }
  setSystemCursor(kavrion::windowsystem::kCursorBlank);
  const kavrion::Point at = kavrion::video::windowToView({state.x, state.y});
  for (Sprite* sprite : {cursor, overlay, flash}) placeAt(sprite, at);
  switch (state.kind) {
    case kCursorKindAction: show(cursor, kHandFrame); break;
    case kCursorKindGhost: show(cursor, kGhostFrame); break;
    case kCursorKindZap:
      show(cursor, kGhostFrame);
      // Started before the flash is advanced, so the flashing() test below already sees it in this
      // same update.
      if (flash) flash->playAnimation(kFlashAnimation, 1.0f, false);
      break;
    default: show(cursor, kArrowFrame); break;
  }
  advance(flash, dt);
  // The flash can outlast the zap: with kind 0 the switch has just set frame 0, and this puts the
  // ghost frame back until the animation is gone.
  if (flashing()) {
    show(cursor, kGhostFrame);
    show(overlay, kOverlayFrame);
  }
  advance(cursor, dt);
  advance(overlay, dt);
}

void CursorPresenter::draw() {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) draw(*renderer);
}

void CursorPresenter::draw(kavrion::video::IRender2D& renderer) {
  if (!visible_ || useSystemCursor) return;
  const bool flashes = flashing();
  // Drawing order is stacking order: flash at the bottom, cursor over it, overlay on top.
  if (flashes) renderer.drawSprite(*flash);
  if (cursor) renderer.drawSprite(*cursor);
  if (flashes && overlay) renderer.drawSprite(*overlay);
}

}  // namespace orvu
