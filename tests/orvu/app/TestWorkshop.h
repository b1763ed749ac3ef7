#pragma once
// The test entry's own object kind: a 2 x 2 workshop that offers repair, upgrade
// and destroy, each with a cost, so that its context menu shows three buttons (no
// object of the game offers more than its default action yet). It shows its grade
// as flags over it, the frame of the cells around it while hovered, and every few
// seconds an offer bubble (its upgrade's price for food); the last two give way to
// its open menu. Until the game has a lake, a pond beside it carries the water's
// caustics cut out by the pond's mask. The level element "test_workshop" places
// one; each finished action is logged, and so is the caustics' place in the view.
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/hud/ExchangeOfferBubble.h"
#include "orvu/hud/GradeFlagsShower.h"
#include "orvu/objects/CausticsQuad.h"
#include "orvu/objects/CellAreaFrame.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {
class Level;
}

namespace orvu::test {

class TestWorkshop : public GameLevelObject {
 public:
  explicit TestWorkshop(const kavrion::Point& cell);

  uint32_t getAvailableActions() override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  void startAction(uint32_t action) override;
  void finishAction() override;
  void updateVisualState() override;
  void update(float dt) override;
  void draw(int32_t layer) override;

  // Null for any other element.
  static TestWorkshop* createFromXml(const pugi::xml_node& node);

  int32_t grade = 1;

 private:
  // The pond and its caustics right of the workshop, below its ground line.
  void placePond(const Level* level);

  kavrion::game::strategy::ActionCost repair_;
  kavrion::game::strategy::ActionCost upgrade_;
  kavrion::game::strategy::ActionCost destroy_;
  std::unique_ptr<GradeFlagsShower> flags_;
  CellAreaFrame area_;
  ExchangeOfferBubble bubble_;
  std::unique_ptr<kavrion::video::Sprite> pond_;
  CausticsQuad caustics_;
  std::string causticsSeen_;  // the place last logged
  float bubbleTimer_ = 0.0f;  // seconds to the next offer
  bool areaSeen_ = false;   // logged
  bool offerSeen_ = false;
};

}  // namespace orvu::test

#include "orvu/objects/LevelSelfWorkedConstruction.h"

namespace orvu::test {

// The test entry's self-worked object: a storehouse that yields food every few
// seconds by itself, once its last yield is taken, and carries a flood of its
// own that comes up after two rounds. The level element "test_field" places
// one; its rounds and its problem's states are logged.
class TestField : public LevelSelfWorkedConstruction {
 public:
  static constexpr float kRoundSeconds = 3.0f;

  explicit TestField(const kavrion::Point& cell);

  void tick(float dt) override;
  void getProduction(kavrion::game::strategy::ResourceList& out) const override;

  // Null for any other element.
  static TestField* createFromXml(const pugi::xml_node& node);

 private:
  float roundTimer_ = kRoundSeconds;  // seconds to the next round
  int32_t loggedState_ = -1;
};

}  // namespace orvu::test
