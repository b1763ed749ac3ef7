// kavrion::ui::Image: one frame with its pivot at the centre, its scheme keys.
#include "kavrion/ui/Image.h"

#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/WidgetKinds.h"

namespace kavrion::ui {

// The pivot is fixed when an atlas is set, and draw adds it back to the widget's position, so the
// frame stays where a sprite without a pivot would be. updateState pushes the public look fields
// to the sprite and takes the widget's size from the frame; after writing those fields directly,
// call it to make them show. update runs the base widget first and then steps the sprite with the
// resulting opacity.
Image::Image(video::TextureAtlas* atlas) { setTextureAtlas(atlas); }

Image::~Image() = default;

void Image::setTextureAtlas(video::TextureAtlas* atlas) {
  if (!replaceSprite(sprite_, atlas)) return;
  if (sprite_) {
    // Measured before updateState applies the chosen frame, so the pivot comes from the frame the
    // new sprite starts with. The halves are whole numbers: a width of 65 gives 32.
    Point size = frameSize(sprite_.get());
    sprite_->pivotX = size.x / 2;
    sprite_->pivotY = size.y / 2;
  }
  updateState();
}

void Image::updateState() {
  bool enabled = isEnabledInHierarchy();
  showLook(sprite_.get(), enabled ? enabledFrame : disabledFrame,
           enabled ? enabledColour : disabledColour);
  if (sprite_) {
    sprite_->flags = static_cast<int32_t>(flags);
    sprite_->blendMode = static_cast<int32_t>(blendMode);
  }
  Widget::updateState();
  sizeToFrame(*this, sprite_.get());
}

void Image::update(float dt, const Point& cursor) {
  if (!isVisible()) return;  // hidden: neither its sprite nor its children move
  Widget::update(dt, cursor);
  stepSprite(sprite_.get(), getGlobalOpacity(), dt);
}

void Image::draw() {
  if (!isVisible()) return;
  if (sprite_) {
    Point at = getAbsolutePosition();
    // With the widget at (100, 50) and a 64 x 32 frame, the pivot is (32, 16) and the sprite is
    // placed at (132, 66), which puts its corner back at (100, 50).
    drawSpriteAt(sprite_.get(), Point{at.x + sprite_->pivotX, at.y + sprite_->pivotY});
  }
  Widget::draw();
}

void Image::save(pugi::xml_node parent) const { saveAs(parent, "image"); }

void Image::loadProperties(pugi::xml_node node) {
  if (PropertyReader keys{node, "image"}) {
    setTextureAtlas(readAtlas(keys));
    enabledFrame = keys.getUInt("enableframe");
    disabledFrame = keys.getUInt("disableframe");
    enabledColour = keys.getColor("enablecolor");
    disabledColour = keys.getColor("disablecolor");
    flags = keys.getUInt("flags");
    blendMode = keys.getUInt("blendmode");
    updateState();
  }
  Widget::loadProperties(node);
}

void Image::saveProperties(pugi::xml_node node) const {
  PropertyWriter keys(node, "image");
  writeAtlas(keys, sprite_.get());
  keys.setUInt("enableframe", enabledFrame);
  keys.setUInt("disableframe", disabledFrame);
  keys.setColor("enablecolor", enabledColour);
  keys.setColor("disablecolor", disabledColour);
  keys.setUInt("flags", flags);
  keys.setUInt("blendmode", blendMode);
  Widget::saveProperties(node);
}

}  // namespace kavrion::ui
