#pragma once
// An empty place of 2 x 2 cells where the player orders a construction; it may
// start overgrown, under bushes that a quest clears.
#include "orvu/objects/GameLevelObject.h"

namespace kavrion::video {
class Sprite;
}

namespace orvu {

class LevelConstructionPlace : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // The place's own sprites, work points and button offset, at the cell.
  explicit LevelConstructionPlace(const kavrion::Point& cell);
  ~LevelConstructionPlace() override;
  // "overgrown", at cell (0, 0).
  static LevelConstructionPlace* createFromXml(const pugi::xml_node& node);

  // "construction_place" with overgrown when set, then the base.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  // The bushes over the place while overgrown.
  void draw(int32_t layer) override;

  kavrion::video::Sprite* overgrowthSprite = nullptr;  // owned
  bool overgrown = false;
  float overgrowthAlpha = 0.0f;
};

}  // namespace orvu
