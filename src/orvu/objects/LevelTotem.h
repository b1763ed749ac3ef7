#pragma once
// The fog fighter that workers light: once activated it clears the fog around it.
#include <cstdint>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelTotem : public GameLevelObject {
 public:
  static constexpr const char* kFireEmitter = "particles/totem_fire.emt";
  static constexpr const char* kActivatedSound = "sound/totem_activated.ogg";
  static constexpr float kRadiusGrowth = 0.1875f;  // of the fire's speeds and sizes per radius step

  using GameLevelObject::GameLevelObject;
  // One cell at cell (0, 0), the tuning's activation cost and points; a lit
  // totem is an active fog fighter with its fire burning.
  LevelTotem(int32_t radius, bool active);
  // "active", "radius" (1) and the "needed" child as the activation's price.
  static LevelTotem* createFromXml(const pugi::xml_node& node);
  // How much the fire's start speeds and radii grow: a radius below 1 counts as 1.
  static float fireFactor(int32_t radius);

  // "totem" with the needed list, active and radius, then the fog-fighter and
  // engine attributes.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // The lighting while not active.
  uint32_t getAvailableActions() override;
  // Lit: an active fog fighter with its fire, its sound played.
  void finishAction() override;
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  kavrion::game::strategy::ActionCost activationCost;
  kavrion::video::Sprite base;
  kavrion::video::Sprite glow;
  float glowPhase = 0.0f;  // 0..1
  int32_t radius = 1;
  bool activated = false;
  kavrion::particlesystem::Emitter fire;
  kavrion::video::Sprite blockedIcon;

 private:
  bool showsBlockedIcon() const { return unreachable && !inFog && !activated; }
};

}  // namespace orvu
