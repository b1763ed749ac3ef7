// The ten particle controllers: their records, attributes and effects.
#include "kavrion/particlesystem/ParticleController.h"

#include <cstring>

#include "kavrion/core/MathUtils.h"
#include "kavrion/core/Random.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/particlesystem/Particle.h"
#include "kavrion/particlesystem/ParticleFormat.h"

namespace kavrion::particlesystem {

// Records are read field by field: once one field is cut short every later
// four-byte field is too, so a short record keeps the rest at their defaults.

namespace {

using format::floatAttribute;
using format::readFloat;
using format::readU32;
using format::unsignedAttribute;

// The particle's age over its emitter's lifetime.
float lifeFraction(const Particle& particle) {
  return particle.age / particle.emitter->maxLifetime;
}

// A float weight as an integer in [lo, hi]; NaN gives lo.
int32_t clampedInt(float value, int32_t lo, int32_t hi) {
  // Comparisons with NaN are false, so the negated test catches it; written as value <= lo it
  // would let NaN through to the cast.
  if (!(value > static_cast<float>(lo))) return lo;
  // INT32_MAX as a float rounds up to 2147483648, one past the largest int32_t. Testing with >=
  // returns hi for that value, so the cast below never overflows.
  if (value >= static_cast<float>(hi)) return hi;
  return static_cast<int32_t>(value);
}

}  // namespace

// The caller owns the result. The kind is taken at full width, so an XML type of 257 is refused
// and not cut down to 1.
ParticleController* createController(uint32_t kind) {
  switch (kind) {
    case kControllerGravity: return new ParticleControllerGravity();
    case kControllerChaotic: return new ParticleControllerChaotic();
    case kControllerWhirl: return new ParticleControllerWhirl();
    case kControllerSpeeder: return new ParticleControllerSpeeder();
    case kControllerSizer: return new ParticleControllerSizer();
    case kControllerRotator: return new ParticleControllerRotator();
    case kControllerColorer: return new ParticleControllerColorer();
    case kControllerAlpha: return new ParticleControllerAlpha();
    case kControllerAnimator: return new ParticleControllerAnimator();
    case kControllerBouncer: return new ParticleControllerBouncer();
    default: return nullptr;
  }
}

void ParticleControllerGravity::readBinary(filesystem::File* file) { readFloat(file, gravity); }

void ParticleControllerGravity::loadXml(const pugi::xml_node& element) {
  gravity = floatAttribute(element, "gravity", 1.0f);
}

void ParticleControllerGravity::update(Particle& particle, float dt) {
  // The direction is not normalised again, so the pull builds up from step to step. Being
  // multiplied by speed in the move, it has no effect on a particle whose speed is 0, and the
  // emitter's maxSpeed still caps the step.
  particle.dirY += gravity * dt;
}

void ParticleControllerChaotic::readBinary(filesystem::File* file) { readFloat(file, force); }

void ParticleControllerChaotic::loadXml(const pugi::xml_node& element) {
  force = floatAttribute(element, "force", 1.0f);
}

void ParticleControllerChaotic::update(Particle& particle, float dt) {
  // Both draws advance the engine's shared generator, so adding, removing or reordering them
  // changes the random values that follow. Taking away 0.5 centres the push on zero.
  float r1 = random::nextFloat();
  float r2 = random::nextFloat();
  particle.dirX += force * dt * (r2 - 0.5f);
  particle.dirY += force * dt * (r1 - 0.5f);
}

void ParticleControllerWhirl::readBinary(filesystem::File* file) {
  readFloat(file, radius);
  readFloat(file, period);
}

void ParticleControllerWhirl::loadXml(const pugi::xml_node& element) {
  radius = floatAttribute(element, "radius", 1.0f);
  period = floatAttribute(element, "period", 1.0f);
}

void ParticleControllerWhirl::update(Particle& particle, float dt) {
  float dx = particle.x - particle.originX;
  if (dx < math::kEpsilon && dx > -math::kEpsilon) dx = 0.1f;
  float theta = math::atan2(0.0f, dx);
  // Sets x outright from the spawn point, replacing what earlier controllers or moves left there
  // apart from the side it is on. The step in Particle::update is then added on top.
  particle.x = particle.originX + radius * math::cos(theta + dt * period);
}

void ParticleControllerSpeeder::readBinary(filesystem::File* file) {
  readFloat(file, birth);
  readFloat(file, death);
}

void ParticleControllerSpeeder::loadXml(const pugi::xml_node& element) {
  birth = floatAttribute(element, "birth", 1.0f);
  death = floatAttribute(element, "death", 1.0f);
}

void ParticleControllerSpeeder::update(Particle& particle, float) {
  // Works from startSpeed, not the current speed, so the factor does not compound. With birth 1,
  // death 0 and a start speed of 200, a quarter of the life gives 150.
  particle.speed = particle.startSpeed * math::lerp(birth, death, lifeFraction(particle));
}

void ParticleControllerSizer::readBinary(filesystem::File* file) {
  uint8_t flag = 0;
  // The fields must be read in this order. The flag is the last byte of the record, so blink
  // changes only when the whole record was there.
  if (readFloat(file, birth) && readFloat(file, peak) && readFloat(file, death) &&
      readFloat(file, peakTime) && format::readU8(file, flag)) {
    blink = flag != 0;
  }
}

void ParticleControllerSizer::loadXml(const pugi::xml_node& element) {
  // The defaults repeat the member initialisers, so a missing attribute and a binary record cut
  // short give the same value.
  birth = floatAttribute(element, "birth", 0.0f);
  peak = floatAttribute(element, "peak", 1.0f);
  death = floatAttribute(element, "death", 0.0f);
  peakTime = floatAttribute(element, "peaktime", 0.5f);
  blink = format::boolAttribute(element, "blink", false);
}

void ParticleControllerSizer::update(Particle& particle, float) {
  float t = lifeFraction(particle);
  float w, other;
  // w is the distance from the peak: 0 at peakTime, 1 at birth or death. With peakTime 0.5 and t
  // 0.25 it is 0.5, halfway between birth and peak. Neither division meets a zero: here peakTime
  // is above t, and in the other branch it is at most t, which is below 1.
  if (peakTime > t) {
    w = (peakTime - t) / peakTime;
    other = birth;
  } else {
    w = (t - peakTime) / (1.0f - peakTime);
    other = death;
  }
  if (blink) {
    // Squeezes the change into the quarter nearest the peak. A w of 0.125 gives e = 0.5 and a new
    // w of about 0.25, while from w = 0.25 upwards the result is 1, the full birth or death size.
    float e = w > 0.75f ? 1.0f : 4.0f * w;
    w = math::min(e * e * 1.01f, 1.0f);
  }
  particle.size = particle.startSize * ((1.0f - w) * peak + w * other);
}

void ParticleControllerRotator::readBinary(filesystem::File* file) { readFloat(file, period); }

void ParticleControllerRotator::loadXml(const pugi::xml_node& element) {
  period = floatAttribute(element, "period", 1.0f);
}

void ParticleControllerRotator::update(Particle& particle, float dt) {
  particle.rotation += period * dt;
}

void ParticleControllerColorer::readBinary(filesystem::File* file) {
  readU32(file, birth);
  readU32(file, peak);
  readU32(file, death);
  readFloat(file, peakTime);
}

void ParticleControllerColorer::loadXml(const pugi::xml_node& element) {
  birth = unsignedAttribute(element, "birth", 0xFFFFFFFFu);
  peak = unsignedAttribute(element, "peak", 0xFFFFFFFFu);
  death = unsignedAttribute(element, "death", 0xFFFFFFFFu);
  peakTime = floatAttribute(element, "peaktime", 0.5f);
}

void ParticleControllerColorer::update(Particle& particle, float) {
  float t = lifeFraction(particle);
  float weight;
  uint32_t other;
  if (peakTime > t) {
    weight = (peakTime - t) * 256.0f / peakTime;
    other = birth;
  } else {
    weight = (t - peakTime) * 256.0f / (1.0f - peakTime);
    other = death;
  }
  // Within [0, 256] for every age of a living particle; the clamp only keeps odd
  // files from overflowing the conversion.
  int32_t w = clampedInt(weight, 0, 256);
  // Alpha is carried over and only the lower three bytes are rebuilt, so this controller and the
  // alpha one work in either order.
  uint32_t colour = particle.colour & 0xFF000000u;
  for (uint32_t shift = 0; shift <= 16; shift += 8) {
    int32_t p = static_cast<int32_t>(peak >> shift & 0xFF);
    int32_t o = static_cast<int32_t>(other >> shift & 0xFF);
    // Fixed-point blend with 256 as the whole, so w = 0 gives the peak byte and w = 256 the other
    // byte exactly. A peak of 255 against 0 with w = 128 gives 127.
    int32_t c = ((256 - w) * p + w * o) >> 8;
    colour |= static_cast<uint32_t>(c > 255 ? 255 : c) << shift;
  }
  particle.colour = colour;
}

void ParticleControllerAlpha::readBinary(filesystem::File* file) {
  readU32(file, birth);
  readU32(file, peak);
  readU32(file, death);
  readFloat(file, peakTime);
  readFloat(file, peakDuration);
}

void ParticleControllerAlpha::loadXml(const pugi::xml_node& element) {
  birth = unsignedAttribute(element, "birth", 0);
  peak = unsignedAttribute(element, "peak", 255);
  death = unsignedAttribute(element, "death", 0);
  peakTime = floatAttribute(element, "peaktime", 0.5f);
  peakDuration = floatAttribute(element, "peakduration", 0.5f);
}

void ParticleControllerAlpha::update(Particle& particle, float) {
  float t = lifeFraction(particle);
  // The hold is centred on peakTime: the defaults 0.5 and 0.5 keep the peak from 0.25 to 0.75 of
  // the life.
  float start = peakTime - peakDuration * 0.5f;
  float end = start + peakDuration;
  float a = static_cast<float>(peak);
  if (t > end) {
    float u = (t - end) / (1.0f - end);
    a = (1.0f - u) * static_cast<float>(peak) + u * static_cast<float>(death);
  } else if (t < start) {
    // start is above t here and so above zero. With the defaults, t = 0.125 gives u = 0.5 and an
    // alpha of 127.
    float u = (start - t) / start;
    a = (1.0f - u) * static_cast<float>(peak) + u * static_cast<float>(birth);
  }
  // birth, peak and death are full 32-bit values from the file. The blend may therefore exceed
  // 255, and without the clamp its upper bits would be lost in the shift.
  uint32_t alpha = static_cast<uint32_t>(clampedInt(a, 0, 255));
  particle.colour = (particle.colour & 0x00FFFFFFu) | alpha << 24;
}

void ParticleControllerAnimator::setName(const char* text) {
  std::strncpy(name_, text ? text : "", kNameSize - 1);
  name_[kNameSize - 1] = '\0';
  // Makes the next update look the new name up; otherwise the old animation would go on playing.
  animation_ = nullptr;
}

void ParticleControllerAnimator::readBinary(filesystem::File* file) {
  // A record without its name field keeps the name already held, even though fps has been taken.
  if (!readU32(file, fps)) return;
  char stored[kNameSize];
  if (file->read(stored, kNameSize)) {
    stored[kNameSize - 1] = '\0';
    setName(stored);
  }
}

void ParticleControllerAnimator::loadXml(const pugi::xml_node& element) {
  fps = unsignedAttribute(element, "fps", 20);
  setName(element.attribute("name").value());
}

void ParticleControllerAnimator::update(Particle& particle, float) {
  const video::TextureAtlas* atlas = particle.emitter->atlas;
  // The lookup is done once and its result serves every particle of the emitter.
  if (!animation_ && name_[0] != '\0') {
    const video::TextureAtlas::Animation* found = atlas ? atlas->findAnimation(name_) : nullptr;
    if (found && found->framesCount > 0) {
      animation_ = found;
    } else {
      name_[0] = '\0';  // not looked up again
    }
  }
  if (!animation_ || !atlas) return;
  float position = particle.age * static_cast<float>(fps);
  uint32_t index = static_cast<uint32_t>(clampedInt(position, 0, INT32_MAX));
  // The remainder makes the animation loop: at 20 fps an age of 0.5 gives index 10, which in a
  // four-frame animation is entry 2. Frameless animations were refused above, so the divisor is
  // not zero.
  int32_t image = animation_->frames()[index % animation_->framesCount];
  // An entry that names no image of the atlas is passed over, and the particle keeps the frame it
  // had.
  if (image >= 0 && static_cast<uint32_t>(image) < atlas->imageCount) {
    particle.frame = static_cast<uint32_t>(image);
  }
}

void ParticleControllerBouncer::readBinary(filesystem::File* file) {
  readFloat(file, altitude);
  readFloat(file, force);
}

void ParticleControllerBouncer::loadXml(const pugi::xml_node& element) {
  altitude = floatAttribute(element, "altitude", 0.0f);
  force = floatAttribute(element, "force", 1.0f);
}

void ParticleControllerBouncer::update(Particle& particle, float) {
  // The direction test stops a particle that has just turned from being flipped back while it is
  // still above the line. With altitude 100, y 95, dirY -2 and force 0.5, dirY becomes 1 and dirX
  // is halved.
  if (particle.dirY < 0.0f && altitude > particle.y) {
    // The sign of force is dropped, since a negative factor would undo the turn.
    float scale = force < 0.0f ? -force : force;
    particle.dirY = -particle.dirY;
    particle.dirX *= scale;
    particle.dirY *= scale;
  }
}

}  // namespace kavrion::particlesystem
