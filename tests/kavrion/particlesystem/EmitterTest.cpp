// Emission, ageing and the vertex buffer of an emitter, with the generator seeded.
#include <cmath>
#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/video/render2d/Render2DFFP.h"

namespace kavrion::particlesystem::test {
namespace {

// These tests give an emitter known values, by an XML string or by setUp, then drive it with
// chosen time steps or direct calls to emit and read back the live count, the particles or the
// vertices. Emission needs setActive(true) and then update; emit adds a particle without either. A
// zero step is used to write particles to the vertex buffer without ageing them. The expected
// counts follow from the interval, which is the lifetime divided by the maximum plus one.
class EmitterTest : public EmitterFixture {};

// The lifetime of 1.1 s over 10 + 1 gives an interval of 0.1 s. A step of 0.25 s therefore emits
// two and leaves 0.05 s in the timer for the next update.
TEST_F(EmitterTest, EmitsOnePerIntervalAndKeepsTheRemainder) {
  Emitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='10' maxlifetime='1.1'")));
  EXPECT_NEAR(emitter.getEmitInterval(), 0.1f, 1e-6f);
  emitter.setActive(true);
  emitter.update(0.25f);
  EXPECT_EQ(emitter.getLiveCount(), 2u);
  EXPECT_NEAR(emitter.getEmitTimer(), 0.05f, 1e-6f);
}

// A burst fills every place in one update and then switches the emitter off by itself.
TEST_F(EmitterTest, BurstFillsOnceUntilSwitchedOnAnew) {
  Emitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='4' maxlifetime='1' flags='1'")));
  emitter.setActive(true);
  emitter.update(0.1f);
  EXPECT_EQ(emitter.getLiveCount(), 4u);
  EXPECT_FALSE(emitter.isActive());
  // Longer than the lifetime of 1 s, so all four die in this step.
  emitter.update(2.0f);
  EXPECT_EQ(emitter.getLiveCount(), 0u);
  // Free places alone must not start another burst; only setActive does.
  emitter.update(0.1f);
  EXPECT_EQ(emitter.getLiveCount(), 0u);
  emitter.setActive(true);
  emitter.update(0.1f);
  EXPECT_EQ(emitter.getLiveCount(), 4u);
}

// Quarter steps are exact in binary, so eight of them add up to exactly 2 s with no rounding. The
// emitter is still on at that limit and goes off with the ninth step.
TEST_F(EmitterTest, SelfStopEndsEmissionAfterTwoLifetimesAndTheLastDieOneLifeLater) {
  Emitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='10' maxlifetime='1' flags='0x100'")));
  emitter.setActive(true);
  for (int i = 0; i < 8; ++i) emitter.update(0.25f);  // exactly 2 s: still on
  EXPECT_TRUE(emitter.isActive());
  emitter.update(0.25f);
  EXPECT_FALSE(emitter.isActive());
  uint32_t live = emitter.getLiveCount();
  EXPECT_GT(live, 0u);
  // Four more quarter steps make one whole lifetime, enough for the youngest particle to die. The
  // count may only fall on the way.
  for (int i = 0; i < 4; ++i) {
    emitter.update(0.25f);
    EXPECT_LE(emitter.getLiveCount(), live) << "no emission after the stop";
    live = emitter.getLiveCount();
  }
  EXPECT_EQ(live, 0u);
}

// The file's start speed of 10 becomes 1000 pixels per second and its maximum of 0.5 becomes 50.
// Without the cut a step of 0.1 s would move the particle 100 pixels instead of 5.
TEST_F(EmitterTest, StepLongerThanTheMaximumSpeedIsCut) {
  struct Case {
    float angle;
    // Angle 0 points up, which is negative y, and a quarter turn points right.
    float dx, dy;  // the expected move in 0.1 s at 50 pixels per second
  } cases[] = {{0.0f, 0.0f, -5.0f}, {math::kHalfPi, 5.0f, 0.0f}};
  for (const Case& c : cases) {
    OpenEmitter emitter;
    ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='1' maxlifetime='10' maxspeed='0.5' "
                                            "startspeedfrom='10' startspeedto='10'")));
    emitter.angle = c.angle;
    emitter.setActive(true);
    // Long enough for one birth but not for a second, which would need 10 s.
    emitter.update(6.0f);  // the interval is 5 s
    ASSERT_EQ(emitter.getLiveCount(), 1u);
    // The start is noted after the birth, so only the move of the next step is measured.
    float x = emitter.particle(0).x, y = emitter.particle(0).y;
    emitter.update(0.1f);
    EXPECT_NEAR(emitter.particle(0).x - x, c.dx, 1e-3f) << c.angle;
    EXPECT_NEAR(emitter.particle(0).y - y, c.dy, 1e-3f) << c.angle;
  }
}

