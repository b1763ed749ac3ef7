// kavrion::video::Render2DFFP: laid-out text and the debug text of drawString.
#include "kavrion/core/String.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/Render2DFFP.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {

// A mesh without a font or atlas is still passed on, with a null texture. The position travels
// beside the buffer because the vertices are relative to it.
void Render2DFFP::drawText(const TextMesh& mesh, float fraction) {
  Texture* texture = mesh.font && mesh.font->atlas ? mesh.font->atlas->texture : nullptr;
  drawTextBlock({mesh.vertexBuffer, texture, mesh.positionX, mesh.positionY, mesh.glyphCount,
                 mesh.colour},
                fraction);
}

// Null drops the mesh, which turns drawString into a no-op until a font is set again. A later font
// reuses the mesh and its text.
void Render2DFFP::setFont(BitmapFont* font) {
  if (!font) {
    delete textMesh_;
    textMesh_ = nullptr;
  } else if (!textMesh_) {
    textMesh_ = new TextMesh(font);
  } else {
    textMesh_->setFont(font);
  }
}

void Render2DFFP::drawString(const char* text) {
  if (!textMesh_ || !text || !*text) return;
  textMesh_->setText(text);
  // Must run before the bounds are read, since setText only marks the layout as stale.
  textMesh_->layout();
  const Rectangle& b = textMesh_->bounds;
  // Fails when no glyph was written, and then no backdrop is drawn. The backdrop goes first so
  // that the text lies over it.
  if (b.left <= b.right) {
    int32_t x = textMesh_->positionX, y = textMesh_->positionY;
    drawRect(Rectangle{b.left + x, b.top + y, b.right + x, b.bottom + y}, 0x7F000000, true);
  }
  drawText(*textMesh_, 1.0f);
}

void Render2DFFP::drawString(const String& text) { drawString(text.c_str()); }

}  // namespace kavrion::video
