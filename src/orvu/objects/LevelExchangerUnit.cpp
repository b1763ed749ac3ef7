// orvu::LevelExchangerUnit and the visitors who leave: bandit, indus, ghost exchanger.
#include <algorithm>
#include <cmath>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

constexpr const char* kDialogOpenSound = "sound/dialog_open.ogg";
constexpr const char* kFacingNames[] = {"right", "down", "left"};
// Must equal the number of entries in kFacingNames, since facing() caps its index at kFacings - 1.
constexpr uint32_t kFacings = 3;
constexpr const char* kIdlePrefixes[] = {"idle1_", "idle2_", "idle3_"};
// Half the sum of the grid's two cell steps, (60, 15) and (-28, 35).
constexpr Point kHalfCellBack = {16, 25};
// Added to the phase per unit of dt, so one full pulse takes 2 * pi / 0.75, about 8.4 units.
constexpr float kGhostPhaseRate = 0.75f;
constexpr float kGhostFadeFrom = 0.8f;
constexpr float kTwoPi = 6.2831855f;

// The numbers start at 1: stem "bandit", suffix "_shadow" and count 5 give units/bandit1_shadow to
// units/bandit5_shadow. A count of 0 gives an empty list.
std::vector<std::string> numberedAtlases(const char* stem, const char* suffix, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    names.push_back(std::string("units/") + stem + std::to_string(i) + suffix);
  }
  return names;
}

LevelExchangerUnit::Kind unitKind(const char* stem, int atlases, int shadows, const char* effect,
                                  const char* talk, const char* sound) {
  return {numberedAtlases(stem, "", atlases), numberedAtlases(stem, "_shadow", shadows), effect,
          talk, sound};
}

}  // namespace

// The emitter is loaded here but kept off until progressAction() reaches the fade's emitter
// window. buttonOffset becomes the middle of the sprite's current frame: an offset of 10 and a
// width of 40 give x = 30. Without a sprite or a frame it keeps its earlier value.
LevelExchangerUnit::LevelExchangerUnit(const char* typeText, uint32_t sub, const Point& at,
                                       const Kind& kind)
    : LevelExchanger(typeText, sub, at),
      bubble(makeObjectOfferBubble()),
      talkAnimation_(kind.talkAnimation),
      talkSound_(kind.talkSound) {
  makeObjectSprites(*this, "", "", "");
  mainSprite = makeUnitSprite(kind.atlases);
  shadowSprite = makeUnitSprite(kind.shadowAtlases, true);
  if (kind.talkEffect) emitter.load(kind.talkEffect);
  emitter.setActive(false);
  if (mainSprite) {
    if (const kavrion::video::TextureAtlasImage* image = mainSprite->currentImage()) {
      buttonOffset = Point{image->offsetX + image->width / 2, image->offsetY + image->height / 2};
    }
  }
}

LevelExchangerUnit::~LevelExchangerUnit() { delete bubble; }

// Subtypes past the last facing are capped, not wrapped: 0 is right, 1 is down, and 2 or more is
// left, so the index stays inside kFacingNames.
uint32_t LevelExchangerUnit::facing() const { return std::min(subtype, kFacings - 1); }

// Joins the prefix and the facing, as "talk_" and "down" into "talk_down", and starts it on the
// body and the shadow together so that they stay in step. Either sprite may be null.
void LevelExchangerUnit::playFacing(const char* prefix) {
  const std::string name = std::string(prefix) + kFacingNames[facing()];
  for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite}) {
    if (sprite) sprite->playAnimation(name.c_str(), 1.0f, false);
  }
}

// A unit without a main sprite counts as idle; the idle animation update() then asks for is
// harmless, because playFacing() skips null sprites.
bool LevelExchangerUnit::isIdle() const { return !mainSprite || !mainSprite->animation; }

bool LevelExchangerUnit::isPriceAffordable() const {
  const LevelServices* owner = levelServices();
  return owner && owner->stockCovers(cost.cost);
}

// Keeps the object's alpha and the bytes of both sprites in step. The value is clamped before the
// cast, since converting a float outside the byte's range is undefined; 0.5 becomes 127, the
// fraction being cut off.
void LevelExchangerUnit::setUnitAlpha(float value) {
  alpha = std::clamp(value, 0.0f, 1.0f);
  const auto byte = uint8_t(std::clamp(alpha * 255.0f, 0.0f, 255.0f));
  for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite}) {
    if (sprite) sprite->alpha = byte;
  }
}

void LevelExchangerUnit::playIdleAnimation() {
  // The bound must match the number of entries in kIdlePrefixes.
  playFacing(kIdlePrefixes[kavrion::random::nextInt(3)]);
}

void LevelExchangerUnit::update(float dt) {
  GameLevelObject::update(dt);
  LevelServices* owner = levelServices();
  if (bubble) bubble->setOffer(cost.cost, cost.drop, running ? nullptr : owner);
  const Point anchor = {(mainSprite ? mainSprite->positionX : 0) + bubbleOffset.x,
                        (mainSprite ? mainSprite->positionY : 0) + bubbleOffset.y};
  // The bubble is moved only when the sprite's position or the offset has changed since the last
  // update.
  if (anchor.x != bubbleAnchor.x || anchor.y != bubbleAnchor.y) {
    bubbleAnchor = anchor;
    if (bubble) bubble->setAnchor(anchor);
  }
  if (bubble) bubble->update(0.0f);
  // Once the unit has talked, the offer no longer opens by itself or by hovering, and the opening
  // sound is not played again.
  if (owner && !decoration && !inFog && !talked) {
    const bool covers = isPriceAffordable();
    bool opened = false;
    // affordable still holds the previous update's answer, so the sound plays only when the stock
    // goes from too little to enough. Should the stock drop and recover before the unit talks, it
    // plays again.
    if (covers && !affordable && !running) {
      kavrion::sound::play(kDialogOpenSound, 1.0f, 0.0f, 0.0f);
      ++dialogOpenCount;
      opened = true;
    }
    affordable = covers;
    const LevelState state = owner->levelState();
    const bool listening = state == kLevelWaiting || state == kLevelPlaying;
    // Hovering counts only while the level waits or plays; a price that has just become affordable
    // shows the bubble in any level state.
    if ((listening && !running && owner->isHovered(this)) || opened) {
      if (bubble) bubble->show();
    }
  }
  if (bubble) bubble->update(dt);
  emitter.update(dt);
  if (isIdle()) playIdleAnimation();
}

