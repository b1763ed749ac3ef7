// orvu::DropFlight and DropVolumeShower: a collected drop's flight to its counter and its label.
#include "orvu/hud/DropVolumeShower.h"

#include <cmath>

#include "kavrion/core/MathUtils.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/frontend/Caption.h"
#include "orvu/hud/CostPanel.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

// Flies collected drops to their counters at the top of the screen. show claims a flight, retains
// the drop and sets its start and target; update advances progress from 0 to 1, moving the icon
// and the label. On arrival finish marks the drop taken and releases it, and the icon then grows
// and fades for the landing time. A progress of 1 marks a flight as free, even while its landing
// still plays.
constexpr float kLandingSeconds = 0.75f;
using kavrion::math::kPi;

struct Counter {
  int32_t kind;
  kavrion::Point point;
};
constexpr Counter kCounters[] = {
    {2, {180, 32}}, {0, {280, 32}}, {1, {375, 32}}, {5, {471, 32}}, {4, {568, 32}}};

// The view origin turns level positions into screen positions; without a level it is zero and they
// are used unchanged.
kavrion::Point viewOrigin() {
  const Level* level = levelContext().level;
  return level ? level->camera.getViewOrigin() : kavrion::Point{};
}

}  // namespace

DropFlight::DropFlight()
    : label(std::make_unique<kavrion::video::TextMesh>(kavrion::video::getFont("candara55_tooltip"))),
      icon(kavrion::video::TextureAtlas::load("interface/drops")) {
  icon.alpha = 0;
}

DropFlight::~DropFlight() {
  // Releases the reference without marking the drop taken; the shower's destructor calls clear
  // first, which does both.
  if (drop) drop->release();
}

void DropFlight::finish() {
  progress = 1.0f;
  landingTimer = 0.0f;
  label->setText("");
  if (drop) {
    drop->freezeAt({int32_t(targetX), int32_t(targetY)}, 0.0f, 0.0f);
    // Set before release, since that may give up the last reference to the drop. Clearing the
    // pointer afterwards makes a second finish harmless.
    drop->taken = true;
    drop->release();
    drop = nullptr;
  }
  icon.alpha = 0;
}

void DropFlight::land(float dt) {
  landingTimer -= dt;
  // Over the landing the timer falls from 0.75 to 0, so the scale grows from 0.75 to 1.5 while the
  // alpha value drops from about 191 to 0.
  icon.scaleX = icon.scaleY = 1.5f - landingTimer;
  icon.alpha = channelByte(landingTimer * 255.0f);
}

void DropFlight::update(float dt) {
  if (landingTimer > 0.0f) land(dt);
  if (progress < 1.0f) {
    const float time = GameData::tuning().dropUpwardTime;
    const float before = progress;
    // A flight time of 0 or less (or beyond any number) would never finish or fill
    // the label with NaN: such a flight lands at once.
    const bool instant = !(time > 0.0f) || std::isinf(time);
    progress = instant ? 1.0f : progress + dt / time;
    if (progress >= 1.0f) {
      // finish also zeroes the landing timer and the icon's alpha, so the landing has to be set up
      // after it.
      finish();
      if (before < 1.0f) {
        icon.positionX = int32_t(targetX);
        icon.positionY = int32_t(targetY);
        landingTimer = kLandingSeconds;
        land(0.0f);
      }
    } else {
      const float t = progress;
      const kavrion::Point origin = viewOrigin();
      // An upward velocity is negative in y. With y = -80, a flight time of 1.5 and t = 0.5 the
      // label stands 60 above its start.
      const float rise = -GameData::tuning().dropUpwardVelocity.y * time * t;
      label->setPosition(int32_t(labelStartX) - origin.x, int32_t(labelStartY - rise) - origin.y);
      kavrion::video::Color colour = kavrion::video::kWhite;
      // The value passes 255 at t of about 0.11 and falls below it again at about 0.89, so the
      // label fades only near both ends of the flight.
      colour.setAlpha(channelByte(std::sin(kPi * t) * 768.0f));
      label->setColor(colour);
      // The start is worked out again from the drop's level position on each update, so the path
      // follows the camera while the target stays fixed on the screen.
      const float sx = drop ? float(drop->position.x - origin.x) : targetX;
      const float sy = drop ? float(drop->position.y - origin.y) : targetY;
      // x is blended towards the target twice and y once, which bends the path. From 100 to 300 at
      // t = 0.5, x1 is 200 and x becomes 250, while y is only halfway.
      const float x1 = sx + (targetX - sx) * t;
      icon.positionX = int32_t(x1 + (targetX - x1) * t);
      icon.positionY = int32_t(sy + (targetY - sy) * t);
      icon.scaleX = icon.scaleY = 1.0f - 0.5f * t;
      icon.alpha = channelByte((1.0f - 0.7f * t) * 255.0f);
    }
  }
  label->layout();
  icon.update(0.0f);
}

