// kavrion::ui::Scrollbar: the drag along the slider's segment, the two sprites'
// look and the scheme keys of type "scrollbar".
#include "kavrion/ui/Scrollbar.h"

#include <cmath>

#include "kavrion/core/MathUtils.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"

namespace kavrion::ui {

namespace {

// A border position written back as the int its key holds.
int32_t toInt(float value) {
  // The comparison is negated so that a NaN enters this branch as well; it becomes 0, and values
  // at or below the int range become INT32_MIN.
  if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
  // INT32_MAX has no exact float, so the test uses 2 to the power 31. The next float below that is
  // 2147483520, which converts without overflow.
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

// Going through setTextureAtlas also sets the look and the size, even for a null atlas.
Scrollbar::Scrollbar(video::TextureAtlas* atlas) { setTextureAtlas(atlas); }

Scrollbar::~Scrollbar() {
  slider_.reset();
  bar_.reset();
}

void Scrollbar::setTextureAtlas(video::TextureAtlas* atlas) {
  if (bar_ && usesAtlas(bar_.get(), atlas)) return;
  slider_.reset();
  bar_.reset();
  if (atlas) {
    // The slider's clone is made before the bar's sprite takes over the atlas itself.
    slider_.reset(makeCloneSprite(atlas));
    bar_.reset(makeSprite(atlas));
  }
  updateState();
}

void Scrollbar::setFrame(uint32_t frame, bool enabled, bool slider) {
  (slider ? (enabled ? sliderFrame : sliderFrameDisabled)
          : (enabled ? barFrame : barFrameDisabled)) = frame;
  updateState();
}

void Scrollbar::setColor(video::Color colour, bool enabled, bool slider) {
  (slider ? (enabled ? sliderColour : sliderColourDisabled)
          : (enabled ? barColour : barColourDisabled)) = colour;
  updateState();
}

void Scrollbar::setValue(float newValue) {
  // A stored NaN would also make the next difference NaN, and the comparison below would then
  // raise no event for that change.
  if (std::isnan(newValue)) return;
  float previous = value_;
  value_ = math::clamp01(newValue);
  // The value is stored before the event, so a handler calling getValue sees the new one. A step
  // below kEpsilon is kept silently, and a run of such steps raises nothing, because each is
  // compared only with the one before it.
  if (std::fabs(value_ - previous) >= math::kEpsilon) onEvent(kEventValueChanged, nullptr);
}

void Scrollbar::updateState() {
  bool enabled = isEnabledInHierarchy();
  showLook(bar_.get(), enabled ? barFrame : barFrameDisabled,
           enabled ? barColour : barColourDisabled);
  showLook(slider_.get(), enabled ? sliderFrame : sliderFrameDisabled,
           enabled ? sliderColour : sliderColourDisabled);
  Widget::updateState();
  // The size comes from the bar's frame, so it is read after showLook has chosen the enabled or
  // disabled one.
  Point size = frameSize(bar_.get());
  width = size.x;
  height = size.y;
}

void Scrollbar::update(float dt, const Point& cursor) {
  if (!isVisible()) return;
  if (isEnabledInHierarchy()) {
    Point local = toLocal(cursor);
    if (dragging_) {
      // The drag is followed before the release is tested, so the cursor position of the releasing
      // update still counts and any value event comes before the end event.
      followDrag(local);
      if (input::mouse::hasEvent(input::mouse::kReleased)) {
        input::mouse::takeEvent(input::mouse::kReleased);
        // Cleared before the event, so a handler sees isDragging() as false.
        dragging_ = false;
        onEvent(kEventDragEnded, nullptr);
      }
    } else if (slider_ && input::mouse::hasEvent(input::mouse::kPressed)) {
      takePress(local);
    }
  }
  Widget::update(dt, cursor);
  float shown = getGlobalOpacity();
  stepSprite(bar_.get(), shown, dt);
  stepSprite(slider_.get(), shown, dt);
}

// The slider's top-left follows the cursor less the grab point, projected onto
// the segment; a segment of length 0 has only the value 0.
void Scrollbar::followDrag(const Point& local) {
  // Each coordinate is converted before the subtraction, so extreme positions cannot overflow an
  // int.
  Vector2 target{static_cast<float>(local.x) - static_cast<float>(dragOffset_.x),
                 static_cast<float>(local.y) - static_cast<float>(dragOffset_.y)};
  Segment segment{sliderAtMin.x, sliderAtMin.y, sliderAtMax.x, sliderAtMax.y};
  // With ends (0, 0) and (100, 0) and a target of (30, 12), the closest point is (30, 0) and the
  // value becomes 30 / 100 = 0.3. Movement across the segment has no effect.
  Vector2 closest = segment.closestPoint(target);
  float length = segment.length();
  float travelled = Segment{sliderAtMin.x, sliderAtMin.y, closest.x, closest.y}.length();
  setValue(length > 0.0f ? math::clamp01(travelled / length) : 0.0f);
}

void Scrollbar::takePress(const Point& local) {
  Point screen = toScreen(local);
  // The slider is tested before the bar it lies on; otherwise a press on it would count as a bar
  // press and lose its grab offset. A press at screen x 46 on a slider at 40 stores an offset of
  // 6, which followDrag subtracts again.
  if (slider_->hitTest(screen)) {
    input::mouse::takeEvent(input::mouse::kPressed);
    dragOffset_ = Point{math::saturatedDifference(screen.x, slider_->positionX),
                        math::saturatedDifference(screen.y, slider_->positionY)};
    dragging_ = true;
  } else if (containsLocalPoint(local)) {
    input::mouse::takeEvent(input::mouse::kPressed);
    // With a zero offset the next update puts the slider's top-left at the cursor, or at the
    // nearest point of the segment.
    dragOffset_ = Point{};
    dragging_ = true;
  }
}

void Scrollbar::draw() {
  if (!isVisible()) return;
  // Testing the bar is enough, since setTextureAtlas creates and removes both sprites together.
  if (bar_) {
    drawSpriteAt(bar_.get(), getAbsolutePosition());
    // For ends (10, 5) and (110, 5), a value of 0.25 puts the slider at (35, 5) in widget
    // coordinates.
    Vector2 along = Vector2::lerp(sliderAtMin, sliderAtMax, value_);
    drawSpriteAt(slider_.get(), toScreen(Point{toInt(along.x), toInt(along.y)}));
  }
  Widget::draw();
}

void Scrollbar::save(pugi::xml_node parent) const { saveAs(parent, "scrollbar"); }

void Scrollbar::loadProperties(pugi::xml_node node) {
  if (PropertyReader keys{node, "scrollbar"}) {
    // A missing or empty atlas key gives null here, which removes sprites set earlier.
    setTextureAtlas(keys.getAtlas("textureatlas"));
    barFrame = keys.getUInt("normalframe");
    barFrameDisabled = keys.getUInt("disableframe");
    sliderFrame = keys.getUInt("normalsliderframe");
    sliderFrameDisabled = keys.getUInt("disablesliderframe");
    barColour = keys.getColor("normalcolor");
    barColourDisabled = keys.getColor("disablecolor");
    sliderColour = keys.getColor("normalslidercolor");
    sliderColourDisabled = keys.getColor("disableslidercolor");
    sliderAtMin = Vector2{static_cast<float>(keys.getInt("sliderborderminposx")),
                          static_cast<float>(keys.getInt("sliderborderminposy"))};
    sliderAtMax = Vector2{static_cast<float>(keys.getInt("sliderbordermaxposx")),
                          static_cast<float>(keys.getInt("sliderbordermaxposy"))};
    // The fields above were assigned directly, after setTextureAtlas had applied the old ones, so
    // the look must be applied again.
    updateState();
  }
  Widget::loadProperties(node);
}

void Scrollbar::saveProperties(pugi::xml_node node) const {
  PropertyWriter keys(node, "scrollbar");
  keys.setAtlas("textureatlas", spriteAtlas(bar_.get()));
  keys.setUInt("normalframe", barFrame);
  keys.setUInt("disableframe", barFrameDisabled);
  keys.setUInt("normalsliderframe", sliderFrame);
  keys.setUInt("disablesliderframe", sliderFrameDisabled);
  keys.setColor("normalcolor", barColour);
  keys.setColor("disablecolor", barColourDisabled);
  keys.setColor("normalslidercolor", sliderColour);
  keys.setColor("disableslidercolor", sliderColourDisabled);
  // Border positions are saved as whole numbers: 12.7 is written as 12.
  keys.setInt("sliderborderminposx", toInt(sliderAtMin.x));
  keys.setInt("sliderborderminposy", toInt(sliderAtMin.y));
  keys.setInt("sliderbordermaxposx", toInt(sliderAtMax.x));
  keys.setInt("sliderbordermaxposy", toInt(sliderAtMax.y));
  Widget::saveProperties(node);
}

}  // namespace kavrion::ui
