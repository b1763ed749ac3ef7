#pragma once
// A playing (or ready) sound. Owners write requests into the fields and the sound
// driver's worker thread applies them within one pass (about 1 ms):
//   start   instance->play(loop, startTime)   (or set loop, startTime, then playing)
//   stop    instance->playing = 0
//   pause   instance->paused = 1              (effective only while playing)
// Volume, muted and pan change directly. The fields are atomic because the worker
// reads them without a lock; the worker clears playing itself when a non-looping
// sound has ended.
//
// References: the creator holds the first, the driver's voice one more. The driver
// frees a stopped instance once its voice holds the last reference, so retain and
// release an instance through Instance (not through a kavrion::Unknown pointer):
// these keep the count the worker reads, with release/acquire ordering, so that
// every request written before the owner's last release is seen before the worker
// decides to free it. Do not touch an instance after releasing your reference.
#include <atomic>
#include <cstdint>

#include "kavrion/core/Unknown.h"

namespace kavrion::sound {

enum Group : int32_t { kGroupMusic = 0, kGroupEffects = 1, kGroupThird = 2, kMaster = 3 };

class Instance : public Unknown {
 public:
  explicit Instance(int32_t group);
  ~Instance() override;

  // False when the instance already plays; otherwise sets loop and startTime,
  // clears paused and sets playing (last, so the worker sees the others with it).
  bool play(bool loop, float startTime);

  uint32_t retain();
  uint32_t release();
  // The number of references, as the worker thread may read it.
  uint32_t getHolderCount() const { return holders_.load(std::memory_order_acquire); }

  std::atomic<float> volume{1.0f};     // 0..1
  std::atomic<uint8_t> muted{0};       // plays at volume 0 while set
  std::atomic<uint8_t> paused{0};      // pause request
  std::atomic<uint8_t> playing{0};     // play request
  std::atomic<float> startTime{0.0f};  // seconds into the sound where playing starts
  std::atomic<uint8_t> loop{0};
  int32_t group;  // Group; fixed at creation

 private:
  std::atomic<uint32_t> holders_{1};
};

class Instance2D : public Instance {
 public:
  explicit Instance2D(int32_t group) : Instance(group) {}

  std::atomic<float> pan{0.0f};  // -1 left, 0 centre, 1 right
};

}  // namespace kavrion::sound
