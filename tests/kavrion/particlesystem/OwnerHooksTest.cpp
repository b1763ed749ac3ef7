// What the game's owners do with an emitter: an effect set up without a file that
// writes its particles itself, a stop that removes what is alive, the Alpha peak
// tuned at run time, and the renderer drawing the emitter's buffer.
#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "kavrion/video/render2d/Render2DFFP.h"

namespace kavrion::particlesystem::test {
namespace {

// Like the end-of-level fireworks: 594 particles living a day, placed by hand.
class HandPlaced : public Emitter {
 public:
  // Gives false when setUp fails or the burst does not fill all 594 places. The atlas is handed on
  // to setUp.
  bool start(video::TextureAtlas* frames) {
    if (!setUp(594, 86400.0f, frames, kEmitterBurst | kEmitterAdditive)) return false;
    setActive(true);
    // Names the base class, so the burst comes to life without the placing done by the override.
    Emitter::update(0.02f);
    return liveCount == 594;
  }
  void update(float dt) override {
    // Runs first, so that the loop sees the live list after births and deaths.
    Emitter::update(dt);
    for (uint32_t i = 0; i < liveCount; ++i) {
      Particle& p = *live[i];
      // The index goes into the colour below an opaque alpha, so a test can recognise each
      // particle by its vertices. At most 593, it never reaches the alpha byte.
      p.colour = 0xFF000000u | i;
      p.size = 32.0f;
      p.widthScale = p.heightScale = 1.0f;
      p.x = static_cast<float>(i);
      p.y = 2.0f * static_cast<float>(i);
    }
    Emitter::update(0.0f);  // the buffer takes what was written
  }
};

// Adds a renderer to the emitter fixture. Tests prepare an emitter, pass it to drawParticles and
// read the recorded draw calls and the blend states.
class OwnerHooksTest : public EmitterFixture {
 protected:
  void SetUp() override {
    // The base goes first here and last in TearDown, so the renderer lives wholly within the base
    // fixture's set-up.
    EmitterFixture::SetUp();
    video::setScreenSize(640, 480);
    renderer_ = new video::Render2DFFP();
    ASSERT_TRUE(renderer_->init());
    renderer_->setViewSize(640, 480);
    // Drops the calls made while setting up, so the tests see only their own.
    driver_->take();
  }
  void TearDown() override {
    // The renderer is given up through release, not delete.
    renderer_->release();
    EmitterFixture::TearDown();
  }
  video::TextureAtlas* oneImage() {
    return video::test::makeAtlas(video::test::solidTexture(8, 8, 0xFFFFFFFF, "particle"));
  }
  std::vector<std::string> draws() { return driver_->matching("drawPrimitives"); }

