// orvu::LevelExchanger and the chests: the deal, the frames, the tooltip and the open chest.
#include "orvu/objects/LevelExchanger.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/XmlPairs.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

constexpr int32_t kHeadArtefact = 2;  // the chests' income grows by a tenth with it worn
constexpr float kHeadArtefactFactor = 1.1f;

// The name when it fits its field; else empty, and the type is unknown.
const char* fittingTypeName(const char* text) {
  if (!text) return "";
  if (std::strlen(text) >= LevelExchanger::kTypeNameLimit) {
    kavrion::log("%s: exchanger type name of %u characters is too long",
                 "orvu::LevelExchanger::LevelExchanger", unsigned(std::strlen(text)));
    return "";
  }
  return text;
}

}  // namespace

// An unknown type returns early with a null row and a default deal, and isOfferable then refuses
// it. The row pointer is kept rather than looked up again, so the row must stay in place as long
// as the object uses it.
LevelExchanger::LevelExchanger(const char* typeText, uint32_t sub, const Point& at)
    : GameLevelObject(at, {1, 1}), typeName(fittingTypeName(typeText)), subtype(sub) {
  type = typeName.isEmpty() ? nullptr : GameData::findExchangerType(typeName.c_str());
  if (!type) {
    kavrion::log("%s: no exchanger type '%s'", "orvu::LevelExchanger::LevelExchanger",
                 typeName.c_str());
    return;
  }
  const ObjectTypeDescriptor& d = type->descriptor;
  makeObjectSprites(*this, d.sprite.c_str(), d.shadow.c_str(), d.ground.c_str());
  updateVisualState();
  // The deal is copied, so the element's own amounts and a chest's raised income change this
  // object and not the type's action.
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
  // The constructor has already filled in the type's deal, so a missing child keeps that list.
  if (const pugi::xml_node price = node.child("cost")) {
    GameData::readResourceAmounts(price, object->cost.cost);
  }
  if (const pugi::xml_node income = node.child("drop")) {
    GameData::readResourceAmounts(income, object->cost.drop);
  }
  // This virtual call runs on the finished object, so a chest whose factory has set its open flag
  // gets the open picture here, which the constructor could not give it.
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

uint32_t LevelExchanger::getAvailableActions() {
  return isOfferable() ? uint32_t(act::kActionDefault) : 0u;
}

// The comparison already refuses zero, negative and NaN speeds; the finite test adds infinity. The
// flag keeps repeated queries from filling the log.
bool LevelExchanger::isOfferable() {
  // A deal that never makes progress would hold its workers and the price forever.
  if (type && cost.speed > 0.0f && std::isfinite(cost.speed)) return true;
  if (!refusalLogged_) {
    refusalLogged_ = true;
    kavrion::log("%s: '%s' offers no deal (%s)", "orvu::LevelExchanger::getAvailableActions",
                 typeName.c_str(), type ? "its speed is not positive" : "unknown type");
  }
  return false;
}

void LevelExchanger::updateVisualState() {
  if (!type || type->subtypeCount() == 0) return;
  const ObjectFrame* frame = type->subtypeFrame(int32_t(subtype));
  // The count was checked above, so record 0 stands in for a subtype past the end and the frame
  // can be used without a null test.
  if (!frame) frame = type->subtypeFrame(0);
  showObjectFrame(*this, *frame);
  // The outline the pointer picks the object by, made anew from the record each
  // time (moving the old one would add up the position); the sprite's moves
  // carry it along from here.
  if (frame->boundPolygon && mainSprite) {
    delete boundPolygon;
    boundPolygon = new kavrion::Polygon(*frame->boundPolygon);
    // The record's outline is moved by the sprite's position plus the record's own shift: a sprite
    // at (200, 100) with a shift of (5, -3) moves it by (205, 97).
    boundPolygon->translate({mainSprite->positionX + frame->boundShift.x,
                             mainSprite->positionY + frame->boundShift.y});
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
  // The text is emptied before the anchor is asked for, so a false return leaves no old text in
  // the buffer.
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
  // The flag must be read before the base factory runs, because that factory refreshes the
  // picture.
  chest->open = readFlag(node, "open");
  LevelExchanger::createFromXml(node, chest);
  return chest;
}

bool LevelChest::saveXML(pugi::xml_node& node) {
  // An open chest whose gains are still on their way is closed again next time.
  if (open && act::isResourceListEmpty(pendingGain)) node.append_attribute("open") = "true";
  return LevelExchanger::saveXML(node);
}

void LevelChest::finishAction() {
  // The income is raised before the base finishes the deal, so the base works with the larger
  // amounts; an income of 10 becomes 11. The change stays in this chest's own deal.
  if (isArtefactEquipped(kHeadArtefact) && !act::isResourceListEmpty(cost.drop)) {
    cost.drop.multiply(kHeadArtefactFactor);
  }
  LevelExchanger::finishAction();
  // The flag is set before the picture is refreshed, as updateVisualState reads it to choose the
  // open frame.
  open = true;
  decoration = true;
  updateVisualState();
}

// For a type with frame records the base first puts the closed frame back, so the step always
// counts from there: closed frame 4 shows 5, and a second call shows 5 again rather than 6. Shadow
// and ground sprites step along when present, so their atlases need the open frame right after the
// closed one too.
void LevelChest::updateVisualState() {
  LevelExchanger::updateVisualState();
  if (!open) return;
  for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite, groundSprite}) {
    if (sprite) sprite->setFrame(sprite->getFrame() + 1);
  }
}

}  // namespace orvu
