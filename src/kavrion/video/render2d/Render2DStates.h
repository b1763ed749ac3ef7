#pragma once
// The render-state blocks and texture-stage setups of the 2D renderer, each sent
// through the facade's caching setters. States a block does not name are left as
// the previous draw set them.
#include <cstdint>

#include "kavrion/video/Color.h"

namespace kavrion::video {

class Texture;

namespace render2d {

// Rectangles and lines: blended only when the colour is not opaque.
void setFlatStates(Color colour);
// Text, full-screen fills and the grid mesh.
void setTextStates();
// Sprites: the mode's full equation; opaque mode at alpha 255 unblended.
void setSpriteStates(int32_t mode, uint8_t alpha);
// Quads: the mode's factors; the blend operation is left as it was.
void setQuadStates(int32_t mode);
void setParticleStates(bool additive);
// Every draw but text, grid mesh and particles puts this back afterwards.
void restoreDestinationBlend();

void setSpriteStages(int32_t mode, uint8_t alpha);
void setQuadStages(int32_t mode, bool masked);
// Stage 0 diffuse x texture, stage 1 off.
void setModulateStages();

// Registers the texture with the driver unless it holds it already.
void registerTexture(Texture* texture);

}  // namespace render2d
}  // namespace kavrion::video