// The interval is 1/11 s, so 0.35 s gives three particles, and these fill 18 vertices.
TEST_F(EmitterTest, ZeroStepRewritesTheBufferWithoutAgeing) {
  OpenEmitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='10' maxlifetime='1'")));
  emitter.setActive(true);
  emitter.update(0.35f);
  ASSERT_EQ(emitter.getLiveCount(), 3u);
  float age = emitter.particle(0).age;
  // Clears the range left by the step above, so that the marks seen below come from a zero step.
  emitter.vertexBuffer->markClean();
  // A negative step counts as zero: nobody gets younger and nobody is emitted.
  for (float dt : {0.0f, -1.0f}) {
    emitter.update(dt);
    EXPECT_EQ(emitter.particle(0).age, age);
    EXPECT_EQ(emitter.getLiveCount(), 3u);
    EXPECT_EQ(emitter.vertexBuffer->dirtyFirst, 0u);
    EXPECT_EQ(emitter.vertexBuffer->dirtyEnd, 18u);
  }
}

// With particles alive just their vertices are marked, but with none the range covers the whole
// buffer, here 7 times 6 vertices.
TEST_F(EmitterTest, NoLiveParticleMarksTheWholeBuffer) {
  Emitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='7' maxlifetime='1'")));
  ASSERT_NE(emitter.vertexBuffer, nullptr);
  EXPECT_EQ(emitter.vertexBuffer->format.vertexCount, 42u);
  EXPECT_EQ(driver_->matching("addVertexBuffer").size(), 1u);
  emitter.vertexBuffer->markClean();
  emitter.update(0.0f);
  EXPECT_EQ(emitter.vertexBuffer->dirtyFirst, 0u);
  EXPECT_EQ(emitter.vertexBuffer->dirtyEnd, 42u);
}

