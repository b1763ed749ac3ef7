#pragma once
// The grade-based buildings of a level (huts, bakeries, markets, ...) and the
// classes the level's rules tell apart among them. A construction takes its
// sprites, footprint, collider mask, action points and interface points from its
// building type row and shows the row's frame for its grade, destroyed flag and
// substate.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ResourceList.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class BuildingType;
struct BuildingGameplay;

// The attributes every construction element carries.
struct ConstructionAttributes {
  // "type", "grade" (defaultGrade when missing), "destroyed" and "substate" (0).
  static ConstructionAttributes read(const pugi::xml_node& node, uint32_t defaultGrade = 1);

  const char* type = "";
  uint32_t grade = 1;
  bool destroyed = false;
  int32_t substate = 0;
};

// What a hover tooltip shows beside its text: a resource kind and amount; kind
// -1 for none.
struct TooltipResource {
  int32_t kind = -1;
  int32_t amount = 0;
};

class LevelConstruction : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // At the cell; a type without a row gets no sprites, 1 x 1 and a log line.
  LevelConstruction(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                    const kavrion::Point& cell);

  // A construction of its element's type at cell (0, 0); an object a class's own
  // factory made is only finished (visual state and state change).
  static LevelConstruction* createFromXml(const pugi::xml_node& node,
                                          LevelConstruction* object = nullptr);
  // The class's own factory: T from its element's attributes, finished.
  template <typename T>
  static T* createWithSubstate(const pugi::xml_node& node, uint32_t defaultGrade = 1);
  template <typename T>
  static T* createPlain(const pugi::xml_node& node, uint32_t defaultGrade = 1);

  // "construction" with type, grade, destroyed and substate, then the base.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  // The row's frame for the grade, destroyed flag and substate.
  void updateVisualState() override;
  // The type's collider mask when it has one.
  bool isFootprintCell(const kavrion::Point& cell) const override;

  // The grade, with its row's life.
  virtual void setGrade(uint32_t value);
  // The text of an action's tooltip ("tooltip_<type>_<action>", else
  // "tooltip_<action>"), or of the building ("tooltip_<type>") without one. False
  // and an empty text when the texts lack the key.
  virtual bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action);
  // For the hover tooltip: false for a decoration or an object the level is busy
  // with; else the text (at most kTooltipTextSize bytes with its end), the anchor
  // above the sprite and, for some types, a resource.
  bool getHoverTooltip(char* text, kavrion::Point* anchor, TooltipResource* resource);

  const BuildingType* buildingType = nullptr;
  const BuildingGameplay* gradeRecord = nullptr;
  kavrion::FixedString<32> typeName;  // "hut", "bakery", ...
  uint32_t grade = 0;                 // 0 = construction site
  bool destroyed = false;
  int32_t substate = 0;
  float life = 0.0f;
};

// Where new workers come from; parked workers leave once they can reach one.
class LevelHut : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelHut(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelHut* createFromXml(const pugi::xml_node& node);

  // Always a text (empty without a key); the building's own also shows its
  // workers, grade + 1.
  bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) override;
};

// A construction that workers walk over once it stands.
class LevelBridge : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelBridge(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell,
              float shift);
  // Also "shift" and the "cost" child.
  static LevelBridge* createFromXml(const pugi::xml_node& node);

  float shift = 0.0f;  // 0..1 cell steps along the bridge
  kavrion::game::strategy::ResourceList cost;
};

template <typename T>
T* LevelConstruction::createWithSubstate(const pugi::xml_node& node, uint32_t defaultGrade) {
  const ConstructionAttributes a = ConstructionAttributes::read(node, defaultGrade);
  auto* object = new T(a.type, a.grade, a.destroyed, a.substate, {0, 0});
  createFromXml(node, object);
  return object;
}

template <typename T>
T* LevelConstruction::createPlain(const pugi::xml_node& node, uint32_t defaultGrade) {
  const ConstructionAttributes a = ConstructionAttributes::read(node, defaultGrade);
  auto* object = new T(a.type, a.grade, a.destroyed, kavrion::Point{0, 0});
  createFromXml(node, object);
  return object;
}

}  // namespace orvu
