// Texel sizes and sampler settings shared by every texture kind.
#include "kavrion/video/Texture.h"

namespace kavrion::video {

// Derives texel sizes from the texture size and looks sampler settings up by number; a width or
// height of 0 keeps the previous texel sizes, and the halves follow them.
void Texture::updateTexelSize() {
  if (width > 0 && height > 0) {
    texelWidth = 1.0f / static_cast<float>(width);
    texelHeight = 1.0f / static_cast<float>(height);
  }
  halfTexelWidth = 0.5f * texelWidth;
  halfTexelHeight = 0.5f * texelHeight;
}

// A setting without a case of its own, out-of-range numbers included, answers the mip filter.
uint32_t Texture::samplerSetting(uint32_t setting) const {
  switch (setting) {
    case kSamplerAddressU: return static_cast<uint32_t>(addressU);
    case kSamplerAddressV: return static_cast<uint32_t>(addressV);
    case kSamplerBorderColour: return borderColour;
    case kSamplerMagFilter: return static_cast<uint32_t>(magFilter);
    case kSamplerMinFilter: return static_cast<uint32_t>(minFilter);
    default: return static_cast<uint32_t>(mipFilter);
  }
}

}  // namespace kavrion::video
