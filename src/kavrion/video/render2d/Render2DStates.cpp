// The 2D renderer's render-state blocks and texture-stage setups.
#include "kavrion/video/render2d/Render2DStates.h"

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"

namespace kavrion::video::render2d {

namespace {

// Shared by the text, sprite and quad blocks, which differ in their blending. With the depth test
// off, draw order alone decides what covers what.
void setCommon(uint32_t cull) {
  setRenderState(kLighting, 0);
  setRenderState(kCullModeState, cull);
  setRenderState(kDepthTest, 0);
}

// With a reference of 1 and a strict comparison, alpha 0 and 1 are rejected and 2 is the lowest
// value that passes.
void setAlphaTest() {
  setRenderState(kAlphaTest, 1);
  setRenderState(kAlphaCompare, kCompareGreater);
  setRenderState(kAlphaReference, 1);
}

}  // namespace

// Lighting and the blend operation are set in every block: left to the previous
// draw, a subtractive sprite or the facade's default lighting would reach the next.
void setFlatStates(Color colour) {
  setRenderState(kLighting, 0);
  setRenderState(kCullModeState, kCullNone);
  // Alpha 254 is blended, 255 is not. An opaque colour leaves the alpha test as the previous draw
  // set it.
  bool blended = colour.alpha() < 255;
  setRenderState(kAlphaBlending, blended ? 1 : 0);
  if (blended) setAlphaTest();
  setRenderState(kSourceBlend, kBlendSourceAlpha);
  setRenderState(kDestinationBlend, kBlendInverseSourceAlpha);
  setRenderState(kBlendOperationState, kBlendOpAdd);
  setRenderState(kDepthTest, 0);
}

void setTextStates() {
  setCommon(kCullCounterClockwise);
  setRenderState(kAlphaBlending, 1);
  setAlphaTest();
  setRenderState(kSourceBlend, kBlendSourceAlpha);
  setRenderState(kDestinationBlend, kBlendInverseSourceAlpha);
  setRenderState(kBlendOperationState, kBlendOpAdd);
}

void setSpriteStates(int32_t mode, uint8_t alpha) {
  setCommon(kCullCounterClockwise);
  // Blending is off only when both conditions hold: opaque mode at alpha 254 is blended, and so is
  // any other mode at 255.
  bool blended = !(mode == kBlendModeOpaque && alpha == 255);
  setRenderState(kAlphaBlending, blended ? 1 : 0);
  if (blended) setAlphaTest();
  BlendEquation equation = spriteBlend(mode);
  setRenderState(kSourceBlend, equation.source);
  setRenderState(kDestinationBlend, equation.destination);
  setRenderState(kBlendOperationState, equation.operation);
}

// Takes only the two factors from the mode's equation; the operation is always addition, whatever
// the equation holds.
void setQuadStates(int32_t mode) {
  setCommon(kCullCounterClockwise);
  setRenderState(kAlphaBlending, 1);
  setAlphaTest();
  BlendEquation equation = quadBlend(mode);
  setRenderState(kSourceBlend, equation.source);
  setRenderState(kDestinationBlend, equation.destination);
  setRenderState(kBlendOperationState, kBlendOpAdd);
}

// Sets its states without setCommon, so the depth test stays as it was. The additive variant
// differs only in its destination factor, which adds to the target instead of fading it.
void setParticleStates(bool additive) {
  setRenderState(kLighting, 0);
  setRenderState(kCullModeState, kCullNone);
  setRenderState(kAlphaBlending, 1);
  setRenderState(kAlphaTest, 0);
  setRenderState(kSourceBlend, kBlendSourceAlpha);
  setRenderState(kDestinationBlend, additive ? kBlendOne : kBlendInverseSourceAlpha);
  setRenderState(kBlendOperationState, kBlendOpAdd);
}

// Resets the destination factor alone; the source factor and the operation keep the values of the
// last block.
void restoreDestinationBlend() { setRenderState(kDestinationBlend, kBlendInverseSourceAlpha); }

void setSpriteStages(int32_t mode, uint8_t alpha) {
  uint32_t colourOperation = mode == kBlendModeVertexColour ? kStageSelectArgument1 : kStageModulate;
  uint32_t alphaOperation = kStageModulate;
  // Follows the split in setSpriteStates: opaque mode needs a stage alpha only below 255, where
  // blending is on, so at 255 the alpha operation is disabled. Pass both functions the same mode
  // and alpha.
  if (mode == kBlendModeOpaque) alphaOperation = alpha < 255 ? kStageSelectArgument1 : kStageDisable;
  setStageOperation(0, colourOperation, kArgumentDiffuse, alphaOperation, kArgumentDiffuse);
  disableStage(1);
}

void setQuadStages(int32_t mode, bool masked) {
  uint32_t alphaOperation = mode == kBlendModeOpaque ? kStageSelectArgument1 : kStageModulate;
  setStageOperation(0, kStageModulate, kArgumentDiffuse, alphaOperation, kArgumentDiffuse);
  if (!masked) {
    disableStage(1);
    return;
  }
  // The mask stage works on the result of stage 0. The stage after the last one in use is switched
  // off, here 2 and without a mask 1, so that a setup from an earlier draw does not run on.
  setStageOperation(1, kStageModulate, kArgumentCurrent, kStageSelectArgument1, kArgumentCurrent);
  disableStage(2);
}

void setModulateStages() {
  setBaseStageOperation(kStageModulate);
  disableStage(1);
}

// Null is ignored, and the check before adding keeps repeated draws from registering a texture
// twice.
void registerTexture(Texture* texture) {
  if (texture && !hasTexture(texture)) addTexture(texture);
}

}  // namespace kavrion::video::render2d
