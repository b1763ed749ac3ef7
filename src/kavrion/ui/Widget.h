#pragma once
// The widget tree: every window, button and label is a node with a position
// relative to its parent, a size, an optional hit polygon, a fade, an opacity and
// an enable flag that both inherit down the tree, a name and a tooltip.
//
// Ownership: a widget starts with its creator's reference; setParent puts it into
// the parent's child list, which holds one reference per child, and the creator
// then releases its own:
//   auto* button = new Widget();
//   button->setParent(window);  // the list retains it
//   button->release();          // the tree owns it now
// Destroying a widget releases its children; a child someone else retained
// survives with a null parent.
//
// Per frame the owner calls update (dt, pointer) then draw. Kinds read the mouse
// during update, before the base update runs their children, so a parent reacts
// before its children and an earlier sibling before a later one; they report what
// happened with onEvent, which climbs to the outermost Window. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/String.h"
#include "kavrion/core/Unknown.h"
#include "kavrion/video/Color.h"

namespace kavrion::ui {

class Widget;

// Codes the toolkit raises; game windows add their own above these.
enum WidgetEventCode : int32_t {
  kEventClick = 1,          // a button clicked, a tool button switched on
  kEventSwitchedOff = 2,    // a tool button switched off
  kEventDisabledPress = 3,  // a left press on a disabled button
  kEventDragEnded = 4,      // a slider or scroll bar let go
  kEventToggled = 5,        // a check box toggled
  kEventValueChanged = 6,   // a slider's or scroll bar's value moved
};

struct WidgetEvent {
  int32_t code = 0;
  Widget* sender = nullptr;  // not retained: read the list before widgets go
};

// The pointer position fade passes to update: far from every widget, so that a
// hovered look returns to normal.
constexpr Point kFarCursor = {-2147483647 - 1, -2147483647 - 1};

// Below this fade alpha a widget that is not fading in counts as hidden.
constexpr float kVisibleAlpha = 0.01f;

class Widget : public Unknown {
 public:
  Widget();
  // Leaves the parent's list (without releasing: the list's reference is the one
  // that ended), then releases the children.
  ~Widget() override;

  // The virtual operations, in slot order after the destructor.
  virtual void setPosition(const Point& point);
  // cursor: the pointer in the parent's coordinates.
  virtual void update(float dt, const Point& cursor);
  virtual void draw();
  // Debug outline of the polygon (else the rectangle), the children's with 3/4
  // of the alpha.
  virtual void drawBounds(video::Color colour);
  // node: this widget's scheme element. The base loads the properties.
  virtual void load(pugi::xml_node node);
  // Appends this widget's element to parent.
  virtual void save(pugi::xml_node parent) const;
  // Reads the kind's property element, then the base's; the widget's reads the
  // "widget" element and builds the children under "childs".
  virtual void loadProperties(pugi::xml_node node);
  virtual void saveProperties(pugi::xml_node node) const;
  // Re-applies the look that depends on state, enable and loaded properties; the
  // base forwards to every child.
  virtual void updateState();
  // Passes an event toward the outermost window; a null sender means this
  // widget. False when no window took it.
  virtual bool onEvent(int32_t code, Widget* sender);
  // Called by fade; the toolkit's kinds leave it empty.
  virtual void onShow(bool shown);

  // Appends and retains, unless already a child; the parent pointer is untouched.
  void addChild(Widget* child);
  // Takes a child out of the list (the others keep their order) and releases it;
  // its parent pointer is cleared when it points here. Strangers are ignored.
  void removeChild(Widget* child);
  // Every child, last first: parent pointer cleared, taken out, released.
  void releaseChildren();
  // Sets the parent pointer, joins the new parent's list, then leaves the old
  // one's; nothing when unchanged. Null detaches.
  void setParent(Widget* newParent);

  // seconds <= 0 shows or hides at once; otherwise the alpha moves by 1 / seconds
  // per second (the speed stays when the alpha reaches its bound). Then onShow
  // and update (0, kFarCursor).
  void fade(bool show, float seconds);

  // This widget when the name matches exactly, else the first match of the
  // children's subtrees in list order (pre-order); null when none.
  Widget* findChild(const char* text);
  // The topmost, deepest visible widget with a tooltip containing point (in this
  // widget's coordinates); hidden subtrees are skipped.
  Widget* findTooltipWidget(const Point& point);

  Point getPosition() const { return Point{x, y}; }
  Point getAbsolutePosition() const;
  // point minus this widget's position: a point in the parent's coordinates made
  // local. Saturates instead of overflowing (the far cursor stays far).
  Point toLocal(const Point& point) const;
  // A point in this widget's coordinates on the screen (saturating likewise).
  Point toScreen(const Point& local) const;
  // Inside [0, width) x [0, height) and, with a polygon, inside the polygon.
  bool containsLocalPoint(const Point& point) const;
  bool containsScreenPoint(const Point& point) const;
  // opacity x fade alpha x the parent's global opacity.
  float getGlobalOpacity() const;
  // Own visibility: fade alpha >= kVisibleAlpha or fading in.
  bool isVisible() const { return fadeAlpha >= kVisibleAlpha || fadeSpeed > 0.0f; }
  bool isVisibleInHierarchy() const;
  // The own enable flag and every ancestor's: what a kind calls enabled.
  bool isEnabledInHierarchy() const;
  int32_t countDescendants() const;

  // Copies the points and bounds; the polygon is allocated on first use.
  void setBoundPolygon(const Polygon& polygon);
  void clearBoundPolygon();
  const Polygon* getBoundPolygon() const { return boundPolygon_.get(); }

  Widget* getParent() const { return parent_; }
  const std::vector<Widget*>& getChildren() const { return children_; }

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool enable = true;
  float fadeAlpha = 1.0f;
  float fadeSpeed = 0.0f;  // per second
  float opacity = 1.0f;
  String name;
  String tooltip;  // already localised

 protected:
  // The save of every kind: a <widget class="className"> element appended to
  // parent, filled by saveProperties.
  void saveAs(pugi::xml_node parent, const char* className) const;

 private:
  void leaveParentList();

  Widget* parent_ = nullptr;       // not owned
  std::vector<Widget*> children_;  // one reference each
  std::unique_ptr<Polygon> boundPolygon_;
};

}  // namespace kavrion::ui
