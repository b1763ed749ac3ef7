// LevelDrop: the flight, landing, highlight and fade of a dropped resource amount.
#include "kavrion/game/strategy/LevelDrop.h"

#include <cmath>

#include "kavrion/core/MathUtils.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::game::strategy {
namespace {

constexpr const char* kDropsAtlas = "interface/drops.tai";
using kavrion::math::kTwoPi;
// One step along the grid's column axis, and the height of a hop.
constexpr float kDriftX = 60.0f;
constexpr float kDriftY = 15.0f;
constexpr float kHopHeight = 40.0f;
constexpr float kFadePerSecond = 4.0f;
constexpr float kHighlightPerSecond = 5.0f;

}  // namespace

LevelDrop::LevelDrop(const Point& cell, const Resource& resource, LevelObject* owner, float spread)
    : resource(resource), spread(spread), owner(owner) {
  if (owner) owner->retain();
  Point origin = LevelObject::cellPoint(cell);
  position = Point{origin.x + kLandingOffsetX, origin.y + kLandingOffsetY};
  if (video::TextureAtlas* atlas = video::TextureAtlas::load(kDropsAtlas)) {
    sprite = new video::Sprite(atlas);
    showResourceFrame();
    sprite->positionX = position.x;
    sprite->positionY = position.y;
  }
  // Puts the sprite in its first flight state at once: with f = 0 both scales are 0, so it grows
  // from nothing instead of starting at full size.
  update(0.0f);
}

LevelDrop::~LevelDrop() {
  delete sprite;
  if (owner) owner->release();
}

bool LevelDrop::showResourceFrame() {
  // A negative kind is no frame number.
  return sprite && resource.kind >= 0 && sprite->setFrame(static_cast<uint32_t>(resource.kind));
}

void LevelDrop::update(float dt) {
  if (frozen) return;
  // Stopping at 0 makes f end at exactly 1, which keeps a landed drop still at full scale.
  flightTimer = flightTimer - dt > 0.0f ? flightTimer - dt : 0.0f;
  // f runs from 0 to 1 over the flight. With 0.45 s left it is 0.25, the top of the first hop (40
  // pixels); at 0.5 the drop touches down, and at 0.75 it tops the second hop.
  float f = 1.0f - flightTimer / kFlightTime;
  float hop = std::sin(kTwoPi * f);
  // |sin| is symmetric about f = 0.5; folding makes the height exactly 0 on
  // landing, where the float sine of 2 pi is not.
  float height = std::fabs(std::sin(kTwoPi * (f > 0.5f ? 1.0f - f : f))) * kHopHeight;
  // The drift stays after landing: spread 1 comes to rest 60 pixels right of and 15 below
  // position, spread 0 exactly on it.
  float dx = spread * f * kDriftX;
  float dy = spread * f * kDriftY - height;
  // From full alpha the fade takes a quarter of a second.
  if (taken) alpha -= kFadePerSecond * dt;
  if (sprite) {
    sprite->setAlpha(alpha);
    sprite->positionX = position.x + static_cast<int32_t>(dx);
    sprite->positionY = position.y + static_cast<int32_t>(dy);
    // The wobble shrinks from 0.5 to 0, so both scales settle at 1. At f = 0.25 it is 0.375,
    // giving scaleX 0.25 * 1.375 = 0.34 and scaleY 0.25.
    float wobble = (1.0f - f) / 2.0f;
    sprite->scaleX = f * (1.0f + hop * wobble);
    sprite->scaleY = f * (1.0f + std::cos(kTwoPi * f) * wobble);
    sprite->update(dt);
    if (highlightRequest) {
      highlight =
          highlight + kHighlightPerSecond * dt < 1.0f ? highlight + kHighlightPerSecond * dt : 1.0f;
      // Used up by each update, so the glow fades again unless the request is renewed before the
      // next one.
      highlightRequest = false;
    } else {
      highlight =
          highlight - kHighlightPerSecond * dt > 0.0f ? highlight - kHighlightPerSecond * dt : 0.0f;
    }
  }
  if (!taken) age += dt;
}

void LevelDrop::draw() {
  video::IRender2D* renderer = video::getRenderer();
  if (!sprite || !renderer) return;
  renderer->drawSprite(*sprite);
  if (highlight <= 0.0f) return;
  sprite->blendMode = video::kBlendModeAdditive;
  sprite->setAlpha(alpha * highlight * 0.5f);
  renderer->drawSprite(*sprite);
  // The sprite is shared by both passes, so its normal blending and alpha must be back before the
  // next draw.
  sprite->blendMode = video::kBlendModeNormal;
  sprite->setAlpha(alpha);
}

void LevelDrop::freezeAt(const Point& point, float scale, float newAlpha) {
  // From here update returns at once, so the flight cannot overwrite the position, scale and alpha
  // set below.
  frozen = true;
  alpha = newAlpha;
  if (!sprite) return;
  sprite->setAlpha(alpha);
  sprite->positionX = point.x;
  sprite->positionY = point.y;
  sprite->scaleX = sprite->scaleY = scale;
  sprite->update(0.0f);
}

}  // namespace kavrion::game::strategy
