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
