// Particles drawn by the 2D renderer on the real Direct3D 9Ex device under Wine,
// read back from the back buffer: the additive and the alpha blend over a known
// background, and the background untouched away from every quad.
#include <d3d9.h>  // the device the capture reads

#include <string>

#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Render2D.h"
#include "support/D3D9Fixture.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::particlesystem::test {
namespace {

using video::test::Capture;

constexpr uint32_t kPlain = 0xFF80A0C0u;  // (128, 160, 192)
constexpr uint32_t kTexel = 0xFFC86432u;  // (200, 100, 50)

// One particle of 32 x 32 at (x, y) in the colour, over a solid texel.
class OneParticle : public Emitter {
 public:
  bool place(uint32_t newFlags, float px, float py, uint32_t colour) {
    if (!setUp(4, 10.0f, video::test::makeAtlas(video::test::solidTexture(32, 32, kTexel)),
               newFlags)) {
      return false;
    }
    emit();
    Particle& p = *live[0];
    p.x = px, p.y = py, p.size = 32.0f, p.colour = colour;
    p.widthScale = p.heightScale = 1.0f;
    update(0.0f);
    return true;
  }
};

class ParticlesD3D9Test : public video::test::D3D9Test {};

// Channels worked out by hand over (128, 160, 192) for texel (200, 100, 50) at
// vertex alpha 128: additive src x a + dst, alpha blend src x a + dst x (1 - a).
TEST_F(ParticlesD3D9Test, AdditiveAndAlphaBlendedParticlesOverAKnownBackground) {
  ASSERT_TRUE(video::init(settings_)) << (video::getLastError() ? video::getLastError() : "");
  video::IRender2D* renderer = video::getRenderer();
  ASSERT_NE(dynamic_cast<video::Render2D*>(renderer), nullptr);
  renderer->setViewSize(320, 240);
  OneParticle additive, blended, opaque;
  ASSERT_TRUE(additive.place(kEmitterAdditive, 60.0f, 60.0f, 0x80FFFFFFu));
  ASSERT_TRUE(blended.place(0, 160.0f, 60.0f, 0x80FFFFFFu));
  ASSERT_TRUE(opaque.place(0, 260.0f, 60.0f, 0xFFFFFFFFu));

  Capture capture;
  ASSERT_TRUE(video::beginScene());
  uint32_t background = kPlain;
  video::getDriver()->clear(video::kClearTarget, &background, 1.0f, 0);
  // The particles use the view that the other operations set.
  renderer->drawRect(video::Rectangle{0, 0, 1, 1}, kPlain, true);
  renderer->drawParticles(additive);
  renderer->drawParticles(blended);
  renderer->drawParticles(opaque);
  ASSERT_TRUE(video::test::captureBackBuffer(device(), capture));
  video::endScene();
  capture.writePng(std::string(ORVU_TEST_BINARY_DIR) + "/particles_blend.png");

  const struct {
    const char* what;
    int32_t x, y;
    uint32_t colour;
  } probes[] = {
      {"additive", 60, 60, 0xFFE4D2D9},       {"additive edge", 46, 46, 0xFFE4D2D9},
      {"alpha blended", 160, 60, 0xFFA48279}, {"opaque", 260, 60, kTexel},
      {"beside the quads", 60, 120, kPlain},  {"far corner", 310, 230, kPlain},
      {"left of the first", 40, 60, kPlain},
  };
  for (const auto& p : probes) {
    uint32_t got = capture.at(p.x, p.y);
    EXPECT_TRUE(video::test::sameColour(got, p.colour, 3))
        << p.what << " at " << p.x << "," << p.y << ": " << std::hex << got << " instead of "
        << p.colour;
  }
}

}  // namespace
}  // namespace kavrion::particlesystem::test
