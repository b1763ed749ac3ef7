#pragma once
// The test entry's own object kind: a 2 x 2 workshop that offers repair, upgrade
// and destroy, each with a cost, so that its context menu shows three buttons (no
// object of the game offers more than its default action yet). The level element
// "test_workshop" places one; each finished action is logged.
#include <cstdint>
#include <pugixml.hpp>

#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu::test {

class TestWorkshop : public GameLevelObject {
 public:
  explicit TestWorkshop(const kavrion::Point& cell);

  uint32_t getAvailableActions() override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  void startAction(uint32_t action) override;
  void finishAction() override;
  void updateVisualState() override;

  // Null for any other element.
  static TestWorkshop* createFromXml(const pugi::xml_node& node);

  int32_t grade = 1;

 private:
  kavrion::game::strategy::ActionCost repair_;
  kavrion::game::strategy::ActionCost upgrade_;
  kavrion::game::strategy::ActionCost destroy_;
};

}  // namespace orvu::test
