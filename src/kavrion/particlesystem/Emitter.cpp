// kavrion::particlesystem::Emitter: emission, ageing and the vertex buffer.
#include "kavrion/particlesystem/Emitter.h"

#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/core/Random.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/Render2DFFP.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::particlesystem {

namespace {

using kavrion::math::kTwoPi;
// Emits particles from a fixed pool, ages them and writes the live ones as quads into a vertex
// buffer. setUp drops the old pool and buffer and has allocate size new ones from maxParticles;
// each update then emits, ages and rewrites the vertices. live points into pool_, so liveCount
// must be zeroed whenever the pool is freed. The emitter owns its controllers, atlas and pool, and
// clear gives them up. particleDrawOf passes the current state on for drawing.
constexpr uint32_t kPrewarmSteps = 256;

// writeVertices casts the locked buffer to this type, so the order and size of its fields are the
// buffer's layout.
struct ParticleVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(ParticleVertex) == video::kStandardVertexStride, "the buffers' vertex");

bool nonZero(float value) { return value > math::kEpsilon || value < -math::kEpsilon; }

}  // namespace

Emitter::Emitter() = default;

Emitter::~Emitter() {
  setActive(false);
  clear();
}

ParticleController* Emitter::getController(uint32_t index) const {
  return index < controllerCount_ ? controllers_[index] : nullptr;
}

ParticleController* Emitter::findController(uint8_t kind) const {
  for (uint32_t i = 0; i < controllerCount_; ++i) {
    if (controllers_[i]->kind == kind) return controllers_[i];
  }
  return nullptr;
}

bool Emitter::addController(ParticleController* controller) {
  // On success the emitter owns the controller and clear deletes it; after false it still belongs
  // to the caller.
  if (!controller || controllerCount_ >= kMaxControllers) return false;
  controllers_[controllerCount_++] = controller;
  return true;
}

void Emitter::setFrames(video::TextureAtlas* newAtlas, uint32_t newFrame) {
  // Animators are told first, while the old atlas still exists.
  for (uint32_t i = 0; i < controllerCount_; ++i) {
    if (controllers_[i]->kind == kControllerAnimator) {
      static_cast<ParticleControllerAnimator*>(controllers_[i])->forgetAnimation();
    }
  }
  // Passing the current atlas again keeps it; another one, or null, deletes the old.
  if (newAtlas != atlas) delete atlas;
  atlas = newAtlas;
  frame = atlas && newFrame >= atlas->imageCount ? 0 : newFrame;
}

void Emitter::releaseBuffer() {
  if (!vertexBuffer) return;
  // Matches allocate, which registers the buffer only when there is a driver.
  if (video::getDriver()) video::removeVertexBuffer(vertexBuffer);
  vertexBuffer->release();
  vertexBuffer = nullptr;
}

void Emitter::clear() {
  liveCount = 0;
  for (uint32_t i = 0; i < controllerCount_; ++i) delete controllers_[i];
  controllerCount_ = 0;
  flags = 0;
  maxLifetime = maxSpeed = 0.0f;
  startSpeedFrom = startSpeedTo = startRadiusFrom = startRadiusTo = startDirAngle = 0.0f;
  widthScale = heightScale = 1.0f;
  releaseBuffer();
  setFrames(nullptr, 0);
  // Without these an emitter whose reload failed would emit into a pool it no
  // longer has.
  maxParticles = 0;
  emitInterval_ = emitTimer_ = 0.0f;
  delete[] pool_;
  pool_ = nullptr;
  nextSlot_ = 0;
  capacity_ = 0;
}

uint32_t Emitter::getParticleLimit() const {
  // maxParticles can be changed from outside after the pool was made. With a capacity of 100, a
  // value of 40 gives 40 and a value of 250 gives 100.
  return maxParticles < capacity_ ? maxParticles : capacity_;
}

