// The Direct3D 9Ex twin: creation, presentation, modes and reset through the Ex
// interfaces.
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"

#include "kavrion/os/DynamicLibrary.h"
#include "kavrion/video/d3d9/D3D9Tables.h"

namespace kavrion::video {

namespace {

using CreateFunction = HRESULT(WINAPI*)(UINT, IDirect3D9Ex**);

// createDevice tries these in order, from the fastest to the most widely supported. A pure device
// cannot answer most state queries, so code must not depend on reading states back from it.
const DWORD kBehaviours[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
                             D3DCREATE_MIXED_VERTEXPROCESSING,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING};

// The Ex calls reject a structure whose Size is not filled in.
D3DDISPLAYMODEEX emptyModeEx() {
  D3DDISPLAYMODEEX mode = {};
  mode.Size = sizeof mode;
  return mode;
}

D3DDISPLAYMODE plain(const D3DDISPLAYMODEEX& ex) {
  return {ex.Width, ex.Height, ex.RefreshRate, ex.Format};
}

// Counting and enumerating must use the same filter, or the mode indices would not match.
// Interlaced modes are left out.
D3DDISPLAYMODEFILTER filterFor(D3DFORMAT format) {
  return {sizeof(D3DDISPLAYMODEFILTER), format, D3DSCANLINEORDERING_PROGRESSIVE};
}

}  // namespace

DriverD3D9ExWin32::DriverD3D9ExWin32() {
  library = new os::DynamicLibrary("d3d9.dll");
  // Looked up at run time because older Windows versions have a d3d9.dll without this function. On
  // either failure direct3D stays null, which init checks.
  auto create = library->function<CreateFunction>("Direct3DCreate9Ex");
  if (!create) {
    fail("Invalid d3d9.dll.");
    return;
  }
  IDirect3D9Ex* object = nullptr;
  if (FAILED(create(D3D_SDK_VERSION, &object)) || !object) {
    fail("Sorry, Can't create Direct3D9Ex.");
    return;
  }
  direct3D = object;
}

bool DriverD3D9ExWin32::fillPresentParameters(const Settings& settings,
                                              D3DPRESENT_PARAMETERS& parameters) {
  D3DDISPLAYMODEEX mode = emptyModeEx();
  if (FAILED(ex()->GetAdapterDisplayModeEx(adapter, &mode, nullptr))) {
    return fail("Sorry, Can't get current display mode.");
  }
  chooseFormats(settings, mode.Format, parameters);
  return true;
}

bool DriverD3D9ExWin32::createDevice() {
  for (DWORD behaviour : kBehaviours) {
    IDirect3DDevice9Ex* created = nullptr;
    // The mode argument must be null for a windowed device. A failed behaviour simply leads to the
    // next; the error is recorded once all have failed.
    if (SUCCEEDED(ex()->CreateDeviceEx(adapter, deviceType, presentParameters.hDeviceWindow,
                                       behaviour, &presentParameters, nullptr, &created))) {
      device = created;
      return true;
    }
  }
  return fail("Sorry, Can't create Direct3D device.");
}

bool DriverD3D9ExWin32::endScene() {
  device->EndScene();
  HRESULT result = deviceEx()->PresentEx(nullptr, nullptr, nullptr, nullptr, 0);
  // A changed desktop mode is a success code, so it is compared by name and answered with a reset
  // at once; the result of that reset then decides whether the device is lost.
  if (result == S_PRESENT_MODE_CHANGED) result = deviceEx()->ResetEx(&presentParameters, nullptr);
  // A hidden window is not a loss. Anything else unexpected sets lost, and the next beginScene
  // does the restoring.
  if (result != S_PRESENT_OCCLUDED && result != D3D_OK) lost = true;
  return true;
}

bool DriverD3D9ExWin32::readDisplayMode(D3DDISPLAYMODE& mode) {
  // Tested here because getCurrentDisplayMode does not; the mode counting below relies on its
  // callers' check.
  if (!direct3D) return false;
  D3DDISPLAYMODEEX current = emptyModeEx();
  if (FAILED(ex()->GetAdapterDisplayModeEx(adapter, &current, nullptr))) return false;
  mode = plain(current);
  return true;
}

uint32_t DriverD3D9ExWin32::adapterModeCount(D3DFORMAT format) {
  D3DDISPLAYMODEFILTER filter = filterFor(format);
  return ex()->GetAdapterModeCountEx(adapter, &filter);
}

bool DriverD3D9ExWin32::enumerateAdapterMode(D3DFORMAT format, uint32_t index,
                                             D3DDISPLAYMODE& mode) {
  D3DDISPLAYMODEFILTER filter = filterFor(format);
  D3DDISPLAYMODEEX found = emptyModeEx();
  if (FAILED(ex()->EnumAdapterModesEx(adapter, &filter, index, &found))) return false;
  mode = plain(found);
  return true;
}

bool DriverD3D9ExWin32::checkDevice() {
  // Hidden and mode-changed states are success codes and pass as ready. Otherwise one reset is
  // tried, and restoreDevice does the waiting between tries.
  if (SUCCEEDED(deviceEx()->CheckDeviceState(presentParameters.hDeviceWindow))) return true;
  return SUCCEEDED(deviceEx()->ResetEx(&presentParameters, nullptr));
}

bool DriverD3D9ExWin32::resetDevice() {
  return SUCCEEDED(deviceEx()->ResetEx(&presentParameters, nullptr));
}

IDirect3DSurface9* DriverD3D9ExWin32::createDepthStencil(DepthSurface* surface) {
  IDirect3DSurface9* created = nullptr;
  BOOL discard = (presentParameters.Flags & D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL) != 0;
  // Uses the back buffer's multisampling, since a depth surface must match the target it is used
  // with. The caller owns the returned reference; null means failure.
  if (FAILED(deviceEx()->CreateDepthStencilSurfaceEx(
          surface->width, surface->height, d3d9::format(surface->format),
          presentParameters.MultiSampleType, presentParameters.MultiSampleQuality, discard,
          &created, nullptr, 0))) {
    return nullptr;
  }
  return created;
}

IDriver* createDriverD3D9ExWin32() { return new DriverD3D9ExWin32(); }

}  // namespace kavrion::video
