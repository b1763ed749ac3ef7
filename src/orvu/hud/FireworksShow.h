#pragma once
// The fireworks over the view after a level is completed: six rockets, each
// launched at a random point of the view's middle after its own delay and again
// every 3 s, each launch with its sound. Started by the level's completion,
// stopped when a level starts and when it is done.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/particlesystem/Emitter.h"

namespace orvu {

// One rocket: an emitter that bursts at a point in one of the rocket colours.
class Fireworks : public kavrion::particlesystem::Emitter {
 public:
  static constexpr uint32_t kColours[] = {0xFFFFD530u, 0xFFFF5742u, 0xFF7DFF37u, 0xFF1DFFF2u,
                                          0xFF7B41FFu};

  // Switched on at point in colour.
  void launch(const kavrion::Point& point, uint32_t colour);
  // Switched off.
  void reset();

  kavrion::Point origin;
  uint32_t colour = 0;
  uint32_t launches = 0;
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
