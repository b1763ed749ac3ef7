#pragma once
// The engine's millisecond clock for frame timing: it counts from an arbitrary
// start and wraps after about 49.7 days, so callers subtract two readings as
// uint32_t and never compare them directly.
#include <cstdint>

namespace kavrion::os {

uint32_t getTimeMs();

}  // namespace kavrion::os
