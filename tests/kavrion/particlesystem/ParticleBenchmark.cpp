// Frames per second of N particles a frame (emitters of 2,048) updated with a
// typical controller set and drawn through the 2D renderer's drawParticles,
// against the same N textured quads with the same blend written into one dynamic
// vertex buffer and drawn straight on the Direct3D 9Ex device, for N = 2,048,
// 8,192 and 32,768. Not a test: tools/bench runs it under Wine.
#include <d3d9.h>  // the direct baseline draws on the device itself

#include <cstdio>
#include <memory>
#include <vector>

#include "kavrion/core/MathUtils.h"
#include "kavrion/core/Random.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/DriverD3D9Base.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/windowsystem/Window.h"
#include "kavrion/windowsystem/WindowSystem.h"
#include "support/DirectDrawBench.h"
#include "support/Render2DTestAtlas.h"

namespace {

using namespace kavrion;
using kavrion::test::kScreenVertexFormat;
using kavrion::test::measureFrameRate;
using kavrion::test::ScreenVertex;

constexpr int32_t kWidth = 1366;
constexpr int32_t kHeight = 768;
constexpr uint32_t kPerEmitter = 2048;
constexpr int32_t kDot = 32;    // texture side
constexpr float kQuad = 16.0f;  // particle side
constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kBackground = 0xFF203040;

// The dot's texel: white, alpha falling off from the centre.
uint32_t dotTexel(int32_t x, int32_t y) {
  float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
  float d = 1.0f - (dx * dx + dy * dy) / (16.0f * 16.0f);
  uint32_t alpha = d > 0.0f ? static_cast<uint32_t>(d * 255.0f) : 0;
  return alpha << 24 | 0xFFFFFF;
}

// A screen full of particles that live long enough to stay for the whole run,
// each changed every frame by gravity, size, alpha, colour and rotation.
class BenchEmitter : public particlesystem::Emitter {
 public:
  bool start() {
    auto* texture = new video::SoftwareTexture(kDot, kDot, video::kFormatA8R8G8B8);
    texture->name = "dot";
    auto* texels = reinterpret_cast<uint32_t*>(texture->markAllDirty());
    for (int32_t y = 0; y < kDot; ++y) {
      for (int32_t x = 0; x < kDot; ++x) texels[y * kDot + x] = dotTexel(x, y);
    }
    if (!setUp(kPerEmitter, 1000.0f, video::test::makeAtlas(texture),
               particlesystem::kEmitterBurst)) {
      return false;
    }
    x = kWidth / 2.0f, y = kHeight / 2.0f, width = kWidth, height = kHeight;
    startDirAngle = math::kPi;
    startSpeedFrom = 10.0f, startSpeedTo = 30.0f, maxSpeed = 60.0f;
    startRadiusFrom = startRadiusTo = kQuad;
    auto* gravity = new particlesystem::ParticleControllerGravity();
    gravity->gravity = 0.05f;
    auto* sizer = new particlesystem::ParticleControllerSizer();
    sizer->birth = 0.8f;
    auto* alpha = new particlesystem::ParticleControllerAlpha();
    alpha->birth = 200;
    auto* colorer = new particlesystem::ParticleControllerColorer();
    colorer->birth = 0xFFFFE0A0u;
    addController(gravity);
    addController(sizer);
    addController(alpha);
    addController(colorer);
    addController(new particlesystem::ParticleControllerRotator());
    setActive(true);
    update(kStep);
    return getLiveCount() == kPerEmitter;
  }
};

double throughEmitters(uint32_t n) {
  video::IRender2D* renderer = video::getRenderer();
  renderer->setViewSize(kWidth, kHeight);
  std::vector<std::unique_ptr<BenchEmitter>> emitters;
  for (uint32_t i = 0; i < n / kPerEmitter; ++i) {
    emitters.push_back(std::make_unique<BenchEmitter>());
    if (!emitters.back()->start()) return 0.0;
  }
  return measureFrameRate([&] {
    for (auto& emitter : emitters) emitter->update(kStep);
    if (!video::beginScene()) return;
    uint32_t colour = kBackground;
    video::getDriver()->clear(video::kClearTarget, &colour, 1.0f, 0);
    renderer->drawRect(video::Rectangle{0, 0, 1, 1}, kBackground, true);  // sets the view
    for (auto& emitter : emitters) renderer->drawParticles(*emitter);
    video::endScene();
  });
}

struct Quad {
  float x, y, dx, dy;
};

// The same quads moved on the CPU and written whole every frame into one
// dynamic buffer, drawn with one call.
double direct(IDirect3DDevice9* device, uint32_t n) {
  IDirect3DTexture9* texture = kavrion::test::directTexture(device, kDot, dotTexel);
  IDirect3DVertexBuffer9* buffer = nullptr;
  UINT bytes = n * 6 * sizeof(ScreenVertex);
  if (!texture ||
      FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                        kScreenVertexFormat, D3DPOOL_DEFAULT, &buffer, nullptr))) {
    if (texture) texture->Release();
    return 0.0;
  }
  std::vector<Quad> quads(n);
  for (Quad& q : quads) {
    q.x = random::nextFloat() * kWidth, q.y = random::nextFloat() * kHeight;
    q.dx = random::nextFloat() * 40.0f - 20.0f, q.dy = random::nextFloat() * 40.0f - 20.0f;
  }
  double fps = measureFrameRate([&] {
    void* locked = nullptr;
    if (FAILED(buffer->Lock(0, bytes, &locked, D3DLOCK_DISCARD))) return;
    auto* v = static_cast<ScreenVertex*>(locked);
    for (Quad& q : quads) {
      q.x += q.dx * kStep, q.y += q.dy * kStep;
      float l = q.x - kQuad / 2 - 0.5f, t = q.y - kQuad / 2 - 0.5f;
      float r = l + kQuad, b = t + kQuad;
      const uint32_t c = 0xC8FFE0A0u;
      v[0] = {l, b, 0, 1, c, 0, 0}, v[1] = {l, t, 0, 1, c, 0, 1}, v[2] = {r, b, 0, 1, c, 1, 0};
      v[3] = v[2], v[4] = v[1], v[5] = {r, t, 0, 1, c, 1, 1};
      v += 6;
    }
    buffer->Unlock();
    // The particles' blend: alpha over the target, no culling, no alpha test.
    kavrion::test::drawDirectFrame(device, texture, buffer, 2 * n, kBackground);
  });
  kavrion::test::releaseDirect(device, buffer, texture);
  return fps;
}

}  // namespace

int main() {
  kavrion::test::BenchDisplay display;
  if (!display.open(kWidth, kHeight)) return 1;
  const auto& settings = display.settings;
  random::setSeed(7);
  std::printf("%10s %14s %14s %8s\n", "particles", "emitters fps", "direct fps", "ratio");
  for (uint32_t n : {2048u, 8192u, 32768u}) {
    if (!video::init(settings)) {
      std::printf("the video facade does not start: %s\n",
                  video::getLastError() ? video::getLastError() : "");
      return 1;
    }
    double emitters = throughEmitters(n);
    auto* d3d = dynamic_cast<video::DriverD3D9Base*>(video::getDriver());
    double baseline = d3d ? direct(d3d->getDevice(), n) : 0.0;
    std::printf("%10u %14.1f %14.1f %8.2f\n", n, emitters, baseline,
                baseline > 0.0 ? emitters / baseline : 0.0);
    std::fflush(stdout);
    video::shutdown();
  }
  return 0;
}