  video::Render2DFFP* renderer_ = nullptr;
};

// Follows the values from the owner's loop through the zero step into the buffer and on to the
// draw call.
TEST_F(OwnerHooksTest, ParticlesWrittenByTheOwnerReachTheVertices) {
  HandPlaced effect;
  ASSERT_TRUE(effect.start(oneImage()));
  EXPECT_EQ(effect.maxParticles, 594u);
  EXPECT_EQ(effect.maxLifetime, 86400.0f);
  EXPECT_EQ(effect.vertexBuffer->format.vertexCount, 6u * 594u);
  effect.update(0.02f);
  EXPECT_EQ(effect.getLiveCount(), 594u) << "a day's life: nobody dies";
  const Vertex* v = vertices(effect);
  // The first, a middle and the last particle, so a wrong stride or a short write would show.
  for (uint32_t i : {0u, 300u, 593u}) {
    const Vertex* quad = v + 6 * i;
    EXPECT_EQ(quad[0].colour, 0xFF000000u | i);
    // A size of 32 reaches 16 to each side. Vertex 0 is the corner with the smaller x and larger
    // y, and vertex 5 the opposite one.
    EXPECT_FLOAT_EQ(quad[0].x, static_cast<float>(i) - 16.0f);
    EXPECT_FLOAT_EQ(quad[0].y, 2.0f * static_cast<float>(i) + 16.0f);
    EXPECT_FLOAT_EQ(quad[5].x, static_cast<float>(i) + 16.0f);
    EXPECT_FLOAT_EQ(quad[5].y, 2.0f * static_cast<float>(i) - 16.0f);
  }
  renderer_->drawParticles(effect);
  // Two triangles for each of the 594 particles make 1188.
  EXPECT_EQ(draws(), std::vector<std::string>{"drawPrimitives 3 0 1188"});
  EXPECT_EQ(video::getRenderState(video::kDestinationBlend), video::kBlendOne);
}

// The update after the stop must not start the burst again, and with nobody alive there is no draw
// call at all, not one with a count of 0.
TEST_F(OwnerHooksTest, StopWithRemovalLeavesNothingDrawn) {
  HandPlaced effect;
  ASSERT_TRUE(effect.start(oneImage()));
  effect.stop();
  effect.update(0.02f);
  renderer_->drawParticles(effect);
  EXPECT_TRUE(draws().empty());
}

// Three of eight possible particles are alive, so six triangles are drawn and not sixteen. The
// additive flag changes the destination blend only; the source blend is the same for both.
TEST_F(OwnerHooksTest, RendererDrawsLiveParticlesBlendedByTheAdditiveFlag) {
  for (uint32_t flags : {0u, 0x20u}) {
    OpenEmitter emitter;
    ASSERT_TRUE(emitter.setUp(8, 10.0f, oneImage(), flags));
    for (int i = 0; i < 3; ++i) emitter.emit();
    emitter.update(0.0f);
    // Clears the record on each pass, so the list compared below holds one draw.
    driver_->take();
    renderer_->drawParticles(emitter);
    EXPECT_EQ(draws(), std::vector<std::string>{"drawPrimitives 3 0 6"});
    EXPECT_EQ(video::getRenderState(video::kDestinationBlend),
              flags ? video::kBlendOne : video::kBlendInverseSourceAlpha);
    EXPECT_EQ(video::getRenderState(video::kSourceBlend), video::kBlendSourceAlpha);
  }
}

// Three reasons to draw nothing: never set up, alive but without an atlas, and an atlas but nobody
// alive. The draws are checked once, after all three.
TEST_F(OwnerHooksTest, EmittersWithoutBufferAtlasOrParticlesDrawNothing) {
  Emitter empty;
  renderer_->drawParticles(empty);
  OpenEmitter bare;
  ASSERT_TRUE(bare.setUp(4, 10.0f, nullptr, 0));
  bare.emit();
  bare.update(0.0f);
  renderer_->drawParticles(bare);
  OpenEmitter idle;
  ASSERT_TRUE(idle.setUp(4, 10.0f, oneImage(), 0));
  idle.update(0.0f);
  renderer_->drawParticles(idle);
  EXPECT_TRUE(draws().empty());
}

TEST_F(OwnerHooksTest, AlphaPeakWrittenByTheOwnerChangesThePlateau) {
  Emitter smoke;
  ASSERT_TRUE(loadXml(smoke, emitterXml("maxparticles='4' maxlifetime='1'",
                                        "<controller type='1'/><controller type='8' "
                                        "peak='255' peaktime='0.5' peakduration='0.5'/>")));
  auto* alpha = static_cast<ParticleControllerAlpha*>(smoke.findController(kControllerAlpha));
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha, smoke.getController(1));
  // The same controller is changed between runs, so the peak must be read while updating and not
  // fixed at the load.
  for (uint32_t peak : {128u, 200u, 255u}) {
    alpha->peak = peak;
    // Removes the particles of the previous run, so that vertex 0 belongs to the one born next.
    smoke.stop();
    smoke.setActive(true);
    smoke.update(0.3f);  // the first particle is born and ages 0.3 s...
    smoke.update(0.4f);  // ...then 0.7 s: on the plateau
    // The alpha is the top byte of the colour.
    EXPECT_EQ(vertices(smoke)[0].colour >> 24, peak);
  }
}

// The start values are plain fields that emit reads when called, so an owner may scale them after
// the load. Both ends of each range are equal, which keeps the random draw from changing the size.
TEST_F(OwnerHooksTest, OwnersRescaleTheStartRanges) {
  Emitter fire;
  ASSERT_TRUE(loadXml(fire, emitterXml("maxparticles='4' maxlifetime='1' startspeedfrom='1' "
                                       "startspeedto='1' startradiusfrom='0.2' "
                                       "startradiusto='0.2' widthscale='1' heightscale='1'")));
  fire.startSpeedFrom *= 1.75f, fire.startSpeedTo *= 1.75f;
  fire.startRadiusFrom *= 1.75f, fire.startRadiusTo *= 1.75f;
  fire.x = 50.0f, fire.y = 60.0f;
  fire.emit();
  fire.update(0.0f);
  const Vertex* v = vertices(fire);
  // A radius of 0.2 becomes 20 on loading and 35 after the factor of 1.75, which is the full width
  // of the quad at scale 1.
  EXPECT_FLOAT_EQ(v[5].x - v[0].x, 35.0f);
}

}  // namespace
}  // namespace kavrion::particlesystem::test
