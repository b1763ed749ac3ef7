#pragma once
// The one global random generator (a 32-bit linear congruential sequence). Every
// draw of the system advances the same seed, so particles, level objects, units and
// interface effects form one sequence: a draw added or removed anywhere changes all
// later ones. Main thread only.
#include <cstdint>

namespace kavrion::random {

void setSeed(uint32_t seed);
uint32_t getSeed();

// [0, 1), from the low 23 bits of the advanced seed.
float nextFloat();
// a + (b - a) * r with r as nextFloat draws it.
float nextFloatInRange(float a, float b);
// (seed >> 16) mod n of the advanced seed: 0 to min(n, 65536) - 1; 0 when n is 0.
uint32_t nextInt(uint32_t n);

}  // namespace kavrion::random
