// Back-buffer read-back for the real-device tests and the demo scene's screenshot.
#include "kavrion/video/d3d9/BackBufferCapture.h"

#include <d3d9.h>  // the read-back surfaces
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/DriverD3D9Base.h"
#include "kavrion/video/opengl/DriverOpenGL11.h"

namespace kavrion::video::test {

// Copies the back buffer into a system-memory surface that the processor can lock, then into out.
// On failure out keeps its former contents, and both surfaces are released on every path once
// obtained.
bool captureBackBuffer(IDirect3DDevice9* device, Capture& out) {
  if (!device) return false;
  IDirect3DSurface9* back = nullptr;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return false;
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  IDirect3DSurface9* copy = nullptr;
  // GetRenderTargetData needs a system-memory destination of the same size and format as its
  // source, hence the values from desc. The && keeps it from running without a copy surface.
  bool ok = SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                          D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
            SUCCEEDED(device->GetRenderTargetData(back, copy));
  D3DLOCKED_RECT locked;
  if (ok && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    out.width = static_cast<int32_t>(desc.Width);
    out.height = static_cast<int32_t>(desc.Height);
    out.pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y) {
      // Rows go one at a time because Pitch may exceed the row's own bytes, while out.pixels is
      // packed. The factor 4 requires a 32-bit back-buffer format.
      std::memcpy(&out.pixels[static_cast<size_t>(y) * desc.Width],
                  static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                  desc.Width * 4);
    }
    copy->UnlockRect();
  } else {
    ok = false;
  }
  if (copy) copy->Release();
  back->Release();
  return ok;
}

bool captureBackBuffer(Capture& out) {
  // A dynamic_cast of a null pointer gives null, so without a driver both tests fail and the
  // result is false.
  if (auto* direct3D = dynamic_cast<DriverD3D9Base*>(getDriver())) {
    return captureBackBuffer(direct3D->getDevice(), out);
  }
  if (dynamic_cast<DriverOpenGL11*>(getDriver())) return captureGLBackBuffer(out);
  return false;
}

bool Capture::writePng(const std::string& path) const {
  std::vector<uint32_t> opaque(pixels);
  // Alpha is forced to 255 in a copy, so whatever the back buffer held there cannot make the
  // picture transparent.
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  // The zero row stride tells libpng that the rows are packed without padding.
  return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

bool sameColour(uint32_t a, uint32_t b, int tolerance) {
  // Shifts 0, 8 and 16 visit blue, green and red; alpha is ignored. With tolerance 2, 0xFF102030
  // matches 0x00122030, as red differs by exactly 2.
  for (int shift = 0; shift < 24; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF);
    int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

}  // namespace kavrion::video::test
