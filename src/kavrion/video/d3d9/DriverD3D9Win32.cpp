// The plain Direct3D 9 twin: creation, presentation, modes and reset.
#include "kavrion/video/d3d9/DriverD3D9Win32.h"

#include "kavrion/os/DynamicLibrary.h"
#include "kavrion/video/d3d9/D3D9Tables.h"

namespace kavrion::video {

namespace {

using CreateFunction = IDirect3D9*(WINAPI*)(UINT);

// In order of preference, since createDevice stops at the first that works: hardware vertex
// processing on a pure device, then mixed, then software.
const DWORD kBehaviours[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
                             D3DCREATE_MIXED_VERTEXPROCESSING,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING};

}  // namespace

DriverD3D9Win32::DriverD3D9Win32() {
  library = new os::DynamicLibrary("d3d9.dll");
  auto create = library->function<CreateFunction>("Direct3DCreate9");
  // A constructor can't return a failure, so the driver exists without a Direct3D object and
  // carries the error text.
  if (!create) {
    fail("Invalid d3d9.dll.");
    return;
  }
  direct3D = create(D3D_SDK_VERSION);
  if (!direct3D) fail("Sorry, Can't create Direct3D9.");
}

bool DriverD3D9Win32::fillPresentParameters(const Settings& settings,
                                            D3DPRESENT_PARAMETERS& parameters) {
  // The desktop's current format is the starting point for chooseFormats. If it can't be read, the
  // parameters are left untouched.
  D3DDISPLAYMODE mode;
  if (FAILED(direct3D->GetAdapterDisplayMode(adapter, &mode))) {
    return fail("Sorry, Can't get current display mode.");
  }
  chooseFormats(settings, mode.Format, parameters);
  return true;
}

bool DriverD3D9Win32::createDevice() {
  for (DWORD behaviour : kBehaviours) {
    // Each attempt starts from null, and device is assigned only on success, so failed attempts
    // leave it as it was.
    IDirect3DDevice9* created = nullptr;
    if (SUCCEEDED(direct3D->CreateDevice(adapter, deviceType, presentParameters.hDeviceWindow,
                                         behaviour, &presentParameters, &created))) {
      device = created;
      return true;
    }
  }
  return fail("Sorry, Can't create Direct3D device.");
}

bool DriverD3D9Win32::endScene() {
  device->EndScene();
  HRESULT result = device->Present(nullptr, nullptr, nullptr, nullptr);
  // A lost device counts as success: the frame is gone, but lost records the state for later
  // handling. Other failed results give false.
  if (result == D3DERR_DEVICELOST) {
    lost = true;
    return true;
  }
  return SUCCEEDED(result);
}

bool DriverD3D9Win32::readDisplayMode(D3DDISPLAYMODE& mode) {
  // The null test lets this be called on a driver whose constructor failed. The two mode functions
  // below have no such test and need a Direct3D object.
  return direct3D && SUCCEEDED(direct3D->GetAdapterDisplayMode(adapter, &mode));
}

uint32_t DriverD3D9Win32::adapterModeCount(D3DFORMAT format) {
  return direct3D->GetAdapterModeCount(adapter, format);
}

bool DriverD3D9Win32::enumerateAdapterMode(D3DFORMAT format, uint32_t index,
                                           D3DDISPLAYMODE& mode) {
  return SUCCEEDED(direct3D->EnumAdapterModes(adapter, format, index, &mode));
}

bool DriverD3D9Win32::checkDevice() {
  // Three outcomes: a working device gives true at once, one that is ready for a reset is reset
  // here, and one that is still lost gives false, so the caller has to ask again later.
  HRESULT state = device->TestCooperativeLevel();
  if (SUCCEEDED(state)) return true;
  return state == D3DERR_DEVICENOTRESET && SUCCEEDED(device->Reset(&presentParameters));
}

// Direct3D 9 refuses a reset while default-pool objects exist, so the registry entries' objects
// have to be released first and recreated afterwards.
bool DriverD3D9Win32::resetDevice() { return SUCCEEDED(device->Reset(&presentParameters)); }

IDirect3DSurface9* DriverD3D9Win32::createDepthStencil(DepthSurface* surface) {
  IDirect3DSurface9* created = nullptr;
  // A depth surface must have the same multisampling as the colour surface it is used with, so
  // these values and the discard flag come from the presentation parameters, not from the engine
  // surface.
  BOOL discard = (presentParameters.Flags & D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL) != 0;
  if (FAILED(device->CreateDepthStencilSurface(
          surface->width, surface->height, d3d9::format(surface->format),
          presentParameters.MultiSampleType, presentParameters.MultiSampleQuality, discard,
          &created, nullptr))) {
    return nullptr;
  }
  return created;
}

IDriver* createDriverD3D9Win32() { return new DriverD3D9Win32(); }

}  // namespace kavrion::video
