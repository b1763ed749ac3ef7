#pragma once
// Engine values to Direct3D 9 values, for the Direct3D drivers only.
#include <d3d9.h>  // D3DFORMAT, D3DRENDERSTATETYPE and the other value types

#include "kavrion/video/PixelFormat.h"
#include "kavrion/video/VideoTypes.h"

namespace kavrion::video::d3d9 {

D3DRENDERSTATETYPE renderState(RenderState state);
DWORD fillMode(uint32_t value);
DWORD blendFactor(uint32_t value);
DWORD cullMode(uint32_t value);
DWORD compareFunction(uint32_t value);
DWORD blendOperation(uint32_t value);
DWORD stageOperation(uint32_t value);
DWORD stageArgument(uint32_t value);
D3DTRANSFORMSTATETYPE transformKind(TransformKind kind);
D3DPRIMITIVETYPE primitiveType(PrimitiveType type);
D3DSAMPLERSTATETYPE samplerSetting(uint32_t setting);
DWORD addressMode(uint32_t value);
DWORD textureFilter(uint32_t value);
// D3DFMT_UNKNOWN for the formats Direct3D lacks (PVRTC) and values outside the table.
D3DFORMAT format(PixelFormat format);
// kFormatNone for a device format without an engine value.
PixelFormat engineFormat(D3DFORMAT format);
DWORD vertexFormat(uint32_t vertexFlags);

}  // namespace kavrion::video::d3d9
