// orvu::LevelQuestStaff: its charge and glow, the beam and the creatures it reaches.
#include "orvu/objects/LevelQuestStaff.h"

#include <algorithm>
#include <cmath>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/LevelServices.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

// Turns a charge count into light: each update scales the glow by the charge, and the tenth charge
// starts a beam of one second. charge() sets beamTimer, update() counts it down and shapes the
// light, and the first update that finds it at or below zero lets the linked creatures die. tick()
// makes that link, so it has to find them before the beam ends. isCompleted() reads the same timer
// as it runs on below zero.
constexpr const char* kGlowAtlas = "buildings/quest_objects1.tai";
constexpr uint32_t kGlowFrame = 32;
constexpr const char* kLightEmitter = "particles/quest_staff_light.emt";
constexpr const char* kShotSound = "sound/magic_shot.ogg";
constexpr float kBeamAngle = 0.5410520f;  // 31 degrees
constexpr Point kLightOffset = {55, -168};
constexpr float kBeamSpeed = 800.0f;
constexpr float kBeamSpread = 14.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr int32_t kLayerLight = 16;

}  // namespace

LevelQuestStaff::LevelQuestStaff(const char* type, uint32_t gradeValue, bool isDestroyed,
                                 int32_t sub, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, sub, at),
      glow(kavrion::video::TextureAtlas::load(kGlowAtlas)) {
  glow.setFrame(kGlowFrame);
  glow.alpha = 0;
  light.load(kLightEmitter);
  light.setActive(true);  // the first update switches it off again
  // Virtual calls from the base constructor do not reach this class, so the glow and the light get
  // their place here.
  setScreenPosition(kavrion::game::strategy::LevelObject::cellPoint(cell));
  updateActionPoints();
  setGrade(grade);
}

LevelQuestStaff::~LevelQuestStaff() {
  if (creatures) creatures->release();
}

LevelQuestStaff* LevelQuestStaff::createFromXml(const pugi::xml_node& node) {
  LevelQuestStaff* staff = createWithSubstate<LevelQuestStaff>(node);
  const pugi::xml_attribute given = node.attribute("charge");
  if (!staff || !given) return staff;
  const int32_t value = given.as_int(0);
  // Written straight to the field, not through charge(), so the beam timer stays untouched. A
  // value of 12 becomes 9 and -3 becomes 0, both logged; text that is no number reads as 0 without
  // a log line.
  staff->chargeCount = std::clamp(value, 0, kFullCharge - 1);
  if (staff->chargeCount != value) {
    kavrion::log("%s: charge '%s' outside 0..%d; %d taken", "orvu::LevelQuestStaff::createFromXml",
                 given.value(), kFullCharge - 1, staff->chargeCount);
  }
  return staff;
}

bool LevelQuestStaff::saveXML(pugi::xml_node& node) {
  const bool saved = LevelConstruction::saveXML(node);
  if (chargeCount > 0) node.append_attribute("charge") = chargeCount;
  return saved;
}

void LevelQuestStaff::charge(int32_t n) {
  // A full staff ignores further charges, so a running or finished beam cannot start again.
  if (chargeCount >= kFullCharge) return;
  chargeCount = std::clamp(chargeCount + std::max(n, 0), 0, kFullCharge);
  if (chargeCount >= kFullCharge) {
    beamTimer = kBeamTime;
    decoration = true;
  }
}

bool LevelQuestStaff::isCompleted() const {
  // The timer of an uncharged staff falls below -2 as well, so the charge has to be tested too.
  return chargeCount >= kFullCharge && beamTimer < -kCompletionDelay;
}

void LevelQuestStaff::tick(float dt) {
  LevelConstruction::tick(dt);
  const LevelServices* owner = levelServices();
  if (creatures || !owner) return;
  for (GameLevelObject* object : owner->objectList()) {
    if (dynamic_cast<StaffMagicTarget*>(object)) {
      creatures = object;
      // The reference keeps the pointer usable until the destructor, even if the level lets the
      // object go first.
      creatures->retain();
      return;
    }
  }
}

void LevelQuestStaff::update(float dt) {
  LevelConstruction::update(dt);
  glowTime += dt;
  // The cosine swings the factor between 0.4 and 1 over about 6.3 seconds. At charge 5 the alpha
  // runs from about 51 to 127; at charge 0 it stays 0.
  glow.alpha = uint8_t(std::clamp(
      (0.7f - 0.3f * std::cos(glowTime)) * float(chargeCount) / float(kFullCharge) * 255.0f, 0.0f,
      255.0f));
  beamTimer -= dt;
  if (beamTimer > 0.0f) {
    if (!light.isActive()) {
      light.setActive(true);
      kavrion::sound::play(kShotSound, 1.0f, 0.0f, 0.0f);
    }
    // Rises from 0 to 1 over the beam's second: with 0.5 left s is 0.71 and the speed 566. The
    // width is already clamped to 1 once s passes 1/14.
    const float s = std::sin((1.0f - beamTimer) * kHalfPi);
    light.maxSpeed = kBeamSpeed * s;
    light.widthScale = light.heightScale = std::clamp(kBeamSpread * s, 0.0f, 1.0f);
  } else if (light.isActive()) {
    light.stop();
    // Only a full staff's beam kills; the light the staff is built with does not.
    if (chargeCount >= kFullCharge && !creaturesReached) {
      // Set even when no creatures are linked, so the beam's hit is spent once.
      creaturesReached = true;
      if (auto* target = dynamic_cast<StaffMagicTarget*>(creatures);
          target && !creatures->markedForRemoval) {
        target->die();
      }
    }
  }
  light.update(dt);
}

void LevelQuestStaff::setScreenPosition(const Point& point) {
  LevelConstruction::setScreenPosition(point);
  glow.positionX = point.x;
  glow.positionY = point.y;
  light.angle = kBeamAngle;
  light.x = float(point.x + kLightOffset.x);
  light.y = float(point.y + kLightOffset.y);
}

void LevelQuestStaff::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelConstruction::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  if (layer == act::kLayerMain) renderer->drawSprite(glow);
  if (layer == kLayerLight) renderer->drawParticles(light);
}

bool LevelQuestStaff::getTooltip(kavrion::String* text, TooltipResource* resource,
                                 uint32_t /*action*/) {
  // Both outputs are blanked first, so a false return leaves no old text, and either pointer may
  // be null.
  if (resource) *resource = TooltipResource();
  if (text) *text = kavrion::String();
  if (chargeCount >= kFullCharge) return false;
  if (chargeCount == 0 && kavrion::localization::hasString("tooltip_queststaff")) {
    if (text) *text = kavrion::localization::getString("tooltip_queststaff");
    return true;
  }
  if (!kavrion::localization::hasString("tooltip_queststaff_stages")) return false;
  if (text) {
    *text = kavrion::localization::getString("tooltip_queststaff_stages");
    text->argInt(chargeCount).argInt(kFullCharge);
  }
  return true;
}

}  // namespace orvu
