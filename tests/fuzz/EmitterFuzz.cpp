// Fuzz target for ".emt" particle effects, both forms: the bytes are loaded by
// name over a small frames-holder atlas; a refused file must leave the emitter
// cleared and inert, a loaded one within its limits, and either must survive
// being switched on (with prewarm when asked), updated, stopped and reloaded.
#include "VideoFuzz.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "kavrion/video/VertexBuffer.h"

namespace kavrion::fuzz {
namespace {

void checkLoaded(const particlesystem::Emitter& emitter) {
  check(emitter.maxParticles <= particlesystem::Emitter::kMaxLive, "maxParticles above the list");
  check(emitter.getControllerCount() <= particlesystem::Emitter::kMaxControllers,
        "more than 16 controllers kept");
  check((emitter.maxParticles == 0) == (emitter.vertexBuffer == nullptr),
        "a vertex buffer that does not match the particle count");
  check(!emitter.vertexBuffer || emitter.vertexBuffer->format.vertexCount == 6 * emitter.maxParticles,
        "a vertex buffer of another size");
  for (uint32_t i = 0; i < emitter.getControllerCount(); ++i) {
    const particlesystem::ParticleController* c = emitter.getController(i);
    check(c && c->kind >= 1 && c->kind <= 10, "a controller of an unknown kind");
    if (c->kind == particlesystem::kControllerAnimator) {
      const char* name = static_cast<const particlesystem::ParticleControllerAnimator*>(c)->getName();
      check(std::strlen(name) <= 31, "an animator name longer than 31");
    }
  }
}

void checkCleared(const particlesystem::Emitter& emitter) {
  check(emitter.maxParticles == 0 && !emitter.vertexBuffer && !emitter.hasPool() &&
            emitter.getControllerCount() == 0 && !emitter.atlas && emitter.getLiveCount() == 0,
        "a refused file left something loaded");
}

void run(particlesystem::Emitter& emitter) {
  emitter.setActive(true);
  for (int i = 0; i < 4; ++i) {
    emitter.update(0.05f);
    check(emitter.getLiveCount() <= emitter.maxParticles, "more live particles than the maximum");
  }
  emitter.update(0.0f);
  emitter.stop();
  check(emitter.getLiveCount() == 0, "particles left after a stop");
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  fuzz::VideoWorld& world = fuzz::VideoWorld::get();
  static bool image = world.files.put("particles/frames.tga", fuzz::smallImage(32, 16));
  (void)image;
  fuzz::quietLog();
  world.files.replace("particles/fuzz.emt", fuzz::bytesOf(data, size));
  particlesystem::Emitter emitter;
  fuzz::LogMark mark;
  bool loaded = emitter.load("particles/fuzz.emt");
  if (loaded) {
    fuzz::checkLoaded(emitter);
  } else {
    fuzz::check(mark.logged(), "a refusal without a diagnostic");
    fuzz::checkCleared(emitter);
  }
  fuzz::run(emitter);
  // A second load starts from nothing; a failed one after a good one is inert.
  world.files.replace("particles/fuzz.emt", std::string(1, '\0'));
  fuzz::check(!emitter.load("particles/fuzz.emt"), "a one-byte file loaded");
  fuzz::checkCleared(emitter);
  fuzz::run(emitter);
  return 0;
}
