// kavrion::xml::parseIntPair and parseFloatPair.
#include "kavrion/core/XmlPairs.h"

#include <cstdint>
#include <cstdlib>

namespace kavrion::xml {

namespace {

// strtol, clamped to int32 so that a 64-bit long reads as the game's 32-bit one does.
int32_t readInt(const char* text, char** end) {
  long value = std::strtol(text, end, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

Point parseIntPair(const pugi::xml_attribute& attribute) {
  if (!attribute) return {};
  const char* text = attribute.value();
  char* end = nullptr;
  Point pair;
  pair.x = readInt(text, &end);
  pair.y = readInt(end, &end);
  return pair;
}

Vector2 parseFloatPair(const pugi::xml_attribute& attribute) {
  if (!attribute) return {};
  const char* text = attribute.value();
  char* end = nullptr;
  Vector2 pair;
  pair.x = static_cast<float>(std::strtod(text, &end));
  pair.y = static_cast<float>(std::strtod(end, &end));
  return pair;
}

}  // namespace kavrion::xml