// The draws in the order emit takes them, worked out from the same seed.
TEST_F(EmitterTest, SpawnPointDirectionAndStartValuesFollowTheDrawOrder) {
  // Four images, so that a random frame is drawn from 0 to 3.
  putAtlas("dots", 4);
  struct Case {
    // 0x10 asks for a random rotation and 0x200 for a random frame. Each costs a draw only when
    // set, so the rows differ in how many numbers emit takes.
    uint32_t flags;
    float spread;
  } cases[] = {{0, 0.0f}, {0, 0.5f}, {0x10, 0.0f}, {0x200, 0.5f}, {0x210, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " spread " << c.spread);
    OpenEmitter emitter;
    ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='4' maxlifetime='1' width='0.4' "
                                            "height='0.2' startradiusfrom='0.1' "
                                            "startradiusto='0.3' startspeedfrom='0.5' "
                                            "startspeedto='1' widthscale='2' heightscale='3' "
                                            "framesholder='dots' frame='2' startdirangle='" +
                                            std::to_string(c.spread) + "' flags='" +
                                            std::to_string(c.flags) + "'")));
    // Set after the load, since these place the emitter itself and the spawn area lies around
    // them.
    emitter.x = 100.0f, emitter.y = 50.0f, emitter.angle = 0.3f;
    random::setSeed(1234);
    emitter.emit();
    // Keeps the generator's state after the emission, to be compared with the state after the
    // replay below.
    uint32_t after = random::getSeed();
    ASSERT_EQ(emitter.getLiveCount(), 1u);
    const Particle& p = emitter.particle(0);

    // Starts the same sequence again, so each draw below must stand in the order emit makes it.
    random::setSeed(1234);
    // The first number is for y and the second for x.
    float r1 = random::nextFloat(), r2 = random::nextFloat();
    float a = 0.3f;
    // The spread goes to both sides: a draw of 0 gives -spread and 0.5 gives none. Without a
    // spread no number is taken, which shifts all the later draws.
    if (c.spread != 0.0f) a += (2.0f * random::nextFloat() - 1.0f) * c.spread;
    // The radii 0.1 and 0.3 become 10 and 30, and the draw picks a size between them.
    float size = 10.0f + 20.0f * random::nextFloat();
    float speed = 50.0f + 50.0f * random::nextFloat();
    float rotation = (c.flags & 0x10) ? random::nextFloat() * 6.2831854820251465f : 0.0f;
    uint32_t frame = (c.flags & 0x200) ? random::nextInt(4) : 2;

    // Subtracting a half centres the area on the emitter: a width of 40 lets x run from 80 to 120.
    EXPECT_FLOAT_EQ(p.x, 100.0f + (r2 - 0.5f) * 40.0f);
    EXPECT_FLOAT_EQ(p.y, 50.0f + (r1 - 0.5f) * 20.0f);
    EXPECT_EQ(p.originX, p.x);
    EXPECT_EQ(p.originY, p.y);
    EXPECT_FLOAT_EQ(p.dirX, std::sin(a));
    EXPECT_FLOAT_EQ(p.dirY, -std::cos(a));
    EXPECT_FLOAT_EQ(p.size, size);
    EXPECT_EQ(p.startSize, p.size);
    EXPECT_FLOAT_EQ(p.speed, speed);
    EXPECT_EQ(p.startSpeed, p.speed);
    EXPECT_FLOAT_EQ(p.rotation, rotation);
    EXPECT_EQ(p.frame, frame);
    EXPECT_EQ(p.colour, 0xFFFFFFFFu);
    EXPECT_EQ(p.widthScale, 2.0f);
    EXPECT_EQ(p.heightScale, 3.0f);
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.flags, c.flags);
    EXPECT_EQ(p.emitter, &emitter);
    // Equal states mean that emit took exactly as many numbers as the replay, which the values
    // alone would not show.
    EXPECT_EQ(random::getSeed(), after) << "no other draw";
  }
}

// Compared exactly, because a rounding error here would make particles that should rise straight
// drift sideways.
TEST_F(EmitterTest, ZeroAngleWithoutSpreadEmitsStraightUp) {
  OpenEmitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='2' maxlifetime='1'")));
  emitter.emit();
  EXPECT_EQ(emitter.particle(0).dirX, 0.0f);
  EXPECT_EQ(emitter.particle(0).dirY, -1.0f);
}

// Records the steps setActive hands to update.
class SteppedEmitter : public Emitter {
 public:
  // The prewarm inside setActive calls the virtual update, so its steps pass through here before
  // the base class runs them.
  void update(float dt) override {
    steps.push_back(dt);
    Emitter::update(dt);
  }
  std::vector<float> steps;
};

// Step i lasts i * 4 / 256 s: the first is 0 and the last about 3.98 s. The emitter must still be
// on at the end.
TEST_F(EmitterTest, PrewarmRunsTwoHundredFiftySixGrowingSteps) {
  SteppedEmitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='20' maxlifetime='2' flags='0x40'")));
  emitter.setActive(true);
  ASSERT_EQ(emitter.steps.size(), 256u);
  for (uint32_t i = 0; i < 256; ++i) {
    EXPECT_FLOAT_EQ(emitter.steps[i], static_cast<float>(i) * 4.0f / 256.0f) << i;
  }
  EXPECT_TRUE(emitter.isActive());
  emitter.steps.clear();
  // Prewarming belongs to switching on; switching off takes no steps.
  emitter.setActive(false);
  EXPECT_TRUE(emitter.steps.empty());
}