bool LevelExchangerUnit::progressAction(uint32_t action, float dt) {
  // Works on the progress from before the base class advances it at the end. With a start of 0.85
  // and a length of 0.15, alpha is 1 at 0.85, 0.5 at 0.925 and 0 at 1, so start and length should
  // add up to 1 to avoid a jump.
  if (const Fade* f = fade(); f && running) {
    const float p = progress;
    if (p >= f->emitterFrom && p < f->emitterTo && !emitter.isActive()) emitter.setActive(true);
    if (p >= f->start) {
      emitter.setActive(false);
      setUnitAlpha((1.0f - p) / f->length);
    } else {
      setUnitAlpha(1.0f);
    }
  }
  // talked makes the animation and sound start once, on the first call with running set, however
  // many calls the action takes.
  if (!talked && running) {
    talked = true;
    if (talkAnimation_) playFacing(talkAnimation_);
    if (talkSound_) kavrion::sound::play(talkSound_, 1.0f, 0.0f, 0.0f);
  }
  return LevelExchanger::progressAction(action, dt);
}

void LevelExchangerUnit::finishAction() {
  LevelExchanger::finishAction();
  // The visitors who leave go once their drops are out.
  if (fade()) markedForRemoval = true;
}

void LevelExchangerUnit::setScreenPosition(const Point& point) {
  // The base gets the point moved back by half a cell while the emitter keeps the point itself:
  // (100, 100) places the object at (84, 75) and the particles at (100, 100).
  act::LevelObject::setScreenPosition({point.x - kHalfCellBack.x, point.y - kHalfCellBack.y});
  emitter.x = float(point.x);
  emitter.y = float(point.y);
}

void LevelExchangerUnit::draw(int32_t layer) {
  GameLevelObject::draw(layer);
  if (layer != kPassAfterFog) return;
  // Once a frame: the level's draw over its fog comes before this unit's own turn.
  if (const LevelServices* owner = levelServices(); owner && owner->drawingAboveFog()) return;
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->drawParticles(emitter);
  }
  if (bubble) bubble->draw();
}

LevelBandit::LevelBandit(const char* typeText, uint32_t sub, const Point& at)
    : LevelExchangerUnit(
          typeText, sub, at,
          unitKind("bandit", 4, 5, "particles/bandit_talk.emt", "talk_", "sound/bandit_talk.ogg")) {
}

LevelBandit* LevelBandit::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelBandit>(node);
}

const LevelExchangerUnit::Fade* LevelBandit::fade() const {
  // Static, so the returned pointer stays valid after the call. A non-null fade also makes
  // finishAction() remove the unit.
  static constexpr Fade kFade = {0.75f, 0.85f, 0.85f, 0.15f};
  return &kFade;
}

LevelIndus::LevelIndus(const char* typeText, uint32_t sub, const Point& at)
    : LevelExchangerUnit(
          typeText, sub, at,
          unitKind("indus", 5, 5, "particles/indus_talk.emt", "dialog_", "sound/indus_talk.ogg")) {}

LevelIndus* LevelIndus::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelIndus>(node);
}

const LevelExchangerUnit::Fade* LevelIndus::fade() const {
  static constexpr Fade kFade = {0.6f, 0.85f, 0.85f, 0.15f};
  return &kFade;
}

// Has no talk effect, so no particles are loaded. The random starting phase keeps several of these
// from pulsing in unison.
LevelGhostExchanger::LevelGhostExchanger(const char* typeText, uint32_t sub, const Point& at)
    : LevelExchangerUnit(
          typeText, sub, at,
          unitKind("ghostexchanger", 3, 3, nullptr, "talk_", "sound/ghost_dialog.ogg")),
      phase(kavrion::random::nextFloat()) {}

LevelGhostExchanger* LevelGhostExchanger::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelGhostExchanger>(node);
}

void LevelGhostExchanger::update(float dt) {
  phase += kGhostPhaseRate * dt;
  // Wrapping by a whole turn leaves the sine unchanged and stops the phase from growing without
  // limit.
  if (phase >= kTwoPi) phase = std::fmod(phase, kTwoPi);
  ghostAlpha = std::clamp(0.8f + 0.2f * std::sin(phase), 0.0f, 1.0f);
  // The pulse runs between 0.6 and 1. From progress 0.8 it is scaled down to nothing: the factor
  // is 1 at 0.8, so there is no jump, 0.5 at 0.9 and 0 at 1.
  if (running && progress >= kGhostFadeFrom) {
    ghostAlpha = std::clamp((1.0f - progress) * 5.0f * ghostAlpha, 0.0f, 1.0f);
  }
  alpha = ghostAlpha;
  LevelExchangerUnit::update(dt);
}

// Calls LevelExchanger directly, passing over the unit's fade() test, and marks the object for
// removal in every case.
void LevelGhostExchanger::finishAction() {
  LevelExchanger::finishAction();
  markedForRemoval = true;
}

}  // namespace orvu
