// orvu::LevelOrvu: the grade's protection record, the target search, the flash and the strike.
#include "orvu/objects/LevelOrvu.h"

#include <algorithm>
#include <cmath>

#include "kavrion/core/Random.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {
namespace {

// Guards a square of cells with a timed shot. tick() runs two countdowns; once both are out and no
// target is held, searchTarget() picks a ghost and the flash starts, and about a third of the way
// through it the ghost loses lives and the reload begins again. update() turns the same flash
// timer into opacity and frames, and shows the guarded square after a long enough hover. The
// target is a borrowed pointer, so forgetGhost() must be called before a ghost is deleted.
constexpr float kPi = 3.14159265358979f;
constexpr float kFlickerFrom = 0.25f;  // of the flash
constexpr float kFlickerFrames = 3.0f;
constexpr int32_t kGroundInterfaceLayer = 1;
constexpr int32_t kAfterEffectsLayer = 32;

// Testing the grade before subtracting keeps grade 0 from wrapping round to a huge index. Grades
// past the table use its last record.
const ProtectionTuning& protectionFor(uint32_t grade) {
  // "normal" serves grades 0 and 1, then one record a grade.
  const uint32_t index = std::min(grade > 1 ? grade - 1 : 0u, Tuning::kGradeRecords - 1);
  return GameData::tuning().ghostsProtection[index];
}

}  // namespace

LevelOrvu::LevelOrvu(const char* type, uint32_t gradeValue, bool isDestroyed, int32_t sub,
                     const kavrion::Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, sub, at),
      flash(kavrion::video::TextureAtlas::load("spring/orvu")) {
  flash.setFrame(kFirstFlashFrame);
  flash.alpha = 0;
  // The base's construction applied only its own grade handling.
  applyProtectionRecord();
}

LevelOrvu* LevelOrvu::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelOrvu>(node);
}

void LevelOrvu::applyProtectionRecord() {
  const ProtectionTuning& record = protectionFor(grade);
  // The countdown starts full, so a new statue or a changed grade waits one whole reload before
  // its first search.
  reloadTime = reloadCountdown = record.reloadTime;
  power = int32_t(record.power);
  area = int32_t(record.area);
}

void LevelOrvu::setGrade(uint32_t value) {
  // The base call comes first because the record is looked up by the stored grade.
  LevelConstruction::setGrade(value);
  applyProtectionRecord();
}

// The square reaches one cell further to the low side: at column 10 with area 3 it runs from 6 to
// 13, eight columns.
kavrion::Point LevelOrvu::areaTopLeft() const { return {cell.x - area - 1, cell.y - area - 1}; }

kavrion::Point LevelOrvu::areaBottomRight() const { return {cell.x + area, cell.y + area}; }

bool LevelOrvu::guardsCell(const kavrion::Point& at) const {
  const kavrion::Point a = areaTopLeft(), b = areaBottomRight();
  return at.x >= a.x && at.x <= b.x && at.y >= a.y && at.y <= b.y;
}

void LevelOrvu::searchTarget() {
  target = nullptr;
  LevelServices* level = levelServices();
  if (!level) return;
  LevelGhost* nearest = nullptr;
  LevelGhost* oneShot = nullptr;
  int32_t nearestDistance = 0;
  for (LevelGhost* ghost : level->ghostList()) {
    if (ghost->lives == 0 || (ghost->state != kGhostFlying && ghost->state != kGhostAttacking)) {
      continue;
    }
    const kavrion::Point at = {int32_t(ghost->x), int32_t(ghost->y)};
    if (!guardsCell(at)) continue;
    const int32_t dx = at.x - cell.x, dy = at.y - cell.y;
    const int32_t distance = dx * dx + dy * dy;
    // Noted before the power test, so ghosts that would survive a shot still count as a fallback.
    // Squared distance is enough for comparing, and on a tie the earlier ghost stays.
    if (!nearest || distance < nearestDistance) nearest = ghost, nearestDistance = distance;
    if (ghost->lives > uint32_t(std::max(power, 0))) continue;
    // With power 3 and ghosts of 2, 3 and 5 lives, the one with 3 is taken. Between equal lives an
    // attacking ghost replaces a flying one.
    if (!oneShot || ghost->lives > oneShot->lives ||
        (ghost->lives == oneShot->lives && oneShot->state == kGhostFlying &&
         ghost->state == kGhostAttacking)) {
      oneShot = ghost;
    }
  }
  target = oneShot ? oneShot : nearest;
  // The reload starts with the choice, so it is spent even if the ghost dies before the strike.
  if (target) reloadCountdown = reloadTime;
}

