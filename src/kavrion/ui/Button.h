#pragma once
// A button: a sprite with an optional caption and four looks, one per state:
// 0 normal, 1 hover, 2 pushed, 3 disabled. A click is a left press inside (the
// button goes pushed) and a left release inside in a later update; it raises
// kEventClick. Leaving while pushed returns to normal, so a release outside does
// not click and coming back does not resume the press. A left press inside a
// disabled button raises kEventDisabledPress. Both events are taken from the
// mouse list only when the button acts on them. The hit area is the widget's
// rectangle moved by the current frame's offset in its atlas and the sprite's
// pivot. Without an atlas the button is 0 x 0 and cannot be hit.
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

class Button : public Widget {
 public:
  enum State : int32_t {
    kNormal = 0,
    kHover = 1,
    kPushed = 2,
    kDisabled = 3,
  };
  static constexpr int32_t kStateCount = 4;

  // Takes over atlas; both may be null.
  explicit Button(video::TextureAtlas* atlas = nullptr, video::BitmapFont* font = nullptr);
  ~Button() override;

  void update(float dt, const Point& cursor) override;
  void draw() override;
  // The properties, then the localised caption of the name.
  void load(pugi::xml_node node) override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  void updateState() override;

  // Takes over atlas; nothing when the sprite already shows it, null removes it.
  void setTextureAtlas(video::TextureAtlas* atlas);
  // A new caption (centred, middle) for a different font; null drops it.
  void setFont(video::BitmapFont* font);
  // The per-state tables; a state outside 1..3 means 0. Setters end in updateState.
  uint32_t getFrame(int32_t state) const;
  void setFrame(uint32_t frame, int32_t state);
  void setColor(video::Color colour, int32_t state, bool caption);
  // State 3 disables the button, any other enables it; the stored state becomes
  // the given one when the button is then enabled in the hierarchy, else 3.
  void setState(int32_t state);
  // The stored state while enabled in the hierarchy, else 3.
  int32_t getState() const;
  // The per-update look: sprite alpha and animation, caption colour and layout.
  void applyOpacity(float dt);

  video::Sprite* getSprite() const { return sprite_.get(); }
  video::TextMesh* getCaption() const { return caption_.get(); }

  uint32_t frames[kStateCount] = {};
  video::Color colours[kStateCount] = {video::kWhite, video::kWhite, video::kWhite, video::kWhite};
  video::Color captionColours[kStateCount] = {video::kWhite, video::kWhite, video::kWhite,
                                              video::kWhite};
  float captionScale = 1.0f;
  int32_t captionPitchX = 0;
  int32_t captionPitchY = 0;
  int32_t captionShiftX = 0;
  int32_t captionShiftY = 0;

 protected:
  // The cursor (in the parent's coordinates) on the current frame's hit area.
  bool isInside(const Point& cursor) const;
  // The stored state, its look re-applied.
  void showState(int32_t state);
  // What follows the input in every update: the widget update and the opacity step.
  void finishUpdate(float dt, const Point& cursor);

  int32_t state_ = kNormal;

 private:
  int32_t effectiveState() const;

  std::unique_ptr<video::Sprite> sprite_;
  std::unique_ptr<video::TextMesh> caption_;
};

}  // namespace kavrion::ui
