#pragma once
// A window: the widget that keeps the events of its subtree and can dock itself
// to an edge or the centre of the screen. Every game window derives from it,
// loads a scheme into itself and reads its event list after each update:
//   window->update(dt, pointer);
//   for (const WidgetEvent& e : window->getEvents())
//     if (e.code == kEventClick && e.sender == okButton) ...
// The list holds exactly the events of the last update. An event climbs to the
// outermost window on its way to the root; inner windows never record their
// children's events.
#include <cstdint>
#include <vector>

#include "kavrion/ui/Widget.h"

namespace kavrion::ui {

// Dock flags ("dockArea"): both flags of an axis centre the window on it.
enum DockFlags : uint32_t {
  kDockLeft = 1,
  kDockRight = 2,
  kDockCentreX = 3,
  kDockTop = 4,
  kDockBottom = 8,
  kDockCentreY = 12,
};

class Window : public Widget {
 public:
  Window() = default;
  ~Window() override;

  // Sets the anchor too: where an undocked axis places the window.
  void setPosition(const Point& point) override;
  // Empties the event list, then the widget update.
  void update(float dt, const Point& cursor) override;
  // Moves to the dock position when docked, then draws the tree.
  void draw() override;
  void save(pugi::xml_node parent) const override;
  void loadProperties(pugi::xml_node node) override;
  void saveProperties(pugi::xml_node node) const override;
  // Offers the event to the parent's path first; records it when nobody above
  // took it. Always true.
  bool onEvent(int32_t code, Widget* sender) override;

  // The position the dock flags give on the screen: the renderer's view size, or
  // the back buffer's while the view is 0 x 0. Undocked axes keep the anchor.
  Point getDockPosition() const;

  const std::vector<WidgetEvent>& getEvents() const { return events_; }
  Point getAnchor() const { return anchor_; }

  uint32_t dockFlags = 0;

 private:
  std::vector<WidgetEvent> events_;
  Point anchor_;
};

}  // namespace kavrion::ui
