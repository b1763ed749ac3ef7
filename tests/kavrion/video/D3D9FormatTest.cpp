// Format choice, display-mode failures and device creation of the Direct3D
// drivers against a scripted Direct3D object: what a real adapter cannot be made
// to refuse.
#include <d3d9.h>  // the interface the fake implements

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/DriverD3D9Win32.h"

namespace kavrion::video {
namespace {

// Answers the checks from sets of accepted formats; records what it was asked.
struct FakeDirect3D9 : IDirect3D9 {
  // A format counts as supported only if it is in the matching set, so a set left empty refuses
  // that whole kind of check.
  std::set<D3DFORMAT> backBuffers, depths, textures;
  bool modeReadable = true;
  std::vector<DWORD> behavioursTried;
  std::vector<D3DFORMAT> textureAdapterFormats;

  HRESULT WINAPI QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG WINAPI AddRef() override { return 1; }
  // AddRef and Release give a fixed answer and count nothing, because the fake lives on a test's
  // stack and must not delete itself.
  ULONG WINAPI Release() override { return 1; }
  HRESULT WINAPI RegisterSoftwareDevice(void*) override { return E_NOTIMPL; }
  UINT WINAPI GetAdapterCount() override { return 1; }
  HRESULT WINAPI GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER9*) override {
    return E_NOTIMPL;
  }
  UINT WINAPI GetAdapterModeCount(UINT, D3DFORMAT) override { return 0; }
  HRESULT WINAPI EnumAdapterModes(UINT, D3DFORMAT, UINT, D3DDISPLAYMODE*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT WINAPI GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* mode) override {
    // Fails before writing, so the caller's mode record stays as it was.
    if (!modeReadable) return D3DERR_INVALIDCALL;
    *mode = {1366, 768, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
  }
  HRESULT WINAPI CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT back, BOOL) override {
    return backBuffers.count(back) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT adapter, DWORD usage,
                                   D3DRESOURCETYPE type, D3DFORMAT format) override {
    if (type == D3DRTYPE_TEXTURE) {
      // Recorded before the answer is given, so refused probes are logged too.
      textureAdapterFormats.push_back(adapter);
      return textures.count(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    // A depth format is accepted only when the query carries the depth-stencil usage; asking for
    // one with other usage is refused even if it is in the set.
    return (usage & D3DUSAGE_DEPTHSTENCIL) && depths.count(format) ? D3D_OK
                                                                   : D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL,
                                            D3DMULTISAMPLE_TYPE, DWORD*) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                        D3DFORMAT depth) override {
    // Reads the same set as CheckDeviceFormat, so a depth format cannot pass one check and fail
    // the other.
    return depths.count(depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS9* caps) override {
    *caps = {};
    caps->MaxSimultaneousTextures = 8;
    caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
    caps->VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps->PixelShaderVersion = D3DPS_VERSION(3, 0);
    return D3D_OK;
  }
  HMONITOR WINAPI GetAdapterMonitor(UINT) override { return nullptr; }
  HRESULT WINAPI CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD behaviour, D3DPRESENT_PARAMETERS*,
                              IDirect3DDevice9**) override {
    // Creation is refused every time and the device pointer is left unwritten, which drives the
    // caller through its whole list of behaviours.
    behavioursTried.push_back(behaviour);
    return D3DERR_NOTAVAILABLE;
  }
};

// The plain driver over the fake in place of the system's Direct3D object.
struct ScriptedDriver : DriverD3D9Win32 {
  // Base construction may already have obtained a system object, so that one is released before
  // the fake takes its place, and any error left by construction is cleared.
  explicit ScriptedDriver(FakeDirect3D9* fake) {
    if (direct3D) direct3D->Release();
    direct3D = fake;
    hasError = false;
  }
  // This body runs before the base destructor, so the base finds no object to release; the fake
  // belongs to the test.
  ~ScriptedDriver() override { direct3D = nullptr; }
  using DriverD3D9Base::readCaps;
  D3DFORMAT backBuffer() const { return presentParameters.BackBufferFormat; }
  D3DFORMAT depth() const { return presentParameters.AutoDepthStencilFormat; }
};

// Each row gives the wanted bits, what the adapter accepts and the expected pick. With 32 bits,
// A8R8G8B8 wins over X8R8G8B8 when both are accepted. With 24/24, A8R8G8B8 and D32 are accepted
// but passed over for R5G6B5 and D16. With 16 depth bits and stencil, D15S1 is taken although
// D24S8 is accepted. Sizes of 8 and 12 bits end in UNKNOWN for both.
TEST(D3D9FormatTest, BackBufferAndDepthFormatsFallBackAlongTheirLists) {
  struct Case {
    uint32_t colourBits, depthBits;
    uint8_t stencil;
    std::set<D3DFORMAT> backBuffers, depths;
    D3DFORMAT wantBack, wantDepth;
  } cases[] = {
      {32, 16, 0, {D3DFMT_X8R8G8B8}, {D3DFMT_D16}, D3DFMT_X8R8G8B8, D3DFMT_D16},
      {32, 16, 0, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}, {D3DFMT_D15S1}, D3DFMT_A8R8G8B8,
       D3DFMT_D15S1},
      {32, 32, 0, {D3DFMT_A8R8G8B8}, {D3DFMT_D24X8, D3DFMT_D16}, D3DFMT_A8R8G8B8, D3DFMT_D24X8},
      {24, 24, 0, {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}, {D3DFMT_D32, D3DFMT_D16}, D3DFMT_R5G6B5,
       D3DFMT_D16},
      {16, 16, 1, {D3DFMT_X1R5G5B5}, {D3DFMT_D24S8, D3DFMT_D15S1}, D3DFMT_X1R5G5B5, D3DFMT_D15S1},
      {32, 24, 1, {D3DFMT_A8R8G8B8}, {D3DFMT_D24X4S4}, D3DFMT_A8R8G8B8, D3DFMT_D24X4S4},
      {32, 16, 0, {D3DFMT_A8R8G8B8}, {}, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN},
      {8, 12, 0, {D3DFMT_A8R8G8B8}, {D3DFMT_D16}, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN},
  };
  for (const Case& c : cases) {
    FakeDirect3D9 fake;
    fake.backBuffers = c.backBuffers;
    fake.depths = c.depths;
    ScriptedDriver driver(&fake);
    Settings settings;
    settings.colourBits = c.colourBits;
    settings.depthBits = c.depthBits;
    settings.stencil = c.stencil;
    settings.vsync = 0;
    D3DPRESENT_PARAMETERS parameters = {};
    // True even for the rows that end in D3DFMT_UNKNOWN: a missing format is not reported through
    // the return value.
    ASSERT_TRUE(driver.fillPresentParameters(settings, parameters));
    EXPECT_EQ(parameters.BackBufferFormat, c.wantBack) << c.colourBits << "/" << c.depthBits;
    EXPECT_EQ(parameters.AutoDepthStencilFormat, c.wantDepth) << c.colourBits << "/" << c.depthBits;
    EXPECT_EQ(parameters.SwapEffect, D3DSWAPEFFECT_COPY);
    EXPECT_EQ(parameters.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
  }
}

TEST(D3D9FormatTest, UnreadableDisplayModeFailsThePresentParameters) {
  FakeDirect3D9 fake;
  fake.modeReadable = false;
  ScriptedDriver driver(&fake);
  D3DPRESENT_PARAMETERS parameters = {};
  EXPECT_FALSE(driver.fillPresentParameters(Settings(), parameters));
  EXPECT_STREQ(driver.getLastError(), "Sorry, Can't get current display mode.");
  // The sevens are markers: a failed query must leave the caller's record alone.
  DisplayMode mode = {7, 7, 7, kFormatA8};
  driver.getCurrentDisplayMode(mode);
  EXPECT_EQ(mode.width, 7u);
}

// Calls readCaps directly, without a device. DXT5 is accepted, so kFormatS3TC5 stands for itself;
// DXT1 is refused, so kFormatS3TC1 is replaced by kFormatA8R8G8B8.
TEST(D3D9FormatTest, TextureFormatsAreProbedAgainstX8R8G8B8WhenTheModeIsUnreadable) {
  FakeDirect3D9 fake;
  fake.modeReadable = false;
  fake.textures = {D3DFMT_A8R8G8B8, D3DFMT_DXT5};
  ScriptedDriver driver(&fake);
  driver.readCaps();
  // Without this check the loop below would pass even if nothing had been probed.
  ASSERT_FALSE(fake.textureAdapterFormats.empty());
  for (D3DFORMAT adapter : fake.textureAdapterFormats) EXPECT_EQ(adapter, D3DFMT_X8R8G8B8);
  const Caps& caps = getCaps();
  EXPECT_EQ(caps.formatSubstitute[kFormatS3TC5], static_cast<uint32_t>(kFormatS3TC5));
  EXPECT_EQ(caps.formatSubstitute[kFormatS3TC1], static_cast<uint32_t>(kFormatA8R8G8B8));
  // The fake reports 8 simultaneous textures; the caps stop at 4.
  EXPECT_EQ(caps.textureStages, 4u);
  // D3DVS_VERSION(1, 1) also sets the high word; only the low word, 0x101, is kept, and the pixel
  // shader version is treated alike.
  EXPECT_EQ(caps.vertexShaderVersion, 0x101u);
  EXPECT_EQ(caps.pixelShaderVersion, 0x300u);
}

TEST(D3D9FormatTest, DeviceCreationTriesTheThreeBehavioursInOrder) {
  FakeDirect3D9 fake;
  ScriptedDriver driver(&fake);
  EXPECT_FALSE(driver.createDevice());
  // Comparing the whole vector checks order and number at once: a repeated, skipped or additional
  // attempt fails. The fake accepts no formats here either, and creation is still attempted.
  EXPECT_EQ(fake.behavioursTried, (std::vector<DWORD>{0x50, 0x80, 0x20}));
  EXPECT_STREQ(driver.getLastError(), "Sorry, Can't create Direct3D device.");
}

}  // namespace
}  // namespace kavrion::video
