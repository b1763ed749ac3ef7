// orvu::LevelGiant: the bridge he lays once paid, or a visitor who leaves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/XmlPairs.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

// In-tile shifts smaller than this on both axes count as zero and are not saved.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr const char* kBridgeAtlas = "units/giant7.tai";
constexpr const char* kMakeBridge = "make_bridge_";
constexpr const char* kMakeBridgeSound = "sound/giant_make_bridge.ogg";
constexpr Point kGiantBubbleOffset = {0, -90};
// The giant starts fading once this share of his bridge-making has played (7/13).
constexpr float kFadeFrom = 0.53846157f;
// The grid's cell steps (60, 15) and (-28, 35).
constexpr Point kStepX = {60, 15}, kStepY = {-28, 35};

LevelExchangerUnit::Kind giantKind() {
  LevelExchangerUnit::Kind kind{
      {}, {}, "particles/giant_talk.emt", "talk_", "sound/giant_dialog.ogg"};
  for (int i = 1; i <= 7; ++i) {
    kind.atlases.push_back("units/giant" + std::to_string(i));
    kind.shadowAtlases.push_back("units/giant" + std::to_string(i) + "_shadow");
  }
  return kind;
}

// Infinities are replaced as well as NaN. The shift is later converted to whole pixels in
// setScreenPosition(), and such values have no defined conversion.
float finiteOrZero(float value, const char* what) {
  if (std::isfinite(value)) return value;
  kavrion::log("%s: %s is not a number, read as 0", "orvu::LevelGiant::createFromXml", what);
  return 0.0f;
}

// Compares only the prefix, so the animation is recognised in each facing. No sprite or no running
// animation gives false, which update() reads as the end of the work.
bool isMakeBridge(const kavrion::video::Sprite* sprite) {
  return sprite && sprite->animation &&
         std::strncmp(sprite->animation->name.c_str(), kMakeBridge, std::strlen(kMakeBridge)) == 0;
}

}  // namespace

LevelGiant::LevelGiant(const char* typeText, uint32_t sub, const Point& at)
    : LevelExchangerUnit(typeText, sub, at, giantKind()),
      bridgeSprite(new kavrion::video::Sprite(kavrion::video::TextureAtlas::load(kBridgeAtlas))) {
  bubbleOffset = kGiantBubbleOffset;
}

LevelGiant::~LevelGiant() { delete bridgeSprite; }

LevelGiant* LevelGiant::createFromXml(const pugi::xml_node& node) {
  auto* giant = new LevelGiant(node.attribute("type").as_string(""),
                               node.attribute("subtype").as_uint(0), {0, 0});
  giant->bridge = readFlag(node, "bridge");
  const kavrion::Vector2 shift = kavrion::xml::parseFloatPair(node.attribute("intileshift"));
  giant->inTileShift = {finiteOrZero(shift.x, "intileshift x"),
                        finiteOrZero(shift.y, "intileshift y")};
  LevelExchanger::createFromXml(node, giant);
  return giant;
}

bool LevelGiant::saveXML(pugi::xml_node& node) {
  if (bridge) node.append_attribute("bridge") = "true";
  // Written only when at least one axis differs from zero; seven significant digits are kept, and
  // the text fits the buffer even with signs and exponents.
  if (std::fabs(inTileShift.x) >= kEpsilon || std::fabs(inTileShift.y) >= kEpsilon) {
    char text[48];
    std::snprintf(text, sizeof text, "%.7g %.7g", double(inTileShift.x), double(inTileShift.y));
    node.append_attribute("intileshift") = text;
  }
  return LevelExchanger::saveXML(node);
}

uint32_t LevelGiant::getAvailableActions() {
  // makingBridge is not cleared again in these methods, so a giant who has begun his bridge takes
  // no further orders.
  if (bridge && makingBridge) return 0;
  return LevelExchanger::getAvailableActions();
}

const LevelExchangerUnit::Fade* LevelGiant::fade() const {
  static constexpr Fade kFade = {0.75f, 0.85f, 0.85f, 0.15f};
  // Null for a bridge giant keeps progressAction() from fading him during the paid action; his
  // fade comes later, from update().
  return bridge ? nullptr : &kFade;
}

