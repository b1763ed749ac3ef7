// orvu::ActionButton: the button and its frame sprite, placed, enabled, clicked and drawn.
#include "orvu/hud/ActionButton.h"

#include "kavrion/ui/Button.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/hud/Hud.h"

namespace orvu {
namespace {

constexpr const char* kAtlas = "interface/ingame_new";

}  // namespace

ActionButton::ActionButton(uint32_t frame, uint32_t disabledFrame, uint32_t action)
    : LevelObjectActionButton(action),
      frameSprite(kavrion::video::TextureAtlas::load(kAtlas)),
      button(new kavrion::ui::Button(kavrion::video::TextureAtlas::load(kAtlas))) {
  using kavrion::ui::Button;
  hud::showCentredFrame(frameSprite, kFrameFrame);
  for (int32_t state : {Button::kNormal, Button::kHover, Button::kPushed}) {
    button->setFrame(frame, state);
  }
  button->setFrame(disabledFrame, Button::kDisabled);
  button->setColor(kNormalColour, Button::kNormal, false);
  button->setColor(kavrion::video::kWhite, Button::kHover, false);
  button->setColor(kPushedColour, Button::kPushed, false);
  button->setColor(kNormalColour, Button::kDisabled, false);
}

ActionButton::~ActionButton() { button->release(); }

kavrion::Point ActionButton::getPosition() {
  return {frameSprite.positionX, frameSprite.positionY};
}

void ActionButton::setPosition(const kavrion::Point& point) {
  frameSprite.positionX = point.x;
  frameSprite.positionY = point.y;
  button->setPosition({point.x - button->width / 2, point.y - button->height / 2});
}

bool ActionButton::update(float dt, const kavrion::Point& pointer) {
  frameSprite.update(dt);
  const int32_t before = getState();
  button->update(dt, pointer);
  clicked = before == kavrion::ui::Button::kPushed && button->isEnabledInHierarchy() &&
            button->getState() == kavrion::ui::Button::kHover;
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
  button->updateState();
}

}  // namespace orvu
