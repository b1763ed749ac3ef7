#pragma once
// The engine's two checksums. crc32 also hashes every HashMap key and guards the
// user profile file, so its value for a given text must never change.
#include <cstddef>
#include <cstdint>

namespace kavrion {

// Standard CRC-32: reflected polynomial 0xEDB88320, start 0xFFFFFFFF, final complement.
uint32_t crc32(const void* bytes, size_t length);

constexpr size_t kCrc16BlockSize = 24;

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF, no reflection, no final
// complement) of exactly kCrc16BlockSize bytes.
uint16_t crc16Ccitt(const uint8_t (&block)[kCrc16BlockSize]);

}  // namespace kavrion
