// The shared look of the sprite-based widget kinds.
#include "kavrion/ui/Appearance.h"

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::ui {

namespace {

// trunc(value) within 0..255; a NaN gives 0 (its conversion would be undefined).
uint8_t toByte(float value) {
  if (!(value > 0.0f)) return 0;
  // The range is settled before the cast, because converting a float that does not fit the byte is
  // undefined.
  if (value >= 255.0f) return 255;
  return static_cast<uint8_t>(value);
}

}  // namespace

// Truncates rather than rounds: an opacity of 0.5 gives 127.5 and so 127.
uint8_t opacityToAlpha(float opacity) { return toByte(opacity * 255.0f); }

video::Color applyOpacity(video::Color colour, float opacity) {
  // Scales the colour's own alpha, so 200 at opacity 0.5 becomes 100. The colour is a copy;
  // callers should keep the unscaled one, since feeding a result back in would fade it again.
  colour.setAlpha(toByte(opacity * static_cast<float>(colour.alpha())));
  return colour;
}

video::Sprite* makeSprite(video::TextureAtlas* atlas) {
  return atlas ? new video::Sprite(atlas) : nullptr;
}

video::Sprite* makeCloneSprite(const video::TextureAtlas* atlas) {
  // A sprite owns its atlas, so a second sprite over the same one would make two owners; the clone
  // avoids that.
  return atlas ? new video::Sprite(atlas->clone()) : nullptr;
}

bool usesAtlas(const video::Sprite* sprite, const video::TextureAtlas* atlas) {
  return spriteAtlas(sprite) == atlas;
}

const video::TextureAtlas* spriteAtlas(const video::Sprite* sprite) {
  // The empty check must come before front(), which is undefined on an empty container.
  if (!sprite || sprite->getAtlases().empty()) return nullptr;
  return sprite->getAtlases().front();
}

void showLook(video::Sprite* sprite, uint32_t frame, video::Color colour) {
  if (!sprite) return;
  sprite->setFrame(frame);
  sprite->colour = colour;
}

Point frameSize(const video::Sprite* sprite) {
  const video::TextureAtlasImage* image = sprite ? sprite->currentImage() : nullptr;
  return image ? Point{image->width, image->height} : Point{};
}

void stepSprite(video::Sprite* sprite, float globalOpacity, float dt) {
  if (!sprite) return;
  // Overwrites the sprite's alpha on every step, so a value set elsewhere lasts only until the
  // next one.
  sprite->alpha = opacityToAlpha(globalOpacity);
  sprite->update(dt);
}

void drawSpriteAt(video::Sprite* sprite, const Point& position, const video::Rectangle* clip) {
  video::IRender2D* renderer = video::getRenderer();
  if (!sprite || !renderer) return;
  // The position is stored in the sprite and replaced at each draw, so it has to be set before
  // drawSprite reads it.
  sprite->positionX = position.x;
  sprite->positionY = position.y;
  renderer->drawSprite(*sprite, clip);
}

void drawTextAt(video::TextMesh* text, const Point& position) {
  video::IRender2D* renderer = video::getRenderer();
  if (!text || !renderer) return;
  text->setPosition(position.x, position.y);
  renderer->drawText(*text, 1.0f);
}

}  // namespace kavrion::ui
