#pragma once
// The grade-based buildings of a level (huts, bakeries, markets, ...) and the
// classes the level's rules tell apart among them. A construction takes its
// sprites, footprint, collider mask, action points and interface points from its
// building type row and shows the row's frame for its grade, destroyed flag and
// substate.
#include <cstddef>
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ResourceList.h"
#include "orvu/objects/GameLevelObject.h"

namespace kavrion::sound {
class Instance2D;
}
namespace kavrion::video {
class Sprite;
}

namespace orvu {

class BuildingType;
class LifeProgressShower;
class ObjectGradeFlags;
struct BuildingFrame;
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
  static constexpr uint32_t kDustCount = 6;  // as construction::kDustCount
  // A type name this long or longer has no place in the 32-character name.
  static constexpr size_t kTypeNameLimit = 32;

  using GameLevelObject::GameLevelObject;
  // At the cell, with the type row's sprites, footprint, points and grade; a type
  // without a row gets no sprites, 1 x 1 and a log line.
  LevelConstruction(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                    const kavrion::Point& cell);
  // Stops and releases the loop sound first, so that no voice plays on.
  ~LevelConstruction() override;

  // A construction of its element's type at cell (0, 0); an object a class's own
  // factory made is only finished (visual state and state change).
  static LevelConstruction* createFromXml(const pugi::xml_node& node,
                                          LevelConstruction* object = nullptr);
  // The class's own factory: T from its element's attributes, finished.
  template <typename T>
  static T* createWithSubstate(const pugi::xml_node& node, uint32_t defaultGrade = 1);
  template <typename T>
  static T* createPlain(const pugi::xml_node& node, uint32_t defaultGrade = 1);
  // The type has a row and a name under 32 characters; else a log line.
  static bool isKnownType(const char* type, const char* caller);
  // The grade moved into the type's gameplay rows (1 .. the highest), with a log
  // line when it was outside; a type without gameplay rows keeps it.
  static uint32_t clampGrade(const char* type, uint32_t grade);

  // "construction" with type, grade, destroyed and substate, then the base.
  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  // Regeneration and the damage flash, then the base.
  void tick(float dt) override;
  // Repair, upgrade and destroy take their artefact-adjusted records when those
  // are not empty; else the grade record's. Null for an empty record or none.
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void startAction(uint32_t action) override;
  void stopAction() override;
  void finishAction() override;
  uint32_t getAvailableActions() override;
  // Also places the dust anew.
  void setScreenPosition(const kavrion::Point& point) override;
  // The row's frame (and its blend partner) for the displayed grade, destroyed
  // flag and substate, or the repair's frame; the repair button.
  void updateVisualState() override;
  // The type's collider mask when it has one; false outside the footprint.
  bool isFootprintCell(const kavrion::Point& cell) const override;
  void draw(int32_t layer) override;
  // The repair button needs the level's rules.
  void onAttachToLevel() override;
  // Life falls; at 0 the construction is destroyed once. Whether it is destroyed.
  bool damage(float amount) override;

