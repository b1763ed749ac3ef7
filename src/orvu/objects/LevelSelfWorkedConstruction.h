#pragma once
// Constructions that produce by themselves in rounds: the arable, the oil grove
// and the quarry that the scripts point at.
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelSelfWorkedConstruction : public LevelConstruction, public BuildingProblemSlot {
 public:
  using LevelConstruction::LevelConstruction;

  // What one production round yields (the hover tooltip shows it); each
  // production class gives its own, nothing until then.
  virtual void getProduction(kavrion::game::strategy::ResourceList& out) const {
    out.entries.clear();
  }
};

class LevelArable : public LevelSelfWorkedConstruction {
 public:
  using LevelSelfWorkedConstruction::LevelSelfWorkedConstruction;
  static LevelArable* createFromXml(const pugi::xml_node& node);
};

class LevelOilGrove : public LevelSelfWorkedConstruction {
 public:
  using LevelSelfWorkedConstruction::LevelSelfWorkedConstruction;
  static LevelOilGrove* createFromXml(const pugi::xml_node& node);
};

class LevelQuarry : public LevelSelfWorkedConstruction {
 public:
  using LevelSelfWorkedConstruction::LevelSelfWorkedConstruction;
  static LevelQuarry* createFromXml(const pugi::xml_node& node);
};

}  // namespace orvu
