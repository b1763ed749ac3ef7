// kavrion::particlesystem::Particle: birth, one step of life and the quad.
#include "kavrion/particlesystem/Particle.h"

#include "kavrion/core/MathUtils.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/particlesystem/ParticleController.h"

namespace kavrion::particlesystem {

// Starts a particle from its emitter's settings, advances it by one time step and works out its
// quad. The controllers run before the move, so their changes to direction and speed count in the
// same step. The emitter pointer is kept and read on every update, so the emitter must outlive the
// particle.
void Particle::init(Emitter* owner, float px, float py, float directionX, float directionY,
                    float startingSize, float startingSpeed) {
  emitter = owner;
  flags = owner->flags;
  colour = 0xFFFFFFFFu;
  frame = 0;
  originX = x = px;
  originY = y = py;
  dirX = directionX;
  dirY = directionY;
  size = startSize = startingSize;
  widthScale = owner->widthScale;
  heightScale = owner->heightScale;
  age = 0.0f;
  rotation = 0.0f;
  speed = startSpeed = startingSpeed;
  spare = 0;
}

bool Particle::update(float dt) {
  age += dt;
  // Leaving here keeps age below the lifetime for the controllers, so their life fraction stays
  // under 1.
  if (age >= emitter->maxLifetime) return false;
  for (uint32_t i = 0, n = emitter->getControllerCount(); i < n; ++i) {
    emitter->getController(i)->update(*this, dt);
  }
  float stepX = dirX * speed * dt;
  float stepY = dirY * speed * dt;
  float length = math::sqrt(stepX * stepX + stepY * stepY);
  float limit = emitter->maxSpeed * dt;
  // Shortens the step but keeps its direction: with a limit of 50, a step of (60, 80) has length
  // 100 and becomes (30, 40). A zero step never gets here, so length is not zero in the division.
  if (length > limit) {
    stepX *= limit / length;
    stepY *= limit / length;
  }
  x += stepX;
  y += stepY;
  return true;
}

void Particle::getCorners(ParticleCorner corners[4]) const {
  float hw = size * widthScale * 0.5f;
  float hh = size * heightScale * 0.5f;
  float sn, cs;
  math::sincos(rotation, sn, cs);
  const float local[4][2] = {{-hw, hh}, {-hw, -hh}, {hw, hh}, {hw, -hh}};
  for (int i = 0; i < 4; ++i) {
    float p = local[i][0], q = local[i][1];
    corners[i] = {x + p * cs - q * sn, y + p * sn + q * cs};
  }
}

}  // namespace kavrion::particlesystem
