// The tree of love, the water pumps and the lake: footprints, elements and frames.
#include "orvu/objects/LevelWaterObjects.h"

#include <algorithm>
#include <cstdio>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

namespace {

constexpr uint32_t kLakeSubtypes = 3;
constexpr uint32_t kLakeMainFrame = 3;  // main frames follow the three ground frames

}  // namespace

LevelTreeOfLove::LevelTreeOfLove(int32_t cellIndex) : LevelBuilding(cellIndex, {3, 3}, 1, false) {
  const auto& tree = GameData::tuning().treeOfLove;
  setUp("spring/love_tree", "spring/love_tree_shadow", nullptr, tree.ui, tree.points);
}

LevelWaterPump::LevelWaterPump(int32_t cellIndex) : LevelBuilding(cellIndex, {3, 2}, 1, false) {
  const auto& pump = GameData::tuning().waterpump;
  setUp("spring/water_pump", "spring/water_pump_shadow", nullptr, pump.ui, pump.points);
}

bool LevelWaterPump::isFootprintCell(const Point& at) const {
  return at.y == 1 || (at.y == 0 && at.x == 1);
}

LevelLake::LevelLake(uint32_t sub, const Point& at)
    : GameLevelObject(at, {2, 2}), subtype(std::min(sub, kLakeSubtypes - 1)) {
  mainSprite = makeObjectSprite("spring/lake");
  groundSprite = makeObjectSprite("spring/lake");
  const auto& lake = GameData::tuning().lake;
  addActionPoints(lake.points.begin(), lake.points.count());
  showerOffset = lake.ui.progressShift;
  buttonOffset = lake.ui.centralPoint;
  updateVisualState();
  setCellPosition(cell);
}

LevelLake* LevelLake::createFromXml(const pugi::xml_node& node) {
  auto* lake = new LevelLake(node.attribute("subtype").as_uint(0), {0, 0});
  lake->fishes = int32_t(node.attribute("fishes").as_uint(0));
  return lake;
}

bool LevelLake::saveXML(pugi::xml_node& node) {
  node.set_name("lake");
  char text[16];
  std::snprintf(text, sizeof text, "%u", subtype);
  node.append_attribute("subtype") = text;
  std::snprintf(text, sizeof text, "%u", uint32_t(fishes));
  node.append_attribute("fishes") = text;
  return GameLevelObject::saveXML(node);
}

const kavrion::game::strategy::ActionCost* LevelLake::getActionCost(uint32_t /*action*/) {
  return nullptr;
}

uint32_t LevelLake::getAvailableActions() { return 0; }

void LevelLake::updateVisualState() {
  if (mainSprite) mainSprite->setFrame(kLakeMainFrame + subtype);
  if (groundSprite) groundSprite->setFrame(subtype);
}

LevelWaterPumpSmall::LevelWaterPumpSmall(const char* type, uint32_t grade, bool destroyed,
                                         const Point& at)
    : LevelConstruction(type, grade, destroyed, 0, at) {}

LevelWaterPumpSmall* LevelWaterPumpSmall::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelWaterPumpSmall>(node);
}

}  // namespace orvu
