#pragma once
// The engine's 32-bit colour, 0xAARRGGBB (in memory blue, green, red, alpha), with
// the byte arithmetic tints and fades use. Every operation works on all four
// bytes, alpha included.
#include <cstdint>

namespace kavrion::video {

class Color {
 public:
  constexpr Color() = default;
  constexpr Color(uint32_t argb) : value(argb) {}  // NOLINT: colours are written as numbers
  static constexpr Color fromBytes(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return Color((uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
  }

  constexpr uint8_t alpha() const { return static_cast<uint8_t>(value >> 24); }
  constexpr uint8_t red() const { return static_cast<uint8_t>(value >> 16); }
  constexpr uint8_t green() const { return static_cast<uint8_t>(value >> 8); }
  constexpr uint8_t blue() const { return static_cast<uint8_t>(value); }
  void setAlpha(uint8_t a) { value = (value & 0x00FFFFFFu) | (uint32_t{a} << 24); }
  // Red, green and blue replaced; alpha kept.
  void setRgb(uint8_t r, uint8_t g, uint8_t b) {
    value = (value & 0xFF000000u) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  }

  // ((a + 1) x (b + 1) - 1) >> 8 per byte: white leaves the other colour as it is.
  static Color modulate(Color a, Color b);
  void modulateInPlace(Color b) { *this = modulate(*this, b); }
  // Every byte scaled by the factor byte, as modulate with (f, f, f, f).
  Color scale(uint8_t factor) const;
  // Weight 0 gives first, 255 second, exactly.
  static Color blend(Color first, Color second, uint8_t weight);
  // t <= 0 gives first, t >= 1 second; in between in double precision, truncated.
  static Color lerp(Color first, Color second, float t);

  constexpr bool operator==(Color other) const { return value == other.value; }
  constexpr bool operator!=(Color other) const { return value != other.value; }

  uint32_t value = 0;
};

constexpr Color kWhite = Color(0xFFFFFFFFu);

}  // namespace kavrion::video
