#pragma once
// One particle of an emitter: a plain record that the emitter's pool holds and its
// controllers change as the particle ages.
#include <cstdint>

namespace kavrion::particlesystem {

class Emitter;

struct ParticleCorner {
  float x, y;
};

struct Particle {
  Emitter* emitter;
  uint32_t flags;   // the emitter's flags at birth
  uint32_t colour;  // 0xAARRGGBB
  uint32_t frame;   // atlas image shown
  float originX, originY;
  float x, y;
  float dirX, dirY;  // the velocity is direction x speed
  float size;        // quad side in pixels
  float widthScale, heightScale;
  float startSize;
  float age;  // seconds
  float rotation;
  float speed;  // pixels per second
  float startSpeed;
  uint32_t spare;

  void init(Emitter* owner, float px, float py, float directionX, float directionY,
            float startingSize, float startingSpeed);
  // Ages, lets the controllers work and moves the particle; false once it has
  // lived the emitter's lifetime (it is then left as it was).
  bool update(float dt);
  // The quad's corners A (-w/2, +h/2), B (-w/2, -h/2), C (+w/2, +h/2) and
  // D (+w/2, -h/2) about the position, turned by the rotation; w and h are the
  // size times the two scales.
  void getCorners(ParticleCorner corners[4]) const;
};

}  // namespace kavrion::particlesystem
