// orvu::FireworkSpark, Fireworks and FireworksShow: a spark's flight and trail, a rocket's
// burst and particles, and the six rockets' delays and relaunches.
#include "orvu/hud/FireworksShow.h"

#include "kavrion/core/MathUtils.h"
#include "kavrion/core/Random.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/DesignSize.h"
#include "orvu/frontend/Caption.h"

namespace orvu {
namespace {

namespace particles = kavrion::particlesystem;

// Simulates bursts of sparks and paints them by overwriting an emitter's particles. FireworksShow
// counts down a delay per rocket and calls launch, which switches the emitter on and starts the
// sparks. Fireworks::update then moves the sparks, steps the emitter and copies positions and
// alphas into the particle slots. The sparks hold the state, so a change made to a live particle
// alone is lost at the next update.
constexpr float kDelaySpread = 3.0f;       // first launches within the first 3 s
constexpr float kSparkStep = 0.34906587f;  // 20 degrees in radians
constexpr float kLaunchStep = 0.02f;
constexpr float kFall = 0.5f;  // added to the direction's y per second
constexpr uint32_t kColourCount = sizeof Fireworks::kColours / sizeof Fireworks::kColours[0];
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr const char* kLaunchSound = "sound/firework_1.ogg";

uint32_t withAlpha(uint32_t colour, float alpha) {
  return (uint32_t{channelByte(alpha * 255.0f)} << 24) | (colour & 0x00FFFFFFu);
}

void place(particles::Particle& particle, uint32_t colour, float x, float y) {
  particle.colour = colour;
  particle.widthScale = particle.heightScale = 1.0f;
  particle.size = Fireworks::kParticleSize;
  particle.x = x;
  particle.y = y;
}

}  // namespace

void FireworkSpark::start(const kavrion::Point& point, float angle, float life, float startSpeed,
                          uint32_t sparkColour) {
  x = static_cast<float>(point.x);
  y = static_cast<float>(point.y);
  directionX = kavrion::math::sin(angle);
  directionY = -kavrion::math::cos(angle);
  age = 0.0f;
  lifetime = life;
  speed = startSpeed;
  colour = sparkColour;
  clearTrail();
  // Comes after clearTrail so that its mark survives: at age 0 it puts the burst point into
  // trail[0].
  update(0.0f);
}

void FireworkSpark::clearTrail() {
  for (int32_t i = 0; i < kTrailPoints; ++i) {
    trail[i] = {kFarAway, kFarAway};
    trailAlpha[i] = 0.0f;
  }
}

float FireworkSpark::progress() const {
  const float d = age / lifetime;
  return d > 0.0f ? (d < 1.0f ? d : 1.0f) : 0.0f;  // NaN gives 0
}

void FireworkSpark::update(float dt) {
  if (isAlive()) {
    const float d = progress();
    const float g = (1.0f - d) * speed;
    x += dt * directionX * g;
    y += dt * directionY * g;
    // The share of life gone picks the trail point: at age 1 of 2 s, d is 0.5, k is 15 and the
    // alpha 0.75. One point covers about 65 ms, so short frames overwrite the same point and a
    // longer frame skips some, which stay far away.
    int32_t k = static_cast<int32_t>(static_cast<float>(kTrailPoints) * d);
    if (k >= kTrailPoints) k = kTrailPoints - 1;
    trail[k] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    trailAlpha[k] = 0.5f + 0.5f * (1.0f - d);
    // Over a life of 2 s this adds about 1, so a spark sent straight up, at -1, ends with hardly
    // any upward direction left.
    directionY += kFall * dt;  // the sparks fall as they slow down
  }
  // Outside the alive test, so the trail goes on fading once the spark is over; the alphas have no
  // floor and run below 0.
  for (float& alpha : trailAlpha) alpha -= dt;
  age += dt;
}

Fireworks::Fireworks() {
  setUp(kParticles, kParticleLife, kavrion::video::TextureAtlas::load(kTexture),
        particles::kEmitterBurst | particles::kEmitterAdditive);
  reset();
}

void Fireworks::launch(const kavrion::Point& point, uint32_t rocketColour) {
  origin = point;
  colour = rocketColour;
  ++launches;
  // The first switch-on fills the pool; the particles live on from then.
  setActive(true);
  update(kLaunchStep);
  const float base = (0.25f - 0.5f * kavrion::random::nextFloat()) * kSparkStep;
  for (int32_t i = 0; i < kSparks; ++i) {
    const float r1 = kavrion::random::nextFloat();
    const float r2 = kavrion::random::nextFloat();
    const float sparkSpeed = 120.0f + 60.0f * r1;
    // 18 sparks of 20 degrees close the circle, so kSparkStep and kSparks have to change together.
    const float angle = base + (static_cast<float>(i) + 0.125f - 0.25f * r2) * kSparkStep;
    sparks[i].start(point, angle, kSparkSeconds, sparkSpeed, rocketColour);
  }
  update(0.0f);
}

void Fireworks::reset() {
  for (FireworkSpark& spark : sparks) {
    // An age from lifetime on counts as over; a spark never started has lifetime 0 and is over
    // already.
    spark.age = 2.0f * spark.lifetime;
    spark.clearTrail();
  }
  update(0.0f);
}

void Fireworks::update(float dt) {
  if (!hasPool()) return;
  for (FireworkSpark& spark : sparks) spark.update(dt);
  Emitter::update(dt);
  // Follows the emitter's own step, so that the sparks have the last word on place, size and
  // colour.
  writeParticles();
  Emitter::update(0.0f);  // the vertex buffer takes what was written
}

// Spark 2, point 5 goes to slot 31 x 2 + 5 = 67. While fewer particles are alive the writing ends
// at liveCount, because live is read only below it.
void Fireworks::writeParticles() {
  for (uint32_t s = 0; s < kSparks; ++s) {
    const FireworkSpark& spark = sparks[s];
    for (uint32_t i = 0; i < FireworkSpark::kTrailPoints; ++i) {
      const uint32_t slot = FireworkSpark::kTrailPoints * s + i;
      if (slot >= liveCount) return;
      place(*live[slot], withAlpha(spark.colour, spark.trailAlpha[i]),
            static_cast<float>(spark.trail[i].x), static_cast<float>(spark.trail[i].y));
    }
  }
  for (uint32_t s = 0; s < kSparks && kTrailSlots + s < liveCount; ++s) {
    const FireworkSpark& spark = sparks[s];
    // The head dims from 1 to 0.5 over its life, then goes out at once while its trail still
    // fades.
    const float alpha = spark.isAlive() ? 0.5f + 0.5f * (1.0f - spark.progress()) : 0.0f;
    place(*live[kTrailSlots + s], withAlpha(kWhite, alpha), spark.x, spark.y);
  }
  // The slots past the heads carry nothing.
  for (uint32_t slot = kTrailSlots + kSparks; slot < liveCount; ++slot) {
    place(*live[slot], 0, static_cast<float>(FireworkSpark::kFarAway),
          static_cast<float>(FireworkSpark::kFarAway));
  }
}

FireworksShow::FireworksShow() { drawDelays(); }

void FireworksShow::drawDelays() {
  for (float& delay : delays) delay = kavrion::random::nextFloat() * kDelaySpread;
}

void FireworksShow::setActive(bool on) {
  if (on == active) return;
  active = on;
  if (on) {
    drawDelays();
  } else {
    // Clears the particles too; update does nothing while inactive, so an old burst would
    // otherwise still be there at the next start.
    for (Fireworks& rocket : rockets) rocket.reset();
  }
}

void FireworksShow::update(float dt) {
  if (!active) return;
  int32_t viewWidth = kDesignWidth, viewHeight = kDesignHeight;
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    const kavrion::video::Rectangle view = renderer->getViewRect();
    if (view.left < view.right && view.top < view.bottom) {
      viewWidth = view.width();
      viewHeight = view.height();
    }
  }
  for (int32_t i = 0; i < kRockets; ++i) {
    delays[i] -= dt;
    if (delays[i] > 0.0f) continue;
    uint32_t colour = Fireworks::kColours[kavrion::random::nextInt(kColourCount)];
    // The middle half of the view both ways: in 1024 by 768, y starts at 192 and x at 256, spread
    // over 384 and 512.
    int32_t y = static_cast<int32_t>(kavrion::random::nextInt(static_cast<uint32_t>(viewHeight / 2))) +
                viewHeight / 4;
    int32_t x = static_cast<int32_t>(kavrion::random::nextInt(static_cast<uint32_t>(viewWidth / 2))) +
                viewWidth / 4;
    rockets[i].launch({x, y}, colour);
    kavrion::sound::play(kLaunchSound, 1.0f, 0.0f, 0.0f);
    // The overshoot is dropped: a delay of 0.2 less a frame of 0.5 launches and then waits the
    // full 3 s, so one frame launches a rocket at most once. The sparks live 2 s and are over by
    // the next launch.
    delays[i] = kRelaunchSeconds;
  }
  for (Fireworks& rocket : rockets) rocket.update(dt);
}

void FireworksShow::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!active || !renderer) return;
  for (const Fireworks& rocket : rockets) renderer->drawParticles(rocket);
}

}  // namespace orvu
