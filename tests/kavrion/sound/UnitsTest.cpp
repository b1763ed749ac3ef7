// Volume and pan in DirectSound's hundredths of a decibel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kavrion/sound/SoundUnits.h"

namespace kavrion::sound {
namespace {

// Checks the conversions against tables of expected values. Volumes follow 2500 * log10(factor),
// cut toward zero and held to -10000..0: 0.5 gives -752.6, so -752. Zero, negative and NaN factors
// give silence.
TEST(SoundUnitsTest, VolumeFactorToHundredthsOfADecibel) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float factor;
    int32_t expected;
  } cases[] = {
      {1.0f, 0},       {0.5f, -752},       {0.25f, -1505},  {0.8f, -242},   {0.3f, -1307},
      {0.05f, -3252},  {0.000105f, -9947}, {1e-6f, -10000}, {0.0f, -10000}, {1.1920929e-7f, -10000},
      {-0.5f, -10000}, {2.0f, 0},          {nan, -10000},
  };
  for (const auto& c : cases) EXPECT_EQ(volumeToHundredthsDb(c.factor), c.expected) << c.factor;
}

TEST(SoundUnitsTest, PanToHundredthsOfADecibel) {
  const struct {
    float pan;
    int32_t expected;
  } cases[] = {
      {0.0f, 0},     {1.0f, 10000},   {-1.0f, -10000}, {-0.5f, -752}, {0.5f, 752},
      {0.75f, 1505}, {-0.75f, -1505}, {0.3f, 387},     {1.5f, 10000}, {-1.5f, -10000},
  };
  for (const auto& c : cases) EXPECT_EQ(panToHundredthsDb(c.pan), c.expected) << c.pan;
}

}  // namespace
}  // namespace kavrion::sound
