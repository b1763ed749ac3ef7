#pragma once
// A real device (Direct3D or OpenGL) on a window of the engine's class, for the
// tests that run under Wine: the facade started over a chosen driver, the
// reference scene and its expected pixels, the same for every driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/video/IDriver.h"
#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/BackBufferCapture.h"
#include "kavrion/video/d3d9/DriverD3D9Base.h"
#include "kavrion/video/render2d/Camera.h"
#include "kavrion/windowsystem/Window.h"
#include "support/StandardVertex.h"

namespace kavrion::video::test {

constexpr uint32_t kBackground = 0xFF203040;

// Two triangles (six vertices) of one colour over the rectangle.
void writeQuad(StandardVertex* out, float left, float top, float right, float bottom,
               uint32_t colour, float u0, float v0, float u1, float v1);

// Inside a scene: clears to kBackground, then a camera of one unit per pixel over
// width x height and unlit, uncut, alpha-blended drawing with one modulated stage.
void startBlendedFrame(int32_t width, int32_t height);

// Two quads over a cleared background: one from a vertex buffer with a 2 x 2
// texture (red, green, blue, half-transparent white), one indexed with a
// half-transparent vertex colour over the red texel.
class ReferenceScene {
 public:
  ReferenceScene();
  ~ReferenceScene();
  // Registers the texture and buffers with the started facade.
  bool add();
  // One frame; captures the back buffer before presenting. False when the frame
  // was skipped or the capture failed.
  bool draw(Capture& capture);

  SoftwareTexture* texture;
  VertexBuffer* quad;
  VertexBuffer* indexedQuad;
  IndexBuffer* indices;
};

struct ExpectedPixel {
  int32_t x, y;
  uint32_t colour;
};
// The reference scene's pixels on a 320 x 240 back buffer.
extern const ExpectedPixel kScenePixels[7];
void expectScene(const Capture& capture);

class D3D9Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The facade over a driver constructed here; false when it does not start.
  bool startWith(IDriver* driver);
  // The facade over a driver of the device table: "d3d9ex", "d3d9" or "opengl"
  // (the OpenGL factory's rung).
  bool startNamed(const std::string& label);
  DriverD3D9Base* driver() const { return dynamic_cast<DriverD3D9Base*>(getDriver()); }
  IDirect3DDevice9* device() const { return driver() ? driver()->getDevice() : nullptr; }
  // Resizes the client and lets the window take the new size.
  void place(int32_t width, int32_t height);
  // The scene drawn on a client of that size: all its pixels at 320 x 240, its
  // red texel at any other size. A non-empty png path keeps the capture.
  void expectSceneAt(ReferenceScene& scene, int32_t width, int32_t height,
                     const std::string& png = std::string());

  windowsystem::Window window_;
  Settings settings_;
};

}  // namespace kavrion::video::test
