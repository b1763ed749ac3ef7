// kavrion::ui::Badge: a sprite with a counted number that hides at 0.
#include "kavrion/ui/Badge.h"

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Localization.h"
#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/WidgetKinds.h"

namespace kavrion::ui {

// Every draw asks the counter for a number through updateCount, which sets the text and fades the
// badge in or out before visibility is tested; that order lets a hidden badge come back, since
// update returns at once while it is hidden. updateState copies the enabled or disabled look to
// the sprite, then sizes the widget from the frame and hands that size to the number's box. The
// setters end in updateState, so a new sprite or text gets the current look.
Badge::Badge(video::TextureAtlas* atlas, video::BitmapFont* font) {
  setTextureAtlas(atlas);
  setFont(font);
}

Badge::~Badge() {
  text_.reset();
  sprite_.reset();
}

void Badge::setTextureAtlas(video::TextureAtlas* atlas) {
  if (replaceSprite(sprite_, atlas)) updateState();
}

void Badge::setFont(video::BitmapFont* font) {
  if (replaceTextBlock(text_, font)) updateState();
}

void Badge::setColor(video::Color colour, bool enabled, bool text) {
  if (text) {
    (enabled ? enabledTextColour : disabledTextColour) = colour;
  } else {
    (enabled ? enabledColour : disabledColour) = colour;
  }
  updateState();
}

video::Color Badge::textColour() const {
  return ui::applyOpacity(isEnabledInHierarchy() ? enabledTextColour : disabledTextColour,
                          getGlobalOpacity());
}

void Badge::updateState() {
  bool enabled = isEnabledInHierarchy();
  showLook(sprite_.get(), enabled ? enabledFrame : disabledFrame,
           enabled ? enabledColour : disabledColour);
  Widget::updateState();
  // Sets width and height, so it must run before the setBox below.
  sizeToFrame(*this, sprite_.get());
  if (!text_) return;
  text_->setColor(textColour());
  text_->setScale(textScale);
  text_->setBox(width, height);
  text_->setPitch(textPitchX, textPitchY);
}

void Badge::update(float dt, const Point& cursor) {
  if (!isVisible()) return;  // hidden: no sprite step, no layout
  if (text_) text_->setBox(width, height);
  Widget::update(dt, cursor);
  stepSprite(sprite_.get(), getGlobalOpacity(), dt);
  if (!text_) return;
  text_->setColor(textColour());
  text_->layout();
}

void Badge::updateCount() {
  // A badge without a number text counts as 0: the counter is not called and the sprite hides too.
  int32_t n = counter && text_ ? counter(counterArgument) : 0;
  if (n <= 0) {
    if (text_) text_->setText("");
    fade(false, -1.0f);
    return;
  }
  FixedString<16> number("%1");
  number.argInt(n, 0, ' ', localization::getMagnitudeSeparator().c_str());
  text_->setText(number.c_str());
  fade(true, -1.0f);
}

void Badge::draw() {
  updateCount();
  // Tested after updateCount, whose fade may just have changed the answer.
  if (!isVisible()) return;
  Point at = getAbsolutePosition();
  drawSpriteAt(sprite_.get(), at);
  // The fade of updateCount updated the badge, which laid out the new number.
  if (text_) drawTextAt(text_.get(), Point{at.x + textShiftX, at.y + textShiftY});
  Widget::draw();
}

void Badge::save(pugi::xml_node parent) const { saveAs(parent, "widget"); }

}  // namespace kavrion::ui
