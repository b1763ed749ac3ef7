#pragma once
// The main bar's counter of the level's quest item: the item's glyph and amount on
// a plate at the top right, shown only once the level has a quest item.
#include "kavrion/ui/Window.h"

namespace kavrion::ui {
class Image;
class Text;
}  // namespace kavrion::ui

namespace orvu {

class MainBarResourceMonitor;

class AdvancedResourcesShower : public kavrion::ui::Window {
 public:
  static constexpr uint32_t kFramePlate = 77;
  static constexpr int32_t kGlyphX = 60;
  static constexpr int32_t kGlyphAboveBottom = 84;
  static constexpr int32_t kGlyphWidth = 60;
  static constexpr int32_t kGlyphHeight = 64;

  AdvancedResourcesShower();

  // Shown at once while the monitor has a kind, hidden at once otherwise.
  void update(float dt, const kavrion::Point& cursor) override;
  // The item's kind: its glyph, and the monitor set to show its amount next.
  void setItemKind(int32_t kind);

  kavrion::ui::Image* plate = nullptr;      // child
  kavrion::ui::Text* glyph = nullptr;       // child of the plate
  MainBarResourceMonitor* monitor = nullptr;  // child of the plate
};

}  // namespace orvu
