// The effects the content build makes: each loads from "data.hpkg" with its
// atlas, and the XML and binary forms tools/emt-write makes of one source (at
// build time, beside this test) load into equal emitters.
#include <gtest/gtest.h>

#include <string>

#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/ContentFolderFixture.h"

namespace kavrion::particlesystem {
namespace {

// Loads each named effect from three files and checks that the resulting emitters agree, then
// checks the features that the users of the packed effects rely on. The fixture offers the folder
// of generated forms and the built package as file sources, and registers a DDS reader for the
// atlases. The comparison runs from the emitter's own fields to its atlas name and then through
// the controllers by position, each pair being compared according to its kind. Numbers must match
// exactly, with no tolerance.
const char* const kEffects[] = {"bakery_smoke", "totem_fire", "explosion"};

// Registers the reader and the package by address, so both must stay alive until TearDown has
// withdrawn them.
class ContentEffectsTest : public video::test::ContentFolderFixture {
 protected:
  ContentEffectsTest() : ContentFolderFixture(ORVU_TEST_BINARY_DIR "/effect_forms") {}
  // The base set-up comes first and its tear-down last, so the package and the reader are added
  // to, and taken from, an environment that is still set up.
  void SetUp() override {
    ContentFolderFixture::SetUp();
    video::addImageReader(&dds_);
    data_ = new filesystem::PackageProvider(ORVU_BUILD_DIR "/bin/data.hpkg");
    filesystem::addProvider(data_);
  }
  void TearDown() override {
    // The provider has to be withdrawn before it is deleted, or the file system would be left with
    // a pointer to a dead object.
    filesystem::removeProvider(data_);
    delete data_;
    video::removeImageReader(&dds_);
    ContentFolderFixture::TearDown();
  }

  video::DDSImageReader dds_;
  filesystem::PackageProvider* data_ = nullptr;
};

// Compares the parameters that belong to the controllers' common kind. A failed ASSERT leaves only
// this function, so the caller goes on to the next controller.
void expectSameController(const ParticleController& a, const ParticleController& b) {
  // The casts below rest on this check: the switch looks at the kind of a alone, and b is cast to
  // the same type.
  ASSERT_EQ(a.kind, b.kind);
  switch (a.kind) {
    case kControllerGravity:
      EXPECT_EQ(static_cast<const ParticleControllerGravity&>(a).gravity,
                static_cast<const ParticleControllerGravity&>(b).gravity);
      break;
    case kControllerChaotic:
      EXPECT_EQ(static_cast<const ParticleControllerChaotic&>(a).force,
                static_cast<const ParticleControllerChaotic&>(b).force);
      break;
    case kControllerWhirl: {
      auto &x = static_cast<const ParticleControllerWhirl&>(a),
           &y = static_cast<const ParticleControllerWhirl&>(b);
      EXPECT_EQ(x.radius, y.radius);
      EXPECT_EQ(x.period, y.period);
      break;
    }
    case kControllerSpeeder: {
      auto &x = static_cast<const ParticleControllerSpeeder&>(a),
           &y = static_cast<const ParticleControllerSpeeder&>(b);
      EXPECT_EQ(x.birth, y.birth);
      EXPECT_EQ(x.death, y.death);
      break;
    }
    case kControllerSizer: {
      auto &x = static_cast<const ParticleControllerSizer&>(a),
           &y = static_cast<const ParticleControllerSizer&>(b);
      EXPECT_EQ(x.birth, y.birth);
      EXPECT_EQ(x.peak, y.peak);
      EXPECT_EQ(x.death, y.death);
      EXPECT_EQ(x.peakTime, y.peakTime);
      EXPECT_EQ(x.blink, y.blink);
      break;
    }
    case kControllerRotator:
      EXPECT_EQ(static_cast<const ParticleControllerRotator&>(a).period,
                static_cast<const ParticleControllerRotator&>(b).period);
      break;
    case kControllerColorer: {
      auto &x = static_cast<const ParticleControllerColorer&>(a),
           &y = static_cast<const ParticleControllerColorer&>(b);
      EXPECT_EQ(x.birth, y.birth);
      EXPECT_EQ(x.peak, y.peak);
      EXPECT_EQ(x.death, y.death);
      EXPECT_EQ(x.peakTime, y.peakTime);
      break;
    }
    case kControllerAlpha: {
      auto &x = static_cast<const ParticleControllerAlpha&>(a),
           &y = static_cast<const ParticleControllerAlpha&>(b);
      EXPECT_EQ(x.birth, y.birth);
      EXPECT_EQ(x.peak, y.peak);
      EXPECT_EQ(x.death, y.death);
      EXPECT_EQ(x.peakTime, y.peakTime);
      EXPECT_EQ(x.peakDuration, y.peakDuration);
      break;
    }
    case kControllerAnimator: {
      auto &x = static_cast<const ParticleControllerAnimator&>(a),
           &y = static_cast<const ParticleControllerAnimator&>(b);
      EXPECT_EQ(x.fps, y.fps);
      // Compares the characters, since EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(x.getName(), y.getName());
      break;
    }
    case kControllerBouncer: {
      auto &x = static_cast<const ParticleControllerBouncer&>(a),
           &y = static_cast<const ParticleControllerBouncer&>(b);
      EXPECT_EQ(x.altitude, y.altitude);
      EXPECT_EQ(x.force, y.force);
      break;
    }
    // A kind without a case fails instead of passing uncompared, so a new controller kind needs
    // its own case here.
    default: ADD_FAILURE() << "kind " << int(a.kind);
  }
}

// Both emitters must be loaded already, since a missing atlas counts as a failure even when both
// lack one.
void expectSameEmitter(const Emitter& a, const Emitter& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.maxLifetime, b.maxLifetime);
  EXPECT_EQ(a.maxSpeed, b.maxSpeed);
  EXPECT_EQ(a.widthScale, b.widthScale);
  EXPECT_EQ(a.heightScale, b.heightScale);
  EXPECT_EQ(a.startSpeedFrom, b.startSpeedFrom);
  EXPECT_EQ(a.startSpeedTo, b.startSpeedTo);
  EXPECT_EQ(a.startRadiusFrom, b.startRadiusFrom);
  EXPECT_EQ(a.startRadiusTo, b.startRadiusTo);
  EXPECT_EQ(a.startDirAngle, b.startDirAngle);
  EXPECT_EQ(a.maxParticles, b.maxParticles);
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.getEmitInterval(), b.getEmitInterval());
  ASSERT_NE(a.atlas, nullptr);
  ASSERT_NE(b.atlas, nullptr);
  // Each emitter may hold an atlas object of its own, so the names are compared and not the
  // pointers.
  EXPECT_EQ(a.atlas->name, b.atlas->name);
  // The loop takes its bound from a and uses it to index b too, so unequal counts must stop here.
  // Comparing by index also makes the order of the controllers part of the result.
  ASSERT_EQ(a.getControllerCount(), b.getControllerCount());
  for (uint32_t i = 0; i < a.getControllerCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "controller " << i);
    expectSameController(*a.getController(i), *b.getController(i));
  }
}

