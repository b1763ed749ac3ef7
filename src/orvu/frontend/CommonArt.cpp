// The sprites of "interface/common" by frame, and their sizes (0 without a sprite).
#include "orvu/frontend/CommonArt.h"

#include <cmath>

#include "kavrion/core/String.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace orvu {

kavrion::video::Sprite* makeCommonSprite(uint32_t frame) {
  return makeInterfaceSprite("interface/common", frame);
}

kavrion::video::Sprite* makeInterfaceSprite(const char* atlasName, uint32_t frame) {
  // Looked up first, so that a missing atlas logs nothing.
  kavrion::String file(atlasName);
  file.append(".tai");
  if (!kavrion::filesystem::exists(file.c_str())) return nullptr;
  kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(atlasName);
  if (!atlas) return nullptr;
  auto* sprite = new kavrion::video::Sprite(atlas);
  sprite->setFrame(frame);
  return sprite;
}

int32_t spriteWidth(const kavrion::video::Sprite* sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite ? sprite->currentImage() : nullptr;
  return image ? image->width : 0;
}

int32_t spriteHeight(const kavrion::video::Sprite* sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite ? sprite->currentImage() : nullptr;
  return image ? image->height : 0;
}

void fitTextToBox(kavrion::video::TextMesh& mesh, const kavrion::String& text, int32_t boxWidth,
                  float scale) {
  mesh.setTextFromString(text);
  float width = 0.0f;
  mesh.nextLine(0, width);
  const float natural = mesh.scale > 0.0f ? width / mesh.scale : width;
  const float box = static_cast<float>(boxWidth);
  mesh.setScale(natural * scale > box ? box / natural : scale);  // unchanged: no new layout
  // The letter spacing does not scale: shrink again while the spaced line is wider.
  for (int32_t pass = 0; pass < 4; ++pass) {
    mesh.nextLine(0, width);
    if (width <= box + 0.01f || width <= 0.0f) return;  // float noise is no overflow
    mesh.setScale(mesh.scale * box / width);
  }
}

namespace {

// The height of the mesh's lines as its layout places them: each line one pitch
// (pixels, not scaled) below the last, the last one a scaled glyph cell tall. The
// layout cuts the glyphs at the box, so that its bounds never tell of lines beyond.
float linesHeight(const kavrion::video::TextMesh& mesh) {
  if (!mesh.font || !mesh.text) return 0.0f;
  uint32_t lines = 0;
  for (uint32_t p = 0; mesh.text[p] != 0; ++lines) {
    float width = 0.0f;
    p = mesh.nextLine(p, width);
  }
  if (lines == 0) return 0.0f;
  const float pitches = static_cast<float>(lines - 1) * static_cast<float>(mesh.linePitch);
  return std::trunc(pitches + mesh.font->glyphHeight * mesh.scale);
}

}  // namespace

void fitWrappedTextToBox(kavrion::video::TextMesh& mesh, int32_t pitchY, float scale) {
  constexpr int32_t kSteps = 10;
  const float lineHeight = mesh.font ? mesh.font->lineHeight : 0.0f;
  for (int32_t step = 0; step <= kSteps; ++step) {
    const float s = scale * (1.0f - 0.05f * static_cast<float>(step));
    mesh.setScale(s);
    // setPitch adds the font's whole line height to the y given.
    mesh.setPitch(mesh.letterSpacing, static_cast<int32_t>(std::trunc(lineHeight * s)) -
                                          static_cast<int32_t>(std::trunc(lineHeight)) + pitchY);
    mesh.layout();
    if (linesHeight(mesh) <= static_cast<float>(mesh.boxHeight)) return;
  }
}

}  // namespace orvu