bool Emitter::allocate() {
  if (maxParticles > kMaxLive) {
    log("%s: %u particles clamped to %u", "kavrion::particlesystem::Emitter::load", maxParticles,
        kMaxLive);
    maxParticles = kMaxLive;
  }
  emitTimer_ = 0.0f;
  // The added 1 keeps the division valid for zero particles. A lifetime of 2 seconds and 99
  // particles give one emission every 0.02 seconds.
  emitInterval_ = maxLifetime / static_cast<float>(maxParticles + 1);
  nextSlot_ = 0;
  if (maxParticles == 0) return true;  // nothing to emit, nothing to draw
  capacity_ = maxParticles;
  // emit goes round the slots as a ring twice the size of the live limit, so with a capacity of
  // 100 a slot comes up again after 200 emissions.
  pool_ = new Particle[2 * capacity_]();
  // Each particle is drawn as two triangles, six vertices in all.
  vertexBuffer = new video::VertexBuffer(6 * capacity_, true);
  if (video::getDriver()) video::addVertexBuffer(vertexBuffer);
  return true;
}

bool Emitter::setUp(uint32_t particles, float lifetime, video::TextureAtlas* frames,
                    uint32_t newFlags) {
  liveCount = 0;
  releaseBuffer();
  delete[] pool_;
  pool_ = nullptr;
  capacity_ = 0;
  maxParticles = particles;
  maxLifetime = lifetime;
  flags = newFlags;
  setFrames(frames, 0);
  return allocate();
}

void Emitter::setActive(bool on) {
  active_ = on;
  emitTimer_ = 0.0f;
  activeTime_ = 0.0f;
  if (!on || !(flags & kEmitterPrewarm)) return;
  // The step grows with i: the effect is run far ahead in few updates.
  for (uint32_t i = 0; i < kPrewarmSteps; ++i) {
    // The steps add up to 255 lifetimes: with a lifetime of 2 seconds, 256 updates cover 510
    // seconds. The first step is 0 and merely writes the vertices.
    update(static_cast<float>(i) * 2.0f * maxLifetime / static_cast<float>(kPrewarmSteps));
  }
}

void Emitter::stop() {
  setActive(false);
  liveCount = 0;
  if (vertexBuffer) writeVertices();
}

void Emitter::emit() {
  if (!pool_ || liveCount >= getParticleLimit()) return;
  float r1 = random::nextFloat();
  float r2 = random::nextFloat();
  // x and y are the centre of the emission area, and the offset reaches half of width or height to
  // either side.
  float px = x + (r2 - 0.5f) * width;
  float py = y + (r1 - 0.5f) * height;
  float a = angle;
  if (nonZero(startDirAngle)) a += (2.0f * random::nextFloat() - 1.0f) * startDirAngle;
  // Angle 0 points along negative y and a quarter turn along positive x, as the sine and negated
  // cosine below give (1, 0).
  float dirX = 0.0f, dirY = -1.0f;
  if (nonZero(a)) {
    dirX = math::sin(a);
    dirY = -math::cos(a);
  }
  Particle* particle = &pool_[nextSlot_];
  nextSlot_ = nextSlot_ + 1 >= 2 * capacity_ ? 0 : nextSlot_ + 1;
  float size = startRadiusFrom + (startRadiusTo - startRadiusFrom) * random::nextFloat();
  float speed = startSpeedFrom + (startSpeedTo - startSpeedFrom) * random::nextFloat();
  particle->init(this, px, py, dirX, dirY, size, speed);
  // Frame and rotation are set after init so that it cannot overwrite them.
  particle->frame = frame;
  if (flags & kEmitterRandomRotation) particle->rotation = random::nextFloat() * kTwoPi;
  if ((flags & kEmitterRandomFrame) && atlas) particle->frame = random::nextInt(atlas->imageCount);
  live[liveCount++] = particle;
}

