// The Direct3D 9 driver base: device start, capabilities, states, draws, display
// modes, lights and the restore after a lost or resized device.
#include "kavrion/video/d3d9/DriverD3D9Base.h"

#include <windows.h>  // Sleep

#include <algorithm>
#include <cstring>

#include "kavrion/os/DynamicLibrary.h"
#include "kavrion/video/Matrix4.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/WindowAccess.h"
#include "kavrion/video/d3d9/D3D9Tables.h"

namespace kavrion::video {

namespace {

// Runs a windowed Direct3D 9 device: init fills the presentation parameters, the twin adds the
// formats and creates the device, and readCaps publishes what it can do. State and draw calls then
// map engine values through the d3d9 tables and use the device without a null test, so they need a
// successful init. A lost or resized device goes through restoreDevice, which drops the resources,
// resets or recreates the device and has the facade put states and resources back. The
// presentation parameters are kept between calls because each reset or creation reads them again.
constexpr uint32_t kRestoreTries = 10;
// Slept after each failed try, the last included, so a restore can block its caller for 10 times
// 100 ms, about a second, besides the checks themselves.
constexpr DWORD kRestorePauseMs = 100;

// The order here defines the flat mode index: getDisplayModeCount and getDisplayMode both walk
// this list, so reordering it renumbers the modes.
const D3DFORMAT kDisplayModeFormats[] = {D3DFMT_A1R5G5B5, D3DFMT_A2R10G10B10, D3DFMT_A8R8G8B8,
                                         D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,    D3DFMT_X8R8G8B8};

DWORD floatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Converts nothing, so the matrix must be laid out as D3DMATRIX is, sixteen floats row by row.
const D3DMATRIX* asD3D(const Matrix4& m) { return reinterpret_cast<const D3DMATRIX*>(m.m); }

}  // namespace

// The capabilities live in a record outside the driver, so what readCaps writes is seen by whoever
// else reads that record.
DriverD3D9Base::DriverD3D9Base() : caps(&capsRecord()) {
  std::memset(&presentParameters, 0, sizeof presentParameters);
  std::memset(&deviceCaps, 0, sizeof deviceCaps);
  std::memset(samplerCache, 0, sizeof samplerCache);
}

// Resources and saved surfaces go before the device that made them, the device before direct3D,
// and the library last, because the Release calls run code from it.
DriverD3D9Base::~DriverD3D9Base() {
  if (device) removeAllResources();
  if (savedDepthSurface) savedDepthSurface->Release();
  if (savedBackBuffer) savedBackBuffer->Release();
  if (device) device->Release();
  if (direct3D) direct3D->Release();
  delete library;
}

// Only the latest text is kept. Callers that can go on, such as readCaps, ignore the returned
// false.
bool DriverD3D9Base::fail(const char* text) {
  lastError = text;
  hasError = true;
  return false;
}

// Null until the first failure. The pointer leads into lastError, so a later failure may
// invalidate it.
const char* DriverD3D9Base::getLastError() { return hasError ? lastError.c_str() : nullptr; }

bool DriverD3D9Base::init(const Settings& settings) {
  // direct3D is null when the twin's constructor could not create it; the reason is then already
  // in lastError.
  if (!settings.window || !direct3D) return false;
  std::memset(&presentParameters, 0, sizeof presentParameters);
  int32_t width = 0, height = 0;
  windowClientSize(settings.window, width, height);
  // A negative size would wrap to a huge UINT. Zero is allowed: a windowed device then takes the
  // size of the window's client area.
  presentParameters.BackBufferWidth = static_cast<UINT>(std::max(width, 0));
  presentParameters.BackBufferHeight = static_cast<UINT>(std::max(height, 0));
  presentParameters.BackBufferCount = 1;
  presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentParameters.MultiSampleQuality = 0;
  presentParameters.hDeviceWindow = static_cast<HWND>(windowNativeHandle(settings.window));
  presentParameters.Windowed = TRUE;
  presentParameters.EnableAutoDepthStencil = TRUE;
  presentParameters.Flags = 0;
  // The formats must be chosen before createDevice reads them, and readCaps runs only once a
  // device exists.
  if (!fillPresentParameters(settings, presentParameters) || !createDevice()) return false;
  readCaps();
  return true;
}

void DriverD3D9Base::chooseFormats(const Settings& settings, D3DFORMAT display,
                                   D3DPRESENT_PARAMETERS& parameters) {
  static const D3DFORMAT k32[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                  D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_UNKNOWN};
  // Each depth enters the same list at a different point: 24 starts at X8R8G8B8, 16 at R5G6B5. Any
  // other depth starts on the terminator, so nothing is tried and the format stays D3DFMT_UNKNOWN,
  // which a windowed device takes as the display's own.
  const D3DFORMAT* colours = settings.colourBits == 32   ? k32
                             : settings.colourBits == 24 ? k32 + 1
                             : settings.colourBits == 16 ? k32 + 2
                                                         : k32 + 5;
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;
  for (const D3DFORMAT* f = colours; *f != D3DFMT_UNKNOWN; ++f) {
    if (SUCCEEDED(direct3D->CheckDeviceType(adapter, deviceType, display, *f, TRUE))) {
      parameters.BackBufferFormat = *f;
      break;
    }
  }
  static const D3DFORMAT kStencil[] = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1, D3DFMT_UNKNOWN};
  static const D3DFORMAT kDepth[] = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D24S8,
                                     D3DFMT_D16, D3DFMT_D15S1, D3DFMT_UNKNOWN};
  // Starts on the terminator, so a depth not listed below selects no format.
  const D3DFORMAT* depths = kDepth + 6;
  // With a stencil, 16 bits allows D15S1 alone, while 24 and 32 try D24S8, D24X4S4 and then D15S1.
  // Without one, 24 starts at D24X8 and can fall back as far as D16 and D15S1.
  if (settings.stencil) {
    if (settings.depthBits == 16) depths = kStencil + 2;
    if (settings.depthBits == 24 || settings.depthBits == 32) depths = kStencil;
  } else {
    if (settings.depthBits == 32) depths = kDepth;
    if (settings.depthBits == 24) depths = kDepth + 1;
    if (settings.depthBits == 16) depths = kDepth + 4;
  }
  parameters.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  for (const D3DFORMAT* f = depths; *f != D3DFMT_UNKNOWN; ++f) {
    // The format must work as a depth surface in this display mode and also pair with the back
    // buffer, which is why the colour format is settled first.
    if (SUCCEEDED(direct3D->CheckDeviceFormat(adapter, deviceType, display, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, *f)) &&
        SUCCEEDED(direct3D->CheckDepthStencilMatch(adapter, deviceType, display,
                                                   parameters.BackBufferFormat, *f))) {
      parameters.AutoDepthStencilFormat = *f;
      break;
    }
  }
  // The copy effect permits only one back buffer, which is the count init sets, and leaves its
  // contents intact after a present.
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.FullScreen_RefreshRateInHz = 0;
  parameters.PresentationInterval =
      settings.vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
}

