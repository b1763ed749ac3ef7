#pragma once
// Constructions that produce by themselves in rounds: the arable, the oil grove
// and the quarry. Each carries the level's building problem, which holds back a
// round while it is up and sets the round's output factor.
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelSelfWorkedConstruction : public LevelConstruction, public BuildingProblemSlot {
 public:
  using LevelConstruction::LevelConstruction;

  // The problem's update, then the construction's.
  void tick(float dt) override;
  // Nothing while a problem whose countdown ran out comes up or waits.
  uint32_t getAvailableActions() override;
  // Also the problem at the action button.
  void setScreenPosition(const kavrion::Point& point) override;
  // The construction's, then the problem in the interface layer.
  void draw(int32_t layer) override;
  // The problem's tint modulated with the damage flash.
  uint32_t getTintColor() const override;
  void placeProblem() override;
  // Flood and freezing; the kinds that also dry out say so.
  bool takesLevelProblem(BuildingProblemKind kind) const override;

  // The pending gains hold something, or a drop of it still lies on the level:
  // the next round waits.
  bool hasUndeliveredProduction() const;
  // What one production round yields (the hover tooltip shows it).
  virtual void getProduction(kavrion::game::strategy::ResourceList& out) const = 0;
};

// The production classes, whose rounds are still to come: they yield nothing yet.
class LevelQuarry : public LevelSelfWorkedConstruction {
 public:
  using LevelSelfWorkedConstruction::LevelSelfWorkedConstruction;
  static LevelQuarry* createFromXml(const pugi::xml_node& node);
  void getProduction(kavrion::game::strategy::ResourceList& out) const override {
    out.entries.clear();
  }
};

}  // namespace orvu
