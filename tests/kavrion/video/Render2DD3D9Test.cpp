// The 2D renderer on the real devices under Wine, one table over the drivers
// (Direct3D 9Ex with the shader-model renderer, the OpenGL factory's rung with the
// fixed-function one): sprites and quads in every blend mode, a clipped sprite, a
// sector and a flat rectangle over a known background, read back from the back
// buffer.
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/MathUtils.h"
#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Render2D.h"
#include "kavrion/video/render2d/Render2DFFP.h"
#include "kavrion/video/render2d/Sprite.h"
#include "support/D3D9Fixture.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::video::test {
namespace {

constexpr uint32_t kPlain = 0xFF80A0C0u;  // the cleared background (128, 160, 192)
constexpr uint32_t kTexel = 0xFFC86432u;  // (200, 100, 50)
constexpr uint32_t kHalfTexel = 0x80C86432u;

struct Probe {
  const char* what;
  int32_t x, y;
  uint32_t colour;
};

const DriverCandidate kOpenGLOnly[] = {{"opengl", createOpenGLDriver}};

class Render2DD3D9Test : public D3D9Test, public ::testing::WithParamInterface<std::string> {
 protected:
  bool isOpenGL() const { return GetParam() == "opengl"; }
  // The facade's start with its renderer, through the factory's candidate.
  bool startFacade() {
    if (isOpenGL()) setDriverCandidates(kOpenGLOnly, 1);
    bool started = init(settings_);
    setDriverCandidates(nullptr, 0);
    return started;
  }
  // A 32 x 32 sprite of one texel colour at (x, y).
  Sprite* addSprite(uint32_t texel, int32_t x, int32_t y, int32_t mode, uint8_t alpha) {
    auto* sprite = new Sprite(makeAtlas(solidTexture(32, 32, texel, "probe")));
    sprite->positionX = x, sprite->positionY = y;
    sprite->blendMode = mode;
    sprite->alpha = alpha;
    sprites_.emplace_back(sprite);
    return sprite;
  }
  Quad* addQuad(int32_t x, int32_t y, int32_t mode) {
    auto* quad = new Quad(makeAtlas(solidTexture(32, 32, kHalfTexel, "probe")));
    for (QuadVertex& corner : quad->corners) corner.x += x, corner.y += y, corner.colour = 0x80FFFFFF;
    quad->blendMode = mode;
    quads_.emplace_back(quad);
    return quad;
  }
  void TearDown() override {
    sprites_.clear();
    quads_.clear();
    D3D9Test::TearDown();
  }

