#pragma once
// Test support for the Direct3D and OpenGL drivers (the real-device tests and the
// demo scene's screenshot): the back buffer read into memory before the present
// and written as a PNG for inspection.
#include <cstdint>
#include <string>
#include <vector>

struct IDirect3DDevice9;

namespace kavrion::video::test {

struct Capture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row

  uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Opaque RGBA PNG; false when the file cannot be written.
  bool writePng(const std::string& path) const;
};

// GetBackBuffer, GetRenderTargetData into a system-memory surface, LockRect.
bool captureBackBuffer(IDirect3DDevice9* device, Capture& out);
// glReadPixels in BGRA from the OpenGL back buffer of the facade's screen size.
bool captureGLBackBuffer(Capture& out);
// The facade's driver's back buffer, Direct3D or OpenGL; false for another driver.
bool captureBackBuffer(Capture& out);

// Each colour channel within tolerance; the alpha channel is ignored.
bool sameColour(uint32_t a, uint32_t b, int tolerance);

}  // namespace kavrion::video::test
