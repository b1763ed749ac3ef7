// orvu::Caption: the text mesh made on first draw and laid out again after a text change.
#include "orvu/frontend/Caption.h"

#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace orvu {

// Draws a wrapped text in a box through a mesh that the caption owns, refilling it only after
// setText brings a different text, while place, box, colour and scale are set anew at each draw.
Caption::~Caption() { delete mesh_; }

void Caption::setText(const kavrion::String& text) {
  if (text == text_) return;
  text_ = text;
  changed_ = true;
}

void Caption::draw(kavrion::video::IRender2D& renderer, const kavrion::video::Rectangle& box,
                   kavrion::video::Color colour, float scale) {
  if (!mesh_) {
    kavrion::video::BitmapFont* font = kavrion::video::getFont(font_);
    // Nothing is drawn without the font, but changed_ is left as it was, so a pending text reaches
    // the mesh once a later draw finds it.
    if (!font) return;
    mesh_ = new kavrion::video::TextMesh(font);
    mesh_->setAlignment(alignment_);
    mesh_->setWordWrap(true);
  }
  if (changed_) {
    mesh_->setTextFromString(text_);
    changed_ = false;
  }
  mesh_->setPosition(box.left, box.top);
  mesh_->setBox(box.width(), box.height());
  mesh_->setColor(colour);
  mesh_->setScale(scale);
  mesh_->layout();
  renderer.drawText(*mesh_, 1.0f);
}

}  // namespace orvu
