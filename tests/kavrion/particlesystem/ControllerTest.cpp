// The ten controllers on one particle of an emitter living 1 s (t is the age):
// the field each changes, from their parameters and the particle's age.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ParticleTestSupport.h"
#include "kavrion/core/MathUtils.h"

namespace kavrion::particlesystem::test {
namespace {

// Starting values that every case changes from.
Particle freshParticle(Emitter* emitter) {
  Particle p{};
  // The particle starts at x 10 and y 100 with direction (0.6, -0.8), size 20 and speed 50. The
  // expected values in the table are worked out from these numbers.
  p.init(emitter, 10.0f, 100.0f, 0.6f, -0.8f, 20.0f, 50.0f);
  // The top byte is the alpha, 0x80 or 128, and the rest is the colour 0x102030. They differ from
  // the values the cases set, so a change to the wrong part shows.
  p.colour = 0x80102030u;
  return p;
}

// One row of the table: a controller built from a kind and XML attributes, the particle's state
// before one update, and the single value to read afterwards. An empty function in "before" leaves
// the fresh particle as it is.
struct Case {
  const char* label;
  uint32_t kind;
  const char* attributes;  // of the XML element
  // The emitter's particles live one second, so the age is also the fraction of life that has
  // passed.
  float age;
  float dt;
  std::function<void(Particle&)> before;  // changes to the fresh particle
  std::function<float(const Particle&)> field;
  float expected;
};

float alphaOf(const Particle& p) { return static_cast<float>(p.colour >> 24); }
// A float holds every 24-bit integer exactly, so the colour survives the conversion without
// rounding.
float rgbOf(const Particle& p) { return static_cast<float>(p.colour & 0xFFFFFF); }

// Speeder and sizer scale the starting values: halfway from 1 to 3 the factor is 2, so speed 50
// becomes 100. Falling from peak 1 at 0.5 to 0.5 at death, the sizer has 0.75 at age 0.75, so size
// 20 becomes 15. The alpha peak is a plateau centred on its peak time: 0.5 with duration 0.5 spans
// 0.25 to 0.75, and age 0.125 is halfway up, 150 between 100 and 200. Halfway from 0xFF to 0, a
// colour byte is cut to 0x7F.
const Case kCases[] = {
    {"gravity adds gravity times dt", 1, "gravity='200'", 0.1f, 0.5f, nullptr,
     [](const Particle& p) { return p.dirY; }, -0.8f + 100.0f},
    {"gravity default 1", 1, "", 0.1f, 0.5f, nullptr, [](const Particle& p) { return p.dirY; },
     -0.8f + 0.5f},
    {"speeder halfway", 4, "birth='1' death='3'", 0.5f, 0.1f, nullptr,
     [](const Particle& p) { return p.speed; }, 100.0f},
    {"speeder at birth", 4, "birth='2' death='3'", 0.0f, 0.1f, nullptr,
     [](const Particle& p) { return p.speed; }, 100.0f},
    {"sizer rising", 5, "birth='0' peak='1' death='0' peaktime='0.5'", 0.25f, 0.1f, nullptr,
     [](const Particle& p) { return p.size; }, 10.0f},
    {"sizer at peak", 5, "birth='0' peak='1' death='0' peaktime='0.5'", 0.5f, 0.1f, nullptr,
     [](const Particle& p) { return p.size; }, 20.0f},
    {"sizer falling", 5, "birth='0' peak='1' death='0.5' peaktime='0.5'", 0.75f, 0.1f, nullptr,
     [](const Particle& p) { return p.size; }, 15.0f},
    {"sizer blink saturates", 5, "peaktime='0.5' blink='true'", 0.25f, 0.1f, nullptr,
     [](const Particle& p) { return p.size; }, 0.0f},
    {"sizer blink near peak", 5, "peaktime='0.5' blink='Y'", 0.45f, 0.1f, nullptr,
     [](const Particle& p) { return p.size; }, 0.8384f * 20.0f},
    {"sizer blink off for other text", 5, "peaktime='0.5' blink='no'", 0.25f, 0.1f, nullptr,
     [](const Particle& p) { return p.size; }, 10.0f},
    {"rotator", 6, "period='3'", 0.2f, 0.5f, nullptr, [](const Particle& p) { return p.rotation; },
     1.5f},
    {"colorer at peak", 7, "birth='0xFF000000' peak='0xFF204060' death='0' peaktime='0.5'", 0.5f,
     0.1f, nullptr, rgbOf, static_cast<float>(0x204060)},
    {"colorer halfway to birth", 7, "birth='0x00FFFFFF' peak='0' peaktime='0.5'", 0.25f, 0.1f,
     nullptr, rgbOf, static_cast<float>(0x7F7F7F)},
    {"colorer keeps alpha", 7, "birth='0' peak='0xFFFFFFFF' death='0'", 0.5f, 0.1f, nullptr,
     alphaOf, 128.0f},
    {"alpha plateau start", 8, "birth='0' peak='200' peaktime='0.5' peakduration='0.5'", 0.25f,
     0.1f, nullptr, alphaOf, 200.0f},
    {"alpha plateau end", 8, "peak='200' peaktime='0.5' peakduration='0.5'", 0.75f, 0.1f, nullptr,
     alphaOf, 200.0f},
    {"alpha rising", 8, "birth='100' peak='200' peaktime='0.5' peakduration='0.5'", 0.125f, 0.1f,
     nullptr, alphaOf, 150.0f},
    {"alpha falling", 8, "peak='200' death='0' peaktime='0.5' peakduration='0.5'", 0.875f, 0.1f,
     nullptr, alphaOf, 100.0f},
    {"alpha above 255 is 255", 8, "peak='1000'", 0.5f, 0.1f, nullptr, alphaOf, 255.0f},
    {"alpha keeps the colour", 8, "peak='10'", 0.5f, 0.1f, nullptr, rgbOf,
     static_cast<float>(0x102030)},
    {"bouncer turns below the line", 10, "altitude='100' force='0.5'", 0.1f, 0.1f,
     [](Particle& p) { p.y = 50.0f; }, [](const Particle& p) { return p.dirY; }, 0.4f},
    {"bouncer halves x too", 10, "altitude='100' force='-0.5'", 0.1f, 0.1f,
     [](Particle& p) { p.y = 50.0f; }, [](const Particle& p) { return p.dirX; }, 0.3f},
    {"bouncer leaves what is past the line", 10, "altitude='100' force='0.5'", 0.1f, 0.1f,
     [](Particle& p) { p.y = 150.0f; }, [](const Particle& p) { return p.dirY; }, -0.8f},
    {"bouncer leaves what falls", 10, "altitude='100' force='0.5'", 0.1f, 0.1f,
     [](Particle& p) { p.y = 50.0f, p.dirY = 0.8f; }, [](const Particle& p) { return p.dirY; },
     0.8f},
    {"whirl right of the origin", 3, "radius='5' period='2'", 0.1f, 0.25f,
     [](Particle& p) { p.x = 13.0f; }, [](const Particle& p) { return p.x; },
     10.0f + 5.0f * std::cos(0.5f)},
    {"whirl left of the origin", 3, "radius='5' period='2'", 0.1f, 0.25f,
     [](Particle& p) { p.x = 7.0f; }, [](const Particle& p) { return p.x; },
     10.0f + 5.0f * std::cos(math::kPi + 0.5f)},
    {"whirl leaves y", 3, "radius='5' period='2'", 0.1f, 0.25f, nullptr,
     [](const Particle& p) { return p.y; }, 100.0f},
};

class ControllerTable : public EmitterFixture, public testing::WithParamInterface<Case> {};

TEST_P(ControllerTable, ChangesItsField) {
  const Case& c = GetParam();
  OpenEmitter emitter;
  ASSERT_TRUE(emitter.setUp(4, 1.0f, nullptr, 0));
  pugi::xml_document document;
  // The attributes are pasted into an element, so a row with an empty text tests the controller's
  // defaults.
  ASSERT_TRUE(document.load_string(("<controller " + std::string(c.attributes) + "/>").c_str()));
  std::unique_ptr<ParticleController> controller(createController(c.kind));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->kind, c.kind);
  controller->loadXml(document.child("controller"));
  Particle p = freshParticle(&emitter);
  p.age = c.age;
  // Runs after the age is set, so a row's changes have the last word before the update.
  if (c.before) c.before(p);
  controller->update(p, c.dt);
  // The tolerance absorbs rounding in the cosine and the fractions. Colours and alphas are whole
  // numbers, so for them the match is in effect exact.
  EXPECT_NEAR(c.field(p), c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ControllerTable, testing::ValuesIn(kCases), video::test::ByLabel());

// Seeds the generator twice with the same number: first to learn the two draws, then to let the
// controller make them again. The first draw pushes y and the second x, so swapping them in the
// controller would fail. Force 4 times dt 0.5 gives the factor 2, and a draw of 0.75 would add
// 0.5.
TEST_F(EmitterFixture, ChaoticPushesByTwoDrawsInOrder) {
  OpenEmitter emitter;
  ASSERT_TRUE(emitter.setUp(4, 1.0f, nullptr, 0));
  ParticleControllerChaotic chaotic;
  chaotic.force = 4.0f;
  Particle p = freshParticle(&emitter);
  random::setSeed(99);
  // The declarations are evaluated from left to right, so r1 is certain to be the first draw.
  float r1 = random::nextFloat(), r2 = random::nextFloat();
  random::setSeed(99);
  chaotic.update(p, 0.5f);
  EXPECT_FLOAT_EQ(p.dirX, 0.6f + 2.0f * (r2 - 0.5f));
  EXPECT_FLOAT_EQ(p.dirY, -0.8f + 2.0f * (r1 - 0.5f));
}

TEST_F(EmitterFixture, ColorerLeavesTheAlphaOfAnAlphaControllerInEitherOrder) {
  for (bool alphaFirst : {true, false}) {
    OpenEmitter emitter;
    ASSERT_TRUE(emitter.setUp(4, 1.0f, nullptr, 0));
    auto* alpha = new ParticleControllerAlpha();
    alpha->peak = 77;
    auto* colorer = new ParticleControllerColorer();
    colorer->peak = 0xFF112233u;
    // The two branches have different pointer types, so one is cast to the base class for the
    // other to convert to. The emitter takes the controllers over; nothing here deletes them.
    emitter.addController(alphaFirst ? static_cast<ParticleController*>(alpha) : colorer);
    emitter.addController(alphaFirst ? static_cast<ParticleController*>(colorer) : alpha);
    Particle p = freshParticle(&emitter);
    p.age = 0.5f;
    // A step of zero seconds runs the controllers without moving the age away from 0.5, where both
    // are at their peak.
    ASSERT_TRUE(p.update(0.0f));
    // 77 is 0x4D, the alpha controller's peak. The 0xFF in the top byte of the colorer's peak must
    // not appear, whichever controller runs last.
    EXPECT_EQ(p.colour, 0x4D112233u) << (alphaFirst ? "alpha first" : "colorer first");
  }
}

class AnimatorTest : public EmitterFixture {
 protected:
  // An emitter over four images with the animations given.
  void makeEmitter(const std::string& animations) {
    // The texture is 64 pixels wide and the description cuts it into four images of 16. ASSERT
    // leaves only this helper, so a failure here does not stop the calling test.
    ASSERT_TRUE(
        emitter_.setUp(4, 10.0f,
                       video::test::makeAtlas(video::test::solidTexture(64, 16, 0xFFFFFFFF),
                                              video::test::stripDescription(4, 16, animations)),
                       0));
  }
  OpenEmitter emitter_;
};

// The entry is the age times fps, rounded down and wrapped at three entries. Age 0.35 gives 3,
// which wraps to entry 0 and image 3; age 1.12 gives 11, which wraps to entry 2 and image 2.
TEST_F(AnimatorTest, PlaysTheNamedAnimationOverTheAge) {
  makeEmitter("<animation name='spin' frames_count='3' fps='1' frames='3 1 2'/>");
  ParticleControllerAnimator animator;
  animator.setName("spin");
  // The animator's rate replaces the animation's own fps of 1, at which age 0.15 would still show
  // the first image.
  animator.fps = 10;
  const struct {
    float age;
    uint32_t frame;
  } steps[] = {{0.0f, 3}, {0.15f, 1}, {0.25f, 2}, {0.35f, 3}, {1.12f, 2}};
  Particle p = freshParticle(&emitter_);
  for (const auto& step : steps) {
    p.age = step.age;
    animator.update(p, 0.1f);
    EXPECT_EQ(p.frame, step.frame) << step.age;
  }
  EXPECT_NE(animator.getAnimation(), nullptr);
}

// Two kinds of failure are told apart. An unknown or empty animation clears the animator's name,
// while an entry whose image is not in the atlas is passed over and the animation goes on playing.
TEST_F(AnimatorTest, MissingEmptyOrStrayAnimationsLeaveTheFrameAlone) {
  makeEmitter(
      "<animation name='none' frames_count='0' fps='1'/>"
      "<animation name='stray' frames_count='2' fps='1' frames='1 9'/>");
  for (const char* name : {"absent", "none"}) {
    ParticleControllerAnimator animator;
    animator.setName(name);
    Particle p = freshParticle(&emitter_);
    p.frame = 2;
    animator.update(p, 0.1f);
    EXPECT_EQ(p.frame, 2u) << name;
    EXPECT_STREQ(animator.getName(), "") << name << ": not looked up again";
    EXPECT_EQ(animator.getAnimation(), nullptr);
  }
  ParticleControllerAnimator stray;
  stray.setName("stray");
  stray.fps = 1;
  Particle p = freshParticle(&emitter_);
  p.age = 1.5f;  // entry 1: image 9, which the atlas lacks
  p.frame = 2;
  stray.update(p, 0.1f);
  EXPECT_EQ(p.frame, 2u);
  // Entry 0 names image 1, which exists. The frame changes now, so the stray entry before did not
  // switch the animator off.
  p.age = 0.5f;
  stray.update(p, 0.1f);
  EXPECT_EQ(p.frame, 1u);
}

// An emitter without an atlas has nowhere to look the name up, so the outcome is that of an
// unknown animation: the frame stays and the name is cleared.
TEST_F(AnimatorTest, WithoutAnAtlasTheNameIsEmptied) {
  OpenEmitter bare;
  ASSERT_TRUE(bare.setUp(4, 10.0f, nullptr, 0));
  ParticleControllerAnimator animator;
  animator.setName("spin");
  Particle p = freshParticle(&bare);
  p.frame = 1;
  animator.update(p, 0.1f);
  EXPECT_EQ(p.frame, 1u);
  EXPECT_STREQ(animator.getName(), "");
}

TEST(ParticleControllerFactory, KnowsKindsOneToTen) {
  // 257 would become 1 if it were cut to a byte, so the range has to be checked on the full
  // number.
  for (uint32_t kind : {0u, 11u, 255u, 256u + 1u}) EXPECT_EQ(createController(kind), nullptr);
  for (uint32_t kind = 1; kind <= 10; ++kind) {
    // The caller owns the new controller; the pointer deletes it at the end of each pass.
    std::unique_ptr<ParticleController> controller(createController(kind));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->kind, kind);
  }
}

}  // namespace
}  // namespace kavrion::particlesystem::test
