#pragma once
// A text widget: one text block (a label, a title, a counter) in the enabled or
// the disabled colour, laid out in the widget's box. Loaded from a scheme it
// shows the localised text keyed by its name. Without a font it has no text block
// and draws nothing.
#include <cstdint>
#include <memory>

#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace kavrion::video {
class BitmapFont;
}

namespace kavrion::ui {

class Text : public Widget {
 public:
  explicit Text(video::BitmapFont* font = nullptr);
  ~Text() override;

  void update(float dt, const Point& cursor) override;
  void draw() override;
  // The properties, then the localised text of the name.
  void load(pugi::xml_node node) override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  void updateState() override;

  // A new text block (centred, middle) for a different font; null drops it.
  void setFont(video::BitmapFont* font);
  video::TextMesh* getTextBlock() const { return text_.get(); }

  video::Color enabledColour = video::kWhite;
  video::Color disabledColour = video::kWhite;
  float scale = 1.0f;
  int32_t pitchX = 0;
  int32_t pitchY = 0;
  uint32_t alignment = video::kAlignCentre | video::kAlignMiddle;
  bool wordWrap = true;

 private:
  video::Color stateColour() const;

  std::unique_ptr<video::TextMesh> text_;
};

}  // namespace kavrion::ui