void DriverD3D9Base::readCaps() {
  direct3D->GetDeviceCaps(adapter, deviceType, &deviceCaps);
  caps->maxLights = deviceCaps.MaxActiveLights;
  caps->maxPointSize = deviceCaps.MaxPointSize;
  // A device with the conditional flag accepts other sizes under restrictions and is not counted
  // as limited to powers of two.
  caps->powerOfTwoOnly = (deviceCaps.TextureCaps & D3DPTEXTURECAPS_POW2) &&
                         !(deviceCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
  caps->squareOnly = (deviceCaps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
  caps->textureStages = std::min<uint32_t>(deviceCaps.MaxSimultaneousTextures, kMaxTextureStages);
  caps->maxTextureWidth = deviceCaps.MaxTextureWidth;
  caps->maxTextureHeight = deviceCaps.MaxTextureHeight;
  // Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves; shifting by
  // half a unit lines them up.
  caps->texelOffsetX = caps->texelOffsetY = -0.5f;
  // The high word only marks the shader type: 0xFFFE0300 becomes 0x0300, version 3.0.
  caps->vertexShaderVersion = deviceCaps.VertexShaderVersion & 0xFFFF;
  caps->pixelShaderVersion = deviceCaps.PixelShaderVersion & 0xFFFF;
  // Not even when the device offers them: a dynamic texture keeps a CPU copy of its
  // pixels beside the device's for as long as it lives, and the engine's textures
  // change only when refilled, which the system-memory upload serves as well.
  useDynamicTextures = false;

  // The textures are probed against the desktop's own format (also one without an
  // engine value); X8R8G8B8 when the mode cannot be read.
  D3DDISPLAYMODE mode;
  D3DFORMAT display = D3DFMT_X8R8G8B8;
  if (readDisplayMode(mode)) {
    display = mode.Format;
  } else {
    // Records the error but carries on, so the formats are still probed against X8R8G8B8.
    fail("Sorry, Can't get current display mode.");
  }
  for (int32_t f = 0; f < kPixelFormatCount; ++f) {
    D3DFORMAT candidate = d3d9::format(static_cast<PixelFormat>(f));
    bool supported = candidate != D3DFMT_UNKNOWN &&
                     SUCCEEDED(direct3D->CheckDeviceFormat(adapter, deviceType, display, 0,
                                                           D3DRTYPE_TEXTURE, candidate));
    // A supported format stands for itself and any other is replaced by A8R8G8B8. Formats that map
    // to D3DFMT_UNKNOWN get the substitute without asking the device.
    caps->formatSubstitute[f] = supported ? static_cast<uint32_t>(f) : static_cast<uint32_t>(kFormatA8R8G8B8);
  }
}

void DriverD3D9Base::getCurrentDisplayMode(DisplayMode& mode) {
  D3DDISPLAYMODE current;
  if (!readDisplayMode(current)) {
    fail("Sorry, Can't get current display mode.");
    // The caller's mode is left as it was.
    return;
  }
  mode = {current.Width, current.Height, current.RefreshRate, d3d9::engineFormat(current.Format)};
}

uint32_t DriverD3D9Base::getDisplayModeCount() {
  if (!direct3D) return 0;
  uint32_t count = 0;
  for (D3DFORMAT f : kDisplayModeFormats) count += adapterModeCount(f);
  return count;
}

void DriverD3D9Base::getDisplayMode(uint32_t index, DisplayMode& mode) {
  if (!direct3D) return;
  for (D3DFORMAT f : kDisplayModeFormats) {
    uint32_t count = adapterModeCount(f);
    // Turns the flat index into one within a format. If the first formats had 0, 0, 0 and 20
    // modes, index 25 would become 5 in the next list. An index past the last mode leaves the
    // caller's record untouched and sets no error.
    if (index >= count) {
      index -= count;
      continue;
    }
    D3DDISPLAYMODE found;
    if (!enumerateAdapterMode(f, index, found)) {
      fail("Sorry, Can't enumerate display mode.");
      return;
    }
    mode = {found.Width, found.Height, found.RefreshRate, d3d9::engineFormat(found.Format)};
    return;
  }
}

bool DriverD3D9Base::isReady() { return device != nullptr; }

void DriverD3D9Base::resize(int32_t width, int32_t height) {
  presentParameters.BackBufferWidth = static_cast<UINT>(std::max(width, 0));
  presentParameters.BackBufferHeight = static_cast<UINT>(std::max(height, 0));
  // Without a device the new size is only stored, for a later creation to use.
  if (isReady()) restoreDevice(true);
}

void DriverD3D9Base::clear(uint32_t flags, const uint32_t* colour, float depth, uint32_t stencil) {
  // The flags reach Direct3D unchanged, so the engine's clear flags must have the values of
  // D3DCLEAR_TARGET, D3DCLEAR_ZBUFFER and D3DCLEAR_STENCIL.
  DWORD bits = flags & (kClearTarget | kClearDepth | kClearStencil);
  if (!bits) return;
  device->Clear(0, nullptr, bits, colour ? *colour : 0, depth, stencil);
}

void DriverD3D9Base::setViewport(const Rectangle& r) {
  // The edges are cast to unsigned, so left, top and both extents must not be negative.
  D3DVIEWPORT9 viewport = {static_cast<DWORD>(r.left), static_cast<DWORD>(r.top),
                           static_cast<DWORD>(r.width()), static_cast<DWORD>(r.height()), 0.0f,
                           1.0f};
  device->SetViewport(&viewport);
}

bool DriverD3D9Base::beginScene() {
  // A failed restore leaves lost set, so the frame is skipped and the next beginScene tries again.
  if (lost && !restoreDevice(false)) return false;
  return SUCCEEDED(device->BeginScene());
}

void DriverD3D9Base::setTransform(TransformKind kind, const Matrix4& matrix) {
  if (kind >= kTransformTexture0 && kind <= kTransformTexture3) {
    // An identity matrix switches the stage's transform off; any other makes the stage output two
    // coordinates. The stage is the distance from kTransformTexture0, so the texture kinds must be
    // consecutive.
    DWORD flags = Matrix4::isIdentity(matrix) ? D3DTTFF_DISABLE : D3DTTFF_COUNT2;
    device->SetTextureStageState(kind - kTransformTexture0, D3DTSS_TEXTURETRANSFORMFLAGS, flags);
  }
  device->SetTransform(d3d9::transformKind(kind), asD3D(matrix));
}

void DriverD3D9Base::resetTransform(TransformKind kind) {
  if (kind >= kTransformTexture0 && kind <= kTransformTexture3) {
    device->SetTextureStageState(kind - kTransformTexture0, D3DTSS_TEXTURETRANSFORMFLAGS,
                                 D3DTTFF_DISABLE);
  }
  // Sends the matrix the facade holds for this kind. For a texture kind the transform has been
  // disabled above, whatever that matrix contains.
  device->SetTransform(d3d9::transformKind(kind), asD3D(video::getTransform(kind)));
}

void DriverD3D9Base::setRenderState(RenderState state, uint32_t value) {
  DWORD mapped = value;
  switch (state) {
    // Only 1 enables the test; any other value turns it off.
    case kDepthTest: mapped = value == 1 ? TRUE : FALSE; break;
    case kFillModeState: mapped = d3d9::fillMode(value); break;
    case kSourceBlend:
    case kDestinationBlend: mapped = d3d9::blendFactor(value); break;
    case kCullModeState: mapped = d3d9::cullMode(value); break;
    case kDepthCompare:
    case kAlphaCompare: mapped = d3d9::compareFunction(value); break;
    case kBlendOperationState: mapped = d3d9::blendOperation(value); break;
    case kAlphaReference:
      // Clamped as a signed number: 300 gives 255, and 0xFFFFFFFF counts as -1 and gives 0.
      mapped = static_cast<DWORD>(std::min(std::max(static_cast<int32_t>(value), 0), 255));
      break;
    case kPointSize:
      // The value is a whole number of units, not float bits: 4 becomes 4.0f and is passed as
      // 0x40800000. The upper limit comes from readCaps, which must have run.
      mapped = floatBits(std::min(std::max(static_cast<float>(value), 1.0f), caps->maxPointSize));
      break;
    default: break;
  }
  device->SetRenderState(d3d9::renderState(state), mapped);
}

void DriverD3D9Base::setTextureStage(uint32_t stage, const TextureStageState& s) {
  // Switching off a stage the device does not have needs no call; any other setting for such a
  // stage is still passed on.
  if (stage >= deviceCaps.MaxSimultaneousTextures && s.colourOperation == kStageDisable &&
      s.alphaOperation == kStageDisable) {
    return;
  }
  device->SetTextureStageState(stage, D3DTSS_COLOROP, d3d9::stageOperation(s.colourOperation));
  device->SetTextureStageState(stage, D3DTSS_COLORARG1, d3d9::stageArgument(s.colourArgument1));
  device->SetTextureStageState(stage, D3DTSS_COLORARG2, d3d9::stageArgument(s.colourArgument2));
  device->SetTextureStageState(stage, D3DTSS_ALPHAOP, d3d9::stageOperation(s.alphaOperation));
  device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, d3d9::stageArgument(s.alphaArgument1));
  device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, d3d9::stageArgument(s.alphaArgument2));
  // The third argument matters only to D3DTOP_MULTIPLYADD and D3DTOP_LERP.
  device->SetTextureStageState(stage, D3DTSS_COLORARG0, d3d9::stageArgument(s.colourArgument0));
  device->SetTextureStageState(stage, D3DTSS_ALPHAARG0, d3d9::stageArgument(s.alphaArgument0));
}

