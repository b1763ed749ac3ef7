// orvu::TutorialPointer: what it follows, its fades and its bobbing.
#include "orvu/hud/TutorialPointer.h"

#include <cmath>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/frontend/Caption.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/hud/ContextMenuButton.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
// Aims a bobbing arrow at a fixed view point, a level object or a drop, and fades it in and out.
// The pointAt functions record the aim through the base class, state whether the target is in
// level coordinates, and run a zero-length update to place the arrow at once. Later updates step
// the fade, follow the target and write the sprite's position, rotation and alpha, which draw uses
// as they stand.
constexpr float kFadeRate = 2.0f;  // per second

kavrion::Point viewOrigin() {
  const Level* level = levelContext().level;
  return level ? level->camera.getViewOrigin() : kavrion::Point{};
}

}  // namespace

TutorialPointer::TutorialPointer() {
  alpha = 0;
  target = {512, 512};
}

void TutorialPointer::refreshTarget() {
  if (GameLevelObject* aimed = object()) {
    // An open menu of the aimed object takes precedence, so the arrow points at the button for the
    // action. Button positions are relative to the view: x 300 with a view origin of 1000 becomes
    // 1300 in the level.
    ObjectContextMenu* menu = hudContext().contextMenu;
    if (menu && menu->object == aimed) {
      if (const ContextMenuButton* button = menu->findButton(action)) {
        const kavrion::Point origin = viewOrigin();
        target = {button->positionX + origin.x, button->positionY + origin.y - kAboveTarget};
        return;
      }
    }
    const ScreenRect bounds = aimed->getSpriteBounds();
    // Aims at the middle of the top edge: left 100 and right 160 give x 130. Empty bounds keep the
    // previous target.
    if (!bounds.isEmpty()) target = {bounds.left + (bounds.right - bounds.left) / 2, bounds.top};
  } else if (const act::LevelDrop* aimed = drop()) {
    target = {aimed->position.x, aimed->position.y - kAboveTarget};
  }
}

void TutorialPointer::pointAt(const kavrion::Point& point, float pointAngle) {
  TutorialAim::pointAt(point, pointAngle);
  // Must precede the update, which adds the view origin to targets that are not on the level.
  targetOnLevel = false;
  update(0.0f);
}

void TutorialPointer::pointAtObject(GameLevelObject* pointed, uint32_t pointedAction,
                                    float pointAngle) {
  TutorialAim::pointAtObject(pointed, pointedAction, pointAngle);
  targetOnLevel = true;
  // update returns before its own refresh while the pointer is invisible, so the target is taken
  // here too.
  refreshTarget();
  update(0.0f);
}

void TutorialPointer::pointAtDrop(act::LevelDrop* pointed, float pointAngle) {
  TutorialAim::pointAtDrop(pointed, pointAngle);
  targetOnLevel = true;
  refreshTarget();
  update(0.0f);
}

void TutorialPointer::reset() {
  TutorialAim::reset();
  pointerAlpha = 0.0f;
  alpha = 0;
  phase = 0.0f;
}

void TutorialPointer::update(float dt) {
  bool fadeOut = false;
  if (shown) {
    if (GameLevelObject* aimed = object()) {
      const Level* level = levelContext().level;
      // An object about to vanish ends the pointer at once, without a fade.
      if (aimed->isReadyForRemoval() || aimed->runningAction == act::kActionDestroy) {
        reset();
        return;
      }
      // A busy object fades the arrow out but keeps the aim, so it fades back in when the object
      // is free.
      fadeOut = level && level->isObjectBusy(aimed);
    } else if (const act::LevelDrop* aimed = drop(); aimed && aimed->taken) {
      hide();  // the drop is on its way to the counter: the arrow fades where it was
    }
  }
  const float step = (shown && !fadeOut ? kFadeRate : -kFadeRate) * dt;
  // At 2 per second a full fade takes half a second.
  pointerAlpha = std::fmin(std::fmax(pointerAlpha + step, 0.0f), 1.0f);
  if (!isVisible()) {
    alpha = 0;
    return;
  }
  if (!looksLoaded_) {
    looksLoaded_ = true;
    // Replaces the whole sprite part on first showing, so the frame and pivot have to be set after
    // it; position, rotation and alpha are written below.
    static_cast<Sprite&>(*this) = Sprite(kavrion::video::TextureAtlas::load("interface/ingame_new"));
    setFrame(kFrame);
    pivotX = kPivotX;
    pivotY = kPivotY;
  }
  refreshTarget();
  phase += dt;
  // The offset swings between -1/8 and 3/8 of the sprite's height, -10 to 30 pixels for a height
  // of 80, and repeats about every 3.14 seconds.
  const float bob = static_cast<float>(spriteHeight(this)) * 0.25f * (std::sin(2.0f * phase) + 0.5f);
  // Moves along the arrow's own axis: at angle 0 a positive offset lifts it straight up.
  kavrion::Point at{static_cast<int32_t>(static_cast<float>(target.x) + bob * std::sin(angle)),
                    static_cast<int32_t>(static_cast<float>(target.y) - bob * std::cos(angle))};
  // Adding the current origin on each visible update holds a fixed point still on the screen while
  // the camera moves.
  if (!targetOnLevel) {
    const kavrion::Point origin = viewOrigin();
    at = {at.x + origin.x, at.y + origin.y};
  }
  positionX = at.x;
  positionY = at.y;
  rotation = angle;
  alpha = channelByte(pointerAlpha * 255.0f);
  Sprite::update(dt);
}

void TutorialPointer::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (renderer && isVisible()) renderer->drawSprite(*this);
}

}  // namespace orvu
