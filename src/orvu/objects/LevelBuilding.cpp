// orvu::LevelBuilding and its construction base: set-up, grade, states and "building" elements.
#include "orvu/objects/LevelBuilding.h"

#include <cstdio>
#include <cstring>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

namespace {

template <typename T>
LevelBuilding* make() {
  return new T(0);
}

struct BuildingClass {
  const char* type;
  LevelBuilding* (*create)();
};

const BuildingClass kBuildingClasses[] = {
    {"altar", make<LevelAltar>},
    {"barrier", make<LevelBarrier>},
    {"grove", make<LevelGrove>},
    {"quest_dam", make<LevelQuestDam>},
    {"quest_wizard_statue", make<LevelQuestWizardStatue>},
    {"ram", make<LevelRam>},
    {"road", make<LevelRoad>},
    {"statue", make<LevelStatue>},
    {"statue2", make<LevelStatue2>},
    {"stockade", make<LevelStockade>},
    {"rock", make<LevelRock>},
    {"tree_of_love", make<LevelTreeOfLove>},
    {"waterpump", make<LevelWaterPump>},
};

}  // namespace

LevelConstructionNew::LevelConstructionNew(const char* type, uint32_t gradeValue, bool isDestroyed,
                                           const Point& at, const Point& size)
    : GameLevelObject(at, size),
      typeName(type ? type : ""),
      grade(gradeValue),
      destroyed(isDestroyed) {
  buildingType = GameData::findBuildingType(typeName.c_str());
}

LevelBuilding::LevelBuilding(int32_t cellIndex, const Point& size, uint32_t gradeValue,
                             bool isDestroyed)
    : LevelConstructionNew("", gradeValue, isDestroyed,
                           cellIndex >= 0 && cellIndex < LevelGrid::kCellCount
                               ? LevelGrid::cellCoords(cellIndex)
                               : Point{0, 0},
                           size) {}

LevelBuilding* LevelBuilding::create(const pugi::xml_node& node) {
  const char* type = node.attribute("type").as_string("");
  for (const BuildingClass& c : kBuildingClasses) {
    if (std::strcmp(c.type, type) != 0) continue;
    LevelBuilding* building = c.create();
    building->typeName = type;
    building->setGrade(node.attribute("grade").as_uint(1));
    building->setDestroyed(readFlag(node, "destroyed"));
    return building;
  }
  return nullptr;
}

void LevelBuilding::setUp(const char* main, const char* shadow, const char* ground,
                          const ObjectUiTuning& ui,
                          const kavrion::game::strategy::ActionPoint* points, uint32_t count) {
  makeObjectSprites(*this, main, shadow, ground);
  showerOffset = ui.progressShift;
  lifeBarOffset = ui.livesShift;
  buttonOffset = ui.centralPoint;
  addActionPoints(points, count);
  updateVisualState();
  setCellPosition(cell);
}

bool LevelBuilding::saveXML(pugi::xml_node& node) {
  node.set_name("building");
  node.append_attribute("type") = typeName.c_str();
  if (grade >= 1 && !destroyed) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", grade);
    node.append_attribute("grade") = text;
  }
  if (destroyed) node.append_attribute("destroyed") = "true";
  return GameLevelObject::saveXML(node);
}

const kavrion::game::strategy::ActionCost* LevelBuilding::getActionCost(uint32_t /*action*/) {
  return nullptr;
}

uint32_t LevelBuilding::getAvailableActions() { return 0; }

void LevelBuilding::updateVisualState() {
  const uint32_t frame = destroyed ? 1 : 0;
  for (kavrion::video::Sprite* sprite : {mainSprite, shadowSprite, groundSprite}) {
    if (sprite) sprite->setFrame(frame);
  }
}

void LevelBuilding::setGrade(uint32_t value) {
  grade = value;
  updateVisualState();
  onStateChanged();
}

void LevelBuilding::setDestroyed(bool flag) {
  destroyed = flag;
  updateVisualState();
  onStateChanged();
}

}  // namespace orvu
