#pragma once
// Volume and pan as DirectSound takes them: hundredths of a decibel, computed in
// single precision and truncated toward zero.
#include <cstdint>

namespace kavrion::sound {

constexpr int32_t kSilentHundredthsDb = -10000;

// A volume factor 0..1 as attenuation: -10000 (silent) .. 0 (full).
int32_t volumeToHundredthsDb(float factor);
// A pan -1..1 as the attenuation of the channel away from it, negative towards
// the left: -10000 .. 10000.
int32_t panToHundredthsDb(float pan);

}  // namespace kavrion::sound
