// kavrion::crc32 and kavrion::crc16Ccitt, table implementations of the standard
// parameter sets.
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

// Table k advances a byte's remainder through k more zero bytes, so that four
// bytes are taken in one step (every hash-map key goes through here).
constexpr std::array<std::array<uint32_t, 256>, 4> makeCrc32Slices() {
  std::array<std::array<uint32_t, 256>, 4> slices{};
  slices[0] = makeCrc32Table();
  for (size_t k = 1; k < 4; ++k) {
    for (size_t i = 0; i < 256; ++i) {
      const uint32_t previous = slices[k - 1][i];
      slices[k][i] = (previous >> 8) ^ slices[0][previous & 0xFF];
    }
  }
  return slices;
}

constexpr std::array<std::array<uint32_t, 256>, 4> kCrc32Slices = makeCrc32Slices();

}  // namespace

uint32_t crc32(const void* bytes, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  const auto& t = kCrc32Slices;
  uint32_t h = 0xFFFFFFFFu;
  for (; length >= 4; length -= 4, p += 4) {
    h ^= uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    h = t[3][h & 0xFF] ^ t[2][(h >> 8) & 0xFF] ^ t[1][(h >> 16) & 0xFF] ^ t[0][h >> 24];
  }
  for (; length > 0; --length, ++p) h = (h >> 8) ^ t[0][(h ^ *p) & 0xFF];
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
