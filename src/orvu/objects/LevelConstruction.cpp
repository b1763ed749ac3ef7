// orvu::LevelConstruction and LevelHut: the type row's sprites and frames, grade and tooltips.
#include "orvu/objects/LevelConstruction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

constexpr int32_t kWorkersKind = 6;

bool localised(const std::string& key, kavrion::String* text) {
  if (!kavrion::localization::hasString(key.c_str())) return false;
  if (text) *text = kavrion::localization::getString(key.c_str());
  return true;
}

}  // namespace

ConstructionAttributes ConstructionAttributes::read(const pugi::xml_node& node,
                                                    uint32_t defaultGrade) {
  ConstructionAttributes a;
  a.type = node.attribute("type").as_string("");
  a.grade = node.attribute("grade").as_uint(defaultGrade);
  a.destroyed = readFlag(node, "destroyed");
  a.substate = int32_t(node.attribute("substate").as_uint(0));
  return a;
}

LevelConstruction::LevelConstruction(const char* type, uint32_t gradeValue, bool isDestroyed,
                                     int32_t sub, const Point& at)
    : GameLevelObject(at, {1, 1}),
      typeName(type ? type : ""),
      destroyed(isDestroyed),
      substate(sub) {
  buildingType = GameData::findBuildingType(typeName.c_str());
  if (!buildingType) {
    kavrion::log("%s: no building type '%s'", "orvu::LevelConstruction::LevelConstruction",
                 typeName.c_str());
    grade = gradeValue;
    return;
  }
  const ObjectTypeDescriptor& d = buildingType->descriptor;
  makeObjectSprites(*this, d.sprite.c_str(), d.shadow.c_str(), d.ground.c_str());
  footprint = {std::max(1, d.width), std::max(1, d.height)};
  buttonOffset = d.centralPoint;
  showerOffset = d.progressPoint;
  if (const auto* points = GameData::findBuildingActionPoints(typeName.c_str())) {
    addActionPoints(points->data(), uint32_t(points->size()));
  }
  grade = gradeValue + 1;  // so that the grade is always applied
  setGrade(gradeValue);
  setCellPosition(cell);
}

LevelConstruction* LevelConstruction::createFromXml(const pugi::xml_node& node,
                                                    LevelConstruction* object) {
  if (!object) {
    const ConstructionAttributes a = ConstructionAttributes::read(node);
    object = new LevelConstruction(a.type, a.grade, a.destroyed, a.substate, {0, 0});
  }
  object->updateVisualState();
  object->onStateChanged();
  return object;
}

bool LevelConstruction::saveXML(pugi::xml_node& node) {
  node.set_name("construction");
  node.append_attribute("type") = typeName.c_str();
  char text[16];
  std::snprintf(text, sizeof text, "%u", grade);
  node.append_attribute("grade") = text;
  if (destroyed) node.append_attribute("destroyed") = "true";
  if (substate != 0) {
    std::snprintf(text, sizeof text, "%u", uint32_t(substate));
    node.append_attribute("substate") = text;
  }
  return GameLevelObject::saveXML(node);
}

const act::ActionCost* LevelConstruction::getActionCost(uint32_t /*action*/) { return nullptr; }

uint32_t LevelConstruction::getAvailableActions() { return 0; }

void LevelConstruction::setGrade(uint32_t value) {
  if (value == grade) return;
  grade = value;
  if (grade != 0) gradeRecord = GameData::findBuildingGrade(typeName.c_str(), grade);
  updateVisualState();
  onStateChanged();
  life = grade >= 1 && gradeRecord ? float(gradeRecord->lives) : 0.0f;
}

void LevelConstruction::updateVisualState() {
  if (!buildingType) return;
  int32_t index = -1;
  buildingType->findStateFrame(float(grade), destroyed, substate, &index, nullptr);
  const BuildingFrame* frame = buildingType->frameAt(index);
  if (!frame) return;
  showObjectFrame(*this, frame->frame);
  if (!decoration && frame->frame.boundPolygon && mainSprite) {
    delete boundPolygon;
    boundPolygon = new kavrion::Polygon(*frame->frame.boundPolygon);
    boundPolygon->translate({mainSprite->positionX + frame->frame.boundShift.x,
                             mainSprite->positionY + frame->frame.boundShift.y});
  }
}

bool LevelConstruction::isFootprintCell(const Point& at) const {
  if (!buildingType || !buildingType->hasColliderMask()) return true;
  if (at.x < 0 || at.y < 0 || at.x >= footprint.x || at.y >= footprint.y) return false;
  return buildingType->colliderBit(uint32_t(footprint.x * at.y + at.x));
}

bool LevelConstruction::getTooltip(kavrion::String* text, TooltipResource* /*resource*/,
                                   uint32_t action) {
  if (text) *text = kavrion::String();
  if (actionButton) action = actionButton->action;
  const std::string type = std::string("tooltip_") + typeName.c_str();
  if (action == 0) return localised(type, text);
  const char* name = act::actionName(action);
  if (!name) name = "";
  return localised(type + "_" + name, text) || localised(std::string("tooltip_") + name, text);
}

bool LevelConstruction::getHoverTooltip(char* text, Point* anchor, TooltipResource* resource) {
  if (text) text[0] = 0;
  if (!getHoverTooltipAnchor(anchor)) return false;
  kavrion::String found;
  const bool shown = getTooltip(&found, resource, 0);
  copyTooltipText(text, found.c_str());
  return shown;
}

LevelHut::LevelHut(const char* type, uint32_t gradeValue, bool isDestroyed, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at) {}

LevelHut* LevelHut::createFromXml(const pugi::xml_node& node) {
  // A hut without a grade would have no grade row to live by.
  return createPlain<LevelHut>(node, 1);
}

bool LevelHut::getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) {
  LevelConstruction::getTooltip(text, resource, action);
  if (action == 0 && resource) *resource = {kWorkersKind, int32_t(grade) + 1};
  return true;
}

LevelBridge::LevelBridge(const char* type, uint32_t gradeValue, bool isDestroyed, const Point& at,
                         float shiftValue)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      shift(std::clamp(shiftValue, 0.0f, 1.0f)) {}

LevelBridge* LevelBridge::createFromXml(const pugi::xml_node& node) {
  const ConstructionAttributes a = ConstructionAttributes::read(node, 0);
  auto* bridge =
      new LevelBridge(a.type, a.grade, a.destroyed, {0, 0}, node.attribute("shift").as_float(0.0f));
  if (const pugi::xml_node price = node.child("cost"))
    GameData::readResourceAmounts(price, bridge->cost);
  LevelConstruction::createFromXml(node, bridge);
  return bridge;
}

}  // namespace orvu