void LevelOrvu::forgetGhost(const LevelGhost* ghost) {
  if (target == ghost) target = nullptr;
}

void LevelOrvu::tick(float dt) {
  if (!running && !destroyed) {
    reloadCountdown -= dt;
    flashTimer -= dt;
    if (reloadCountdown <= 0.0f && flashTimer <= 0.0f && !target) {
      searchTarget();
      if (target) flashTimer = kFlashSeconds;
    }
    if (target && flashTimer > 0.0f) {
      // Works out the fraction before this tick, so the strike falls on the tick that crosses
      // 0.33. With dt 0.1 and the timer now at 0.95, before is 0.3 and now is about 0.37, and it
      // strikes.
      const float before = 1.0f - (flashTimer + dt) / kFlashSeconds;
      const float now = 1.0f - flashTimer / kFlashSeconds;
      // The ghost lost its last life some other way: nothing is struck, and the flash plays on
      // where it is.
      if (target->lives == 0) {
        target = nullptr;
      } else if (before < kStrikeAt && now >= kStrikeAt) {
        target->takeDamage(uint32_t(std::max(power, 0)), true);
        kavrion::sound::play("sound/orvu_flash.ogg", 1.0f, 0.0f, 0.0f);
        reloadCountdown = reloadTime;
        target = nullptr;
      }
    }
  }
  LevelConstruction::tick(dt);
}

// The first quarter stays dark. Then opacity pulses once per 0.125 of the flash, six times in all,
// with a jitter of up to 0.1 either way. The frame changes where e is below 0.1, near the dark
// point, first around p = 0.3125, so the swap hardly shows.
void LevelOrvu::updateFlash() {
  float opacity = 0.0f;
  if (flashTimer > 0.0f) {
    const float p = 1.0f - flashTimer / kFlashSeconds;
    if (p > kFlickerFrom) {
      const float e = std::fabs(std::cos(8.0f * kPi * (p - kFlickerFrom)));
      if (e < 0.1f) {
        flash.setFrame(kFirstFlashFrame + kavrion::random::nextInt(uint32_t(kFlickerFrames)));
      }
      opacity = std::fabs(e + 0.2f * kavrion::random::nextFloat() - 0.1f);
    }
  }
  // Follows the ghost while it is the target; after the strike the flash stays at its last place.
  if (target) {
    flash.positionX = target->sprite->positionX;
    flash.positionY = target->sprite->positionY;
  }
  flash.setAlpha(std::min(opacity, 1.0f));
}

void LevelOrvu::update(float dt) {
  if (!running && !destroyed) updateFlash();
  LevelServices* level = levelServices();
  // Leaving the statue, or having no level, restarts the full wait.
  if (level && level->isHovered(this)) {
    areaHoverTimer -= dt;
  } else {
    areaHoverTimer = GameData::tuning().orvuAreaTimeOut;
  }
  if (areaHoverTimer < 0.0f) {
    areaFrame.show();
  } else {
    areaFrame.hide();
  }
  areaFrame.update(dt);
  LevelConstruction::update(dt);
}

void LevelOrvu::startAction(uint32_t action) {
  target = nullptr;
  reloadCountdown = 0.0f;
  LevelConstruction::startAction(action);
}

void LevelOrvu::resetAfterAction() {
  // Idle again: a new search starts at once.
  target = nullptr;
  // Both timers are put below zero to pass the tests in tick(). Callers run this after the base
  // call, so it also overrides a full countdown set by a grade change there.
  reloadCountdown = -1.0f;
  flashTimer = -1.0f;
}

void LevelOrvu::stopAction() {
  LevelConstruction::stopAction();
  resetAfterAction();
}

void LevelOrvu::finishAction() {
  LevelConstruction::finishAction();
  resetAfterAction();
}

bool LevelOrvu::damage(float amount) {
  if (isArtefactEquipped(kImmunityArtefact)) return false;
  return LevelConstruction::damage(amount);
}

void LevelOrvu::draw(int32_t layer) {
  if (markedForRemoval) return;
  // Layers are tested as bits, so one call may draw both parts. A destroyed statue still shows its
  // square but no flash.
  if ((layer & kGroundInterfaceLayer) && !running && !decoration) {
    areaFrame.draw(areaTopLeft(), areaBottomRight());
  }
  LevelConstruction::draw(layer);
  if ((layer & kAfterEffectsLayer) && !running && !destroyed && !decoration) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
      renderer->drawSprite(flash);
    }
  }
}

}  // namespace orvu
