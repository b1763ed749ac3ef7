// kavrion::video::Color: byte arithmetic on 0xAARRGGBB.
#include "kavrion/video/Color.h"

namespace kavrion::video {

namespace {

uint32_t byteAt(uint32_t value, int shift) { return (value >> shift) & 0xFFu; }

// Combine gets two values of 0..255 and may return more; the cap at 255 keeps an overflow from
// carrying into the next byte, which holds another channel.
template <typename Combine>
Color perByte(Color a, Color b, Combine combine) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t c = combine(byteAt(a.value, shift), byteAt(b.value, shift));
    out |= (c > 255u ? 255u : c) << shift;
  }
  return Color(out);
}

}  // namespace

Color Color::modulate(Color a, Color b) {
  // The added ones make 255 neutral without a division: x with 255 gives (256x + 255) >> 8 = x,
  // and 128 with 128 gives 16640 >> 8 = 65.
  return perByte(a, b, [](uint32_t x, uint32_t y) { return ((x + 1) * (y + 1) - 1) >> 8; });
}

Color Color::scale(uint8_t factor) const {
  uint32_t f = factor;
  return modulate(*this, Color((f << 24) | (f << 16) | (f << 8) | f));
}

Color Color::blend(Color first, Color second, uint8_t weight) {
  // The formula cannot produce the end points itself: at weight 0 its factors are 256 and 1, which
  // give x + 1 whenever y is above 0. Weight 255 mirrors this.
  if (weight == 0) return first;
  if (weight == 255) return second;
  uint32_t w = weight;
  return perByte(first, second, [w](uint32_t x, uint32_t y) {
    // The factors add up to 257, so two bytes of 255 at weight 128 give 65790 >> 8 = 256, which
    // perByte cuts to 255.
    return ((x + 1) * (256 - w) + (y + 1) * (w + 1) - 2) >> 8;
  });
}

Color Color::lerp(Color first, Color second, float t) {
  if (t <= 0.0f) return first;
  if (t >= 1.0f) return second;
  double weight = t;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double mixed = byteAt(first.value, shift) * (1.0 - weight) + byteAt(second.value, shift) * weight;
    int32_t c = static_cast<int32_t>(mixed);
    c = c < 0 ? 0 : (c > 255 ? 255 : c);
    out |= static_cast<uint32_t>(c) << shift;
  }
  return Color(out);
}

}  // namespace kavrion::video
