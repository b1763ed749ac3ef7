// Frames per second of N textured sprites a frame drawn through the 2D renderer,
// against the same N quads drawn straight on the device with pre-transformed
// vertices (one draw call each, states set once a frame), for N = 1,000, 5,000
// and 20,000. By default the facade's own driver choice (Direct3D 9Ex here) with
// Direct3D draws beside it; "--driver opengl" starts the OpenGL factory's driver
// and draws the baseline with GL client arrays. Not a test: tools/bench runs it
// under Wine.
#include <d3d9.h>  // the direct baseline draws on the device itself

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/DriverD3D9Base.h"
#include "kavrion/video/opengl/DriverOpenGL11.h"
#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/GLFunctions.h"
#include "kavrion/video/render2d/Render2DFFP.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/windowsystem/Window.h"
#include "kavrion/windowsystem/WindowSystem.h"
#include "support/DirectDrawBench.h"
#include "support/Render2DTestAtlas.h"

namespace {

using namespace kavrion;
using namespace kavrion::video;
using kavrion::test::measureFrameRate;
using kavrion::test::ScreenVertex;

constexpr int32_t kWidth = 1366;
constexpr int32_t kHeight = 768;
constexpr int32_t kCell = 32;       // sprite size
constexpr uint32_t kBackground = 0xFF203040;

struct Placement {
  int32_t x, y;
  uint32_t image;
};

// Each 32 x 32 cell its own shade; the atlas and the direct texture alike.
uint32_t benchTexel(int32_t x, int32_t y) {
  uint32_t cell = static_cast<uint32_t>(y / kCell * 4 + x / kCell);
  return 0xC0000000u | (cell * 0x0F0A05u + 0x304050u);
}

// Sixteen 32 x 32 images of a 128 x 128 texture, each its own shade.
TextureAtlas* benchAtlas() {
  auto* texture = new SoftwareTexture(128, 128, kFormatA8R8G8B8);
  texture->name = "bench";
  auto* texels = reinterpret_cast<uint32_t*>(texture->markAllDirty());
  for (int32_t y = 0; y < 128; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      texels[y * 128 + x] = benchTexel(x, y);
    }
  }
  std::string xml = "<texture_atlas version='1'>";
  for (int i = 0; i < 16; ++i) {
    xml += "<image x='" + std::to_string(i % 4 * kCell) + "' y='" + std::to_string(i / 4 * kCell) +
           "' width='32' height='32'/>";
  }
  return video::test::makeAtlas(texture, xml + "</texture_atlas>");
}

std::vector<Placement> placements(uint32_t n) {
  std::vector<Placement> out(n);
  uint32_t seed = 12345;
  for (Placement& p : out) {
    seed = seed * 214013u + 2531011u;
    p.x = static_cast<int32_t>((seed >> 16) % (kWidth - kCell));
    seed = seed * 214013u + 2531011u;
    p.y = static_cast<int32_t>((seed >> 16) % (kHeight - kCell));
    p.image = (seed >> 8) % 16;
  }
  return out;
}

double throughRenderer(const std::vector<Placement>& at) {
  IRender2D* renderer = getRenderer();
  renderer->setViewSize(kWidth, kHeight);
  // One sprite placed anew before each draw: the sprites share one texture, as
  // the images of one atlas do, without N copies of it.
  Sprite sprite(benchAtlas());
  return measureFrameRate([&] {
    if (!beginScene()) return;
    uint32_t colour = kBackground;
    getDriver()->clear(kClearTarget, &colour, 1.0f, 0);
    for (const Placement& p : at) {
      sprite.setAtlasFrame(0, p.image);
      sprite.positionX = p.x, sprite.positionY = p.y;
      renderer->drawSprite(sprite);
    }
    endScene();
  });
}

