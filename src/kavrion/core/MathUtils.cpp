// kavrion::math: clamps, interpolation, the fast inverse square root and the
// quadrant-wise atan2 that the engine's geometry is built on.
#include "kavrion/core/MathUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kavrion::math {

namespace {

uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float floatOf(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// atan2(v, u) for u >= 0, v > 0, folded to the first octant.
float octantAtan(float u, float v) {
  if (u > v) return std::atan2(v, u);
  return kHalfPi - std::atan2(u, v);
}

}  // namespace

int32_t clampToByte(int32_t value) {
  if (value < 0) return 0;
  if (value > 255) return 255;
  return value;
}

int32_t saturateToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t saturatedSum(int32_t a, int32_t b) { return saturateToInt32(int64_t{a} + b); }

int32_t saturatedDifference(int32_t a, int32_t b) { return saturateToInt32(int64_t{a} - b); }

float clamp01(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

float min(float a, float b) { return a > b ? b : a; }

float lerp(float a, float b, float t) {
  if (t < kEpsilon) return a;
  if (t >= 1.0f) return b;
  return a + (b - a) * t;
}

float fastInvSqrt(float x) {
  if (x <= 0.0f) return 0.0f;
  // The subtraction may set the sign bit; the shift keeps it and the abs below drops it.
  int32_t guess = static_cast<int32_t>(0xBE800000u - bitsOf(x)) >> 1;
  float y = floatOf(static_cast<uint32_t>(guess));
  y = std::fabs(y * (1.47f - 0.47f * x * y * y));
  return y * (3.0f - x * y * y) * 0.5f;
}

float atan2(float y, float x) {
  if (std::fabs(y) <= kEpsilon) return x >= 0.0f ? 0.0f : kPi;
  if (y > 0.0f) return x >= 0.0f ? octantAtan(x, y) : kPi - octantAtan(-x, y);
  return x >= 0.0f ? -octantAtan(x, -y) : octantAtan(-x, -y) - kPi;
}

float log10(float x) { return std::log2(x) * 0.30103f; }

float cos(float angle) { return std::cos(angle); }

float sin(float angle) { return std::sin(angle); }

void sincos(float angle, float& sine, float& cosine) {
  sine = std::sin(angle);
  cosine = std::cos(angle);
}

float sqrt(float x) { return x * fastInvSqrt(x); }

}  // namespace kavrion::math
