#pragma once
// Float helpers of the engine, all in single precision. Several of them (lerp,
// fastInvSqrt, atan2) are not the textbook forms: level play and particles depend
// on their exact results, so keep every operation and its order.
#include <cstdint>

namespace kavrion::math {

constexpr float kEpsilon = 1.1920929e-7f;  // float machine epsilon
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

int32_t clampToByte(int32_t value);
// The value clamped to the int32 range.
int32_t saturateToInt32(int64_t value);
// a + b and a - b in 64 bits, clamped to the int32 range: never an overflow.
int32_t saturatedSum(int32_t a, int32_t b);
int32_t saturatedDifference(int32_t a, int32_t b);
float clamp01(float value);
// b when a > b, else a.
float min(float a, float b);
// a when t < kEpsilon, b when t >= 1, else a + (b - a) * t.
float lerp(float a, float b, float t);
// An approximation of 1 / sqrt(x) (bit trick and one Newton step); 0 for x <= 0.
float fastInvSqrt(float x);
// The angle of (x, y) in radians; 0 for |y| <= kEpsilon and x >= 0, pi for x < 0.
float atan2(float y, float x);

float log10(float x);  // log2(x) * 0.30103
float cos(float angle);
float sin(float angle);
void sincos(float angle, float& sine, float& cosine);
// x * fastInvSqrt(x): the engine's square root, 0 for x <= 0.
float sqrt(float x);

}  // namespace kavrion::math
