#pragma once
// One round button of the object context menu's ring: the button sprite, its
// coloured ring and the action's icon, placed on a circle around the menu's point
// at the button's angle (pi is straight up, larger angles turn clockwise).
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

class GameLevelObject;
class ObjectContextMenu;

// The object classes whose menus show their own icons.
enum class IconClass : int32_t { kOther, kBakery, kConstructionPlace, kMarket, kTemple };

struct ButtonIcon {
  uint32_t frame;  // of "interface/ingame_new"
  float scale;
};

class ContextMenuButton : public kavrion::video::Sprite {
 public:
  static constexpr uint32_t kFrameButton = 27;
  static constexpr uint32_t kFrameRing = 28;
  static constexpr uint32_t kFrameNoIcon = 12;
  static constexpr int32_t kButtonRadius = 120;  // from the centre to the button sprite
  static constexpr int32_t kIconRadius = 122;    // to the ring and the icon
  static constexpr uint32_t kAffordableRing = 0xFF5EAEFFu;
  static constexpr uint32_t kUnaffordableRing = 0xFF6A4A2Bu;
  static constexpr uint8_t kDarken = 175;  // an affordable button not under the pointer

  explicit ContextMenuButton(ObjectContextMenu& owner);
  ~ContextMenuButton() override;

  // Places the sprites by the angle, picks the icon, tells whether the pointer is
  // on the icon and colours the ring and the icon by that and the affordability.
  bool update(const kavrion::Point& pointer, bool affordable, float dt);
  // The icon's frame and scale and the ring's colour.
  void setIcon(bool affordable);
  // The ring, the icon, then the button sprite.
  void draw();
  kavrion::Point iconPosition() const { return {icon.positionX, icon.positionY}; }

  static IconClass iconClassOf(const GameLevelObject* object);
  // The icon of an action on an object of the class: 12 at scale 1 when no row
  // has the action.
  static ButtonIcon iconFor(IconClass objectClass, uint32_t action, bool affordable);

  kavrion::video::Sprite ring;
  kavrion::video::Sprite icon;
  uint32_t action = 0;  // 0: no action, not shown
  float angle = 0.0f;   // radians
  kavrion::Point centre;
  uint32_t ringColour = kUnaffordableRing;
  ObjectContextMenu& menu;
};

// The point lies within radius pixels of the centre (edges included); any two
// int32 points, in 64 bits (a non-negative int32 radius keeps the squares in range).
bool isWithinRadius(const kavrion::Point& point, const kavrion::Point& centre, int32_t radius);

}  // namespace orvu
