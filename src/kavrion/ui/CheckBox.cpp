// kavrion::ui::CheckBox: toggling on a release inside, the looks, the scheme keys.
#include "kavrion/ui/CheckBox.h"

#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/WidgetKinds.h"

namespace kavrion::ui {

namespace {

// update sets hover or normal from the cursor and flips the flag on a release inside, then steps
// both sprites, even while the box is disabled. The two sprites are created and removed together,
// and updateState gives them the look of the same state from separate tables. The stored state is
// not overwritten on disabling; updateState picks entry 2 instead. The key arrays here are indexed
// by state, so their order must follow the State enum, in which disabled is 2.
const char* const kBoxFrameKeys[CheckBox::kStateCount] = {"normalframe", "hoverframe",
                                                          "disableframe"};
const char* const kCheckFrameKeys[CheckBox::kStateCount] = {"normalcheckframe", "hovercheckframe",
                                                            "disablecheckframe"};
const char* const kBoxColourKeys[CheckBox::kStateCount] = {"normalcolor", "hovercolor",
                                                           "disablecolor"};
const char* const kCheckColourKeys[CheckBox::kStateCount] = {"normalcheckcolor", "hovercheckcolor",
                                                             "disablecheckcolor"};

// Anything but 1 and 2 falls back to 0, so 3 and -1 both select the normal entry.
int32_t tableIndex(int32_t state) {
  return state == CheckBox::kHover || state == CheckBox::kDisabled ? state : CheckBox::kNormal;
}

}  // namespace

CheckBox::CheckBox(video::TextureAtlas* atlas) { setTextureAtlas(atlas); }

CheckBox::~CheckBox() {
  check_.reset();
  box_.reset();
}

void CheckBox::setTextureAtlas(video::TextureAtlas* atlas) {
  // Returns before the resets, because the box's sprite has already taken over this atlas and
  // rebuilding would hand it over a second time.
  if (usesAtlas(box_.get(), atlas)) return;
  check_.reset();
  box_.reset(makeSprite(atlas));
  // The check mark exists only beside a box: if no box sprite was made, this stays null too.
  check_.reset(box_ ? makeCloneSprite(atlas) : nullptr);
  updateState();
}

void CheckBox::setFrame(uint32_t frame, int32_t state, bool check) {
  (check ? checkFrames : boxFrames)[tableIndex(state)] = frame;
  updateState();
}

void CheckBox::setColor(video::Color colour, int32_t state, bool check) {
  (check ? checkColours : boxColours)[tableIndex(state)] = colour;
  updateState();
}

void CheckBox::showState(int32_t state) {
  state_ = state;
  updateState();
}

void CheckBox::updateState() {
  int32_t s = isEnabledInHierarchy() ? tableIndex(state_) : kDisabled;
  showLook(box_.get(), boxFrames[s], boxColours[s]);
  showLook(check_.get(), checkFrames[s], checkColours[s]);
  Widget::updateState();
  // Only the box frame sets the size, so a larger check frame does not widen the hit area.
  sizeToFrame(*this, box_.get());
}

void CheckBox::update(float dt, const Point& cursor) {
  if (!isVisible()) return;
  // While disabled the box takes no events and keeps its stored state, even if the cursor leaves.
  if (isEnabledInHierarchy()) {
    if (containsLocalPoint(toLocal(cursor))) {
      if (input::mouse::hasEvent(input::mouse::kReleased)) {
        input::mouse::takeEvent(input::mouse::kReleased);
        // Raised before the flip: the owner reads the list after the update.
        onEvent(kEventToggled, nullptr);
        // Flips whatever the handler left behind: if it sets the flag to true itself, the box ends
        // up unchecked.
        checked = !checked;
      }
      // The test avoids re-applying the look in every update while the cursor rests inside.
      if (state_ != kHover) showState(kHover);
    } else if (state_ != kNormal) {
      showState(kNormal);
    }
  }
  Widget::update(dt, cursor);
  float opacity = getGlobalOpacity();
  stepSprite(box_.get(), opacity, dt);
  stepSprite(check_.get(), opacity, dt);
}

void CheckBox::draw() {
  if (!isVisible()) return;
  if (box_) {
    Point at = getAbsolutePosition();
    drawSpriteAt(box_.get(), at);
    if (checked) drawSpriteAt(check_.get(), at);
  }
  Widget::draw();
}

void CheckBox::save(pugi::xml_node parent) const { saveAs(parent, "checkbox"); }

void CheckBox::loadProperties(pugi::xml_node node) {
  if (PropertyReader keys{node, "checkbox"}) {
    setTextureAtlas(readAtlas(keys));
    for (int32_t s = 0; s < kStateCount; ++s) {
      boxFrames[s] = keys.getUInt(kBoxFrameKeys[s]);
      checkFrames[s] = keys.getUInt(kCheckFrameKeys[s]);
      boxColours[s] = keys.getColor(kBoxColourKeys[s]);
      checkColours[s] = keys.getColor(kCheckColourKeys[s]);
    }
    // Needed because the tables were filled directly, after setTextureAtlas had applied the old
    // entries.
    updateState();
  }
  Widget::loadProperties(node);
}

void CheckBox::saveProperties(pugi::xml_node node) const {
  PropertyWriter keys(node, "checkbox");
  writeAtlas(keys, box_.get());
  for (int32_t s = 0; s < kStateCount; ++s) keys.setUInt(kBoxFrameKeys[s], boxFrames[s]);
  for (int32_t s = 0; s < kStateCount; ++s) keys.setUInt(kCheckFrameKeys[s], checkFrames[s]);
  for (int32_t s = 0; s < kStateCount; ++s) keys.setColor(kBoxColourKeys[s], boxColours[s]);
  for (int32_t s = 0; s < kStateCount; ++s) keys.setColor(kCheckColourKeys[s], checkColours[s]);
  Widget::saveProperties(node);
}

}  // namespace kavrion::ui
