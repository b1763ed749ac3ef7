#pragma once
// What the frame-rate benchmarks share: the timing loop, and the direct Direct3D 9
// baseline's pieces (pre-transformed vertices, a texture filled from a texel
// function, the blended single-stage states).
#include <d3d9.h>  // the baselines draw on the device itself

#include <chrono>
#include <cstdint>
#include <string>

#include "kavrion/video/Video.h"
#include "kavrion/windowsystem/Window.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::test {

constexpr double kBenchSeconds = 1.5;  // measured per phase

// A shown popup window of the size and the facade's settings over it (32-bit
// colour, 16-bit depth, no vsync, driver errors dropped); the window system runs
// while it lives.
class BenchDisplay {
 public:
  bool open(int32_t width, int32_t height) {
    if (!windowsystem::startWindowSystem()) return false;
    started_ = true;
    if (!window_.create(0, 0, width, height, windowsystem::kStylePopupToo)) return false;
    window_.show(windowsystem::kShowNormal);
    windowsystem::pumpMessages();
    settings.colourBits = 32;
    settings.depthBits = 16;
    settings.vsync = 0;
    settings.window = &window_;
    video::setErrorReporter([](const char*, const char*) {});
    return true;
  }
  ~BenchDisplay() {
    if (!started_) return;
    window_.destroyWindow();
    windowsystem::stopWindowSystem();
  }

  video::Settings settings;

 private:
  windowsystem::Window window_;
  bool started_ = false;
};

// Frames per second of frame() repeated for kBenchSeconds (at least 5 frames); the
// first call (uploads, first-use costs) stays out of the figure.
template <typename Frame>
double measureFrameRate(Frame frame) {
  using Clock = std::chrono::steady_clock;
  frame();
  int frames = 0;
  Clock::time_point start = Clock::now();
  double elapsed = 0.0;
  while (frames < 5 || elapsed < kBenchSeconds) {
    frame();
    ++frames;
    windowsystem::pumpMessages();
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return frames / elapsed;
}

// The main of a benchmark that is a whole game program: App (an orvu::GameApp with
// an int32_t result) runs under the name, version 1.0.0.0, and its result is the
// exit code.
template <typename App>
int runGameBench(const char* name) {
  App game;
  game.setVersion(1, 0, 0, 0);
  std::string program(name);
  char* argv[] = {program.data(), nullptr};
  game.start(1, argv);
  return game.result;
}

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A side x side A8R8G8B8 texture with texel(x, y) in every texel; null when the
// device refuses it.
template <typename Texel>
IDirect3DTexture9* directTexture(IDirect3DDevice9* device, int32_t side, Texel texel) {
  IDirect3DTexture9* texture = nullptr;
  if (FAILED(device->CreateTexture(side, side, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &texture, nullptr))) {
    return nullptr;
  }
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) {
    for (int32_t y = 0; y < side; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (int32_t x = 0; x < side; ++x) row[x] = texel(x, y);
    }
    texture->UnlockRect(0);
  }
  return texture;
}

// Unlit, no depth, alpha over the target, one modulated stage with the texture.
inline void setDirectStates(IDirect3DDevice9* device, IDirect3DTexture9* texture, DWORD cull) {
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, cull);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTexture(0, texture);
  device->SetFVF(kScreenVertexFormat);
}

// One frame of a baseline: the target cleared, alpha over it without culling or
// alpha test, the buffer's triangles in one call, presented.
inline void drawDirectFrame(IDirect3DDevice9* device, IDirect3DTexture9* texture,
                            IDirect3DVertexBuffer9* buffer, UINT triangles, D3DCOLOR background) {
  if (FAILED(device->BeginScene())) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
  setDirectStates(device, texture, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
  device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles);
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The baseline's buffer and texture unbound and released.
inline void releaseDirect(IDirect3DDevice9* device, IDirect3DVertexBuffer9* buffer,
                          IDirect3DTexture9* texture) {
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetTexture(0, nullptr);
  buffer->Release();
  texture->Release();
}

}  // namespace kavrion::test
