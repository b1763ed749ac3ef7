// kavrion::random: the global seed and the three kinds of draw taken from it.
#include "kavrion/core/Random.h"

#include <cstring>

namespace kavrion::random {

namespace {

uint32_t g_seed = 0;

uint32_t advance() {
  g_seed = g_seed * 214013u + 2531011u;
  return g_seed;
}

// The low 23 bits as the mantissa of a float in [1, 2), moved down to [0, 1).
float unitFloat(uint32_t seed) {
  uint32_t bits = 0x3F800000u | (seed & 0x7FFFFFu);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value - 1.0f;
}

}  // namespace

void setSeed(uint32_t seed) { g_seed = seed; }

uint32_t getSeed() { return g_seed; }

float nextFloat() { return unitFloat(advance()); }

float nextFloatInRange(float a, float b) { return a + (b - a) * unitFloat(advance()); }

uint32_t nextInt(uint32_t n) {
  uint32_t seed = advance();
  // A zero range draws like any other but has only one answer.
  if (n == 0) return 0;
  return (seed >> 16) % n;
}

}  // namespace kavrion::random