void Emitter::update(float dt) {
  // The limit, not the public field: the field may have grown since the load.
  const uint32_t limit = getParticleLimit();
  // Written as a negated comparison so that a NaN interval is refused as well.
  if (limit == 0 || !(emitInterval_ > 0.0f) || !pool_) return;
  if (dt > 0.0f) {
    if (active_ && (flags & kEmitterBurst)) {
      while (liveCount < limit) emit();
      // A burst fills up to the limit in one update and then switches itself off; its particles go
      // on ageing.
      active_ = false;
    } else if (active_) {
      emitTimer_ += dt;
      if (emitTimer_ > emitInterval_) {
        // With an interval of 0.02 and a timer of 0.05, two particles are emitted and 0.01 is
        // carried into the next update.
        do {
          if (liveCount >= limit) break;
          emit();
          emitTimer_ -= emitInterval_;
        } while (emitTimer_ > emitInterval_);
      }
      // Time gathered while full is dropped; otherwise the backlog would come out in a rush once
      // particles die.
      if (liveCount >= limit) emitTimer_ = 0.0f;
      if (flags & kEmitterSelfStop) {
        activeTime_ += dt;
        // Emission ends after two lifetimes, but the loop below still ages what is alive.
        if (activeTime_ > 2.0f * maxLifetime) {
          emitTimer_ = activeTime_ = 0.0f;
          active_ = false;
        }
      }
    }
    // A dead particle is replaced by the last live one. Going backwards, that one has already been
    // aged in this pass, so none is skipped or aged twice. The order in live may change.
    for (uint32_t i = liveCount; i-- > 0;) {
      if (!live[i]->update(dt)) live[i] = live[--liveCount];
    }
  }
  writeVertices();
}

void Emitter::writeVertices() {
  const uint32_t limit = getParticleLimit();
  uint32_t n = liveCount < limit ? liveCount : limit;
  uint32_t count = n == 0 ? vertexBuffer->format.vertexCount : 6 * n;
  auto* out = reinterpret_cast<ParticleVertex*>(vertexBuffer->lock(count));
  for (uint32_t i = 0; i < n; ++i, out += 6) {
    const Particle& p = *live[i];
    ParticleCorner c[4];
    p.getCorners(c);
    // Without an atlas (nothing is drawn then) the quad spans the whole texture.
    float uLeft = 0.0f, vTop = 0.0f, uRight = 1.0f, vBottom = 1.0f;
    if (atlas && atlas->imageCount > 0) {
      // A frame beyond the atlas falls back to image 0 instead of reading past the images.
      const video::TextureAtlasImage& image =
          atlas->images[p.frame < atlas->imageCount ? p.frame : 0];
      uLeft = image.uLeft, vTop = image.vTop, uRight = image.uRight, vBottom = image.vBottom;
    }
    // Corners 0 to 3 are top left, bottom left, top right and bottom right in the texture. The
    // triangles are 0-1-2 and 2-1-3, sharing the diagonal.
    out[0] = {c[0].x, c[0].y, 0.0f, p.colour, uLeft, vTop};
    out[1] = {c[1].x, c[1].y, 0.0f, p.colour, uLeft, vBottom};
    out[2] = {c[2].x, c[2].y, 0.0f, p.colour, uRight, vTop};
    out[3] = out[2];
    out[4] = out[1];
    out[5] = {c[3].x, c[3].y, 0.0f, p.colour, uRight, vBottom};
  }
  vertexBuffer->unlock();
}

}  // namespace kavrion::particlesystem

namespace kavrion::video {

ParticleDraw particleDrawOf(const particlesystem::Emitter& emitter) {
  // Buffer and atlas are passed as the emitter's own pointers, so the result must not be used
  // after a later setUp or clear.
  return {emitter.vertexBuffer, emitter.atlas, emitter.getLiveCount(), emitter.getParticleLimit(),
          (emitter.flags & particlesystem::kEmitterAdditive) != 0};
}

}  // namespace kavrion::video