// A visitor is removed at once. A bridge giant stays: the animation starts here, and update()
// follows it until the planks are laid.
void LevelGiant::finishAction() {
  LevelExchanger::finishAction();
  if (!bridge) {
    markedForRemoval = true;
    return;
  }
  playFacing(kMakeBridge);
  makingBridge = true;
  kavrion::sound::play(kMakeBridgeSound, 1.0f, 0.0f, 0.0f);
}

void LevelGiant::update(float dt) {
  if (!bridge) {
    LevelExchangerUnit::update(dt);
    return;
  }
  // Needs the bridge frames to follow one another in the order of the facings: right, down, left.
  if (bridgeSprite) bridgeSprite->setFrame(kBridgeFrameRight + facing());
  // The unit's update would start a new idle animation here, so it is skipped; only the emitter
  // goes on, letting particles already in the air finish.
  if (makingBridge && isIdle()) {
    setUnitAlpha(0.0f);
    emitter.update(dt);
  } else {
    LevelExchangerUnit::update(dt);
  }
  if (makingBridge && !gone && !isMakeBridge(mainSprite)) {
    // His bridge is laid: he leaves his cells free, and the ways are found anew once.
    gone = true;
    // The unit's update above may have started an idle animation in the same call in which the
    // bridge-making ended.
    for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite}) {
      if (sprite) sprite->stopAnimation();
    }
    setUnitAlpha(0.0f);
    emitter.setActive(false);
    // Cleared before the rebuild, so that the new navigation no longer counts him as an obstacle.
    collider = false;
    if (LevelServices* owner = levelServices()) owner->rebuildNavigation();
  } else if (makingBridge && !gone && mainSprite->animation) {
    const float length =
        mainSprite->animation->fps > 0.0f
            ? float(mainSprite->animation->framesCount) / mainSprite->animation->fps
            : 0.0f;
    const float f = length > 0.0f ? mainSprite->time / length : 1.0f;
    if (f >= kFadeFrom && !emitter.isActive()) emitter.setActive(true);
    // Stays at 1 until 7/13 of the animation, then falls: about 0.74 at a share of 0.8 and 0.54 at
    // the end, after which the branch above sets it to 0.
    setUnitAlpha(std::clamp(1.0f - (f - kFadeFrom), 0.0f, 1.0f));
  }
  if (bridgeSprite && mainSprite) {
    // The planks appear as he fades: his alpha of 255 gives them 0, and his 0 gives them 255.
    bridgeSprite->alpha =
        uint8_t(std::clamp((1.0f - float(mainSprite->alpha) / 255.0f) * 255.0f, 0.0f, 255.0f));
  }
  // His sprites carry his fade; the object itself stays drawn, or the level would skip
  // his planks with him.
  if (makingBridge) alpha = 1.0f;
}

void LevelGiant::setScreenPosition(const Point& point) {
  // The shift is in cells, each product cut to whole pixels: (0.5, 0.5) moves him by 30 - 14 = 16
  // across and 7 + 17 = 24 down.
  const Point moved = {
      point.x + int32_t(inTileShift.x * float(kStepX.x)) + int32_t(inTileShift.y * float(kStepY.x)),
      point.y + int32_t(inTileShift.x * float(kStepX.y)) +
          int32_t(inTileShift.y * float(kStepY.y))};
  LevelExchangerUnit::setScreenPosition(moved);
  if (bridgeSprite && mainSprite) {
    // Copied after the unit has placed its sprites, so the planks lie exactly where he stands.
    bridgeSprite->positionX = mainSprite->positionX;
    bridgeSprite->positionY = mainSprite->positionY;
  }
}

void LevelGiant::draw(int32_t layer) {
  if (markedForRemoval) return;
  // Drawn in the ground pass, ahead of his own drawing. Once he is gone the planks are all that is
  // left to draw.
  if (layer == act::kLayerGround && makingBridge && bridgeSprite) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
      renderer->drawSprite(*bridgeSprite);
    }
  }
  if (gone) return;
  LevelExchangerUnit::draw(layer);
}

}  // namespace orvu
