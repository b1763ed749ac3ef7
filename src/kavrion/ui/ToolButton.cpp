// kavrion::ui::ToolButton: the toggling update of a button.
#include "kavrion/ui/ToolButton.h"

#include "kavrion/input/Mouse.h"

namespace kavrion::ui {

// Turns a release inside the button into an on/off flip, with kPushed as the on state, and leaves
// the rest of the frame to finishUpdate.
void ToolButton::update(float dt, const Point& cursor) {
  if (!isVisible()) return;
  if (isEnabledInHierarchy()) {
    if (isInside(cursor)) {
      if (input::mouse::hasEvent(input::mouse::kReleased)) {
        input::mouse::takeEvent(input::mouse::kReleased);
        bool wasOn = getState() == kPushed;
        // While onEvent runs, getState() still returns the old state; the flip is stored
        // afterwards.
        onEvent(wasOn ? kEventSwitchedOff : kEventClick, nullptr);
        setState(wasOn ? kHover : kPushed);
      } else if (getState() == kNormal) {
        setState(kHover);
      }
    } else if (state_ == kHover) {
      showState(kNormal);
    }
  }
  finishUpdate(dt, cursor);
}

void ToolButton::save(pugi::xml_node parent) const { saveAs(parent, "toolbutton"); }

}  // namespace kavrion::ui
