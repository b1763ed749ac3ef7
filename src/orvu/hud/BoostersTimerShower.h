#pragma once
// A booster button of the main bar: the booster's icon with a clock pie of the time
// left, and a badge with the number ready (the running one included). Pressing it
// switches the booster on at once, on the press and not on the release.
#include <cstdint>

#include "kavrion/ui/Button.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::ui {
class CustomSprite;
class Image;
class Text;
}  // namespace kavrion::ui

namespace orvu {

class LevelBooster;

class BoostersTimerShower : public kavrion::ui::Button {
 public:
  static constexpr int32_t kNoKind = 64;
  static constexpr uint32_t kFrameButton = 9;
  static constexpr uint32_t kFrameBadge = 10;
  static constexpr uint32_t kFrameNoIcon = 12;
  static constexpr uint32_t kDimColour = 0xFFBFBFBFu;
  static constexpr float kFadeSeconds = 2.0f;

  BoostersTimerShower();
  ~BoostersTimerShower() override;

  // Fades the button in for a booster kind, out for none, and shows its icon,
  // clock frame and tooltip key.
  void setKind(int32_t newKind);
  // The frame's look of the slot; a press on the enabled button switches it on.
  void updateFromBooster(LevelBooster& slot);

  // The icon of a booster kind and its clock's frame.
  static uint32_t iconFrameOf(int32_t kind) { return static_cast<uint32_t>(2 * kind - 2); }
  static uint32_t timerFrameOf(int32_t kind) { return static_cast<uint32_t>(2 * kind - 3); }
  // The tooltip key of a booster kind; empty for another kind.
  static const char* tooltipKeyOf(int32_t kind);
  // The pie's start (a fraction of the turn, shown from it to the end): full while
  // ready, shrinking while running, empty when none is left.
  static float pieStart(float timeLeft, float duration, bool active, int32_t inStock);

  int32_t kind = kNoKind;
  kavrion::ui::Image* icon = nullptr;          // child
  kavrion::video::Sprite timer;                // drawn by the pie
  kavrion::ui::CustomSprite* pie = nullptr;    // child of the icon
  kavrion::ui::Image* badge = nullptr;         // child
  kavrion::ui::Text* count = nullptr;          // child of the badge

  // Notes its own click: a press and release in one frame push and let go within
  // one update, so the frame's look never reads pushed.
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;

 private:
  bool clicked_ = false;
};

}  // namespace orvu