  std::vector<std::unique_ptr<Sprite>> sprites_;
  std::vector<std::unique_ptr<Quad>> quads_;
};

// Channels rounded from (source x factor) op (destination x factor) over kPlain
// = (128, 160, 192): worked out by hand for texel (200, 100, 50) and alpha 128/255.
TEST_P(Render2DD3D9Test, BlendModesOverAKnownBackground) {
  ASSERT_TRUE(startFacade()) << (getLastError() ? getLastError() : "");
  IRender2D* renderer = getRenderer();
  if (isOpenGL()) {
    ASSERT_NE(dynamic_cast<Render2DFFP*>(renderer), nullptr);
  } else {
    ASSERT_NE(dynamic_cast<Render2D*>(renderer), nullptr);
  }
  renderer->setViewSize(320, 240);

  const int32_t modes[5] = {kBlendModeNormal, kBlendModeMultiply, kBlendModeAdditive,
                            kBlendModeSubtractive, kBlendModeScreen};
  for (int i = 0; i < 5; ++i) addSprite(kTexel, 8 + 38 * i, 20, modes[i], 128);
  addSprite(kHalfTexel, 198, 20, kBlendModeOpaque, 255);
  addSprite(kHalfTexel, 236, 20, kBlendModeOpaque, 128);
  addSprite(kHalfTexel, 274, 20, kBlendModeVertexColour, 255)->colour = 0xFF00FF00;
  const int32_t quadModes[6] = {0, 1, 2, 3, 4, 16};
  for (int i = 0; i < 6; ++i) addQuad(8 + 38 * i, 80, quadModes[i]);
  Sprite* clipped = addSprite(kTexel, 8, 140, kBlendModeNormal, 255);
  Sprite* sector = addSprite(kTexel, 60, 140, kBlendModeNormal, 255);

  Capture capture;
  ASSERT_TRUE(beginScene());
  uint32_t background = kPlain;
  getDriver()->clear(kClearTarget, &background, 1.0f, 0);
  for (size_t i = 0; i < 8; ++i) renderer->drawSprite(*sprites_[i]);
  for (const auto& quad : quads_) renderer->drawQuad(*quad);
  Rectangle leftHalf = {0, 0, 16, 32};
  renderer->drawSprite(*clipped, &leftHalf);
  renderer->drawSpriteSector(*sector, 0.0f, math::kPi / 2);
  renderer->drawRect(Rectangle{120, 140, 152, 172}, 0xFF10E0F0, true);
  renderer->drawRect(Rectangle{160, 140, 192, 172}, 0x80000000, true);
  ASSERT_TRUE(captureBackBuffer(capture));
  endScene();
  capture.writePng(std::string(ORVU_TEST_BINARY_DIR) + "/render2d_blend_modes_" + GetParam() + ".png");

  const Probe probes[] = {
      {"sprite normal", 24, 36, 0xFFA48279},      {"sprite multiply", 62, 36, 0xFF726F73},
      {"sprite additive", 100, 36, 0xFFE4D2D9},   {"sprite subtractive", 138, 36, 0xFF1C6EA7},
      {"sprite screen", 176, 36, 0xFFB2B3C6},     {"sprite opaque 255", 214, 36, 0xFFC86432},
      {"sprite opaque 128", 252, 36, 0xFFA48279}, {"sprite vertex colour", 290, 36, 0xFF40D060},
      {"quad normal", 24, 96, 0xFF92919C},        {"quad multiply", 62, 96, 0xFF9297A3},
      {"quad additive", 100, 96, 0xFFB2B9CD},     {"quad subtractive", 138, 96, 0xFF92919C},
      {"quad screen", 176, 96, 0xFF92919C},       {"quad opaque", 214, 96, 0xFFA48279},
      {"clip kept", 14, 156, kTexel},             {"clip cut", 34, 156, kPlain},
      {"sector swept", 84, 148, kTexel},          {"sector before start", 68, 148, kPlain},
      {"sector after end", 84, 164, kPlain},      {"flat rectangle", 136, 156, 0xFF10E0F0},
      {"half black rectangle", 176, 156, 0xFF405060}, {"beside everything", 310, 230, kPlain},
  };
  for (const Probe& p : probes) {
    uint32_t got = capture.at(p.x, p.y);
    EXPECT_TRUE(sameColour(got, p.colour, 3))
        << p.what << " at " << p.x << "," << p.y << ": " << std::hex << got << " instead of "
        << p.colour;
  }
}

// A sprite's edges land where the view puts them: on Direct3D logical x covers
// target pixels from (x - 0.5) x scale, so on a target twice the view's size the
// texel offset moves every edge one pixel left and up; OpenGL has no offset.
TEST_P(Render2DD3D9Test, SpriteEdgesLandOnTheirPixels) {
  struct Case {
    int32_t width, height;
    int32_t left, right, top, bottom;  // first and last pixel covered
  } cases[] = {{320, 240, 100, 131, 50, 81}, {640, 480, 199, 262, 99, 162}};
  for (Case c : cases) {
    if (isOpenGL() && c.width == 640) c = {640, 480, 200, 263, 100, 163};
    place(c.width, c.height);
    ASSERT_TRUE(startFacade());
    IRender2D* renderer = getRenderer();
    renderer->setViewSize(320, 240);
    Sprite* sprite = addSprite(kTexel, 100, 50, kBlendModeNormal, 255);
    Capture capture;
    ASSERT_TRUE(beginScene());
    uint32_t background = kPlain;
    getDriver()->clear(kClearTarget, &background, 1.0f, 0);
    renderer->drawSprite(*sprite);
    ASSERT_TRUE(captureBackBuffer(capture));
    endScene();
    ASSERT_EQ(capture.width, c.width);
    int32_t midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    const Probe probes[] = {{"left edge", c.left, midY, kTexel},
                            {"left of it", c.left - 1, midY, kPlain},
                            {"right edge", c.right, midY, kTexel},
                            {"right of it", c.right + 1, midY, kPlain},
                            {"top edge", midX, c.top, kTexel},
                            {"above it", midX, c.top - 1, kPlain},
                            {"bottom edge", midX, c.bottom, kTexel},
                            {"below it", midX, c.bottom + 1, kPlain}};
    for (const Probe& p : probes) {
      EXPECT_TRUE(sameColour(capture.at(p.x, p.y), p.colour, 2))
          << c.width << ": " << p.what << " " << std::hex << capture.at(p.x, p.y);
    }
    sprites_.clear();
    shutdown();
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Render2DD3D9Test, ::testing::Values("d3d9ex", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace kavrion::video::test
