#pragma once
// A badge: a sprite with a number that it asks its counter for at the start of
// every draw. A count of 0 or less, or no counter, hides it at once (in that same
// draw); a positive count shows it at once with the number, its digits grouped by
// the localised magnitude separator. Takes no input. Saved as a plain widget.
#include <cstdint>
#include <memory>

#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace kavrion::video {
class BitmapFont;
class TextureAtlas;
}  // namespace kavrion::video

namespace kavrion::ui {

class Badge : public Widget {
 public:
  using Counter = int32_t (*)(uintptr_t argument);

  // Takes over atlas; both may be null.
  explicit Badge(video::TextureAtlas* atlas = nullptr, video::BitmapFont* font = nullptr);
  ~Badge() override;

  void update(float dt, const Point& cursor) override;
  // updateCount, then the sprite and the number shifted by the text shift.
  void draw() override;
  void save(pugi::xml_node parent) const override;
  void updateState() override;

  // Takes over atlas; nothing when the sprite already shows it, null removes it.
  void setTextureAtlas(video::TextureAtlas* atlas);
  // A new number text (centred, middle) for a different font; null drops it.
  void setFont(video::BitmapFont* font);
  // The sprite's or the number's colour, enabled or disabled; then updateState.
  void setColor(video::Color colour, bool enabled, bool text);
  // Asks the counter and shows or hides the badge at once.
  void updateCount();

  video::Sprite* getSprite() const { return sprite_.get(); }
  video::TextMesh* getNumberText() const { return text_.get(); }

  uint32_t enabledFrame = 0;
  uint32_t disabledFrame = 0;
  video::Color enabledColour = video::kWhite;
  video::Color disabledColour = video::kWhite;
  video::Color enabledTextColour = video::kWhite;
  video::Color disabledTextColour = video::kWhite;
  float textScale = 1.0f;
  int32_t textPitchX = 0;
  int32_t textPitchY = 0;
  int32_t textShiftX = 0;
  int32_t textShiftY = 0;
  Counter counter = nullptr;
  uintptr_t counterArgument = 0;

 private:
  video::Color textColour() const;

  std::unique_ptr<video::Sprite> sprite_;
  std::unique_ptr<video::TextMesh> text_;
};

}  // namespace kavrion::ui
