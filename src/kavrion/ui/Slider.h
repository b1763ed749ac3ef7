#pragma once
// A horizontal slider: a value from 0 to 1 shown by a front sprite (drawn whole),
// a back sprite cut to the value's share of its width, and an arrow whose left
// edge sits at that share. A press on the arrow grabs it where it was hit; a
// press elsewhere on the slider grabs the arrow's left edge, so it jumps to the
// cursor. While dragging, the value follows the cursor's x; a left release
// anywhere ends the drag. Raises kEventValueChanged while the value moves and
// kEventDragEnded at the release. No hover look: each sprite has an enabled and a
// disabled frame and colour. Without an atlas it has no sprites, is 0 x 0, draws
// nothing and cannot be hit.
#include <cstdint>
#include <memory>

#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {
class TextureAtlas;
}

namespace kavrion::ui {

class Slider : public Widget {
 public:
  enum Part : int32_t {
    kFront = 0,
    kBack = 1,
    kArrow = 2,
  };
  static constexpr int32_t kPartCount = 3;

  Slider() = default;
  ~Slider() override;

  void update(float dt, const Point& cursor) override;
  void draw() override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  void updateState() override;

  // Takes over atlas: the front sprite shows it, back and arrow a clone each.
  // Nothing when the front already shows it; null removes all three.
  void setTextureAtlas(video::TextureAtlas* atlas);
  // One part's enabled or disabled frame or colour; then updateState.
  void setFrame(uint32_t frame, bool enabled, int32_t part);
  void setColor(video::Color colour, bool enabled, int32_t part);
  // Clamps to [0, 1] and keeps it; raises kEventValueChanged when it moved by
  // kEpsilon or more. A NaN changes nothing.
  void setValue(float newValue);
  float getValue() const { return value_; }
  bool isDragging() const { return dragging_; }
  Point getDragOffset() const { return dragOffset_; }

  const video::Sprite* getSprite(int32_t part) const;

  // [part][0 enabled, 1 disabled]
  uint32_t frames[kPartCount][2] = {};
  video::Color colours[kPartCount][2] = {{video::kWhite, video::kWhite},
                                         {video::kWhite, video::kWhite},
                                         {video::kWhite, video::kWhite}};

 private:
  // The back frame's width share of the value.
  int32_t filledWidth() const;

  std::unique_ptr<video::Sprite> front_;
  std::unique_ptr<video::Sprite> back_;
  std::unique_ptr<video::Sprite> arrow_;
  bool dragging_ = false;
  Point dragOffset_;
  float value_ = 0.0f;
};

}  // namespace kavrion::ui
