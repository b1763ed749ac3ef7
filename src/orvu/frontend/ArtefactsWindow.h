#pragma once
// The artefacts screen: the 24 artefacts the current user can collect, in their
// inventory slots, and the six body slots around a figure in which the user wears
// one each ("interface/schemes/artefactswindow.xml", drawn in the 1366 x 768
// design area centred in the view). A click on an owned artefact puts it on in
// its body slot (the one there goes back), a click on a body slot takes its
// artefact off; the tooltip names the artefact under the pointer and its bonus.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Text;
}
namespace kavrion::video {
class Sprite;
}

namespace orvu {

class TooltipHost;
struct UserProfile;

class ArtefactsWindow : public GameWindow {
 public:
  static constexpr int32_t kArtefacts = 24;
  static constexpr int32_t kBodySlots = 6;
  static constexpr int32_t kPerBodySlot = 4;
  static constexpr float kWornScale = 0.8f;

  // tooltip: the artefacts' names and bonuses; not owned, may be null.
  explicit ArtefactsWindow(TooltipHost* tooltip = nullptr);
  ~ArtefactsWindow() override;

  // As the screen opens: the owned count, then one update.
  void refresh();
  void update(float dt, const kavrion::Point& cursor) override;
  void draw() override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  // The buttons enabled by what the user owns and wears; the new-artefact count
  // cleared.
  void onShow(bool shown) override;

  // The view point that is the design area's origin, negated: what the cursor
  // gains and the renderer's offset while the window draws.
  static kavrion::Point designOffset();
  kavrion::ui::Widget* inventorySlot(int32_t artefact) const { return inventory_[artefact]; }
  kavrion::ui::Widget* bodySlot(int32_t slot) const { return body_[slot]; }

 private:
  void updateTooltip(float dt, const kavrion::Point& designCursor);
  void drawArtefact(int32_t artefact, const kavrion::ui::Widget& button, bool worn);

  kavrion::video::Sprite* artefact_ = nullptr;  // null without the art
  kavrion::ui::Widget* inventory_[kArtefacts] = {};
  kavrion::ui::Widget* body_[kBodySlots] = {};
  kavrion::ui::Widget* back_ = nullptr;
  kavrion::ui::Text* count_ = nullptr;
  TooltipHost* tooltip_ = nullptr;
  kavrion::Point tooltipAt_ = {INT32_MIN, INT32_MIN};
};

}  // namespace orvu
