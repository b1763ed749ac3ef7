/*
 * Checks crc32 and crc16Ccitt against fixed results. The CRC-32 is also compared with a
 * table-driven version built inside the test, so that short, long and unaligned inputs are covered
 * beyond the known values. The CRC-16 takes no length and reads kCrc16BlockSize bytes, so its
 * inputs are whole blocks.
 */
#include "kavrion/core/Crc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kavrion {
namespace {

TEST(CrcTest, Crc32CheckValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"123456789", 0xCBF43926u},
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& c : cases) EXPECT_EQ(crc32(c.text, std::strlen(c.text)), c.crc) << c.text;
}

TEST(CrcTest, Crc32CoversEveryByteValue) {
  uint8_t bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(crc32(bytes, sizeof bytes), 0x29058C73u);
}

// Four bytes at a time against one at a time, over every length and alignment of
// the step.
TEST(CrcTest, Crc32AgreesWithTheBytewiseDefinition) {
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // The low bit leaves first, so this is the reflected form of the CRC-32 polynomial.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  uint8_t bytes[80];
  uint32_t seed = 12345;
  // The low bits of such a generator repeat quickly, so the byte is taken from bit 16 upwards.
  for (uint8_t& byte : bytes)
    byte = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  for (size_t start = 0; start < 4; ++start) {
    for (size_t length = 0; start + length <= sizeof bytes; ++length) {
      uint32_t h = 0xFFFFFFFFu;
      for (size_t i = 0; i < length; ++i) h = (h >> 8) ^ table[(h ^ bytes[start + i]) & 0xFF];
      // The final inversion also settles length 0: ~0xFFFFFFFF is 0.
      EXPECT_EQ(crc32(bytes + start, length), ~h) << start << " " << length;
    }
  }
}

TEST(CrcTest, Crc16CcittOverTheFixedBlock) {
  uint8_t zeros[kCrc16BlockSize] = {};
  EXPECT_EQ(crc16Ccitt(zeros), 0xEF8A);

  uint8_t counting[kCrc16BlockSize];
  for (size_t i = 0; i < kCrc16BlockSize; ++i) counting[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(crc16Ccitt(counting), 0xAB9E);

  uint8_t text[kCrc16BlockSize] = {};
  std::memcpy(text, "123456789", 9);
  EXPECT_EQ(crc16Ccitt(text), 0x638A);
}

}  // namespace
}  // namespace kavrion
