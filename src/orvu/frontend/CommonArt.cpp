// The sprites of "interface/common" by frame, and their sizes (0 without a sprite).
#include "orvu/frontend/CommonArt.h"

#include "kavrion/core/String.h"
#include "kavrion/filesystem/FileSystem.h"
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
}

}  // namespace orvu
