// orvu::LevelTotem: its element read and written, and the activation cost.
#include "orvu/objects/LevelTotem.h"

#include <cstdio>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;

LevelTotem::LevelTotem(int32_t radiusValue, bool active)
    : GameLevelObject({0, 0}, {1, 1}), radius(radiusValue), activated(active) {
  const auto& totem = GameData::tuning().totem;
  activationCost = totem.defaultCost;
  mainSprite = makeObjectSprite("spring/totem");
  shadowSprite = makeObjectSprite("spring/totem_shadow", true);
  if (mainSprite) mainSprite->setFrame(0);
  addActionPoints(totem.points.begin(), totem.points.count());
  buttonOffset = totem.ui.centralPoint;
  showerOffset = totem.ui.progressShift;
  setCellPosition(cell);
}

LevelTotem* LevelTotem::createFromXml(const pugi::xml_node& node) {
  auto* totem = new LevelTotem(node.attribute("radius").as_int(1), readFlag(node, "active"));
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
  return LevelObject::saveXML(node);
}

const act::ActionCost* LevelTotem::getActionCost(uint32_t /*action*/) { return &activationCost; }

uint32_t LevelTotem::getAvailableActions() { return 0; }

}  // namespace orvu
