// readColorAttribute: the data files' hexadecimal colours, converted as the C
// library converts to a 32-bit unsigned long whatever the width of long here.
#include "kavrion/game/strategy/ColorAttribute.h"

namespace kavrion::game::strategy {
namespace {

int32_t hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

uint32_t parseHex(const char* p) {
  while (isBlank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigit(p[2]) >= 0) p += 2;
  uint64_t magnitude = 0;
  for (; hexDigit(*p) >= 0; ++p) {
    magnitude = magnitude * 16 + static_cast<uint64_t>(hexDigit(*p));
    if (magnitude > 0xFFFFFFFFu) return 0xFFFFFFFFu;  // out of range, sign or not
  }
  uint32_t value = static_cast<uint32_t>(magnitude);
  return negative ? 0u - value : value;
}

}  // namespace

uint32_t readColorAttribute(const pugi::xml_attribute& attribute) {
  if (!attribute) return 0;
  return parseHex(attribute.value()) | 0xFF000000u;
}

}  // namespace kavrion::game::strategy
