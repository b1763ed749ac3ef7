#pragma once
// The reference-counted base of widgets, video objects, sound instances, input
// drivers, level objects and drops. Whoever creates one holds the first reference;
// holders that keep a pointer retain it; the release that takes the count to zero
// deletes the object. Counts are 16 bits wide and not atomic: retain and release on
// the main thread only (or under the owner's lock).
#include <cstdint>

namespace kavrion {

class Unknown {
 public:
  static constexpr uint8_t kMarker = 0xBB;

  enum State : uint8_t {
    kStateNew = 0,
    kStateHeld = 1,        // set by every retain
    kStateDestroying = 2,  // set just before the last release deletes the object
  };

  Unknown() = default;
  virtual ~Unknown();

  Unknown(const Unknown&) = delete;
  Unknown& operator=(const Unknown&) = delete;

  // Adds a reference; returns the new count.
  uint32_t retain();
  // Drops a reference; the last one deletes the object and returns 0.
  uint32_t release();

  uint8_t marker() const { return marker_; }
  uint8_t state() const { return state_; }
  uint16_t refCount() const { return refCount_; }

 private:
  uint8_t marker_ = kMarker;
  uint8_t state_ = kStateNew;
  uint16_t refCount_ = 1;
};

}  // namespace kavrion
