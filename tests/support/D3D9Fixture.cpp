// The real-device fixture and the reference scene.
#include "support/D3D9Fixture.h"

#include <cstring>

#include "kavrion/video/Matrix4.h"
#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"
#include "kavrion/video/d3d9/DriverD3D9Win32.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace kavrion::video::test {

namespace {

void reportNothing(const char*, const char*) {}

// Eye and target share x and y, so the view looks straight along z at the middle of the screen:
// for 320 x 240 both stand at (160, 120). The halves are integer divisions, so an odd width of 321
// also gives 160.
void setPixelCamera(int32_t width, int32_t height) {
  Camera camera;
  camera.zNear = 0.0f;
  camera.zFar = 1.0f;
  camera.width = static_cast<uint32_t>(width);
  camera.height = static_cast<uint32_t>(height);
  camera.eye.x = camera.target.x = static_cast<float>(width / 2);
  camera.eye.y = camera.target.y = static_cast<float>(height / 2);
  camera.eye.z = 0.0f;
  camera.target.z = 1.0f;
  camera.update();
  setTransform(kTransformView, camera.view);
  setTransform(kTransformProjection, camera.projection);
  resetTransform(kTransformWorld);
}

}  // namespace

// Needs room for six vertices at out. They come as top left, top right, bottom right, then top
// left, bottom right, bottom left, so elements 3 and 4 repeat 0 and 2 along the shared diagonal.
void writeQuad(StandardVertex* out, float left, float top, float right, float bottom,
               uint32_t colour, float u0, float v0, float u1, float v1) {
  const StandardVertex corners[4] = {{left, top, 0, colour, u0, v0},
                                  {right, top, 0, colour, u1, v0},
                                  {right, bottom, 0, colour, u1, v1},
                                  {left, bottom, 0, colour, u0, v1}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) out[i] = corners[order[i]];
}

void startBlendedFrame(int32_t width, int32_t height) {
  uint32_t colour = kBackground;
  getDriver()->clear(kClearTarget, &colour, 1.0f, 0);
  setPixelCamera(width, height);
  setRenderState(kDepthTest, 0);
  setRenderState(kLighting, 0);
  setRenderState(kCullModeState, kCullNone);
  setRenderState(kAlphaBlending, 1);
  // Source times alpha plus target times one minus alpha: white at alpha 0x80 over the
  // background's red 0x20 gives 128 + 32 * 127 / 255, about 144, the 0x90 in kScenePixels.
  setRenderState(kSourceBlend, kBlendSourceAlpha);
  setRenderState(kDestinationBlend, kBlendInverseSourceAlpha);
  setBaseStageOperation(kStageModulate);
  disableStage(1);
}

// Half-transparent white and red over the background, rounded as the blend does.
const ExpectedPixel kScenePixels[7] = {
    {5, 5, kBackground},      {160, 120, kBackground}, {50, 60, 0xFFFF0000},
    {110, 60, 0xFF00FF00},    {50, 180, 0xFF0000FF},   {110, 180, 0xFF9098A0},
    {240, 120, 0xFF901820}};

// A wrong size ends the check before any pixel is read. The hex format set in the message also
// applies to the expected colour after it.
void expectScene(const Capture& capture) {
  ASSERT_EQ(capture.width, 320);
  ASSERT_EQ(capture.height, 240);
  for (const ExpectedPixel& p : kScenePixels) {
    uint32_t got = capture.at(p.x, p.y);
    EXPECT_TRUE(sameColour(got, p.colour, 2))
        << p.x << "," << p.y << ": " << std::hex << got << " instead of " << p.colour;
  }
}

