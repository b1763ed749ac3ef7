#pragma once
// The single round button some objects show over themselves for one action (a
// building problem to fix, for example): a button of the in-level atlas under a
// frame sprite. A click is a release over the button after a press on it.
#include <cstdint>

#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::ui {
class Button;
}

namespace orvu {

class ActionButton : public kavrion::game::strategy::LevelObjectActionButton {
 public:
  static constexpr uint32_t kFrameFrame = 51;
  static constexpr uint32_t kNormalColour = 0xFFCFCFCFu;
  static constexpr uint32_t kPushedColour = 0xFF9F9F9Fu;

  // The button shows frame in its normal, hover and pushed states and
  // disabledFrame while disabled.
  ActionButton(uint32_t frame, uint32_t disabledFrame, uint32_t action);
  ~ActionButton() override;

  // The frame sprite's position.
  kavrion::Point getPosition() override;
  // Centres the frame sprite and the button on the point.
  void setPosition(const kavrion::Point& point) override;
  bool update(float dt, const kavrion::Point& pointer) override;
  // The button, then the frame over it.
  void draw() override;
  bool wasClicked() override { return clicked; }
  // 0 normal, 1 hover, 2 pushed, 3 disabled (also while a parent is).
  int32_t getState() override;
  void setEnabled(bool enabled) override;

  kavrion::video::Sprite frameSprite;
  kavrion::ui::Button* button = nullptr;  // counted
  bool clicked = false;
};

}  // namespace orvu
