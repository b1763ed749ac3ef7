/*
 * Pins the random generator to exact values, so that a given seed keeps producing the same
 * sequence. All draws share one global seed: a draw first advances it, then derives its result
 * from the new value. Integers come from the high sixteen bits and floats from the low 23. Each
 * test sets the seed first, because the state left by another test would change its results.
 */
#include "kavrion/core/Random.h"

#include <gtest/gtest.h>

#include "support/FloatBits.h"

namespace kavrion {
namespace {

using test::bitsOf;

TEST(RandomTest, FirstDrawFromSeedZero) {
  random::setSeed(0);
  // The new seed is 2531011. Its high half is 2531011 / 65536 = 38, and 38 % 100 stays 38.
  EXPECT_EQ(random::nextInt(100), 38u);
  EXPECT_EQ(random::getSeed(), 2531011u);
}

// Every kind of draw advances the one seed by the same step.
TEST(RandomTest, FloatSequenceFromSeedZero) {
  struct Draw {
    uint32_t seed;
    uint32_t floatBits;
  };
  // The float is the low 23 bits of the listed seed divided by 2^23: 2531011 / 8388608 is about
  // 0.3017.
  const Draw sequence[] = {
      {2531011u, 0x3E9A7B0C},     // 0.30172002
      {505908858u, 0x3E9E39E8},   // 0.30903554
      {3539360597u, 0x3F6CB6AA},  // 0.92466223
      {159719620u, 0x3D241880},   // 0.04006243
      {2727824503u, 0x3E3A63B8},  // 0.18202102
  };
  random::setSeed(0);
  for (const Draw& d : sequence) {
    EXPECT_EQ(bitsOf(random::nextFloat()), d.floatBits) << d.seed;
    EXPECT_EQ(random::getSeed(), d.seed);
  }
}

TEST(RandomTest, IntegerSequenceFromAKnownSeed) {
  const uint32_t expected[] = {352, 164, 563, 125, 596, 173};
  random::setSeed(12345);
  for (uint32_t value : expected) EXPECT_EQ(random::nextInt(1000), value);
}

TEST(RandomTest, FloatRangeScalesTheSameDraw) {
  random::setSeed(1);  // next seed 2745024: r = 2745024 / 2^23
  EXPECT_FLOAT_EQ(random::nextFloatInRange(-2.0f, 6.0f), -2.0f + 8.0f * (2745024.0f / 8388608.0f));
  EXPECT_EQ(random::getSeed(), 2745024u);
}

struct SeedCase {
  uint32_t seed;  // chosen so that the next seed is nextSeed
  uint32_t nextSeed;
};

TEST(RandomTest, FloatsStayInsideTheHalfOpenUnitRange) {
  // Low bits that are all ones give the largest float, 1 - 2^-23, and all zeros give 0. The result
  // 1 is therefore not reachable.
  const SeedCase cases[] = {{2453521644u, 0x007FFFFFu}, {2708534849u, 0x00000000u}};
  random::setSeed(cases[0].seed);
  EXPECT_EQ(random::nextFloat(), 1.0f - 1.0f / 8388608.0f);
  random::setSeed(cases[1].seed);
  EXPECT_EQ(random::nextFloat(), 0.0f);
}

TEST(RandomTest, IntegersUseTheHighSixteenBitsUnsigned) {
  random::setSeed(1880880705u);  // next seed 0xFFFF0000
  // Taking the high half as signed would give -1. It also caps the result: a range above 65536 is
  // not fully covered.
  EXPECT_EQ(random::nextInt(100000), 65535u);
  random::setSeed(1880880705u);
  EXPECT_EQ(random::nextInt(1000), 65535u % 1000);
}

TEST(RandomTest, ZeroRangeGivesZeroAndStillAdvances) {
  random::setSeed(0);
  // A range of zero must not reach the modulo, but the seed still moves on, so later draws do not
  // depend on the range.
  EXPECT_EQ(random::nextInt(0), 0u);
  EXPECT_EQ(random::getSeed(), 2531011u);
  EXPECT_EQ(random::nextInt(1), 0u);
  EXPECT_EQ(random::getSeed(), 505908858u);
}

}  // namespace
}  // namespace kavrion
