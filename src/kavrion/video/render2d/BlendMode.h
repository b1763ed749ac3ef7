#pragma once
// The blend modes every 2D object carries, and the equations the 2D renderer
// gives them. Any value not listed draws as normal.
#include <cstdint>

namespace kavrion::video {

enum BlendMode : int32_t {
  kBlendModeNormal = 0,       // alpha blending by the source alpha
  kBlendModeMultiply = 1,     // the destination multiplied by the source colour
  kBlendModeAdditive = 2,     // the source, weighted by its alpha, added
  kBlendModeSubtractive = 3,  // the source, weighted by its alpha, subtracted
  kBlendModeScreen = 4,
  kBlendModeOpaque = 16,        // the texture's alpha ignored
  kBlendModeVertexColour = 32,  // the object's colour through the texture's alpha
};

// Render-state values (BlendFactor, BlendOperation of VideoTypes.h).
struct BlendEquation {
  uint32_t source;
  uint32_t destination;
  uint32_t operation;
};

// Sprites get the full equation per mode; quads only the factors (their
// operation is left as it was), which differ for subtractive and screen.
BlendEquation spriteBlend(int32_t mode);
BlendEquation quadBlend(int32_t mode);

}  // namespace kavrion::video
