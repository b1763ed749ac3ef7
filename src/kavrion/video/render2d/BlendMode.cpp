// The blend equations of the 2D renderer, by blend mode.
#include "kavrion/video/render2d/BlendMode.h"

#include "kavrion/video/VideoTypes.h"

namespace kavrion::video {

namespace {
// Source times alpha plus destination times (1 - alpha): an alpha of 0.25 keeps three quarters of
// the destination.
constexpr BlendEquation kNormal = {kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendOpAdd};
}  // namespace

BlendEquation spriteBlend(int32_t mode) {
  switch (mode) {
    case kBlendModeMultiply:
      return {kBlendDestinationColour, kBlendInverseSourceAlpha, kBlendOpAdd};
    case kBlendModeAdditive:
      return {kBlendSourceAlpha, kBlendOne, kBlendOpAdd};
    // Reverse subtract takes the source from the destination: 0.8 under an opaque 0.5 leaves 0.3.
    case kBlendModeSubtractive:
      return {kBlendSourceAlpha, kBlendOne, kBlendOpReverseSubtract};
    // Computes s * (1 - d) + d, so 0.5 over 0.5 gives 0.75 and the result never exceeds 1.
    case kBlendModeScreen:
      return {kBlendInverseDestinationColour, kBlendOne, kBlendOpAdd};
    default:
      return kNormal;
  }
}

// Subtractive and screen fall through to normal here.
BlendEquation quadBlend(int32_t mode) {
  switch (mode) {
    case kBlendModeMultiply:
      return {kBlendDestinationColour, kBlendInverseSourceAlpha, kBlendOpAdd};
    case kBlendModeAdditive:
      return {kBlendSourceAlpha, kBlendOne, kBlendOpAdd};
    default:
      return kNormal;
  }
}

}  // namespace kavrion::video
