#pragma once
// Particle controllers: each changes one aspect of every particle of its emitter
// as the particle ages (direction, speed, size, rotation, colour, alpha, frame).
// An emitter applies its controllers in file order before a particle moves. The
// parameters are public: owners tune a loaded effect by writing them. In the
// formulas t is the particle's age over the emitter's lifetime.
#include <cstdint>

#include <pugixml.hpp>

#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion::particlesystem {

struct Particle;

enum ParticleControllerKind : uint8_t {
  kControllerGravity = 1,
  kControllerChaotic = 2,
  kControllerWhirl = 3,
  kControllerSpeeder = 4,
  kControllerSizer = 5,
  kControllerRotator = 6,
  kControllerColorer = 7,
  kControllerAlpha = 8,
  kControllerAnimator = 9,
  kControllerBouncer = 10,
};

class ParticleController {
 public:
  explicit ParticleController(uint8_t controllerKind) : kind(controllerKind) {}
  virtual ~ParticleController() = default;
  ParticleController(const ParticleController&) = delete;
  ParticleController& operator=(const ParticleController&) = delete;

  // The kind's little-endian record after the kind byte; a record cut short keeps
  // the defaults of the fields it does not hold.
  virtual void readBinary(filesystem::File* file) = 0;
  // The kind's attributes; a missing one gives the default.
  virtual void loadXml(const pugi::xml_node& element) = 0;
  virtual void update(Particle& particle, float dt) = 0;

  const uint8_t kind;
};

// A new controller of kind 1..10 with its defaults; null for any other kind.
ParticleController* createController(uint32_t kind);

// dirY += gravity x dt.
class ParticleControllerGravity : public ParticleController {
 public:
  ParticleControllerGravity() : ParticleController(kControllerGravity) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  float gravity = 1.0f;
};

// A random push of the direction, force x dt at most half each way.
class ParticleControllerChaotic : public ParticleController {
 public:
  ParticleControllerChaotic() : ParticleController(kControllerChaotic) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  float force = 1.0f;
};

// Swings x about the spawn point on a circle of the radius; y is left alone.
class ParticleControllerWhirl : public ParticleController {
 public:
  ParticleControllerWhirl() : ParticleController(kControllerWhirl) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  float radius = 1.0f;
  float period = 1.0f;
};

// speed = startSpeed x (birth to death over the life).
class ParticleControllerSpeeder : public ParticleController {
 public:
  ParticleControllerSpeeder() : ParticleController(kControllerSpeeder) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  float birth = 1.0f;
  float death = 1.0f;
};

// size = startSize x (birth to peak at peaktime, then to death); blink makes the
// rise and fall sharp.
class ParticleControllerSizer : public ParticleController {
 public:
  ParticleControllerSizer() : ParticleController(kControllerSizer) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  float birth = 0.0f;
  float peak = 1.0f;
  float death = 0.0f;
  float peakTime = 0.5f;
  bool blink = false;
};

// rotation += period x dt (radians per second).
class ParticleControllerRotator : public ParticleController {
 public:
  ParticleControllerRotator() : ParticleController(kControllerRotator) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  float period = 1.0f;
};

// Red, green and blue from birth to peak at peaktime, then to death; the
// particle's alpha is kept.
class ParticleControllerColorer : public ParticleController {
 public:
  ParticleControllerColorer() : ParticleController(kControllerColorer) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  uint32_t birth = 0xFFFFFFFFu;  // 0xAARRGGBB
  uint32_t peak = 0xFFFFFFFFu;
  uint32_t death = 0xFFFFFFFFu;
  float peakTime = 0.5f;
};

// The alpha byte from birth up to peak, held for peakduration around peaktime,
// then down to death.
class ParticleControllerAlpha : public ParticleController {
 public:
  ParticleControllerAlpha() : ParticleController(kControllerAlpha) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  uint32_t birth = 0;
  uint32_t peak = 255;
  uint32_t death = 0;
  float peakTime = 0.5f;
  float peakDuration = 0.5f;
};

// Plays the atlas animation of the name over the particle's age, fps frames a
// second. A name the atlas lacks (or an animation without frames, or no atlas at
// all) is emptied on the first update, and the frame is left alone.
class ParticleControllerAnimator : public ParticleController {
 public:
  static constexpr uint32_t kNameSize = 32;  // 31 characters and the terminator

  ParticleControllerAnimator() : ParticleController(kControllerAnimator) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  // Keeps at most 31 bytes of the text.
  void setName(const char* text);
  const char* getName() const { return name_; }
  const video::TextureAtlas::Animation* getAnimation() const { return animation_; }
  // Forgets the animation found, which belongs to an atlas about to go.
  void forgetAnimation() { animation_ = nullptr; }

  uint32_t fps = 20;

 private:
  char name_[kNameSize] = {};
  const video::TextureAtlas::Animation* animation_ = nullptr;  // the atlas's
};

// A particle moving up (dirY < 0) above the altitude line (y < altitude) turns
// down, both direction components scaled by |force|.
class ParticleControllerBouncer : public ParticleController {
 public:
  ParticleControllerBouncer() : ParticleController(kControllerBouncer) {}
  void readBinary(filesystem::File* file) override;
  void loadXml(const pugi::xml_node& element) override;
  void update(Particle& particle, float dt) override;
  float altitude = 0.0f;
  float force = 1.0f;
};

}  // namespace kavrion::particlesystem
