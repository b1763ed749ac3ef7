#pragma once
// An image: one frame of an atlas, the enabled or the disabled one, with its
// colour, sprite flags and blend mode. The sprite's pivot is the centre of the
// frame shown when the atlas was set (kept when later frames differ in size), and
// the frame's top-left lands on the widget's position. Takes no input. Without an
// atlas it is 0 x 0 and draws nothing.
#include <cstdint>
#include <memory>

#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {
class TextureAtlas;
}

namespace kavrion::ui {

class Image : public Widget {
 public:
  // Takes over atlas (may be null).
  explicit Image(video::TextureAtlas* atlas = nullptr);
  ~Image() override;

  void update(float dt, const Point& cursor) override;
  void draw() override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  void updateState() override;

  // Takes over atlas; nothing when the sprite already shows it, null removes it.
  void setTextureAtlas(video::TextureAtlas* atlas);
  video::Sprite* getSprite() const { return sprite_.get(); }

  uint32_t enabledFrame = 0;
  uint32_t disabledFrame = 0;
  video::Color enabledColour = video::kWhite;
  video::Color disabledColour = video::kWhite;
  uint32_t flags = 0;      // video::SpriteFlags
  uint32_t blendMode = 0;  // video::BlendMode

 private:
  std::unique_ptr<video::Sprite> sprite_;
};

}  // namespace kavrion::ui
