// kavrion::ui::Widget: the "widget" keys of a scheme element, the children under
// "childs", and writing both back.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/Widget.h"

namespace kavrion::ui {

namespace {

// Turns a scheme element into a widget's fields and subtree, and back again. loadProperties reads
// the base fields, then builds each child with createWidget and the child's own load, so reading
// recurses down the tree; saveAs and saveProperties write the same nesting. A derived kind reads
// its own element first and then calls the base, as Text and Window do, so its fields are set
// before its children exist. Loading adds to the children already present.
constexpr const char* kLoadProperties = "kavrion::ui::Widget::loadProperties";

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "x y x y ...": integers up to the first text that is not one. An odd last value
// has no partner and is dropped; fewer than three points make no polygon.
bool parsePolygon(const char* text, const String& owner, Polygon& out) {
  std::vector<int32_t> values;
  const char* p = text;
  while (true) {
    while (isBlank(*p)) ++p;
    if (!*p) break;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an older error would
    // reject a good number.
    errno = 0;
    long long value = std::strtoll(p, &end, 10);
    // The number must end at a blank or the end of the text: "12.5" is refused whole instead of
    // giving 12. The range test refuses values such as 3000000000 that fit a long long but not an
    // int32.
    bool integer = end != p && (!*end || isBlank(*end)) && errno == 0 && value >= INT32_MIN &&
                   value <= INT32_MAX;
    if (!integer) {
      log("%s: bound_polygon of '%s' stops at '%s'", kLoadProperties, owner.c_str(), p);
      break;
    }
    values.push_back(static_cast<int32_t>(value));
    p = end;
  }
  if (values.size() % 2 != 0) {
    log("%s: bound_polygon of '%s' has an odd number of values; the last is dropped",
        kLoadProperties, owner.c_str());
    values.pop_back();
  }
  // "0 0 10 0 10 10 5" has seven values: the 5 is gone by now and three points remain, just enough
  // for a polygon.
  std::vector<Point> points;
  for (size_t i = 0; i < values.size(); i += 2) points.push_back(Point{values[i], values[i + 1]});
  if (points.size() < 3) {
    log("%s: bound_polygon of '%s' has fewer than three points; no polygon is set", kLoadProperties,
        owner.c_str());
    return false;
  }
  out.setPoints(points);
  return true;
}

// A tooltip names a localised text; a name the table lacks is the text itself.
const char* tooltipText(const char* key) {
  return localization::hasString(key) ? localization::getString(key).c_str() : key;
}

}  // namespace

void Widget::load(pugi::xml_node node) { loadProperties(node); }

void Widget::save(pugi::xml_node parent) const { saveAs(parent, "widget"); }

void Widget::saveAs(pugi::xml_node parent, const char* className) const {
  pugi::xml_node element = parent.append_child("widget");
  element.append_attribute("class") = className;
  saveProperties(element);
}

void Widget::loadProperties(pugi::xml_node node) {
  // When the reader tests false the fields keep their values, yet the children below are still
  // built.
  if (PropertyReader keys{node, "widget"}) {
    name = keys.getText("name");
    // A virtual call, so a Window also records the loaded point as its anchor.
    setPosition(Point{keys.getInt("x"), keys.getInt("y")});
    height = keys.getInt("height");
    width = keys.getInt("width");
    enable = keys.getBool("enable");
    updateState();
    float value = keys.getFloat("opacity");
    // Clamps to 0..1: 1.7 becomes 1, and a negative value or a NaN fails the first test and
    // becomes 0.
    opacity = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    Polygon polygon;
    if (keys.has("bound_polygon") && parsePolygon(keys.getText("bound_polygon"), name, polygon)) {
      setBoundPolygon(polygon);
    } else {
      // Also reached when parsing fails, so a reload does not keep an earlier polygon.
      clearBoundPolygon();
    }
    tooltip = keys.has("tooltip") ? tooltipText(keys.getText("tooltip")) : "";
  }
  pugi::xml_node childs = node.child("childs");
  for (pugi::xml_node element = childs.child("widget"); element;
       element = element.next_sibling("widget")) {
    Widget* child = createWidget(element.attribute("class").as_string());
    // A class that createWidget returns null for is skipped together with its whole subtree.
    if (!child) continue;
    child->load(element);
    child->setParent(this);
    // Drops the creator's reference; the one taken by this widget's child list keeps the child
    // alive.
    child->release();
  }
  // The children loaded while they had no parent, so they saw only their own enable flag. This
  // pass applies the ancestors' flags: an enabled Text under a disabled parent changes to its
  // disabled colour here.
  updateState();
}

void Widget::saveProperties(pugi::xml_node node) const {
  PropertyWriter keys(node, "widget");
  keys.setText("name", name);
  keys.setInt("x", x);
  keys.setInt("y", y);
  keys.setInt("width", width);
  keys.setInt("height", height);
  keys.setBool("enable", enable);
  keys.setFloat("opacity", opacity);
  if (boundPolygon_) {
    std::string points;
    for (const Point& p : boundPolygon_->getPoints()) {
      if (!points.empty()) points += ' ';
      points += std::to_string(p.x) + ' ' + std::to_string(p.y);
    }
    keys.setText("bound_polygon", points.c_str());
  }
  if (!tooltip.isEmpty()) keys.setText("tooltip", tooltip);
  if (children_.empty()) return;
  pugi::xml_node childs = node.append_child("childs");
  // save is virtual, so each kind writes the class name that createWidget is given on loading.
  for (const Widget* child : children_) child->save(childs);
}

}  // namespace kavrion::ui