TEST_F(ContentEffectsTest, BothFormsOfEachEffectLoadAlike) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    Emitter xml, binary, packed;
    ASSERT_TRUE(xml.load(("particles/" + std::string(name) + "_xml.emt").c_str()));
    ASSERT_TRUE(binary.load(("particles/" + std::string(name) + "_binary.emt").c_str()));
    ASSERT_TRUE(packed.load(("particles/" + std::string(name) + ".emt").c_str()));
    expectSameEmitter(xml, binary);
    // The XML form is the reference for both comparisons. As they are exact, the binary and packed
    // forms then agree with each other as well.
    expectSameEmitter(xml, packed);
  }
}

TEST_F(ContentEffectsTest, EffectsHoldWhatTheirOwnersUse) {
  Emitter smoke, fire, explosion;
  ASSERT_TRUE(smoke.load("particles/bakery_smoke.emt"));
  ASSERT_TRUE(fire.load("particles/totem_fire.emt"));
  ASSERT_TRUE(explosion.load("particles/explosion.emt"));
  EXPECT_NE(smoke.findController(kControllerAlpha), nullptr) << "the bakery tunes its peak";
  EXPECT_TRUE(fire.flags & kEmitterAdditive);
  EXPECT_TRUE(explosion.flags & kEmitterBurst);
  // The cast relies on the lookup by kind, which returns the base type. The pointer belongs to the
  // emitter and is used again after the updates below.
  auto* animator =
      static_cast<ParticleControllerAnimator*>(fire.findController(kControllerAnimator));
  ASSERT_NE(animator, nullptr);
  EXPECT_NE(fire.atlas->findAnimation(animator->getName()), nullptr);
  for (Emitter* e : {&smoke, &fire, &explosion}) {
    EXPECT_GT(e->maxParticles, 0u);
    EXPECT_LE(e->maxParticles, Emitter::kMaxLive);
    ASSERT_NE(e->atlas, nullptr);
    EXPECT_NE(e->atlas->texture, nullptr);
    // The emitter is activated before it is stepped. The thirty steps add up to one second, after
    // which at least one particle must still be alive.
    e->setActive(true);
    for (int i = 0; i < 30; ++i) e->update(1.0f / 30.0f);  // less than a life
    EXPECT_GT(e->getLiveCount(), 0u);
  }
  // This has to follow the updates, because the animator looks its name up in the atlas while
  // updating a particle.
  EXPECT_NE(animator->getAnimation(), nullptr) << "found in the fire's atlas";
  // The atlas is loaded directly here and not through an emitter, so this test owns it and deletes
  // it.
  video::TextureAtlas* dot = video::TextureAtlas::load("particles/particle.dds");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->texture->width, 32);
  delete dot;
}

}  // namespace
}  // namespace kavrion::particlesystem
