/*
 * Plain data passed between callers, the facade and a driver: start-up choices go in through
 * Settings, and device limits come back in Caps. Apart from LightKind and ClearFlags, the
 * enumerations number their values from zero without gaps and end in a count, so a value can index
 * a table of that size. Inserting a value in the middle renumbers those after it, and any table
 * laid out in that order must change with it.
 */
#pragma once
// The records and engine enumerations shared by the video facade and every driver.
// A driver maps each engine value onto its device's own.
#include <cstdint>

#include "kavrion/video/PixelFormat.h"

namespace kavrion::windowsystem {
class Window;
}

namespace kavrion::video {

struct Settings {
  uint32_t colourBits = 32;  // 16, 24 or 32
  uint32_t depthBits = 32;   // 16, 24 or 32
  uint8_t stencil = 0;
  uint8_t vsync = 1;
  windowsystem::Window* window = nullptr;  // the main window, not owned
};

// No member has a default, so a plain local Caps holds indeterminate values; zero it before a
// driver fills it.
struct Caps {
  uint32_t maxLights;
  float maxPointSize;
  uint8_t powerOfTwoOnly;
  uint8_t squareOnly;
  uint32_t textureStages;  // at most 4
  uint32_t maxTextureWidth;
  uint32_t maxTextureHeight;
  float texelOffsetX;
  float texelOffsetY;
  // Packing the major number above the minor lets versions be compared as plain integers: 2.0
  // gives 0x200, which is kShaderModel2, and 1.4 gives 0x104, which is below it.
  uint32_t vertexShaderVersion;  // (major << 8) + minor
  uint32_t pixelShaderVersion;
  uint32_t formatSubstitute[kPixelFormatCount];
};

struct DisplayMode {
  uint32_t width;
  uint32_t height;
  uint32_t refreshRate;
  PixelFormat format;  // None when the device format has no engine equivalent
};

// The right and bottom edges are exclusive, since the size is a bare difference: left 10 and right
// 30 make a width of 20, covering columns 10 to 29.
struct Rectangle {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  // Check that right is not less than left before calling; for kEmptyRectangle the difference does
  // not fit in int32_t.
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

inline bool operator==(const Rectangle& a, const Rectangle& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rectangle& a, const Rectangle& b) { return !(a == b); }

// The edges are inverted extremes, so growing the rectangle by minimum and maximum takes the first
// point exactly: adding (5, 7) gives 5, 7, 5, 7. The lowest value is written as a subtraction
// because 2147483648 is not an int literal.
constexpr Rectangle kEmptyRectangle = {2147483647, 2147483647, -2147483647 - 1,
                                       -2147483647 - 1};

enum LightKind : uint32_t { kPointLight = 0, kDirectionalLight = 1 };

struct Light {
  uint32_t kind;
  uint32_t colour;  // 0xAARRGGBB
  float x, y, z;    // position of a point light, direction of a directional one
  float range;
};

// One texture-stage combiner record; bit n of mask tells that field n holds a value.
struct TextureStageState {
  // The order of these eight members is the numbering used by field() and by mask, and it matches
  // the parameter order of setStageStates. Moving one changes the meaning of every index.
  uint32_t colourOperation;
  uint32_t colourArgument1;
  uint32_t colourArgument2;
  uint32_t alphaOperation;
  uint32_t alphaArgument1;
  uint32_t alphaArgument2;
  uint32_t colourArgument0;
  uint32_t alphaArgument0;
  // With only colourOperation (0) and alphaOperation (3) held, the mask is 0x09. Zero means no
  // field holds a value, whatever the members contain.
  uint8_t mask;

