// orvu::LevelLampMan: he stays once paid, lights his lamp and may drive the fog back.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/LevelExchanger.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;
using kavrion::video::TextureAtlas;

namespace {

// Drives a lamp bearer who stays on the level after his exchange. finishAction makes him a
// decoration, and playIdleAnimation then plays the lighting animation until a tag in it reaches
// onAnimationEvent, which sets lit once and starts the fog clearing if he has that attribute. From
// then on he uses the lit idles. update keeps the shine on the same animation as his body and,
// while a fog fighter exists, places and pulses the flare that draw adds after the fog.
constexpr const char* kFlareImage = "interface/lensflare.dds";
constexpr const char* kShineAtlas = "units/lampman_shine.tai";
constexpr const char* kFireStartSound = "sound/fire_start.ogg";
constexpr const char* kLitIdlePrefixes[] = {"idle1_light_", "idle2_light_"};

LevelExchangerUnit::Kind lampManKind() {
  LevelExchangerUnit::Kind kind{{}, {}, nullptr, "talk_", "sound/lampman_dialog.ogg"};
  // Seven body sheets, numbered from 1, but only five shadow sheets.
  for (int i = 1; i <= 7; ++i) kind.atlases.push_back("units/lampman" + std::to_string(i));
  for (int i = 1; i <= 5; ++i)
    kind.shadowAtlases.push_back("units/lampman" + std::to_string(i) + "_shadow");
  return kind;
}

}  // namespace

LevelLampMan::LevelLampMan(const char* typeText, uint32_t sub, const Point& at)
    : LevelExchangerUnit(typeText, sub, at, lampManKind()),
      lensFlare(TextureAtlas::load(kFlareImage)),
      shine(TextureAtlas::load(kShineAtlas)) {
  lensFlare.blendMode = kavrion::video::kBlendModeAdditive;
  // Stays invisible until update finds a fog fighter.
  lensFlare.alpha = 0;
  if (const kavrion::video::TextureAtlasImage* image = lensFlare.currentImage()) {
    lensFlare.pivotX = image->width / 2;
    lensFlare.pivotY = image->height / 2;
  }
}

LevelLampMan* LevelLampMan::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelLampMan>(node);
}

uint32_t LevelLampMan::getAvailableActions() {
  // Once he has talked nothing more is offered, so he cannot be paid twice.
  return talked ? 0u : LevelExchanger::getAvailableActions();
}

void LevelLampMan::finishAction() {
  LevelExchanger::finishAction();
  decoration = true;
}

void LevelLampMan::playIdleAnimation() {
  if (!talked) {
    LevelExchangerUnit::playIdleAnimation();
  } else if (lit) {
    // The random index is 0 or 1 and must match the number of prefixes.
    playFacing(kLitIdlePrefixes[kavrion::random::nextInt(2)]);
  } else {
    playFacing("action_");  // he lights the lamp
  }
}

void LevelLampMan::onAnimationEvent(int32_t count) {
  if (lit || !mainSprite) return;
  // The reported count is capped at the size of the sprite's event array.
  const int32_t n = std::min<int32_t>(count, int32_t(std::size(mainSprite->events)));
  for (int32_t i = 0; i < n; ++i) {
    if (mainSprite->events[i].kind != kavrion::video::kSpriteEventTag) continue;
    // The first tag lights the lamp; the check at the top ignores later ones. Without the fog
    // attribute he lights it silently.
    lit = true;
    if (fogFighterAttribute) {
      setFogFighterActive(false);  // the anti-fog area grows over a second
      kavrion::sound::play(kFireStartSound, 1.0f, 0.0f, 0.0f);
    }
    return;
  }
}

void LevelLampMan::update(float dt) {
  LevelExchangerUnit::update(dt);
  // Names are compared so that the shine restarts only when the body changes animation, not on
  // every update.
  if (mainSprite && mainSprite->animation &&
      (!shine.animation ||
       std::strcmp(shine.animation->name.c_str(), mainSprite->animation->name.c_str()) != 0)) {
    shine.playAnimation(mainSprite->animation->name.c_str(), 1.0f, false);
  }
  shine.update(dt);
  if (!fogFighter) return;
  flareTime += dt;
  // Fades in over the first second, then pulses between 0.5 and 0.9 of full. At 0.5 seconds the
  // alpha is about 0.796 * 0.5 * 255, cut to 101.
  lensFlare.alpha = uint8_t(std::clamp(
      (0.7f + 0.2f * std::sin(flareTime)) * std::min(std::max(flareTime, 0.0f), 1.0f) * 255.0f,
      0.0f, 255.0f));
  if (mainSprite) {
    // The stored frame, not the logical size around it: the dot at the lantern.
    const kavrion::video::TextureAtlasImage* image = shine.currentImage();
    const int32_t halfW = image ? (image->x2 - image->x1) / 2 : 0;
    const int32_t halfH = image ? (image->y2 - image->y1) / 2 : 0;
    // Adds the frame's offset and half its stored size: x1 = 10, x2 = 30 and an offset of 5 move
    // the flare 15 to the right. Without an image only the two positions count.
    lensFlare.positionX =
        mainSprite->positionX + shine.positionX + (image ? image->offsetX : 0) + halfW;
    lensFlare.positionY =
        mainSprite->positionY + shine.positionY + (image ? image->offsetY : 0) + halfH;
  }
}

void LevelLampMan::draw(int32_t layer) {
  LevelExchangerUnit::draw(layer);
  // Drawn in the pass after the fog, so the fog does not cover the flare.
  if (layer != kPassAfterFog) return;
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->drawSprite(lensFlare);
  }
}

}  // namespace orvu
