#pragma once
// The bit pattern of a float, for comparing results exactly (signed zeros, NaNs,
// the last bit of a rounding).
#include <cstdint>
#include <cstring>

namespace kavrion::test {

inline uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace kavrion::test