// After 0.5 s the oldest particle is well short of its 1 s life, so a further 0.1 s kills nobody
// and an unchanged count means no new births. Stopping clears the particles but keeps the loaded
// values, so the emitter can be switched on again.
TEST_F(EmitterTest, SwitchingOffKeepsTheParticlesAndStopRemovesThem) {
  Emitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='10' maxlifetime='1'")));
  emitter.setActive(true);
  emitter.update(0.5f);
  uint32_t live = emitter.getLiveCount();
  ASSERT_GT(live, 0u);
  emitter.setActive(false);
  EXPECT_EQ(emitter.getLiveCount(), live);
  emitter.update(0.1f);
  EXPECT_EQ(emitter.getLiveCount(), live) << "they live on, nothing new comes";
  emitter.stop();
  EXPECT_EQ(emitter.getLiveCount(), 0u);
  EXPECT_FALSE(emitter.isActive());
  EXPECT_EQ(emitter.maxParticles, 10u) << "what was loaded stays";
  emitter.setActive(true);
  emitter.update(0.5f);
  EXPECT_GT(emitter.getLiveCount(), 0u);
}

TEST_F(EmitterTest, EachParticleIsSixVerticesOfItsImage) {
  struct Case {
    float rotation;
    // Scaled by 2 and 1, a size of 10 makes a quad 20 wide and 10 high around (100, 50). A quarter
    // turn swaps the two extents.
    float corners[4][2];  // A, B, C, D
  } cases[] = {
      {0.0f, {{90, 55}, {90, 45}, {110, 55}, {110, 45}}},
      {math::kHalfPi, {{95, 40}, {105, 40}, {95, 60}, {105, 60}}},
  };
  for (const Case& c : cases) {
    OpenEmitter emitter;
    ASSERT_TRUE(emitter.setUp(4, 10.0f,
                              video::test::makeAtlas(video::test::solidTexture(32, 16, 0xFFFFFFFF),
                                                     video::test::stripDescription(2, 16)),
                              0));
    emitter.emit();
    Particle& p = emitter.particle(0);
    // Overwrites what emit chose, so that the corners depend on these values only.
    p.x = 100.0f, p.y = 50.0f, p.size = 10.0f, p.widthScale = 2.0f, p.heightScale = 1.0f;
    p.rotation = c.rotation, p.frame = 1, p.colour = 0x80FF0000u;
    emitter.update(0.0f);
    const Vertex* v = vertices(emitter);
    // Two triangles, A B C and C B D, share the edge from B to C.
    const int corner[6] = {0, 1, 2, 2, 1, 3};
    // Frame 1 is the right half of a strip of two images, so u runs from 0.5 to 1. At rotation 0
    // the larger y goes with v = 0.
    const float uv[6][2] = {{0.5f, 0}, {0.5f, 1}, {1, 0}, {1, 0}, {0.5f, 1}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " vertex " << i);
      EXPECT_NEAR(v[i].x, c.corners[corner[i]][0], 1e-4f);
      EXPECT_NEAR(v[i].y, c.corners[corner[i]][1], 1e-4f);
      EXPECT_EQ(v[i].z, 0.0f);
      EXPECT_EQ(v[i].colour, 0x80FF0000u);
      EXPECT_FLOAT_EQ(v[i].u, uv[i][0]);
      EXPECT_FLOAT_EQ(v[i].v, uv[i][1]);
    }
  }
}

TEST_F(EmitterTest, WithoutAnAtlasTheVerticesSpanTheWholeTexture) {
  OpenEmitter emitter;
  ASSERT_TRUE(emitter.setUp(2, 10.0f, nullptr, 0));
  emitter.emit();
  emitter.update(0.0f);
  const Vertex* v = vertices(emitter);
  // Vertices 0 and 5 are opposite corners, enough to show the full span.
  EXPECT_EQ(v[0].u, 0.0f);
  EXPECT_EQ(v[5].u, 1.0f);
  EXPECT_EQ(v[5].v, 1.0f);
}

