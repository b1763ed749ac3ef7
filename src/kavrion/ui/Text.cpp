// kavrion::ui::Text: a text block in the state's colour, its scheme keys.
#include "kavrion/ui/Text.h"

#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/WidgetKinds.h"

namespace kavrion::ui {

// Keeps an optional text block in step with the widget's public look fields. setFont and
// loadProperties end in updateState, which copies colour, scale, pitch, alignment and wrap into
// the block; update then refreshes its box, colour and layout each frame, and draw hands it to
// drawTextAt. A look field written directly reaches the block only at the next updateState, except
// the two colours, which update reads again every visible frame.
Text::Text(video::BitmapFont* font) { setFont(font); }

Text::~Text() = default;

void Text::setFont(video::BitmapFont* font) {
  // The same font returns false and leaves the block with its text alone. A different font gives a
  // new block that has none of the look fields yet and does not take over the old text.
  if (replaceTextBlock(text_, font)) updateState();
}

video::Color Text::stateColour() const {
  return isEnabledInHierarchy() ? enabledColour : disabledColour;
}

void Text::updateState() {
  if (text_) {
    text_->setColor(stateColour());
    text_->setScale(scale);
    text_->setPitch(pitchX, pitchY);
    text_->setAlignment(static_cast<int32_t>(alignment));
    text_->setWordWrap(wordWrap);
  }
  Widget::updateState();
}

void Text::update(float dt, const Point& cursor) {
  if (!isVisible()) return;  // hidden: no layout
  if (text_) text_->setBox(width, height);
  Widget::update(dt, cursor);
  if (!text_) return;
  // Set after the base update, which advances fadeAlpha, so the colour carries this frame's fade:
  // opacity 0.5 at fadeAlpha 0.5 gives 0.25 without a parent.
  text_->setColor(applyOpacity(stateColour(), getGlobalOpacity()));
  text_->layout();
}

void Text::draw() {
  if (!isVisible()) return;
  drawTextAt(text_.get(), getAbsolutePosition());
  Widget::draw();
}

void Text::load(pugi::xml_node node) {
  loadProperties(node);
  // Has to follow loadProperties, which creates the block and, in the base part, reads the name
  // used as the key.
  applyLocalizedText(text_.get(), name);
}

void Text::save(pugi::xml_node parent) const { saveAs(parent, "text"); }

void Text::loadProperties(pugi::xml_node node) {
  if (PropertyReader keys{node, "text"}) {
    // Without a font key this drops an existing block; the values read below are still stored and
    // apply once setFont supplies a font.
    setFont(readFont(keys));
    enabledColour = keys.getColor("enablecolor");
    disabledColour = keys.getColor("disablecolor");
    scale = keys.getFloat("scale", 1.0f);
    pitchY = keys.getInt("pitchy");
    pitchX = keys.getInt("pitchx");
    alignment = keys.getUInt("alignment");
    wordWrap = keys.getBool("wordwrap");
    updateState();
  }
  Widget::loadProperties(node);
}

void Text::saveProperties(pugi::xml_node node) const {
  PropertyWriter keys(node, "text");
  writeFont(keys, text_.get());
  keys.setColor("enablecolor", enabledColour);
  keys.setColor("disablecolor", disabledColour);
  keys.setFloat("scale", scale);
  keys.setInt("pitchy", pitchY);
  keys.setInt("pitchx", pitchX);
  keys.setUInt("alignment", alignment);
  keys.setBool("wordwrap", wordWrap);
  Widget::saveProperties(node);
}

}  // namespace kavrion::ui
