#pragma once
// The levels a driver hands to a texture's fill: each locked level's pixels, its
// row pitch and its level number. The driver owns the pixel memory.
#include <cstdint>

namespace kavrion::video {

struct LockedLevel {
  void* bits;
  int32_t pitch;  // bytes per row (for S3TC: per row of blocks)
  uint32_t level;
};

constexpr uint32_t kMaxMipSurfaces = 13;

// In ascending level order; a level the driver could not lock is left out, so the
// count may be below the texture's level count.
struct MipSurfaces {
  LockedLevel entries[kMaxMipSurfaces];
  uint32_t count = 0;

  bool add(const LockedLevel& level) {
    if (count >= kMaxMipSurfaces) return false;
    entries[count++] = level;
    return true;
  }
};

}  // namespace kavrion::video