  // The grade, with its row's life and the artefact-adjusted costs.
  virtual void setGrade(uint32_t value);
  // The text of an action's tooltip ("tooltip_<type>_<action>", else
  // "tooltip_<action>"), or of the building ("tooltip_<type>") without one. False
  // and an empty text when the texts lack the key.
  virtual bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action);
  // The damage flash.
  virtual uint32_t getTintColor() const { return tint; }

  // For the hover tooltip: false for a decoration or an object the level is busy
  // with; else the text (at most kTooltipTextSize bytes with its end), the anchor
  // above the sprite and, for some types, a resource.
  bool getHoverTooltip(char* text, kavrion::Point* anchor, TooltipResource* resource);
  // Build, repair, upgrade or destroy runs.
  bool isBusyConstructing() const;
  // The grade, blended towards the target by the progress of a build, upgrade or
  // destroy.
  float getDisplayedGrade() const;
  // The dust's alpha from the progress; each puff advances and, once played out,
  // lands on another footprint cell.
  void updateDust(float dt);
  // The puff on a random footprint cell (dx, then dy drawn).
  void placeDust(uint32_t index);
  // The sprite at frame a and at frame b, weighed by the blend factor; frame and
  // alpha restored.
  void drawBlended(kavrion::video::Sprite* sprite, uint32_t frameA, uint32_t frameB);
  // A sprite of the class's own frame table at its current and other row's frames:
  // cross-faded by the blend factor when they differ, else once at the current
  // frame with the hover highlight when asked. A playing animation shows its own
  // frame, drawn once.
  void drawTableSprite(kavrion::video::Sprite* sprite, int32_t current, int32_t other,
                       bool highlight);

  const BuildingType* buildingType = nullptr;
  const BuildingGameplay* gradeRecord = nullptr;
  kavrion::game::strategy::ActionCost adjustedRepair;
  kavrion::game::strategy::ActionCost adjustedUpgrade;
  kavrion::game::strategy::ActionCost adjustedDestroy;
  const BuildingFrame* blendPartner = nullptr;
  float blendFactor = 0.0f;
  // The type's frame records shown now: the lower one and its blend partner (the
  // same row outside a blend); classes with frames of their own index by them.
  int32_t stateRow = 0;
  int32_t partnerRow = 0;
  kavrion::FixedString<32> typeName;  // "hut", "bakery", ...
  uint32_t grade = 0;                 // 0 = construction site
  bool destroyed = false;
  int32_t substate = 0;
  float life = 10.0f;
  float regenerationDelay = 0.0f;  // seconds
  uint32_t targetGrade = 0;
  kavrion::video::Sprite* blockedIcon = nullptr;  // owned
  LifeProgressShower* lifeBar = nullptr;          // owned
  float flashTimer = 0.0f;                        // seconds
  uint32_t tint = 0xFFFFFFFFu;
  ObjectGradeFlags* gradeFlags = nullptr;  // owned; types with more than one grade
  struct Dust {
    kavrion::video::Sprite* sprite = nullptr;  // owned
    kavrion::Point offset;                     // cells up and left of the object's cell
  };
  Dust dust[kDustCount];
  kavrion::sound::Instance2D* loopSound = nullptr;  // counted

 protected:
  // Layers 2, 4 and 8 with the blend partner, or the base's.
  void drawSprites(int32_t layer);

 private:
  // The artefact-adjusted repair, upgrade and destroy records of the grade.
  void adjustCosts(uint32_t value);
  void placeLifeBar(float dt);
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
  // Tearing down is not offered while the hut works or when it is the level's
  // last standing hut.
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // Built or repaired: grade + 1 new workers; upgraded: one; torn down: grade + 1
  // leave.
  void finishAction() override;

  // A new worker on the first walkable action point of the hut (else its cell),
  // handed to the level.
  void addWorker();
  // The first idle or wandering worker not yet leaving is sent away; else the
  // first one not parked.
  void dismissWorker();
};

template <typename T>
T* LevelConstruction::createWithSubstate(const pugi::xml_node& node, uint32_t defaultGrade) {
  const ConstructionAttributes a = ConstructionAttributes::read(node, defaultGrade);
  if (!isKnownType(a.type, "orvu::LevelConstruction::createFromXml")) return nullptr;
  auto* object = new T(a.type, a.grade, a.destroyed, a.substate, {0, 0});
  createFromXml(node, object);
  return object;
}

template <typename T>
T* LevelConstruction::createPlain(const pugi::xml_node& node, uint32_t defaultGrade) {
  const ConstructionAttributes a = ConstructionAttributes::read(node, defaultGrade);
  if (!isKnownType(a.type, "orvu::LevelConstruction::createFromXml")) return nullptr;
  auto* object = new T(a.type, a.grade, a.destroyed, kavrion::Point{0, 0});
  createFromXml(node, object);
  return object;
}

}  // namespace orvu