double direct(IDirect3DDevice9* device, const std::vector<Placement>& at) {
  IDirect3DTexture9* texture = kavrion::test::directTexture(device, 128, benchTexel);
  if (!texture) return 0.0;
  double fps = measureFrameRate([&] {
    if (FAILED(device->BeginScene())) return;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    kavrion::test::setDirectStates(device, texture, D3DCULL_CCW);
    for (const Placement& p : at) {
      float left = static_cast<float>(p.x) - 0.5f, top = static_cast<float>(p.y) - 0.5f;
      float u = static_cast<float>(p.image % 4) * 0.25f, v = static_cast<float>(p.image / 4) * 0.25f;
      const ScreenVertex quad[4] = {{left, top, 0, 1, 0xFFFFFFFF, u, v},
                                    {left + kCell, top, 0, 1, 0xFFFFFFFF, u + 0.25f, v},
                                    {left, top + kCell, 0, 1, 0xFFFFFFFF, u, v + 0.25f},
                                    {left + kCell, top + kCell, 0, 1, 0xFFFFFFFF, u + 0.25f, v + 0.25f}};
      device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  });
  device->SetTexture(0, nullptr);
  texture->Release();
  return fps;
}

// The OpenGL baseline: the same texels and quads, one glDrawArrays of a
// four-vertex strip per quad from client arrays, the projection and states set
// once a frame.
uint32_t directGLTexture() {
  std::vector<uint32_t> texels(128 * 128);
  for (int32_t y = 0; y < 128; ++y) {
    for (int32_t x = 0; x < 128; ++x) texels[static_cast<size_t>(y) * 128 + x] = benchTexel(x, y);
  }
  GLuint name = 0;
  gl.glGenTextures(1, &name);
  gl.glBindTexture(GL_TEXTURE_2D, name);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  texels.data());
  return name;
}

void setDirectGLStates(GLuint texture) {
  const GLfloat pixels[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0,
                              0,             0, 1, 0, -1, 1,               0, 1};
  gl.glViewport(0, 0, kWidth, kHeight);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadMatrixf(pixels);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glDisable(GL_LIGHTING);
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDisable(GL_CULL_FACE);
  gl.glEnable(GL_BLEND);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.glEnable(GL_TEXTURE_2D);
  gl.glBindTexture(GL_TEXTURE_2D, texture);
  gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  const GLubyte white[4] = {255, 255, 255, 255};
  gl.glColor4ubv(white);
}

double directGL(const std::vector<Placement>& at) {
  GLuint texture = directGLTexture();
  struct Corner {
    GLfloat x, y, u, v;
  };
  std::vector<Corner> corners(at.size() * 4);
  double fps = measureFrameRate([&] {
    gl.glClearColor(0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    setDirectGLStates(texture);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (size_t i = 0; i < at.size(); ++i) {
      const Placement& p = at[i];
      float left = static_cast<float>(p.x), top = static_cast<float>(p.y);
      float u = static_cast<float>(p.image % 4) * 0.25f, v = static_cast<float>(p.image / 4) * 0.25f;
      Corner* quad = &corners[i * 4];
      quad[0] = {left, top, u, v};
      quad[1] = {left + kCell, top, u + 0.25f, v};
      quad[2] = {left, top + kCell, u, v + 0.25f};
      quad[3] = {left + kCell, top + kCell, u + 0.25f, v + 0.25f};
      gl.glVertexPointer(2, GL_FLOAT, sizeof(Corner), &quad[0].x);
      gl.glTexCoordPointer(2, GL_FLOAT, sizeof(Corner), &quad[0].u);
      gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glFlush();
    SwapBuffers(static_cast<HDC>(getGLDeviceContext()));
  });
  gl.glDeleteTextures(1, &texture);
  return fps;
}

const DriverCandidate kOpenGLOnly[] = {{"opengl", createOpenGLDriver}};

}  // namespace

int main(int argc, char** argv) {
  kavrion::test::BenchDisplay display;
  if (!display.open(kWidth, kHeight)) return 1;
  const auto& settings = display.settings;
  bool openGL = argc == 3 && std::strcmp(argv[1], "--driver") == 0 && std::strcmp(argv[2], "opengl") == 0;
  if (argc > 1 && !openGL) {
    std::printf("usage: %s [--driver opengl]\n", argv[0]);
    return 2;
  }
  if (openGL) setDriverCandidates(kOpenGLOnly, 1);
  std::printf("driver: %s\n", openGL ? "the OpenGL factory's" : "the facade's choice");
  std::printf("%8s %14s %14s %8s\n", "sprites", "renderer fps", "direct fps", "ratio");
  for (uint32_t n : {1000u, 5000u, 20000u}) {
    if (!init(settings)) {
      std::printf("the video facade does not start: %s\n", getLastError() ? getLastError() : "");
      return 1;
    }
    std::vector<Placement> at = placements(n);
    double renderer = throughRenderer(at);
    auto* d3d = dynamic_cast<DriverD3D9Base*>(getDriver());
    bool onGL = dynamic_cast<DriverOpenGL11*>(getDriver()) != nullptr;
    double baseline = d3d ? direct(d3d->getDevice(), at) : onGL ? directGL(at) : 0.0;
    std::printf("%8u %14.1f %14.1f %8.2f\n", n, renderer, baseline,
                baseline > 0.0 ? renderer / baseline : 0.0);
    std::fflush(stdout);
    shutdown();
  }
  setDriverCandidates(nullptr, 0);
  return 0;
}
