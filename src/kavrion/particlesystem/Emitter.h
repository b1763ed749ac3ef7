#pragma once
// A particle effect: read from an ".emt" file (XML, or the binary form starting
// with the bytes 00 65 6D 74), it spawns particles in a rectangle around its
// position, lets up to 16 controllers shape them as they age, moves them and
// writes each live one as a textured quad (six vertices) into its own vertex
// buffer, which the 2D renderer draws with the emitter's atlas. The owner places
// it (x, y, angle), switches it on, updates it every frame and has the renderer
// draw it. Random draws come from the engine's one generator. The vertex buffer
// is registered with the driver when the video facade runs. Main thread only.
#include <cstdint>

#include "kavrion/particlesystem/Particle.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion::video {
class TextureAtlas;
class VertexBuffer;
}  // namespace kavrion::video

namespace kavrion::particlesystem {

class ParticleController;

enum EmitterFlags : uint32_t {
  kEmitterBurst = 0x1,  // switching on fills every slot at once, then stops
  kEmitterRandomRotation = 0x10,
  kEmitterAdditive = 0x20,   // the renderer blends additively
  kEmitterPrewarm = 0x40,    // switching on runs the effect ahead
  kEmitterSelfStop = 0x100,  // emission stops 2 x maxLifetime after switching on
  kEmitterRandomFrame = 0x200,
};

class Emitter {
 public:
  static constexpr uint32_t kMaxLive = 2048;  // the live list; maxParticles is kept below
  static constexpr uint32_t kMaxControllers = 16;

  // Empty: no particles, controllers or atlas; scales 1.
  Emitter();
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;
  virtual ~Emitter();

  // Reads "particles/..." through the file system, either form by its first
  // byte, and makes the pool and the vertex buffer. False (logged, the emitter
  // cleared and inert) when the file is missing or does not read.
  bool load(const char* path);
  // The two forms from the start of the file, without the pool and buffer.
  bool load_Xml(filesystem::File* file);
  bool loadBinary(filesystem::File* file);

  // Switches emission and restarts its timers; particles alive stay. On with
  // prewarm runs 256 updates ahead.
  void setActive(bool on);
  bool isActive() const { return active_; }
  // Switches off and removes the live particles; what was loaded stays.
  void stop();
  // Emits, ages, moves and rewrites the vertex buffer (dt <= 0 only rewrites).
  virtual void update(float dt);
  // Drops everything loaded: controllers, atlas, pool, vertex buffer, live list.
  void clear();
  // Owns newAtlas (the old one is deleted). New particles start at newFrame, or at
  // image 0 when the atlas has no such image.
  void setFrames(video::TextureAtlas* newAtlas, uint32_t newFrame);
  // Spawns one particle; nothing while every slot is alive or without a pool.
  void emit();
  // Appends while fewer than 16 are held and takes ownership; false (the caller
  // keeps it) otherwise.
  bool addController(ParticleController* controller);

  uint32_t getControllerCount() const { return controllerCount_; }
  // Null outside 0 .. count - 1.
  ParticleController* getController(uint32_t index) const;
  // The first controller of the kind, or null.
  ParticleController* findController(uint8_t kind) const;
  uint32_t getLiveCount() const { return liveCount; }
  float getEmitInterval() const { return emitInterval_; }
  float getEmitTimer() const { return emitTimer_; }
  bool hasPool() const { return pool_ != nullptr; }
  // The most particles alive at once: maxParticles as far as the pool and the
  // vertex buffer made at the load hold them, whatever the field says since.
  uint32_t getParticleLimit() const;

  // Set by the owner.
  float angle = 0.0f;  // radians; 0 emits towards -y
  float x = 0.0f, y = 0.0f;
  // From the file; owners may rescale the ranges and the limits.
  float width = 0.0f, height = 0.0f;  // spawn rectangle centred on the position
  float depth = 0.0f;                 // kept, unused
  uint32_t flags = 0;                 // EmitterFlags
  float maxLifetime = 0.0f;           // seconds
  float maxSpeed = 0.0f;              // pixels per second
  float widthScale = 1.0f, heightScale = 1.0f;
  float startSpeedFrom = 0.0f, startSpeedTo = 0.0f;
  float startRadiusFrom = 0.0f, startRadiusTo = 0.0f;
  float startDirAngle = 0.0f;  // spread, +/- radians
  uint32_t maxParticles = 0;
  uint32_t frame = 0;
  // What the renderer draws: owned here.
  video::TextureAtlas* atlas = nullptr;
  video::VertexBuffer* vertexBuffer = nullptr;

 protected:
  // What a successful load ends with, for effects built without a file: a pool
  // of 2 x particles (at most kMaxLive), the emission interval from the lifetime,
  // the atlas (owned) and the flags, and a vertex buffer registered with the
  // driver. Controllers and the ranges stay as they are. False (logged) without
  // a vertex buffer.
  bool setUp(uint32_t particles, float lifetime, video::TextureAtlas* frames, uint32_t newFlags);

  // Unordered; [0, liveCount) are alive.
  Particle* live[kMaxLive];
  uint32_t liveCount = 0;

 private:
  bool allocate();
  void releaseBuffer();
  void writeVertices();
  // Takes over a controller read from a file; one past the 16th is deleted and
  // counted, and the count is logged once per file.
  void keepController(ParticleController* controller, uint32_t& dropped);
  void reportDropped(uint32_t dropped, const char* path);
  void scaleLoadedValues();

  float emitTimer_ = 0.0f;
  float emitInterval_ = 0.0f;
  float activeTime_ = 0.0f;
  bool active_ = false;
  Particle* pool_ = nullptr;  // 2 x capacity_ records, used round-robin
  uint32_t nextSlot_ = 0;
  uint32_t capacity_ = 0;  // maxParticles when the pool and the vertex buffer were made
  ParticleController* controllers_[kMaxControllers] = {};
  uint32_t controllerCount_ = 0;
};

}  // namespace kavrion::particlesystem
