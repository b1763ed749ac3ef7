// The Direct3D value tables; an engine value outside a table maps to its first entry.
#include "kavrion/video/d3d9/D3D9Tables.h"

#include "kavrion/video/VertexBuffer.h"

namespace kavrion::video::d3d9 {

namespace {

// Turns engine numbers into Direct3D 9 values by three routes: a table lookup through pick, a
// shift through plusOne, and a plain range check where both sides number alike. The tables are
// read by position, so the order of their entries has to follow the engine enumerations. Pixel
// formats go both ways over one table, and there an unmatched value is reported as unknown instead
// of taking the first entry. Nothing here keeps state or needs a device.
template <typename T, size_t N>
T pick(const T (&table)[N], uint32_t index) {
  // The index is unsigned, so a negative value arrives as a large number and also ends at entry 0.
  return table[index < N ? index : 0];
}

const D3DRENDERSTATETYPE kRenderStates[kRenderStateCount] = {
    D3DRS_ZENABLE,         D3DRS_FILLMODE,         D3DRS_ZWRITEENABLE,     D3DRS_ALPHATESTENABLE,
    D3DRS_SRCBLEND,        D3DRS_DESTBLEND,        D3DRS_CULLMODE,         D3DRS_ZFUNC,
    D3DRS_ALPHAREF,        D3DRS_ALPHAFUNC,        D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE,
    D3DRS_FOGCOLOR,        D3DRS_RANGEFOGENABLE,   D3DRS_STENCILENABLE,    D3DRS_CLIPPING,
    D3DRS_LIGHTING,        D3DRS_AMBIENT,          D3DRS_CLIPPLANEENABLE,  D3DRS_POINTSIZE,
    D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP,         D3DRS_SCISSORTESTENABLE,
    D3DRS_ANTIALIASEDLINEENABLE};

// A shift by one would not do here, since the list skips operations: index 2 gives
// D3DTOP_MODULATE, which is 4, not 3.
const DWORD kStageOperations[kStageOperationCount] = {
    D3DTOP_DISABLE,       D3DTOP_SELECTARG1,          D3DTOP_MODULATE,
    D3DTOP_MODULATE2X,    D3DTOP_MODULATE4X,          D3DTOP_ADD,
    D3DTOP_ADDSIGNED,     D3DTOP_ADDSIGNED2X,         D3DTOP_SUBTRACT,
    D3DTOP_ADDSMOOTH,     D3DTOP_BLENDDIFFUSEALPHA,   D3DTOP_BLENDFACTORALPHA,
    D3DTOP_BLENDCURRENTALPHA, D3DTOP_PREMODULATE,     D3DTOP_BUMPENVMAPLUMINANCE,
    D3DTOP_MULTIPLYADD,   D3DTOP_LERP};

const D3DTRANSFORMSTATETYPE kTransforms[kTransformCount] = {
    D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE0,
    D3DTS_TEXTURE1, D3DTS_TEXTURE2, D3DTS_TEXTURE3};

const D3DSAMPLERSTATETYPE kSamplers[kSamplerSettingCount] = {
    D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_BORDERCOLOR,
    D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER};

// The D3DFMT_UNKNOWN entries hold the places of positions 7 and 8, so that D3DFMT_D16_LOCKABLE
// stays at 9.
const D3DFORMAT kFormats[kPixelFormatCount] = {
    D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,     D3DFMT_A4R4G4B4, D3DFMT_R5G6B5,
    D3DFMT_A8,       D3DFMT_DXT1,         D3DFMT_DXT5,     D3DFMT_UNKNOWN,
    D3DFMT_UNKNOWN,  D3DFMT_D16_LOCKABLE, D3DFMT_D32,      D3DFMT_D15S1,
    D3DFMT_D24S8,    D3DFMT_D24X8,        D3DFMT_D24X4S4,  D3DFMT_D16};

// The enumerations that are Direct3D's own shifted by one.
DWORD plusOne(uint32_t value, uint32_t count) { return (value < count ? value : 0) + 1; }

}  // namespace

D3DRENDERSTATETYPE renderState(RenderState state) { return pick(kRenderStates, state); }
// Out of range gives 1, not 0: points here, D3DCULL_NONE in cullMode, D3DCMP_NEVER in
// compareFunction.
DWORD fillMode(uint32_t value) { return plusOne(value, kFillModeCount); }
DWORD blendFactor(uint32_t value) { return plusOne(value, kBlendFactorCount); }
DWORD cullMode(uint32_t value) { return plusOne(value, kCullModeCount); }
DWORD compareFunction(uint32_t value) { return plusOne(value, kCompareFunctionCount); }
DWORD blendOperation(uint32_t value) { return plusOne(value, kBlendOperationCount); }
DWORD stageOperation(uint32_t value) { return pick(kStageOperations, value); }
DWORD stageArgument(uint32_t value) { return value < kStageArgumentCount ? value : 0; }
D3DTRANSFORMSTATETYPE transformKind(TransformKind kind) { return pick(kTransforms, kind); }

D3DPRIMITIVETYPE primitiveType(PrimitiveType type) {
  return static_cast<D3DPRIMITIVETYPE>(plusOne(type, kPrimitiveTypeCount));
}

D3DSAMPLERSTATETYPE samplerSetting(uint32_t setting) { return pick(kSamplers, setting); }
DWORD addressMode(uint32_t value) { return plusOne(value, kAddressModeCount); }
DWORD textureFilter(uint32_t value) { return value < kTextureFilterCount ? value : 0; }

D3DFORMAT format(PixelFormat value) {
  // Not pick, whose fallback would pass an invalid format off as A8R8G8B8; readCaps tests for
  // D3DFMT_UNKNOWN.
  return (value >= 0 && value < kPixelFormatCount) ? kFormats[value] : D3DFMT_UNKNOWN;
}

PixelFormat engineFormat(D3DFORMAT value) {
  // Without this test the loop would match the placeholder at position 7.
  if (value == D3DFMT_UNKNOWN) return kFormatNone;
  for (int32_t i = 0; i < kPixelFormatCount; ++i) {
    if (kFormats[i] == value) return static_cast<PixelFormat>(i);
  }
  return kFormatNone;
}

DWORD vertexFormat(uint32_t flags) {
  DWORD fvf = 0;
  if (flags & kVertexPosition) fvf |= D3DFVF_XYZ;
  if (flags & kVertexNormal) fvf |= D3DFVF_NORMAL;
  if (flags & kVertexDiffuse) fvf |= D3DFVF_DIFFUSE;
  if (flags & kVertexSpecular) fvf |= D3DFVF_SPECULAR;
  // D3DFVF_XYZB5 includes the D3DFVF_XYZ bit, so combining both is harmless: four float weights,
  // then four byte indices.
  if (flags & kVertexBlendWeights) fvf |= D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4;
  // The flags carry the number of coordinate sets; 2 becomes 0x200, D3DFVF_TEX2.
  fvf |= ((flags & kVertexTexCoordMask) >> kVertexTexCoordShift) << D3DFVF_TEXCOUNT_SHIFT;
  return fvf;
}

}  // namespace kavrion::video::d3d9
