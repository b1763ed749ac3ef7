// kavrion::ui::CustomSprite: the owner's sprite drawn whole or as a sector.
#include "kavrion/ui/CustomSprite.h"

#include "kavrion/ui/Appearance.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::ui {

namespace {

// The draw lends the owner's sprite the widget's opacity and position and sends it to the
// renderer, whole or cut to the angles that setSector derives from clamped fractions of a turn.
float turnFraction(float value) {
  if (!(value > 0.0f)) return 0.0f;  // a NaN as well
  return value < 1.0f ? value : 1.0f;
}

}  // namespace

void CustomSprite::setSector(float start, float end) {
  sectorMode = true;
  // For example, setSector(0, 0.25) stores 0 and about 1.571 radians, a quarter turn.
  startAngle = turnFraction(start) * kFullTurn;
  float e = turnFraction(end);
  endAngle = e < 1.0f ? e * kFullTurn : kFullTurn;
}

void CustomSprite::draw() {
  if (!isVisible()) return;
  video::IRender2D* renderer = video::getRenderer();
  if (sprite && renderer) {
    uint8_t ownAlpha = sprite->alpha;
    sprite->alpha = opacityToAlpha(getGlobalOpacity());
    Point at = getAbsolutePosition();
    // Unlike the alpha, the position is not put back, so the sprite keeps the widget's place after
    // the draw.
    sprite->positionX = at.x;
    sprite->positionY = at.y;
    if (sectorMode) {
      renderer->drawSpriteSector(*sprite, startAngle, endAngle);
    } else {
      renderer->drawSprite(*sprite);
    }
    sprite->alpha = ownAlpha;
  }
  Widget::draw();
}

void CustomSprite::save(pugi::xml_node parent) const { saveAs(parent, "customsprite"); }

}  // namespace kavrion::ui
