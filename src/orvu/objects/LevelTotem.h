#pragma once
// The fog fighter that workers light: once activated it clears the fog around it.
#include <cstdint>

#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelTotem : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // One cell at cell (0, 0), the tuning's activation cost and points.
  LevelTotem(int32_t radius, bool active);
  // "active", "radius" (1) and the "needed" child as the activation's price.
  static LevelTotem* createFromXml(const pugi::xml_node& node);

  // "totem" with the needed list, active and radius, then only the engine's
  // attributes.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;

  kavrion::game::strategy::ActionCost activationCost;
  int32_t radius = 1;
  bool activated = false;
};

}  // namespace orvu
