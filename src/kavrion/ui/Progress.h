#pragma once
// A progress bar: a frame cut to the fraction value along its fill direction
// (0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top; any other
// shows the whole frame). The owner writes the value; one outside [0, 1] widens
// or inverts the cut, and a NaN draws nothing. Takes no input. Without an atlas
// it is 0 x 0 and draws nothing.
#include <cstdint>
#include <memory>

#include "kavrion/ui/Widget.h"
#include "kavrion/video/VideoTypes.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {
class TextureAtlas;
}

namespace kavrion::ui {

class Progress : public Widget {
 public:
  enum FillType : uint32_t {
    kFillLeftToRight = 0,
    kFillRightToLeft = 1,
    kFillTopToBottom = 2,
    kFillBottomToTop = 3,
  };

  // Takes over atlas (may be null).
  explicit Progress(video::TextureAtlas* atlas = nullptr);
  ~Progress() override;

  void update(float dt, const Point& cursor) override;
  void draw() override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  void updateState() override;

  // Takes over atlas; nothing when the sprite already shows it, null removes it.
  void setTextureAtlas(video::TextureAtlas* atlas);
  // The enabled or the disabled frame; then updateState.
  void setFrame(uint32_t frame, bool enabled);
  // The frame-space rectangle drawn for a frame of width x height at value; false
  // when nothing is to be drawn (a NaN value).
  bool fillRectangle(int32_t frameWidth, int32_t frameHeight, video::Rectangle& out) const;
  video::Sprite* getSprite() const { return sprite_.get(); }

  uint32_t enabledFrame = 0;
  uint32_t disabledFrame = 0;
  video::Color enabledColour = video::kWhite;
  video::Color disabledColour = video::kWhite;
  float value = 0.0f;
  uint32_t fillType = kFillLeftToRight;

 private:
  std::unique_ptr<video::Sprite> sprite_;
};

}  // namespace kavrion::ui