DropVolumeShower::DropVolumeShower() = default;

DropVolumeShower::~DropVolumeShower() { clear(); }

bool DropVolumeShower::counterPoint(int32_t kind, kavrion::Point& out) {
  for (const Counter& counter : kCounters) {
    if (counter.kind == kind) {
      out = counter.point;
      return true;
    }
  }
  return false;
}

bool DropVolumeShower::show(act::LevelDrop* drop) {
  if (!drop) return false;
  kavrion::Point target;
  // A kind without a counter, such as 3, has nowhere to fly: the drop is marked taken at once and
  // false is returned.
  if (!counterPoint(drop->resource.kind, target)) {
    drop->taken = true;
    return false;
  }
  DropFlight* slot = nullptr;
  for (DropFlight& flight : flights) {
    if (flight.progress >= 1.0f) {
      slot = &flight;
      break;
    }
  }
  // With no flight free, the one nearest its end is cut short: of 0.2, 0.9 and 0.5 the second is
  // chosen. finish then takes and releases its drop before the new one moves in.
  if (!slot) {
    slot = &flights[0];
    for (DropFlight& flight : flights) {
      if (flight.progress > slot->progress) slot = &flight;
    }
  }
  // Needed for a free flight too, as it stops a landing that may still be playing there.
  slot->finish();
  slot->progress = 0.0f;
  CostPanel::setIncomeAmount(drop->resource, *slot->label);
  const kavrion::video::Rectangle bounds = slot->label->bounds;
  slot->labelStartX = float(drop->position.x) - float(bounds.width()) / 2.0f;
  slot->labelStartY = float(drop->position.y) - float(bounds.height());
  // This reference is given back by finish or by the flight's destructor.
  drop->retain();
  slot->drop = drop;
  drop->freezeAt(drop->position, 0.0f, 0.0f);
  slot->targetX = float(target.x);
  slot->targetY = float(target.y);
  slot->icon.setFrame(uint32_t(drop->resource.kind));
  slot->icon.scaleX = slot->icon.scaleY = 1.0f;
  // Places the label and the icon before the next draw, so nothing shows at the previous flight's
  // position. With an instant flight time the drop lands within this call.
  slot->update(0.0f);
  return true;
}

void DropVolumeShower::clear() {
  for (DropFlight& flight : flights) flight.finish();
}

// Looks at progress alone, so it can report idle while a landing is still fading out.
bool DropVolumeShower::isIdle() {
  for (const DropFlight& flight : flights) {
    if (flight.progress < 1.0f) return false;
  }
  return true;
}

void DropVolumeShower::update(float dt) {
  for (DropFlight& flight : flights) flight.update(dt);
}

void DropVolumeShower::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  for (DropFlight& flight : flights) {
    if (flight.progress < 1.0f) renderer->drawText(*flight.label, 1.0f);
    // Tested by alpha and not by progress, because the landing is drawn after progress has reached
    // 1.
    if (flight.icon.alpha > 0) renderer->drawSprite(flight.icon);
  }
}

}  // namespace orvu
