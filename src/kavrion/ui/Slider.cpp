// kavrion::ui::Slider: dragging the arrow, the cut back sprite, the scheme keys.
#include "kavrion/ui/Slider.h"

#include <cmath>

#include "kavrion/core/MathUtils.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/WidgetKinds.h"

namespace kavrion::ui {

namespace {

// [part][enabled, disabled]; the second colour of each pair is the disabled one.
const char* const kFrameKeys[Slider::kPartCount][2] = {{"normalfrontframe", "disablefrontframe"},
                                                       {"normalbackframe", "disablebackframe"},
                                                       {"normalarrowframe", "disablearrowframe"}};
// Rows follow the order of Part and columns the look index, as in frames and colours; loading and
// saving index all of them with the same pair, so a new part needs a row here too.
const char* const kColourKeys[Slider::kPartCount][2] = {{"normalfrontcolor", "hoverfrontcolor"},
                                                        {"normalbackcolor", "hoverbackcolor"},
                                                        {"normalarrowcolor", "hoverarrowcolor"}};
// The order the keys are saved in: back, front, arrow.
const int32_t kSavedParts[Slider::kPartCount] = {Slider::kBack, Slider::kFront, Slider::kArrow};

// Any unknown part falls back to the front, which keeps the array index within 0 to 2: a part of 7
// changes the front. getSprite differs and returns null for it.
int32_t partIndex(int32_t part) {
  return part == Slider::kBack || part == Slider::kArrow ? part : Slider::kFront;
}

}  // namespace

Slider::~Slider() {
  arrow_.reset();
  back_.reset();
  front_.reset();
}

void Slider::setTextureAtlas(video::TextureAtlas* atlas) {
  if (usesAtlas(front_.get(), atlas)) return;
  arrow_.reset();
  back_.reset();
  // The front takes the atlas itself. If no front is made, the back and the arrow stay empty too,
  // so draw needs to test only front_.
  front_.reset(makeSprite(atlas));
  back_.reset(front_ ? makeCloneSprite(atlas) : nullptr);
  arrow_.reset(front_ ? makeCloneSprite(atlas) : nullptr);
  updateState();
}

void Slider::setFrame(uint32_t frame, bool enabled, int32_t part) {
  frames[partIndex(part)][enabled ? 0 : 1] = frame;
  updateState();
}

void Slider::setColor(video::Color colour, bool enabled, int32_t part) {
  colours[partIndex(part)][enabled ? 0 : 1] = colour;
  updateState();
}

void Slider::setValue(float newValue) {
  if (std::isnan(newValue)) return;
  float v = newValue < 0.0f ? 0.0f : (newValue > 1.0f ? 1.0f : newValue);
  // The move is measured against the old value, so this must precede the assignment; the event
  // follows it, so handlers read the new value.
  bool moved = std::fabs(v - value_) >= math::kEpsilon;
  value_ = v;
  if (moved) onEvent(kEventValueChanged, nullptr);
}

const video::Sprite* Slider::getSprite(int32_t part) const {
  switch (part) {
    case kFront: return front_.get();
    case kBack: return back_.get();
    case kArrow: return arrow_.get();
    default: return nullptr;
  }
}

void Slider::updateState() {
  int32_t look = isEnabledInHierarchy() ? 0 : 1;
  showLook(front_.get(), frames[kFront][look], colours[kFront][look]);
  showLook(back_.get(), frames[kBack][look], colours[kBack][look]);
  showLook(arrow_.get(), frames[kArrow][look], colours[kArrow][look]);
  Widget::updateState();
  // The back sprite sets the widget's size, and so the width that a drag is divided by. It is read
  // after showLook has picked the frame for the current look.
  sizeToFrame(*this, back_.get());
}

void Slider::update(float dt, const Point& cursor) {
  if (!isVisible()) return;
  if (isEnabledInHierarchy()) {
    Point p = toLocal(cursor);
    if (dragging_) {
      // A slider without width keeps its value (the share would be 0 / 0).
      if (width > 0) setValue((float(p.x) - float(dragOffset_.x)) / float(width));
      if (input::mouse::hasEvent(input::mouse::kReleased)) {
        input::mouse::takeEvent(input::mouse::kReleased);
        // The drag is over before the event is raised, so a handler sees isDragging() as false.
        dragging_ = false;
        onEvent(kEventDragEnded, nullptr);
      }
    } else if (input::mouse::hasEvent(input::mouse::kPressed)) {
      Point screen = cursorOnScreen(*this, cursor);
      // The arrow gets its own test first because it can lie beyond the back: at value 1 its left
      // edge sits at the back's right end. Testing it first also keeps the grab offset for a press
      // where the two overlap.
      if (arrow_ && arrow_->hitTest(screen)) {
        input::mouse::takeEvent(input::mouse::kPressed);
        // The subtraction is done in 64 bits, so it cannot overflow before the result is brought
        // back into int range.
        dragOffset_ = Point{saturateToInt(int64_t(screen.x) - arrow_->positionX),
                            saturateToInt(int64_t(screen.y) - arrow_->positionY)};
        dragging_ = true;
      } else if (containsLocalPoint(p)) {
        input::mouse::takeEvent(input::mouse::kPressed);
        // No offset is kept, so the next update moves the arrow's left edge to the cursor's x.
        dragOffset_ = Point{};
        dragging_ = true;
      }
    }
  }
  Widget::update(dt, cursor);
  float opacity = getGlobalOpacity();
  stepSprite(front_.get(), opacity, dt);
  stepSprite(back_.get(), opacity, dt);
  stepSprite(arrow_.get(), opacity, dt);
}

int32_t Slider::filledWidth() const {
  // The share is cut to whole pixels: a back 75 wide at value 0.5 gives 37.5, so 37.
  return truncateToInt(float(frameSize(back_.get()).x) * value_);
}

void Slider::draw() {
  if (!isVisible()) return;
  if (front_) {
    Point at = getAbsolutePosition();
    drawSpriteAt(front_.get(), at);
    int32_t filled = filledWidth();
    // Below 1 the back is clipped to its left part, which at value 0 is a rectangle of no width.
    // At 1 it is drawn whole, without a clip.
    if (value_ < 1.0f) {
      video::Rectangle clip{0, 0, filled, frameSize(back_.get()).y};
      drawSpriteAt(back_.get(), at, &clip);
    } else {
      drawSpriteAt(back_.get(), at);
    }
    // The arrow uses the same filled width as the clip, so its left edge meets the cut: a slider
    // at x 40 with 37 filled puts the arrow at 77.
    drawSpriteAt(arrow_.get(), Point{saturateToInt(int64_t(at.x) + filled), at.y});
  }
  Widget::draw();
}

void Slider::save(pugi::xml_node parent) const { saveAs(parent, "slider"); }

void Slider::loadProperties(pugi::xml_node node) {
  if (PropertyReader keys{node, "slider"}) {
    setTextureAtlas(readAtlas(keys));
    for (int32_t part = 0; part < kPartCount; ++part) {
      for (int32_t look = 0; look < 2; ++look) {
        // A key missing from a present element resets its field, a frame to 0 and a colour to
        // white, and does not keep the previous value.
        frames[part][look] = keys.getUInt(kFrameKeys[part][look]);
        colours[part][look] = keys.getColor(kColourKeys[part][look]);
      }
    }
    // setTextureAtlas ran before the frames and colours were read, so the sprites need them
    // applied now.
    updateState();
  }
  Widget::loadProperties(node);
}

void Slider::saveProperties(pugi::xml_node node) const {
  PropertyWriter keys(node, "slider");
  writeAtlas(keys, front_.get());
  // Every frame key is written before the first colour key. The order shapes only the saved file,
  // since loading finds each key by name.
  for (int32_t part : kSavedParts) {
    for (int32_t look = 0; look < 2; ++look)
      keys.setUInt(kFrameKeys[part][look], frames[part][look]);
  }
  for (int32_t part : kSavedParts) {
    for (int32_t look = 0; look < 2; ++look) {
      keys.setColor(kColourKeys[part][look], colours[part][look]);
    }
  }
  // The current value is not among the slider's own keys; they hold only its look.
  Widget::saveProperties(node);
}

}  // namespace kavrion::ui
