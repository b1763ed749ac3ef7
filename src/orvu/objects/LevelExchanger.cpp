// orvu::LevelExchanger and its kinds (chests, bandit, ghost, giant, ...): deal, frames, tooltips.
#include "orvu/objects/LevelExchanger.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/XmlPairs.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

}  // namespace

LevelExchanger::LevelExchanger(const char* typeText, uint32_t sub, const Point& at)
    : GameLevelObject(at, {1, 1}), typeName(typeText ? typeText : ""), subtype(sub) {
  type = GameData::findExchangerType(typeName.c_str());
  if (!type) {
    kavrion::log("%s: no exchanger type '%s'", "orvu::LevelExchanger::LevelExchanger",
                 typeName.c_str());
    return;
  }
  const ObjectTypeDescriptor& d = type->descriptor;
  makeObjectSprites(*this, d.sprite.c_str(), d.shadow.c_str(), d.ground.c_str());
  updateVisualState();
  if (const act::ActionCost* deal = GameData::findExchangerAction(typeName.c_str())) cost = *deal;
  if (const auto* points =
          GameData::findExchangerActionPoints(typeName.c_str(), int32_t(subtype))) {
    addActionPoints(points->data(), uint32_t(points->size()));
  }
  applyTypeOffsets();
  setCellPosition(cell);
}

LevelExchanger* LevelExchanger::createFromXml(const pugi::xml_node& node, LevelExchanger* object) {
  if (!object) {
    object = new LevelExchanger(node.attribute("type").as_string(""),
                                node.attribute("subtype").as_uint(0), {0, 0});
  }
  if (const pugi::xml_node price = node.child("cost")) {
    GameData::readResourceAmounts(price, object->cost.cost);
  }
  if (const pugi::xml_node income = node.child("drop")) {
    GameData::readResourceAmounts(income, object->cost.drop);
  }
  object->updateVisualState();
  object->applyTypeOffsets();
  return object;
}

bool LevelExchanger::saveXML(pugi::xml_node& node) {
  node.set_name("exchanger");
  node.append_attribute("type") = typeName.c_str();
  char text[16];
  std::snprintf(text, sizeof text, "%u", subtype);
  node.append_attribute("subtype") = text;
  if (!act::isResourceListEmpty(cost.cost)) {
    GameData::writeResourceAmounts(cost.cost, node.append_child("cost"));
  }
  if (!act::isResourceListEmpty(cost.drop)) {
    GameData::writeResourceAmounts(cost.drop, node.append_child("drop"));
  }
  return GameLevelObject::saveXML(node);
}

const act::ActionCost* LevelExchanger::getActionCost(uint32_t /*action*/) { return &cost; }

uint32_t LevelExchanger::getAvailableActions() { return 0; }

void LevelExchanger::updateVisualState() {
  if (!type || type->subtypeCount() == 0) return;
  const ObjectFrame* frame = type->subtypeFrame(int32_t(subtype));
  if (!frame) frame = type->subtypeFrame(0);
  showObjectFrame(*this, *frame);
  if (frame->boundPolygon && mainSprite && boundPolygon) {
    boundPolygon->translate({mainSprite->positionX, mainSprite->positionY});
  }
}

bool LevelExchanger::getTooltip(kavrion::String* text) {
  const std::string key = std::string("tooltip_") + typeName.c_str() + "_action_handle";
  if (text) {
    *text = kavrion::localization::hasString(key.c_str())
                ? kavrion::localization::getString(key.c_str())
                : kavrion::String();
  }
  return true;
}

void LevelExchanger::applyTypeOffsets() {
  if (!type) return;
  buttonOffset = type->descriptor.centralPoint;
  showerOffset = type->descriptor.progressPoint;
}

bool LevelExchanger::getHoverTooltip(char* text, Point* anchor) {
  if (text) text[0] = 0;
  if (!getHoverTooltipAnchor(anchor)) return false;
  kavrion::String found;
  const bool shown = getTooltip(&found);
  copyTooltipText(text, found.c_str());
  return shown;
}

LevelChest* LevelChest::createFromXml(const pugi::xml_node& node) {
  auto* chest = new LevelChest(node.attribute("type").as_string(""),
                               node.attribute("subtype").as_uint(0), {0, 0});
  chest->open = readFlag(node, "open");
  LevelExchanger::createFromXml(node, chest);
  return chest;
}

bool LevelChest::saveXML(pugi::xml_node& node) {
  // An open chest whose gains are still on their way is closed again next time.
  if (open && act::isResourceListEmpty(pendingGain)) node.append_attribute("open") = "true";
  return LevelExchanger::saveXML(node);
}

void LevelChest::updateVisualState() {
  LevelExchanger::updateVisualState();
  if (!open) return;
  for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite, groundSprite}) {
    if (sprite) sprite->setFrame(sprite->getFrame() + 1);
  }
}

LevelBandit* LevelBandit::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelBandit>(node);
}

LevelGhostExchanger* LevelGhostExchanger::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelGhostExchanger>(node);
}

LevelIndus* LevelIndus::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelIndus>(node);
}

LevelWizard* LevelWizard::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelWizard>(node);
}

LevelGiant* LevelGiant::createFromXml(const pugi::xml_node& node) {
  auto* giant = new LevelGiant(node.attribute("type").as_string(""),
                               node.attribute("subtype").as_uint(0), {0, 0});
  giant->bridge = readFlag(node, "bridge");
  giant->inTileShift = kavrion::xml::parseFloatPair(node.attribute("intileshift"));
  LevelExchanger::createFromXml(node, giant);
  return giant;
}

bool LevelGiant::saveXML(pugi::xml_node& node) {
  if (bridge) node.append_attribute("bridge") = "true";
  if (std::fabs(inTileShift.x) >= kEpsilon || std::fabs(inTileShift.y) >= kEpsilon) {
    char text[48];
    std::snprintf(text, sizeof text, "%.7g %.7g", double(inTileShift.x), double(inTileShift.y));
    node.append_attribute("intileshift") = text;
  }
  return LevelExchanger::saveXML(node);
}

LevelLampMan* LevelLampMan::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelLampMan>(node);
}

}  // namespace orvu
