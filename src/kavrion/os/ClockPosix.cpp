// The millisecond clock over the monotonic clock for the native build.
#include "kavrion/os/Clock.h"

#include <time.h>  // clock_gettime

namespace kavrion::os {

uint32_t getTimeMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

}  // namespace kavrion::os
