// orvu::LevelTotem: its element read and written, the lighting, the glow and the fire.
#include "orvu/objects/LevelTotem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;

namespace {

// Runs a totem that offers one action while dark and, once that action finishes, pulses with a
// glow and burns with a fire sized by its radius. The constructor can start it in either state,
// and finishAction makes the change during play. From then on the activated flag decides what is
// offered, which effects update and draw, and what saveXML records. setScreenPosition moves
// sprites, fire and blocked icon together.
constexpr const char* kAtlas = "spring/totem.tai";
constexpr uint32_t kBaseFrame = 1, kGlowFrame = 2;
constexpr float kGlowRate = 0.75f;  // glow cycles per second
constexpr float kTwoPi = 6.2831855f;
constexpr Point kFireOffset = {-15, -115};
constexpr int32_t kLayerAfterEffects = 32;

}  // namespace

// A radius of 3 gives 1 + 2 * 0.1875 = 1.375, and a radius of 1 leaves the fire as loaded.
float LevelTotem::fireFactor(int32_t radiusValue) {
  return 1.0f + (float(std::max(radiusValue, 1)) - 1.0f) * kRadiusGrowth;
}

LevelTotem::LevelTotem(int32_t radiusValue, bool active)
    : GameLevelObject({0, 0}, {1, 1}),
      base(kavrion::video::TextureAtlas::load(kAtlas)),
      glow(kavrion::video::TextureAtlas::load(kAtlas)),
      radius(radiusValue),
      activated(active),
      blockedIcon(kavrion::video::TextureAtlas::load(construction::kInterfaceAtlas)) {
  const auto& totem = GameData::tuning().totem;
  activationCost = totem.defaultCost;
  mainSprite = makeObjectSprite("spring/totem");
  shadowSprite = makeObjectSprite("spring/totem_shadow", true);
  if (mainSprite) mainSprite->setFrame(0);
  base.setFrame(kBaseFrame);
  glow.setFrame(kGlowFrame);
  // The factor multiplies the loaded values in place, so it may be applied only once per load; a
  // second pass would enlarge the fire again.
  if (fire.load(kFireEmitter)) {
    const float factor = fireFactor(radius);
    fire.startSpeedFrom *= factor;
    fire.startSpeedTo *= factor;
    fire.startRadiusFrom *= factor;
    fire.startRadiusTo *= factor;
  }
  blockedIcon.setFrame(construction::kBlockedFrame);
  addActionPoints(totem.points.begin(), totem.points.count());
  buttonOffset = totem.ui.centralPoint;
  showerOffset = totem.ui.progressShift;
  setCellPosition(cell);
  fogFighter = active;
  fire.setActive(active);
}

LevelTotem* LevelTotem::createFromXml(const pugi::xml_node& node) {
  auto* totem = new LevelTotem(node.attribute("radius").as_int(1), readFlag(node, "active"));
  // Without this child the default cost that the constructor took from the tuning stays in force.
  if (const pugi::xml_node needed = node.child("needed")) {
    GameData::readResourceAmounts(needed, totem->activationCost.cost);
  }
  return totem;
}

bool LevelTotem::saveXML(pugi::xml_node& node) {
  node.set_name("totem");
  if (!act::isResourceListEmpty(activationCost.cost)) {
    GameData::writeResourceAmounts(activationCost.cost, node.append_child("needed"));
  }
  if (activated) node.append_attribute("active") = "true";
  char text[16];
  std::snprintf(text, sizeof text, "%u", uint32_t(radius));
  node.append_attribute("radius") = text;
  // The fog-fighter attributes too: a saved totem clears its fog once reloaded.
  return GameLevelObject::saveXML(node);
}

const act::ActionCost* LevelTotem::getActionCost(uint32_t /*action*/) { return &activationCost; }

uint32_t LevelTotem::getAvailableActions() {
  // A lit totem offers nothing, so the lighting cannot be ordered a second time.
  return activated ? 0u : uint32_t(act::kActionDefault);
}

void LevelTotem::finishAction() {
  if (!act::isResourceListEmpty(activationCost.drop)) pendingGain.addList(activationCost.drop);
  act::LevelObject::stopAction();
  activated = true;
  fogFighterAttribute = true;
  setFogFighterActive(true);
  fire.setActive(true);
  // At phase 0 the sine is 0, so a freshly lit glow starts at three quarters of full alpha.
  glowPhase = 0.0f;
  kavrion::sound::play(kActivatedSound, 1.0f, 0.0f, 0.0f);
}

void LevelTotem::update(float dt) {
  act::LevelObject::update(dt);
  // A decoration gets the base class's update only; draw leaves out the same parts.
  if (decoration) return;
  base.update(dt);
  if (activated) {
    glowPhase += dt * kGlowRate;
    while (glowPhase >= 1.0f) glowPhase -= 1.0f;
    // The sine swings the alpha between half and full: phase 0.25 gives 255, phase 0.75 gives
    // about 127. The clamp keeps a rounding error from leaving the range of uint8_t.
    glow.alpha = uint8_t(std::clamp((0.75f + 0.25f * std::sin(glowPhase * kTwoPi)) * 255.0f,
                                    0.0f, 255.0f));
    glow.update(dt);
    fire.update(dt);
  }
  if (showsBlockedIcon()) blockedIcon.update(dt);
}

void LevelTotem::setScreenPosition(const Point& point) {
  for (kavrion::video::Sprite* s : {&base, &glow}) {
    s->positionX = point.x;
    s->positionY = point.y;
  }
  fire.x = float(point.x + kFireOffset.x);
  fire.y = float(point.y + kFireOffset.y);
  act::LevelObject::setScreenPosition(point);
  // Asked after the base class has taken the new point, so that the icon follows the totem's new
  // place.
  const Point button = getActionButtonPosition();
  blockedIcon.positionX = button.x;
  blockedIcon.positionY = button.y;
}

void LevelTotem::draw(int32_t layer) {
  act::LevelObject::draw(layer);
  if (decoration) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  if (layer == act::kLayerMain) {
    // Drawn from back to front: the glow lies over the base and the fire over both.
    renderer->drawSprite(base);
    if (activated) {
      renderer->drawSprite(glow);
      renderer->drawParticles(fire);
    }
  }
  if (layer == kLayerAfterEffects && showsBlockedIcon()) renderer->drawSprite(blockedIcon);
}

}  // namespace orvu
