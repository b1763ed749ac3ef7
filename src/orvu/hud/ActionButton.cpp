// orvu::ActionButton: the button and its frame sprite, placed, enabled, clicked and drawn.
#include "orvu/hud/ActionButton.h"

#include "kavrion/ui/Button.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/hud/Hud.h"

namespace orvu {
namespace {

// Pairs a clickable button with a frame sprite that share one centre point. The sprite's position
// is the stored location, and the button's corner is derived from it. Each update compares the
// button's click counter before and after, so the result covers that one call, while drawing puts
// the frame over the button.
constexpr const char* kAtlas = "interface/ingame_new";

// Counts its own clicks: a press and its release that come in one slow frame
// click the button without it ever being seen pushed between two updates.
class CountingButton : public kavrion::ui::Button {
 public:
  using Button::Button;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override {
    // Only events without a sender count, so a click passed on from another widget is left out.
    if (code == kavrion::ui::kEventClick && !sender) ++clicks;
    return Button::onEvent(code, sender);
  }
  uint32_t clicks = 0;
};

}  // namespace

ActionButton::ActionButton(uint32_t frame, uint32_t disabledFrame, uint32_t action)
    : LevelObjectActionButton(action),
      frameSprite(kavrion::video::TextureAtlas::load(kAtlas)),
      button(new CountingButton(kavrion::video::TextureAtlas::load(kAtlas))) {
  using kavrion::ui::Button;
  hud::showCentredFrame(frameSprite, kFrameFrame);
  for (int32_t state : {Button::kNormal, Button::kHover, Button::kPushed}) {
    button->setFrame(frame, state);
  }
  // Normal and disabled share a colour below, so this frame is what sets the disabled look apart.
  button->setFrame(disabledFrame, Button::kDisabled);
  button->setColor(kNormalColour, Button::kNormal, false);
  button->setColor(kavrion::video::kWhite, Button::kHover, false);
  button->setColor(kPushedColour, Button::kPushed, false);
  button->setColor(kNormalColour, Button::kDisabled, false);
}

// Drops the reference held since the constructor created the button.
ActionButton::~ActionButton() { button->release(); }

kavrion::Point ActionButton::getPosition() {
  return {frameSprite.positionX, frameSprite.positionY};
}

void ActionButton::setPosition(const kavrion::Point& point) {
  frameSprite.positionX = point.x;
  frameSprite.positionY = point.y;
  // The button is placed by its top left corner, hence the half size: 64 by 64 centred on (100,
  // 80) goes to (68, 48).
  button->setPosition({point.x - button->width / 2, point.y - button->height / 2});
}

bool ActionButton::update(float dt, const kavrion::Point& pointer) {
  frameSprite.update(dt);
  // The cast relies on the constructor having made the button a CountingButton; replacing it with
  // another kind would break this.
  auto* counting = static_cast<CountingButton*>(button);
  const uint32_t before = counting->clicks;
  button->update(dt, pointer);
  // Comparing for inequality keeps working if the unsigned counter wraps. A click on a button that
  // is disabled, itself or through a parent, by the end of the update is not reported.
  clicked = counting->clicks != before && button->isEnabledInHierarchy();
  return clicked;
}

void ActionButton::draw() {
  button->draw();
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->drawSprite(frameSprite);
  }
}

int32_t ActionButton::getState() { return button->getState(); }

void ActionButton::setEnabled(bool enabled) {
  button->enable = enabled;
  // The flag must be set first, since the state is refreshed from it here.
  button->updateState();
}

}  // namespace orvu
