#pragma once
// The look of the sprite-based widget kinds, shared by all of them:
// - sprites come from an atlas loaded by name; a kind with several sprites gives
//   each further one its own clone of the atlas; a sprite owns its atlas;
// - updateState picks each sprite's frame and colour for the effective state and
//   sizes the widget to the main sprite's current frame (0 x 0 without one);
// - every update gives each sprite the alpha of the widget's global opacity and
//   advances its animation; text colours take the opacity into their own alpha;
// - draw places each sprite at the widget's absolute position and draws it whole
//   unless a clip is given, then the text blocks (the whole text).
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/VideoTypes.h"

namespace kavrion::video {
class BitmapFont;
class Sprite;
class TextMesh;
class TextureAtlas;
}  // namespace kavrion::video

namespace kavrion::ui {

// trunc(opacity x 255) clamped to 0..255; 0 for a NaN.
uint8_t opacityToAlpha(float opacity);
// The colour with its alpha byte replaced by trunc(opacity x its own alpha),
// clamped to 0..255 (0 when the product is not positive).
video::Color applyOpacity(video::Color colour, float opacity);

// A sprite owning atlas; null for a null atlas.
video::Sprite* makeSprite(video::TextureAtlas* atlas);
// A sprite over a clone of atlas; null for a null atlas.
video::Sprite* makeCloneSprite(const video::TextureAtlas* atlas);
// Whether sprite shows atlas (its first one): setting that atlas again is a no-op.
// A null sprite uses only the null atlas.
bool usesAtlas(const video::Sprite* sprite, const video::TextureAtlas* atlas);
// The main sprite's atlas (for saving "textureatlas"); null without one.
const video::TextureAtlas* spriteAtlas(const video::Sprite* sprite);

// Frame and tint of one state; a null sprite is ignored.
void showLook(video::Sprite* sprite, uint32_t frame, video::Color colour);
// The current frame's logical size; 0 x 0 without a sprite or an image.
Point frameSize(const video::Sprite* sprite);
// The per-update step: alpha from the global opacity, then the animation.
void stepSprite(video::Sprite* sprite, float globalOpacity, float dt);

// Places the sprite at position and draws it through the renderer, cut to the
// frame-space clip when one is given. Nothing without a sprite or a renderer.
void drawSpriteAt(video::Sprite* sprite, const Point& position,
                  const video::Rectangle* clip = nullptr);
// Places the text block at position and draws the whole text.
void drawTextAt(video::TextMesh* text, const Point& position);

}  // namespace kavrion::ui