ReferenceScene::ReferenceScene()
    : texture(new SoftwareTexture(2, 2, kFormatA8R8G8B8)),
      quad(new VertexBuffer(6, false)),
      indexedQuad(new VertexBuffer(4, true)),
      indices(new IndexBuffer(6)) {
  texture->name = "reference";
  // Point filtering keeps each texel a flat block of 60 x 100 pixels on the first quad, so a pixel
  // inside a block shows one unmixed colour.
  texture->magFilter = texture->minFilter = kFilterPoint;
  const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
  std::memcpy(texture->markAllDirty(), texels, sizeof texels);

  auto* a = reinterpret_cast<StandardVertex*>(quad->lock(6));
  writeQuad(a, 20, 20, 140, 220, 0xFFFFFFFF, 0, 0, 1, 1);
  quad->unlock();

  StandardVertex six[6];
  // All corners share the texture coordinate 0.25, the centre of the red texel, so only the vertex
  // alpha makes this quad half transparent.
  writeQuad(six, 180, 20, 300, 220, 0x80FFFFFF, 0.25f, 0.25f, 0.25f, 0.25f);
  auto* b = reinterpret_cast<StandardVertex*>(indexedQuad->lock(4));
  // The four distinct corners of the six; six[5] is the bottom left one. The indices below rebuild
  // both triangles from them.
  b[0] = six[0], b[1] = six[1], b[2] = six[2], b[3] = six[5];
  indexedQuad->unlock();
  const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(indices->lock(6), order, sizeof order);
  indices->unlock();
}

// Registrations are undone only while a driver exists, but the scene's own references are released
// in either case, after the removal.
ReferenceScene::~ReferenceScene() {
  if (getDriver()) {
    removeTexture(texture);
    removeVertexBuffer(quad);
    removeVertexBuffer(indexedQuad);
    getDriver()->removeIndexBuffer(indices);
  }
  texture->release();
  quad->release();
  indexedQuad->release();
  indices->release();
}

// Stops at the first object refused; those after it are not tried.
bool ReferenceScene::add() {
  return addTexture(texture) && addVertexBuffer(quad) && addVertexBuffer(indexedQuad) &&
         addIndexBuffer(indices);
}

bool ReferenceScene::draw(Capture& capture) {
  if (!beginScene()) return false;
  int32_t width = 0, height = 0;
  // Asked anew each frame, so the camera follows a resized window and the quads keep their pixel
  // positions.
  getScreenSize(width, height);
  startBlendedFrame(width, height);
  setTextures(texture, nullptr);
  setVertexBuffer(quad);
  drawTriangles(2);
  setVertexBuffer(indexedQuad);
  setIndexBuffer(indices);
  drawIndexedTriangles(4, 2);
  // The result is held until endScene() has run, so a failed capture still closes the scene.
  bool captured = captureBackBuffer(capture);
  endScene();
  return captured;
}

// Starts no driver: a test calls startWith() or startNamed() afterwards, and both use the settings
// filled here, which point at window_.
void D3D9Test::SetUp() {
  ASSERT_TRUE(windowsystem::startWindowSystem());
  ASSERT_TRUE(window_.create(0, 0, 320, 240, windowsystem::kStylePopupToo));
  window_.show(windowsystem::kShowNormal);
  windowsystem::pumpMessages();
  settings_.colourBits = 32;
  settings_.depthBits = 16;
  settings_.vsync = 0;
  settings_.window = &window_;
  setErrorReporter(reportNothing);
}

// The driver goes down before its window, and the silent reporter stays until the end.
void D3D9Test::TearDown() {
  shutdown();
  window_.destroyWindow();
  windowsystem::stopWindowSystem();
  setErrorReporter(nullptr);
}

bool D3D9Test::startWith(IDriver* driver) { return startDriverWith(driver, settings_); }

bool D3D9Test::startNamed(const std::string& label) {
  if (label == "d3d9ex") return startWith(new DriverD3D9ExWin32());
  if (label == "d3d9") return startWith(new DriverD3D9Win32());
  if (label == "opengl") return startWith(createOpenGLDriver(settings_));
  return false;
}

void D3D9Test::place(int32_t width, int32_t height) {
  window_.setPlacement(0, 0, width, height);
  windowsystem::pumpMessages();
}

// The picture is written before the pixel checks, so a mismatch still leaves it to look at. The
// full table holds only for 320 x 240; other sizes must still contain pixel (50, 60).
void D3D9Test::expectSceneAt(ReferenceScene& scene, int32_t width, int32_t height,
                             const std::string& png) {
  place(width, height);
  Capture capture;
  ASSERT_TRUE(scene.draw(capture));
  if (!png.empty()) capture.writePng(png);
  if (width == 320 && height == 240) {
    expectScene(capture);
    return;
  }
  EXPECT_EQ(capture.width, width);
  EXPECT_EQ(capture.height, height);
  EXPECT_TRUE(sameColour(capture.at(50, 60), 0xFFFF0000, 2));
}

}  // namespace kavrion::video::test
