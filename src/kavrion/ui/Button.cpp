// kavrion::ui::Button: the state machine, the per-state look and the scheme keys.
#include "kavrion/ui/Button.h"

#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/WidgetKinds.h"

namespace kavrion::ui {

namespace {

// update turns the cursor and the mouse list into state changes: it tests the hit area, follows at
// most one branch, takes the events that branch uses and ends in finishUpdate. The member state_
// keeps the last stored state, while effectiveState puts 3 in its place as long as the button is
// disabled in the hierarchy. updateState uses that result as an index to copy one look from the
// per-state tables to the sprite and the caption. The key arrays here are indexed the same way, so
// their order must follow the State enum.
const char* const kFrameKeys[Button::kStateCount] = {"normalframe", "hoverframe", "pushedframe",
                                                     "disableframe"};
const char* const kColourKeys[Button::kStateCount] = {"normalcolor", "hovercolor", "pushedcolor",
                                                      "disablecolor"};
const char* const kCaptionColourKeys[Button::kStateCount] = {"normaltextcolor", "hovertextcolor",
                                                             "pushedtextcolor", "disabletextcolor"};

// Keeps the setters inside the four-entry tables: 2 stays 2, while -1 and 4 both become 0.
int32_t tableIndex(int32_t state) {
  return state >= Button::kHover && state <= Button::kDisabled ? state : Button::kNormal;
}

// Subtracts in 64 bits so that extreme coordinates cannot overflow, then clamps: the lowest
// int32_t minus 1 stays the lowest int32_t.
int32_t shifted(int32_t value, int32_t by) { return saturateToInt(int64_t(value) - by); }

// True when the frame's list holds a left press followed by a left release.
bool pressThenRelease() {
  // The order of the list counts: press then release gives true, release then press gives false.
  bool pressed = false;
  for (uint32_t i = 0; i < input::mouse::getEventCount(); ++i) {
    uint32_t code = input::mouse::getEvent(i);
    if (code == input::mouse::kPressed) pressed = true;
    if (code == input::mouse::kReleased && pressed) return true;
  }
  return false;
}

}  // namespace

Button::Button(video::TextureAtlas* atlas, video::BitmapFont* font) {
  setTextureAtlas(atlas);
  setFont(font);
}

Button::~Button() {
  caption_.reset();
  sprite_.reset();
}

void Button::setTextureAtlas(video::TextureAtlas* atlas) {
  if (replaceSprite(sprite_, atlas)) updateState();
}

void Button::setFont(video::BitmapFont* font) {
  if (replaceTextBlock(caption_, font)) updateState();
}

uint32_t Button::getFrame(int32_t state) const { return frames[tableIndex(state)]; }

void Button::setFrame(uint32_t frame, int32_t state) {
  frames[tableIndex(state)] = frame;
  updateState();
}

void Button::setColor(video::Color colour, int32_t state, bool caption) {
  (caption ? captionColours : colours)[tableIndex(state)] = colour;
  updateState();
}

void Button::setState(int32_t state) {
  // Written before the hierarchy test below, which decides what is stored: setState(1) under a
  // disabled parent sets the button's own flag but stores 3.
  enable = state != kDisabled;
  updateState();
  // A state outside the four would index past the look tables.
  showState(isEnabledInHierarchy() ? tableIndex(state) : kDisabled);
}

int32_t Button::getState() const { return isEnabledInHierarchy() ? state_ : kDisabled; }

int32_t Button::effectiveState() const { return isEnabledInHierarchy() ? state_ : kDisabled; }

// Stores the number unchecked, and updateState indexes the tables with it, so callers must pass 0
// to 3.
void Button::showState(int32_t state) {
  state_ = state;
  updateState();
}

void Button::updateState() {
  int32_t s = effectiveState();
  showLook(sprite_.get(), frames[s], colours[s]);
  Widget::updateState();
  // The caption's box below uses the width and height set here, so the order matters.
  sizeToFrame(*this, sprite_.get());
  if (!caption_) return;
  caption_->setColor(ui::applyOpacity(captionColours[s], getGlobalOpacity()));
  caption_->setScale(captionScale);
  caption_->setBox(width, height);
  caption_->setPitch(captionPitchX, captionPitchY);
}

// Moves the cursor back by the frame's offset and the pivot before the rectangle test. With a
// local cursor of (30, 12), an offset of (4, 2) and a pivot of (10, 0), the point tested is (16,
// 10). A sprite without a current image counts as offset 0.
bool Button::isInside(const Point& cursor) const {
  Point p = toLocal(cursor);
  if (sprite_) {
    const video::TextureAtlasImage* image = sprite_->currentImage();
    int32_t offsetX = image ? image->offsetX : 0;
    int32_t offsetY = image ? image->offsetY : 0;
    p = Point{shifted(shifted(p.x, offsetX), sprite_->pivotX),
              shifted(shifted(p.y, offsetY), sprite_->pivotY)};
  }
  return containsLocalPoint(p);
}

void Button::update(float dt, const Point& cursor) {
  if (!isVisible()) return;
  bool inside = isInside(cursor);
  if (isEnabledInHierarchy()) {
    // Must come before the plain release branch: with state 1 and both events in the list, that
    // branch would take the release without raising a click.
    if (inside && state_ != kPushed && pressThenRelease()) {
      // A quick click within one slow frame: the press and its release together.
      input::mouse::takeEvent(input::mouse::kPressed);
      input::mouse::takeEvent(input::mouse::kReleased);
      // The handler thus finds state 2 stored, just as in a click spread over two updates.
      setState(kPushed);
      onEvent(kEventClick, nullptr);
      // The handler may have disabled the button, and setState(kHover) would write enable back to
      // true, so the state is tested again first.
      if (isEnabledInHierarchy()) setState(kHover);
    } else if (inside && input::mouse::hasEvent(input::mouse::kReleased)) {
      // A release inside is taken in any state, but only a stored state of 2 turns it into a
      // click.
      input::mouse::takeEvent(input::mouse::kReleased);
      if (state_ == kPushed) {
        onEvent(kEventClick, nullptr);
        if (isEnabledInHierarchy()) setState(kHover);
      }
    } else if (inside && input::mouse::hasEvent(input::mouse::kPressed)) {
      input::mouse::takeEvent(input::mouse::kPressed);
      // A second press while already pushed is taken but changes nothing.
      if (state_ != kPushed) setState(kPushed);
    } else if (inside && state_ == kNormal) {
      setState(kHover);
    } else if (!inside && state_ != kNormal) {
      // Also resets a stored 3 to 0 once the button is enabled again and the cursor is outside.
      showState(kNormal);
    }
  } else if (inside && input::mouse::hasEvent(input::mouse::kPressed)) {
    // Only the press is taken here; a release stays in the list, and state_ is left alone.
    input::mouse::takeEvent(input::mouse::kPressed);
    onEvent(kEventDisabledPress, nullptr);
  }
  finishUpdate(dt, cursor);
}

void Button::finishUpdate(float dt, const Point& cursor) {
  // Runs before applyOpacity, so that a change it makes to the opacity shows in the same update.
  Widget::update(dt, cursor);
  applyOpacity(dt);
}

void Button::applyOpacity(float dt) {
  float opacity = getGlobalOpacity();
  stepSprite(sprite_.get(), opacity, dt);
  if (!caption_) return;
  caption_->setColor(ui::applyOpacity(captionColours[effectiveState()], opacity));
  caption_->layout();
}

void Button::draw() {
  if (!isVisible()) return;
  Point at = getAbsolutePosition();
  drawSpriteAt(sprite_.get(), at);
  drawTextAt(caption_.get(), Point{at.x + captionShiftX, at.y + captionShiftY});
  Widget::draw();
}

void Button::load(pugi::xml_node node) {
  // Must come first: it creates the caption from the font key, and the localised text is then set
  // on that caption.
  loadProperties(node);
  applyLocalizedText(caption_.get(), name);
}

void Button::save(pugi::xml_node parent) const { saveAs(parent, "button"); }

void Button::loadProperties(pugi::xml_node node) {
  // If the reader tests false, the look stays as it was and only the base properties are read.
  if (PropertyReader keys{node, "button"}) {
    setTextureAtlas(readAtlas(keys));
    setFont(readFont(keys));
    for (int32_t s = 0; s < kStateCount; ++s) {
      frames[s] = keys.getUInt(kFrameKeys[s]);
      colours[s] = keys.getColor(kColourKeys[s]);
      // Schemes give caption colours; one left out is transparent.
      captionColours[s] = keys.getColor(kCaptionColourKeys[s], video::Color(0));
    }
    captionScale = keys.getFloat("textscale", 1.0f);
    captionPitchY = keys.getInt("textpitchy");
    captionPitchX = keys.getInt("textpitchx");
    captionShiftY = keys.getInt("textshifty");
    captionShiftX = keys.getInt("textshiftx");
    // The tables and caption fields above are written directly, so this call brings them to the
    // sprite and caption; the updateState calls inside setTextureAtlas and setFont still saw the
    // old entries.
    updateState();
  }
  Widget::loadProperties(node);
}

void Button::saveProperties(pugi::xml_node node) const {
  // The key names must match those in loadProperties, or a saved value is not found again.
  PropertyWriter keys(node, "button");
  writeAtlas(keys, sprite_.get());
  writeFont(keys, caption_.get());
  for (int32_t s = 0; s < kStateCount; ++s) keys.setUInt(kFrameKeys[s], frames[s]);
  for (int32_t s = 0; s < kStateCount; ++s) keys.setColor(kColourKeys[s], colours[s]);
  for (int32_t s = 0; s < kStateCount; ++s) {
    keys.setColor(kCaptionColourKeys[s], captionColours[s]);
  }
  keys.setFloat("textscale", captionScale);
  keys.setInt("textpitchy", captionPitchY);
  keys.setInt("textpitchx", captionPitchX);
  keys.setInt("textshifty", captionShiftY);
  keys.setInt("textshiftx", captionShiftX);
  Widget::saveProperties(node);
}

}  // namespace kavrion::ui