  // Here n must stay below kStageFieldCount; the eight indexed members end where mask begins.
  uint32_t& field(uint32_t n) { return (&colourOperation)[n]; }
  uint32_t field(uint32_t n) const { return (&colourOperation)[n]; }
};
// Equals the number of bits in mask, so a ninth field would need a wider mask as well.
constexpr uint32_t kStageFieldCount = 8;

enum StageOperation : uint32_t {
  kStageDisable = 0,
  kStageSelectArgument1,
  kStageModulate,
  kStageModulate2x,
  kStageModulate4x,
  kStageAdd,
  kStageAddSigned,
  kStageAddSigned2x,
  kStageSubtract,
  kStageAddSmooth,
  kStageBlendDiffuseAlpha,
  kStageBlendFactorAlpha,
  kStageBlendCurrentAlpha,
  kStagePremodulate,
  kStageBumpMapLuminance,
  kStageMultiplyAdd,
  kStageLerp,
  kStageOperationCount
};

enum StageArgument : uint32_t {
  kArgumentDiffuse = 0,
  kArgumentCurrent,
  kArgumentTexture,
  kArgumentTextureFactor,
  kArgumentSpecular,
  kArgumentTemporary,
  kArgumentConstant,
  kStageArgumentCount
};

enum BlendFactor : uint32_t {
  kBlendZero = 0,
  kBlendOne,
  kBlendSourceColour,
  kBlendInverseSourceColour,
  kBlendSourceAlpha,
  kBlendInverseSourceAlpha,
  kBlendDestinationAlpha,
  kBlendInverseDestinationAlpha,
  kBlendDestinationColour,
  kBlendInverseDestinationColour,
  kBlendSourceAlphaSaturated,
  kBlendFactorCount
};

enum CompareFunction : uint32_t {
  kCompareNever = 0,
  kCompareLess,
  kCompareEqual,
  kCompareLessEqual,
  kCompareGreater,
  kCompareNotEqual,
  kCompareGreaterEqual,
  kCompareAlways,
  kCompareFunctionCount
};

enum BlendOperation : uint32_t {
  kBlendOpAdd = 0,
  kBlendOpSubtract,
  kBlendOpReverseSubtract,
  kBlendOpMinimum,
  kBlendOpMaximum,
  kBlendOperationCount
};

enum CullMode : uint32_t { kCullNone = 0, kCullClockwise, kCullCounterClockwise, kCullModeCount };
enum FillMode : uint32_t { kFillPoint = 0, kFillWireframe, kFillSolid, kFillModeCount };

enum PrimitiveType : uint32_t {
  kPointList = 0,
  kLineList,
  kLineStrip,
  kTriangleList,
  kTriangleStrip,
  kTriangleFan,
  kPrimitiveTypeCount
};

// The texture kinds are consecutive, so the transform of stage n is kTransformTexture0 + n for n
// from 0 to 3, in step with kMaxTextureStages.
enum TransformKind : uint32_t {
  kTransformWorld = 0,
  kTransformView,
  kTransformProjection,
  kTransformTexture0,
  kTransformTexture1,
  kTransformTexture2,
  kTransformTexture3,
  kTransformCount
};

// Separate bits, to be combined with or: target and depth together are 3.
enum ClearFlags : uint32_t { kClearTarget = 1, kClearDepth = 2, kClearStencil = 4 };

enum SamplerSetting : uint32_t {
  kSamplerAddressU = 0,
  kSamplerAddressV,
  kSamplerBorderColour,
  kSamplerMagFilter,
  kSamplerMinFilter,
  kSamplerMipFilter,
  kSamplerSettingCount
};

enum AddressMode : uint32_t {
  kAddressWrap = 0,
  kAddressMirror,
  kAddressClamp,
  kAddressBorder,
  kAddressMirrorOnce,
  kAddressModeCount
};

enum TextureFilter : uint32_t {
  kFilterNone = 0,
  kFilterPoint,
  kFilterLinear,
  kFilterAnisotropic,
  kTextureFilterCount
};

// setRenderState takes the value of each state as a bare uint32_t, so the compiler cannot tell
// when a value from the wrong enumeration is passed.
enum RenderState : uint32_t {
  kDepthTest = 0,
  kFillModeState,
  kDepthWrite,
  kAlphaTest,
  kSourceBlend,
  kDestinationBlend,
  kCullModeState,
  kDepthCompare,
  kAlphaReference,
  kAlphaCompare,
  kAlphaBlending,
  kFog,
  kFogColour,
  kRangeFog,
  kStencilTest,
  kClipping,
  kLighting,
  kAmbientColour,
  kClipPlanes,
  kPointSize,
  kColourWriteMask,
  kBlendOperationState,
  kScissorTest,
  kAntialiasedLines,
  kRenderStateCount
};

constexpr uint32_t kMaxTextureStages = 4;  // stages the facade caches
constexpr uint32_t kShaderModel2 = 0x200;

}  // namespace kavrion::video
