// Volume and pan conversion to DirectSound's hundredths of a decibel: 2500 x
// log10 of the factor, so a halved factor is -7.52 dB.
#include "kavrion/sound/SoundUnits.h"

#include <cfloat>
#include <cmath>

namespace kavrion::sound {

namespace {
constexpr float kLog10Of2 = 0.30103f;

// trunc(2500 * log10(factor)) for factor > FLT_EPSILON, clamped to [-10000, 0];
// NaN counts as silent.
int32_t attenuation(float factor) {
  if (!(factor > FLT_EPSILON)) return kSilentHundredthsDb;
  float value = 2500.0f * (kLog10Of2 * std::log2(factor));
  if (!(value > float(kSilentHundredthsDb))) return kSilentHundredthsDb;
  if (value > 0.0f) return 0;
  return int32_t(value);
}
}  // namespace

int32_t volumeToHundredthsDb(float factor) { return attenuation(factor); }

int32_t panToHundredthsDb(float pan) {
  int32_t n = attenuation(1.0f - std::fabs(pan));
  return pan > 0.0f ? -n : n;
}

}  // namespace kavrion::sound