void DriverD3D9Base::applyDefaultStageStates(DWORD stage) {
  static const struct {
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
  } kStage[] = {{D3DTSS_COLOROP, D3DTOP_DISABLE},     {D3DTSS_ALPHAOP, D3DTOP_DISABLE},
                {D3DTSS_COLORARG1, D3DTA_TEXTURE},    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
                {D3DTSS_COLORARG2, D3DTA_CURRENT},    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
                {D3DTSS_BUMPENVMAT00, 0},             {D3DTSS_BUMPENVMAT01, 0},
                {D3DTSS_BUMPENVMAT10, 0},             {D3DTSS_BUMPENVMAT11, 0},
                {D3DTSS_BUMPENVLSCALE, 0},            {D3DTSS_BUMPENVLOFFSET, 0},
                {D3DTSS_TEXTURETRANSFORMFLAGS, 0},    {D3DTSS_COLORARG0, D3DTA_CURRENT},
                {D3DTSS_ALPHAARG0, D3DTA_CURRENT},    {D3DTSS_RESULTARG, D3DTA_CURRENT},
                {D3DTSS_CONSTANT, 0xFFFFFFFF}};
  static const struct {
    D3DSAMPLERSTATETYPE state;
    DWORD value;
  } kSampler[] = {{D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
                  {D3DSAMP_ADDRESSW, D3DTADDRESS_CLAMP}, {D3DSAMP_BORDERCOLOR, 0},
                  {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},   {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
                  {D3DSAMP_MIPFILTER, D3DTEXF_NONE},     {D3DSAMP_MIPMAPLODBIAS, 0},
                  {D3DSAMP_MAXMIPLEVEL, 0},              {D3DSAMP_MAXANISOTROPY, 1},
                  {D3DSAMP_SRGBTEXTURE, 0},              {D3DSAMP_ELEMENTINDEX, 0},
                  {D3DSAMP_DMAPOFFSET, 0}};
  for (const auto& s : kStage) device->SetTextureStageState(stage, s.state, s.value);
  // Differs per stage, so it cannot sit in the table: each stage reads the coordinate set of its
  // own number.
  device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
  for (const auto& s : kSampler) device->SetSamplerState(stage, s.state, s.value);
}

void DriverD3D9Base::applyDefaultStates() {
  DWORD stages = std::min<DWORD>(deviceCaps.MaxSimultaneousTextures, 8);
  for (DWORD stage = 0; stage < stages; ++stage) applyDefaultStageStates(stage);
  // Engine values in the order of the sampler settings, which must agree with kSampler above:
  // address 2 maps to 3, D3DTADDRESS_CLAMP, and filter 2 is D3DTEXF_LINEAR. If they differed, the
  // cache would misstate what the device holds.
  static const uint32_t kDefaults[kSamplerSettingCount] = {2, 2, 0, 2, 2, 0};
  for (auto& stage : samplerCache) std::memcpy(stage, kDefaults, sizeof kDefaults);
  applyDefaultRenderStates();
}

bool DriverD3D9Base::restoreDevice(bool resized) {
  // Also after a failed try: what was registered since then joins the lists.
  video::collectResources();
  // Removal empties the registries, so it has to follow the collecting above.
  removeAllResources();
  unbindAll();
  if (resized) {
    resetDevice();
    // The reset's result is not used; checkDevice below decides. Setting lost makes beginScene
    // retry if this attempt fails.
    lost = true;
  }
  bool ready = false;
  for (uint32_t attempt = 0; attempt < kRestoreTries && !ready; ++attempt) {
    ready = checkDevice();
    if (!ready) Sleep(kRestorePauseMs);
  }
  if (!ready) {
    // The old device is kept until a new one exists. If creation fails it is put back, so isReady
    // stays true and a later try still has a device to check.
    IDirect3DDevice9* old = device;
    device = nullptr;
    if (!createDevice()) {
      device = old;
      return false;
    }
    old->Release();
  }
  // After a resize the stored viewport may not fit the new back buffer, so it is not sent.
  if (!resized) setViewport(video::getViewport());
  video::reapplyStates();
  // Read before the resources return, since a new device or display mode can support other
  // formats.
  readCaps();
  video::restoreResources();
  lost = false;
  return true;
}

void DriverD3D9Base::drawPrimitives(PrimitiveType type, uint32_t startVertex, uint32_t count) {
  // The count is in primitives, not vertices: a list of 4 triangles reads 12 vertices.
  device->DrawPrimitive(d3d9::primitiveType(type), startVertex, count);
}

void DriverD3D9Base::drawIndexedPrimitives(PrimitiveType type, uint32_t minIndex,
                                           uint32_t vertexCount, uint32_t startIndex,
                                           uint32_t count) {
  // The base vertex is 0, so indices count from the start of the vertex buffer; minIndex and
  // vertexCount must span every vertex the indices use.
  device->DrawIndexedPrimitive(d3d9::primitiveType(type), 0, minIndex, vertexCount, startIndex,
                               count);
}

void DriverD3D9Base::drawUserPrimitives(uint32_t vertexFlags, PrimitiveType type, uint32_t count,
                                        const void* vertices, uint32_t stride) {
  device->SetFVF(d3d9::vertexFormat(vertexFlags));
  // The stride must match the layout set just before. Direct3D clears stream 0 after this call, so
  // a vertex buffer has to be bound again before the next buffered draw.
  device->DrawPrimitiveUP(d3d9::primitiveType(type), count, vertices, stride);
}

void DriverD3D9Base::setLight(uint32_t index, const Light* light) {
  if (light) {
    D3DLIGHT9 d3dLight;
    std::memset(&d3dLight, 0, sizeof d3dLight);
    d3dLight.Diffuse.r = ((light->colour >> 16) & 0xFF) / 255.0f;
    d3dLight.Diffuse.g = ((light->colour >> 8) & 0xFF) / 255.0f;
    d3dLight.Diffuse.b = (light->colour & 0xFF) / 255.0f;
    d3dLight.Diffuse.a = 1.0f;
    d3dLight.Specular = d3dLight.Diffuse;
    if (light->kind == kPointLight) {
      d3dLight.Type = D3DLIGHT_POINT;
      d3dLight.Position = {light->x, light->y, light->z};
      d3dLight.Range = light->range;
      d3dLight.Attenuation0 = 1.0f;
      // Brightness falls as 1 / (1 + d/range + (d/range)^2): about 0.57 at half the range, one
      // third at the range, and nothing beyond it. The range must be above zero, as it is a
      // divisor.
      d3dLight.Attenuation1 = 1.0f / light->range;
      d3dLight.Attenuation2 = 1.0f / (light->range * light->range);
    } else {
      d3dLight.Type = D3DLIGHT_DIRECTIONAL;
      // For a directional light the same three fields hold a direction, not a position.
      d3dLight.Direction = {light->x, light->y, light->z};
    }
    device->SetLight(index, &d3dLight);
  }
  // A null light only switches the slot off; the settings last given to it stay in the device.
  device->LightEnable(index, light != nullptr);
}

}  // namespace kavrion::video
