// kavrion::ui::Progress: the frame cut to the value, its scheme keys.
#include "kavrion/ui/Progress.h"

#include <cmath>

#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/WidgetKinds.h"

namespace kavrion::ui {

// The owner writes value directly, and draw turns it into a clip rectangle on the spot, so a new
// value shows at the next draw without a call to updateState. The frame, colour and size do go
// through updateState, which the setters and loadProperties call. The widget keeps the size of the
// whole frame however little of it is drawn.
Progress::Progress(video::TextureAtlas* atlas) { setTextureAtlas(atlas); }

Progress::~Progress() = default;

void Progress::setTextureAtlas(video::TextureAtlas* atlas) {
  if (replaceSprite(sprite_, atlas)) updateState();
}

void Progress::setFrame(uint32_t frame, bool enabled) {
  (enabled ? enabledFrame : disabledFrame) = frame;
  updateState();
}

void Progress::updateState() {
  bool enabled = isEnabledInHierarchy();
  showLook(sprite_.get(), enabled ? enabledFrame : disabledFrame,
           enabled ? enabledColour : disabledColour);
  Widget::updateState();
  sizeToFrame(*this, sprite_.get());
}

void Progress::update(float dt, const Point& cursor) {
  if (!isVisible()) return;  // hidden: neither its sprite nor its children move
  Widget::update(dt, cursor);
  stepSprite(sprite_.get(), getGlobalOpacity(), dt);
}

bool Progress::fillRectangle(int32_t frameWidth, int32_t frameHeight, video::Rectangle& out) const {
  // A NaN has no integer to truncate to, so it is turned away before the products are formed.
  if (std::isnan(value)) return false;
  out = video::Rectangle{0, 0, frameWidth, frameHeight};
  // The products are brought into the int range before they are truncated.
  int64_t across = truncateToInt(value * float(frameWidth));
  // At value 0.25 a 200 x 40 frame gives 50 across and 10 down. The four directions then set right
  // to 50, left to 150, bottom to 10 or top to 30. At 1.5 the first gives right 300, beyond the
  // frame.
  int64_t down = truncateToInt(value * float(frameHeight));
  switch (fillType) {
    case kFillLeftToRight: out.right = saturateToInt(across); break;
    // The subtraction runs in 64 bits, so a large negative product cannot overflow before the
    // clamp.
    case kFillRightToLeft: out.left = saturateToInt(frameWidth - across); break;
    case kFillTopToBottom: out.bottom = saturateToInt(down); break;
    case kFillBottomToTop: out.top = saturateToInt(frameHeight - down); break;
    default: break;
  }
  return true;
}

void Progress::draw() {
  if (!isVisible()) return;
  Point size = frameSize(sprite_.get());
  video::Rectangle clip;
  // A false result skips only the bar itself; the base draw below still runs.
  if (sprite_ && fillRectangle(size.x, size.y, clip)) {
    drawSpriteAt(sprite_.get(), getAbsolutePosition(), &clip);
  }
  Widget::draw();
}

void Progress::save(pugi::xml_node parent) const { saveAs(parent, "progress"); }

void Progress::loadProperties(pugi::xml_node node) {
  if (PropertyReader keys{node, "progress"}) {
    setTextureAtlas(readAtlas(keys));
    // The enabled frame is stored as normalframe, although its colour uses enablecolor;
    // saveProperties must keep the same pair.
    enabledFrame = keys.getUInt("normalframe");
    disabledFrame = keys.getUInt("disableframe");
    enabledColour = keys.getColor("enablecolor");
    disabledColour = keys.getColor("disablecolor");
    // Taken unchecked: a number above 3 reaches the default case of fillRectangle. The value
    // itself has no key in this group.
    fillType = keys.getUInt("filltype");
    updateState();
  }
  Widget::loadProperties(node);
}

void Progress::saveProperties(pugi::xml_node node) const {
  PropertyWriter keys(node, "progress");
  writeAtlas(keys, sprite_.get());
  keys.setUInt("normalframe", enabledFrame);
  keys.setUInt("disableframe", disabledFrame);
  keys.setColor("enablecolor", enabledColour);
  keys.setColor("disablecolor", disabledColour);
  keys.setUInt("filltype", fillType);
  Widget::saveProperties(node);
}

}  // namespace kavrion::ui
