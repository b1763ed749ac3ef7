// kavrion::ui::Widget: the tree's ownership, fades, traversals, hit tests and
// the event path. Scheme loading and saving of the base are in WidgetScheme.cpp.
#include "kavrion/ui/Widget.h"

#include <algorithm>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"

namespace kavrion::ui {

namespace {

int32_t saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The outline's alpha for the next level down: three quarters, truncated.
video::Color fadedOutline(video::Color colour) {
  colour.setAlpha(static_cast<uint8_t>(static_cast<float>(colour.alpha()) * 0.75f));
  return colour;
}

}  // namespace

Widget::Widget() = default;

Widget::~Widget() {
  leaveParentList();
  releaseChildren();
}

// Only reached when the parent's list still holds this widget although its count
// ended (a widget owned outside the reference count): the entry goes, no release.
void Widget::leaveParentList() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) siblings.erase(it);
  parent_ = nullptr;
}

void Widget::setPosition(const Point& point) {
  x = point.x;
  y = point.y;
}

void Widget::update(float dt, const Point& cursor) {
  if (!isVisible()) return;
  fadeAlpha = std::clamp(fadeAlpha + fadeSpeed * dt, 0.0f, 1.0f);
  Point local = toLocal(cursor);
  // A child's update may change the list (a window closing a part of itself), so
  // the walk goes by index and re-reads the size.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->update(dt, local);
}

void Widget::draw() {
  if (!isVisible()) return;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->draw();
}

void Widget::drawBounds(video::Color colour) {
  video::IRender2D* renderer = video::getRenderer();
  if (renderer) {
    Point at = getAbsolutePosition();
    float left = static_cast<float>(at.x), top = static_cast<float>(at.y);
    auto line = [&](const Point& a, const Point& b) {
      renderer->drawLine(left + static_cast<float>(a.x), top + static_cast<float>(a.y),
                         left + static_cast<float>(b.x), top + static_cast<float>(b.y), colour);
    };
    if (boundPolygon_ && !boundPolygon_->getPoints().empty()) {
      const std::vector<Point>& points = boundPolygon_->getPoints();
      for (size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1]);
      line(points.back(), points.front());
    } else {
      Point corners[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
      for (int i = 0; i < 4; ++i) line(corners[i], corners[(i + 1) % 4]);
    }
  }
  video::Color inner = fadedOutline(colour);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->drawBounds(inner);
}

void Widget::updateState() {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateState();
}

bool Widget::onEvent(int32_t code, Widget* sender) {
  if (!sender) sender = this;
  return parent_ ? parent_->onEvent(code, sender) : false;
}

void Widget::onShow(bool) {}

void Widget::addChild(Widget* child) {
  if (!child || std::find(children_.begin(), children_.end(), child) != children_.end()) return;
  children_.push_back(child);
  child->retain();
}

void Widget::removeChild(Widget* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  // A child kept alive elsewhere must not point at a parent that may die first.
  if (child->parent_ == this) child->parent_ = nullptr;
  child->release();
}

void Widget::releaseChildren() {
  while (!children_.empty()) {
    Widget* child = children_.back();
    if (child->parent_ == this) child->parent_ = nullptr;
    children_.pop_back();
    child->release();
  }
}

void Widget::setParent(Widget* newParent) {
  if (newParent == parent_) return;
  Widget* oldParent = parent_;
  parent_ = newParent;
  // Joining first keeps a reference through the move, so the old list's release
  // never destroys a widget that is only moving.
  if (newParent) newParent->addChild(this);
  if (oldParent) oldParent->removeChild(this);
}

void Widget::fade(bool show, float seconds) {
  if (seconds <= 0.0f) {
    fadeSpeed = 0.0f;
    fadeAlpha = show ? 1.0f : 0.0f;
  } else {
    fadeSpeed = (show ? 1.0f : -1.0f) / seconds;
  }
  onShow(show);
  update(0.0f, kFarCursor);
}

Widget* Widget::findChild(const char* text) {
  if (name.equals(text ? text : "")) return this;
  for (Widget* child : children_) {
    if (Widget* found = child->findChild(text)) return found;
  }
  return nullptr;
}

Widget* Widget::findTooltipWidget(const Point& point) {
  if (!isVisible()) return nullptr;
  for (size_t i = children_.size(); i-- > 0;) {
    Widget* child = children_[i];
    if (Widget* found = child->findTooltipWidget(child->toLocal(point))) return found;
  }
  return !tooltip.isEmpty() && containsLocalPoint(point) ? this : nullptr;
}

Point Widget::getAbsolutePosition() const {
  if (!parent_) return getPosition();
  Point base = parent_->getAbsolutePosition();
  return Point{saturate(int64_t{base.x} + x), saturate(int64_t{base.y} + y)};
}

Point Widget::toLocal(const Point& point) const {
  return Point{saturate(int64_t{point.x} - x), saturate(int64_t{point.y} - y)};
}

Point Widget::toScreen(const Point& local) const {
  Point at = getAbsolutePosition();
  return Point{saturate(int64_t{local.x} + at.x), saturate(int64_t{local.y} + at.y)};
}

bool Widget::containsLocalPoint(const Point& point) const {
  if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return false;
  return !boundPolygon_ || boundPolygon_->contains(point);
}

bool Widget::containsScreenPoint(const Point& point) const {
  Point at = getAbsolutePosition();
  return containsLocalPoint(
      Point{saturate(int64_t{point.x} - at.x), saturate(int64_t{point.y} - at.y)});
}

float Widget::getGlobalOpacity() const {
  float own = opacity * fadeAlpha;
  return parent_ ? own * parent_->getGlobalOpacity() : own;
}

bool Widget::isVisibleInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_) {
    if (!w->isVisible()) return false;
  }
  return true;
}

bool Widget::isEnabledInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_) {
    if (!w->enable) return false;
  }
  return true;
}

int32_t Widget::countDescendants() const {
  int32_t count = 0;
  for (const Widget* child : children_) count += 1 + child->countDescendants();
  return count;
}

void Widget::setBoundPolygon(const Polygon& polygon) {
  if (!boundPolygon_) boundPolygon_ = std::make_unique<Polygon>();
  *boundPolygon_ = polygon;
}

void Widget::clearBoundPolygon() { boundPolygon_.reset(); }

}  // namespace kavrion::ui
