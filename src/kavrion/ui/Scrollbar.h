#pragma once
// A scroll bar: a slider sprite dragged along a straight segment over a bar
// sprite, with a value from 0 (the slider at its position at 0) to 1. A press on
// the slider grabs it where it was hit; a press elsewhere on the bar grabs its
// top-left corner, so it jumps to the cursor. A left release anywhere ends the
// drag. Raises kEventValueChanged while the value moves and kEventDragEnded at
// the release. Without an atlas it has no sprites: size 0 x 0, nothing drawn,
// presses ignored.
#include <cstdint>
#include <memory>

#include "kavrion/core/Geometry.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {
class TextureAtlas;
}

namespace kavrion::ui {

class Scrollbar : public Widget {
 public:
  // Takes over atlas (may be null).
  explicit Scrollbar(video::TextureAtlas* atlas = nullptr);
  ~Scrollbar() override;

  void update(float dt, const Point& cursor) override;
  void draw() override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  void updateState() override;

  // Takes over atlas: the bar sprite shows it, the slider sprite a clone of it.
  // Nothing when the bar already shows it; null removes both sprites.
  void setTextureAtlas(video::TextureAtlas* atlas);
  // One of the four frames or colours: the slider's or the bar's, for the
  // enabled or the disabled look; then updateState.
  void setFrame(uint32_t frame, bool enabled, bool slider);
  void setColor(video::Color colour, bool enabled, bool slider);
  // Clamps to [0, 1] and keeps it; raises kEventValueChanged when it moved by
  // kEpsilon or more. A NaN changes nothing.
  void setValue(float newValue);
  float getValue() const { return value_; }
  bool isDragging() const { return dragging_; }
  Point getDragOffset() const { return dragOffset_; }

  const video::Sprite* getBarSprite() const { return bar_.get(); }
  const video::Sprite* getSliderSprite() const { return slider_.get(); }

  uint32_t barFrame = 0;
  uint32_t barFrameDisabled = 0;
  uint32_t sliderFrame = 0;
  uint32_t sliderFrameDisabled = 0;
  video::Color barColour = video::kWhite;
  video::Color barColourDisabled = video::kWhite;
  video::Color sliderColour = video::kWhite;
  video::Color sliderColourDisabled = video::kWhite;
  Vector2 sliderAtMin;  // slider top-left at value 0, in widget coordinates
  Vector2 sliderAtMax;  // at value 1

 private:
  void followDrag(const Point& local);
  void takePress(const Point& local);

  std::unique_ptr<video::Sprite> bar_;
  std::unique_ptr<video::Sprite> slider_;
  bool dragging_ = false;
  Point dragOffset_;
  float value_ = 0.0f;
};

}  // namespace kavrion::ui