// A maximum of 2 gives a pool of four slots. Rounds take slots 0 and 1, then 2 and 3, then 0 and 1
// again, so a slot is left alone for one round after its particle dies.
TEST_F(EmitterTest, PoolIsUsedRoundRobinOverTwiceTheMaximum) {
  OpenEmitter emitter;
  ASSERT_TRUE(emitter.setUp(2, 1.0f, nullptr, 0));
  std::vector<const Particle*> seen;
  for (int i = 0; i < 5; ++i) {
    emitter.emit();
    emitter.emit();
    EXPECT_EQ(emitter.getLiveCount(), 2u);
    emitter.emit();  // every slot alive: nothing
    EXPECT_EQ(emitter.getLiveCount(), 2u);
    seen.push_back(&emitter.particle(0));
    seen.push_back(&emitter.particle(1));
    emitter.update(2.0f);  // both die
  }
  EXPECT_EQ(seen[0], seen[4]);
  EXPECT_EQ(seen[1], seen[5]);
  EXPECT_NE(seen[0], seen[2]);
  // The addresses can be subtracted because the slots lie in one array; the second round starts
  // two places after the first.
  EXPECT_EQ(seen[2] - seen[0], 2);
}

// The pool and the vertex buffer hold what the load made room for; a maximum
// raised afterwards, through the field or by reading another file into the
// loaded emitter, emits and writes no more than that.
TEST_F(EmitterTest, AMaximumRaisedAfterTheLoadStaysWithinThePool) {
  enum Raise { kField, kXml, kBinary };
  struct Case {
    const char* label;
    Raise raise;
    uint32_t flags;
  };
  const Case cases[] = {
      {"field, steady", kField, 0},        {"field, burst", kField, kEmitterBurst},
      {"XML file, steady", kXml, 0},       {"XML file, burst", kXml, kEmitterBurst},
      {"binary file, steady", kBinary, 0}, {"binary file, burst", kBinary, kEmitterBurst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OpenEmitter emitter;
    ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='4' maxlifetime='10' flags='" +
                                            std::to_string(c.flags) + "'")));
    // Room for four particles of six vertices each, the limit that the rest of the test must not
    // pass.
    ASSERT_EQ(emitter.vertexBuffer->format.vertexCount, 24u);
    if (c.raise == kField) {
      emitter.maxParticles = 64;
    } else {
      files_.replace("particles/more.emt",
                     c.raise == kXml ? emitterXml("maxparticles='64' maxlifetime='10' flags='" +
                                                  std::to_string(c.flags) + "'")
                                     : binaryHeader(0, "", 0, 64, c.flags).bytes);
      filesystem::File* file = filesystem::open("particles/more.emt");
      ASSERT_NE(file, nullptr);
      // Calls the readers directly instead of load, so the new maximum arrives while the pool and
      // buffer of the first load stay in place.
      EXPECT_TRUE(c.raise == kXml ? emitter.load_Xml(file) : emitter.loadBinary(file));
      // The readers are handed an open file, so closing it is left to the caller.
      filesystem::close(file);
      ASSERT_EQ(emitter.maxParticles, 64u);
    }
    emitter.setActive(true);
    emitter.update(0.5f);
    // A burst fills the pool in its first update, so its count is exact; steady emission is held
    // to the upper bound only.
    if (c.flags & kEmitterBurst) {
      EXPECT_EQ(emitter.getLiveCount(), 4u);
    }
    // Twenty seconds outlast the longest lifetime used here, so the limit is also tested while
    // particles die and slots are taken again.
    for (int i = 0; i < 20; ++i) {
      emitter.update(1.0f);
      ASSERT_LE(emitter.getLiveCount(), 4u) << i;
      ASSERT_LE(emitter.vertexBuffer->dirtyEnd, 24u) << i;
    }
    // What the renderer is told it may draw: no more than the buffer holds.
    EXPECT_EQ(video::particleDrawOf(emitter).maxParticles, 4u);
  }
}

}  // namespace
}  // namespace kavrion::particlesystem::test
