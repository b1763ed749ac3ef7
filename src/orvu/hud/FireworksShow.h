#pragma once
// The fireworks over the view after a level is completed: six rockets, each
// launched at a random point of the view's middle after its own delay and again
// every 3 s, each launch with its sound. A rocket bursts into 18 sparks that slow
// down, fall and leave a fading trail of 31 points. Started by the level's
// completion, stopped when a level starts and when it is done.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/particlesystem/Emitter.h"

namespace orvu {

// One spark of a rocket: it flies from the burst point, slowing to a stop over
// its lifetime, and marks its way in a trail of points whose alphas fade by 1 per
// second.
struct FireworkSpark {
  static constexpr int32_t kTrailPoints = 31;
  static constexpr int32_t kFarAway = -100000;  // a cleared trail point, outside any view

  // At point, flying towards angle (0 up, clockwise), then an update by 0.
  void start(const kavrion::Point& point, float angle, float life, float startSpeed,
             uint32_t sparkColour);
  // Trail points far away, their alphas 0.
  void clearTrail();
  void update(float dt);
  bool isAlive() const { return age < lifetime; }
  // Share of the lifetime gone, 0 .. 1.
  float progress() const;

  float x = 0.0f, y = 0.0f;
  float directionX = 0.0f, directionY = -1.0f;
  float age = 0.0f;
  float speed = 0.0f;     // pixels per second at the start
  float lifetime = 0.0f;  // seconds
  kavrion::Point trail[kTrailPoints] = {};
  float trailAlpha[kTrailPoints] = {};
  uint32_t colour = 0;  // ARGB
};

// One rocket: an emitter whose particles it places itself, 31 per spark for the
// trail (particle 31 x spark + point) and then one per spark for its head (from
// particle 558 on).
class Fireworks : public kavrion::particlesystem::Emitter {
 public:
  static constexpr uint32_t kColours[] = {0xFFFFD530u, 0xFFFF5742u, 0xFF7DFF37u, 0xFF1DFFF2u,
                                          0xFF7B41FFu};
  static constexpr int32_t kSparks = 18;
  static constexpr uint32_t kTrailSlots = kSparks * FireworkSpark::kTrailPoints;  // 558
  static constexpr uint32_t kParticles = 594;
  static constexpr float kParticleLife = 86400.0f;  // nobody dies: the owner places them
  static constexpr float kSparkSeconds = 2.0f;
  static constexpr float kParticleSize = 32.0f;
  static constexpr const char* kTexture = "particles/particle.dds";

  // The emitter set up for its 594 particles over "particles/particle.dds".
  Fireworks();
  // Switched on at point: 18 sparks in colour, 20 degrees apart, the whole burst
  // turned by up to 5 degrees and each spark by up to 2.5 more.
  void launch(const kavrion::Point& point, uint32_t colour);
  // Every spark over and its trail cleared.
  void reset();
  // The sparks, the emitter, then the particles written from the sparks.
  void update(float dt) override;
  // The particle of a slot, null while it is not alive.
  const kavrion::particlesystem::Particle* particleAt(uint32_t slot) const {
    return slot < liveCount ? live[slot] : nullptr;
  }

  FireworkSpark sparks[kSparks];
  kavrion::Point origin;  // the last launch's
  uint32_t colour = 0;
  uint32_t launches = 0;

 private:
  void writeParticles();
};

class FireworksShow {
 public:
  static constexpr int32_t kRockets = 6;
  static constexpr float kRelaunchSeconds = 3.0f;

  // Inactive; the six delays drawn as for a start.
  FireworksShow();
  // Nothing when unchanged. On: six new delays. Off: every rocket reset.
  void setActive(bool on);
  bool isActive() const { return active; }
  // Only while active: the delays run down, a rocket whose delay ran out launches.
  void update(float dt);
  // While active, the six emitters.
  void draw();

  Fireworks rockets[kRockets];
  float delays[kRockets] = {};
  bool active = false;

 private:
  void drawDelays();
};

}  // namespace orvu
