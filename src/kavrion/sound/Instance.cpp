// kavrion::sound::Instance: play requests and the reference count the sound
// driver's worker thread reads.
#include "kavrion/sound/Instance.h"

namespace kavrion::sound {

Instance::Instance(int32_t group) : group(group) {}

Instance::~Instance() = default;

bool Instance::play(bool loop, float startTime) {
  if (playing.load()) return false;
  this->loop = loop ? 1 : 0;
  paused = 0;
  this->startTime = startTime;
  playing.store(1, std::memory_order_release);
  return true;
}

uint32_t Instance::retain() {
  uint32_t count = Unknown::retain();
  holders_.fetch_add(1, std::memory_order_relaxed);
  return count;
}

uint32_t Instance::release() {
  // The count the worker reads drops only after the object is done with here: once
  // it reads 1 the worker may free the instance.
  uint32_t count = Unknown::release();
  if (count != 0) holders_.fetch_sub(1, std::memory_order_release);
  return count;
}

}  // namespace kavrion::sound
