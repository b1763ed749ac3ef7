// kavrion::ui::Window: event recording, the anchor and docking.
#include "kavrion/ui/Window.h"

#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"

namespace kavrion::ui {

namespace {

// The view's size from the renderer; the back buffer's while the view is 0 x 0
// or there is no renderer.
void screenSize(int64_t& width, int64_t& height) {
  width = height = 0;
  if (video::IRender2D* renderer = video::getRenderer()) {
    video::Rectangle view = renderer->getViewRect();
    // An inverted rectangle is ignored and leaves 0 x 0, which leads to the back buffer's size
    // below.
    if (view.left <= view.right && view.top <= view.bottom) {
      // Widened before subtracting, since right minus a negative left can exceed an int32.
      width = int64_t{view.right} - view.left;
      height = int64_t{view.bottom} - view.top;
    }
  }
  // Both must be zero: a view of 0 x 600 is kept as it is.
  if (width == 0 && height == 0) {
    int32_t w = 0, h = 0;
    video::getScreenSize(w, h);
    width = w;
    height = h;
  }
}

// One axis: both flags centre, one flag sticks to its edge, none keeps the anchor.
int32_t dockAxis(uint32_t flags, uint32_t low, uint32_t high, int64_t screen, int32_t size,
                 int32_t anchor) {
  bool toLow = (flags & low) != 0, toHigh = (flags & high) != 0;
  int64_t position = anchor;
  if (toLow && toHigh) {
    // Screen 1920 and size 300 give 810. A window larger than the screen goes negative, 800 and
    // 1000 giving -100, so it overhangs both edges equally.
    position = (screen - size) / 2;
  } else if (toLow) {
    position = 0;
  } else if (toHigh) {
    position = screen - size;
  }
  return static_cast<int32_t>(position < INT32_MIN   ? INT32_MIN
                              : position > INT32_MAX ? INT32_MAX
                                                     : position);
}

}  // namespace

Window::~Window() = default;

void Window::setPosition(const Point& point) {
  // Kept apart from x and y, which draw overwrites with the docked position; an axis without dock
  // flags returns to this value.
  anchor_ = point;
  Widget::setPosition(point);
}

void Window::update(float dt, const Point& cursor) {
  // Cleared before the children run, because they raise their events during the base update. The
  // events then stay readable until the next update, which fade also triggers.
  events_.clear();
  Widget::update(dt, cursor);
}

void Window::draw() {
  // The qualified call bypasses Window::setPosition, which would replace the anchor with the
  // docked point. Recomputing on each visible draw lets the window follow a change of screen or
  // window size.
  if (isVisible() && dockFlags != 0) Widget::setPosition(getDockPosition());
  Widget::draw();
}

void Window::save(pugi::xml_node parent) const { saveAs(parent, "window"); }

void Window::loadProperties(pugi::xml_node node) {
  if (PropertyReader keys{node, "window"}) dockFlags = keys.getUInt("dockArea");
  Widget::loadProperties(node);
}

void Window::saveProperties(pugi::xml_node node) const {
  PropertyWriter(node, "window").setUInt("dockArea", dockFlags);
  Widget::saveProperties(node);
}

bool Window::onEvent(int32_t code, Widget* sender) {
  if (Widget* up = getParent()) {
    // Once a window further up has taken the event it is not recorded here, so it lands in one
    // list only. Ancestors without a window among them return false, and this window keeps it.
    if (up->onEvent(code, sender ? sender : this)) return true;
  }
  // Reserves on the first event only, since clear keeps the capacity; one slot per descendant is a
  // starting size, not a limit.
  if (events_.capacity() == 0) events_.reserve(static_cast<size_t>(countDescendants()));
  events_.push_back(WidgetEvent{code, sender});
  return true;
}

Point Window::getDockPosition() const {
  int64_t screenWidth = 0, screenHeight = 0;
  screenSize(screenWidth, screenHeight);
  // The axes are independent: with only kDockRight set, x sticks to the right edge while y stays
  // at the anchor.
  return Point{dockAxis(dockFlags, kDockLeft, kDockRight, screenWidth, width, anchor_.x),
               dockAxis(dockFlags, kDockTop, kDockBottom, screenHeight, height, anchor_.y)};
}

}  // namespace kavrion::ui
