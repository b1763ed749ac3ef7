#pragma once
// A line or block of text in one of the game's fonts, laid out on first draw (the
// font cache loads fonts on first use) and again whenever its text changes.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/VideoTypes.h"

namespace kavrion::video {
class IRender2D;
class TextMesh;
}  // namespace kavrion::video

namespace orvu {

// An opacity or colour channel 0..255 from a float, clamped (NaN gives 0).
inline uint8_t channelByte(float value) {
  return static_cast<uint8_t>(!(value > 0.0f) ? 0 : (value >= 255.0f ? 255 : value));
}

class Caption {
 public:
  Caption(const char* font, int32_t alignment) : font_(font), alignment_(alignment) {}
  ~Caption();
  Caption(const Caption&) = delete;
  Caption& operator=(const Caption&) = delete;

  void setText(const kavrion::String& text);
  const kavrion::String& getText() const { return text_; }
  // Nothing when the font does not load.
  void draw(kavrion::video::IRender2D& renderer, const kavrion::video::Rectangle& box,
            kavrion::video::Color colour, float scale = 1.0f);

 private:
  const char* font_;
  int32_t alignment_;
  kavrion::String text_;
  bool changed_ = true;
  kavrion::video::TextMesh* mesh_ = nullptr;
};

}  // namespace orvu
