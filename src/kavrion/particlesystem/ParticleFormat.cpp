// kavrion::particlesystem::format: the fields of the two ".emt" forms.
#include "kavrion/particlesystem/ParticleFormat.h"

#include <cstring>

#include "kavrion/filesystem/File.h"

namespace kavrion::particlesystem::format {

// Turns raw ".emt" input into typed values for both forms. The multi-byte binary fields go through
// readU32, so byte order is settled in one place and readFloat only reinterprets its result. The
// XML functions look an attribute up by name and use the fallback only when it is absent: one that
// is present but empty gives 0 or false, not the fallback.
bool readU8(filesystem::File* file, uint8_t& value) { return file->read(&value, 1); }

bool readU32(filesystem::File* file, uint32_t& value) {
  uint8_t b[4];
  if (!file->read(b, 4)) return false;
  // Each byte is widened before its shift, since a plain uint8_t becomes a signed int and 0x80 <<
  // 24 does not fit one. The bytes 01 02 00 00 give 0x0201, 513, on any host.
  value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

bool readFloat(filesystem::File* file, float& value) {
  uint32_t bits;
  if (!readU32(file, bits)) return false;
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

uint32_t parseUnsigned(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  uint32_t base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  uint64_t value = 0;
  for (;; ++text) {
    uint32_t digit;
    char c = *text;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    value = value * base + digit;
    // value is at most 0xFFFFFFFF before each step, so even times 16 plus 15 it fits 64 bits. Once
    // clamped it stays there, because another digit can only push it past the limit again.
    if (value > UINT32_MAX) value = UINT32_MAX;
  }
  return static_cast<uint32_t>(value);
}

uint32_t unsignedAttribute(const pugi::xml_node& element, const char* name, uint32_t fallback) {
  pugi::xml_attribute attribute = element.attribute(name);
  return attribute ? parseUnsigned(attribute.value()) : fallback;
}

float floatAttribute(const pugi::xml_node& element, const char* name, float fallback) {
  pugi::xml_attribute attribute = element.attribute(name);
  return attribute ? attribute.as_float() : fallback;
}

bool boolAttribute(const pugi::xml_node& element, const char* name, bool fallback) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return fallback;
  // strchr also finds the terminating NUL of its list, so an empty attribute would count as true
  // without the second test.
  return std::strchr("1TtYy", attribute.value()[0]) != nullptr && attribute.value()[0] != '\0';
}

}  // namespace kavrion::particlesystem::format
