// kavrion::crc32 and kavrion::crc16Ccitt, bitwise-table implementations of the
// standard parameter sets.
#include "kavrion/core/Crc.h"

#include <array>

namespace kavrion {

namespace {

constexpr std::array<uint32_t, 256> makeCrc32Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrc32Table = makeCrc32Table();

}  // namespace

uint32_t crc32(const void* bytes, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint32_t h = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) h = (h >> 8) ^ kCrc32Table[(h ^ p[i]) & 0xFF];
  return ~h;
}

uint16_t crc16Ccitt(const uint8_t (&block)[kCrc16BlockSize]) {
  uint16_t crc = 0xFFFF;
  for (uint8_t byte : block) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
    }
  }
  return crc;
}

}  // namespace kavrion
