#pragma once
// A check box: a box sprite and, while checked, a check-mark sprite over it, each
// with a look per state (0 normal, 1 hover, 2 disabled). A left release inside an
// enabled box raises kEventToggled and then flips the checked flag, wherever the
// press happened; the press is left in the mouse list for others. The owner sets
// and reads the flag. Without an atlas it has no sprites, is 0 x 0 and cannot be
// hit.
#include <cstdint>
#include <memory>

#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {
class TextureAtlas;
}

namespace kavrion::ui {

class CheckBox : public Widget {
 public:
  enum State : int32_t {
    kNormal = 0,
    kHover = 1,
    kDisabled = 2,
  };
  static constexpr int32_t kStateCount = 3;

  // Takes over atlas (may be null).
  explicit CheckBox(video::TextureAtlas* atlas = nullptr);
  ~CheckBox() override;

  void update(float dt, const Point& cursor) override;
  void draw() override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  void updateState() override;

  // Takes over atlas: the box shows it, the check mark a clone. Nothing when the
  // box already shows it; null removes both sprites.
  void setTextureAtlas(video::TextureAtlas* atlas);
  // One entry of the box's or the check mark's tables; a state other than 1 or 2
  // means 0. Then updateState.
  void setFrame(uint32_t frame, int32_t state, bool check);
  void setColor(video::Color colour, int32_t state, bool check);
  // The stored state (the look shows 2 while disabled).
  int32_t getState() const { return state_; }

  const video::Sprite* getBoxSprite() const { return box_.get(); }
  const video::Sprite* getCheckSprite() const { return check_.get(); }

  uint32_t boxFrames[kStateCount] = {};
  uint32_t checkFrames[kStateCount] = {};
  video::Color boxColours[kStateCount] = {video::kWhite, video::kWhite, video::kWhite};
  video::Color checkColours[kStateCount] = {video::kWhite, video::kWhite, video::kWhite};
  bool checked = false;

 private:
  void showState(int32_t state);

  std::unique_ptr<video::Sprite> box_;
  std::unique_ptr<video::Sprite> check_;
  int32_t state_ = kNormal;
};

}  // namespace kavrion::ui
