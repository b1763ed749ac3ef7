/*
 * Checks the scalar math helpers against tables of inputs and expected results. Clamping,
 * saturation, interpolation and the inverse square root are compared exactly, because callers can
 * depend on the precise value at the limits. Angles and logarithms get a small tolerance, apart
 * from results that must snap to a fixed value. The functions are called with plain values and the
 * tests share no state, so their order does not matter.
 */
#include "kavrion/core/MathUtils.h"

#include <gtest/gtest.h>

#include "support/FloatBits.h"

namespace kavrion {
namespace {

using test::bitsOf;

TEST(MathUtilsTest, Clamps) {
  // Each pair is an input and its clamped result, with values on both limits and just beyond.
  const int32_t bytes[][2] = {{-5, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {100000, 255}};
  for (const auto& c : bytes) EXPECT_EQ(math::clampToByte(c[0]), c[1]) << c[0];
  const float units[][2] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {7.0f, 1.0f}};
  for (const auto& c : units) EXPECT_EQ(math::clamp01(c[0]), c[1]) << c[0];
  EXPECT_EQ(math::min(3.0f, 2.0f), 2.0f);
  EXPECT_EQ(math::min(-1.0f, 2.0f), -1.0f);
}

TEST(MathUtilsTest, SaturatedIntegerArithmetic) {
  constexpr int32_t kMax = INT32_MAX;
  constexpr int32_t kMin = INT32_MIN;
  struct Case {
    int32_t a, b, sum, difference;
  };
  // The columns are a, b, a + b and a - b. For 0 and kMin the difference is 2^31, one more than
  // kMax, so it saturates to kMax. Computing it as a + (-b) in 32 bits would fail, since kMin has
  // no positive counterpart.
  const Case cases[] = {
      {1, 2, 3, -1},          {kMax, 1, kMax, kMax - 1}, {kMin, -1, kMin, kMin + 1},
      {kMax, kMax, kMax, 0},  {kMin, kMin, kMin, 0},     {kMax, kMin, -1, kMax},
      {kMin, kMax, -1, kMin}, {0, kMin, kMin, kMax},     {-1, kMin, kMin, kMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(math::saturatedSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(math::saturatedDifference(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  // Widened before adding, because kMax + 1 would overflow in 32 bits.
  EXPECT_EQ(math::saturateToInt32(int64_t{kMax} + 1), kMax);
  EXPECT_EQ(math::saturateToInt32(int64_t{kMin} - 1), kMin);
  EXPECT_EQ(math::saturateToInt32(-5), -5);
}

TEST(MathUtilsTest, LerpSnapsToTheEnds) {
  struct Case {
    float t;
    float result;
  };
  // Between 2 and 4, a t of 0.25 gives 2.5. Outside 0..1 the ends are returned: plain
  // interpolation would give 0 for -1 and 5 for 1.5.
  const Case cases[] = {
      {0.5f, 3.0f}, {1e-8f, 2.0f}, {-1.0f, 2.0f}, {1.0f, 4.0f}, {1.5f, 4.0f}, {0.25f, 2.5f},
  };
  for (const Case& c : cases) EXPECT_EQ(math::lerp(2.0f, 4.0f, c.t), c.result) << c.t;
}

// The results of the bit trick are pinned to the bit: lengths and directions of
// every moving thing depend on them.
TEST(MathUtilsTest, FastInvSqrtIsTheEnginesApproximation) {
  struct Case {
    float x;
    uint32_t bits;
  };
  const Case cases[] = {
      {4.0f, 0x3F000000},   // 0.5
      {2.0f, 0x3F3504C3},   // 0.7071039, not 0.7071068
      {1.0f, 0x3F800000},   // 1
      {0.25f, 0x40000000},  // 2
      {3.0f, 0x3F13CBDC},   // 0.5773294
      {100.0f, 0x3DCCCBD6}, // 0.09999816
      {1e-6f, 0x4479FFFA},  // 999.9996: the guess has its sign bit set here
      {0.0f, 0x00000000},
      {-0.0f, 0x00000000},
      {-1.0f, 0x00000000},
  };
  // Compares bits, since an ordinary float comparison treats -0 and 0 as equal. Zero and negative
  // inputs must give positive zero, not infinity or NaN.
  for (const Case& c : cases) EXPECT_EQ(bitsOf(math::fastInvSqrt(c.x)), c.bits) << c.x;
  EXPECT_EQ(math::sqrt(4.0f), 2.0f);
  EXPECT_EQ(math::sqrt(0.0f), 0.0f);
}

TEST(MathUtilsTest, Atan2ByQuadrant) {
  struct Case {
    float y;
    float x;
    float angle;
  };
  const float pi = math::kPi;
  // Tiny values of y count as zero. For -1e-8 and -1 the result is therefore +pi, where the
  // standard function gives about -pi. The origin gives 0.
  const Case cases[] = {
      {0.0f, -1.0f, pi},     {1e-8f, 1.0f, 0.0f},      {-1e-8f, -1.0f, pi},
      {0.0f, 0.0f, 0.0f},    {1.0f, 1.0f, pi / 4},     {1.0f, -1.0f, 3 * pi / 4},
      {-1.0f, 1.0f, -pi / 4}, {-1.0f, -1.0f, -3 * pi / 4}, {1.0f, 0.0f, pi / 2},
      {-1.0f, 0.0f, -pi / 2}, {2.0f, 1.0f, 1.1071487f}, {1.0f, 2.0f, 0.4636476f},
      {-2.0f, -1.0f, -2.0344439f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(math::atan2(c.y, c.x), c.angle, 1e-6f) << c.y << ", " << c.x;
  }
  // The snapped results must be exact, so they are checked again without the tolerance.
  EXPECT_EQ(math::atan2(0.0f, -1.0f), 3.1415927f);
  EXPECT_EQ(math::atan2(1e-8f, 1.0f), 0.0f);
}

TEST(MathUtilsTest, CarriedHelpers) {
  EXPECT_NEAR(math::log10(100.0f), 2.0f, 1e-4f);
  EXPECT_NEAR(math::log10(1.0f), 0.0f, 1e-7f);
  float s = 0.0f, c = 0.0f;
  math::sincos(math::kPi / 6, s, c);
  EXPECT_NEAR(s, 0.5f, 1e-6f);
  EXPECT_NEAR(c, 0.8660254f, 1e-6f);
  // The combined call has to agree exactly with the separate ones, so that callers can switch
  // between them.
  EXPECT_EQ(s, math::sin(math::kPi / 6));
  EXPECT_EQ(c, math::cos(math::kPi / 6));
}

}  // namespace
}  // namespace kavrion
