#pragma once
// The Direct3D 9Ex driver, the factory's first candidate.
#include "kavrion/video/d3d9/DriverD3D9Base.h"

namespace kavrion::video {

class DriverD3D9ExWin32 : public DriverD3D9Base {
 public:
  // Binds Direct3DCreate9Ex and creates the Direct3D object; on failure only the
  // error text is set.
  DriverD3D9ExWin32();

  bool endScene() override;
  bool fillPresentParameters(const Settings& settings, D3DPRESENT_PARAMETERS& parameters) override;
  bool createDevice() override;

 protected:
  bool readDisplayMode(D3DDISPLAYMODE& mode) override;
  uint32_t adapterModeCount(D3DFORMAT format) override;
  bool enumerateAdapterMode(D3DFORMAT format, uint32_t index, D3DDISPLAYMODE& mode) override;
  bool checkDevice() override;
  bool resetDevice() override;
  IDirect3DSurface9* createDepthStencil(DepthSurface* surface) override;

 private:
  IDirect3D9Ex* ex() const { return static_cast<IDirect3D9Ex*>(direct3D); }
  IDirect3DDevice9Ex* deviceEx() const { return static_cast<IDirect3DDevice9Ex*>(device); }
};

IDriver* createDriverD3D9ExWin32();

}  // namespace kavrion::video
