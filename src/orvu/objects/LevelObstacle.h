#pragma once
// What the player clears with workers: obstacles disappear after their last
// clearing step, a chopped tree stays as scenery.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

struct ObstacleType;

class LevelObstacle : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // The type's footprint, sprites, first step and action points; a type the
  // table lacks gives no sprites, 1 x 1 and no step.
  LevelObstacle(const char* type, uint32_t subtype, const kavrion::Point& cell);
  // "type" and "subtype" of an obstacle element, at cell (0, 0).
  static LevelObstacle* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  // The current step's cost, whatever the action.
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // The last step fades the obstacle out over its last twentieth.
  bool progressAction(uint32_t action, float dt) override;
  // Pays the step (with the artefact bonus), then the next step or removal.
  void finishAction() override;
  uint32_t getAvailableActions() override;
  // The subtype's frames advanced by the steps done.
  void updateVisualState() override;
  // "tooltip_<type>_stage<n>" when the texts have it, else "tooltip_<type>".
  void getTooltip(kavrion::String* text) const;
  // For the hover tooltip: false for a decoration or an object the level is busy
  // with; else the text (at most kTooltipTextSize bytes with its end) and the
  // anchor.
  bool getHoverTooltip(char* text, kavrion::Point* anchor);
  // The subtype's frame record, record 0 for a subtype past them; null without.
  const struct ObjectFrame* frameRecord() const;

  kavrion::FixedString<32> typeName;  // the row of the obstacle table
  const ObstacleType* type = nullptr;
  uint32_t subtype = 0;
  const kavrion::game::strategy::ActionCost* stepCost = nullptr;
  uint32_t stepsDone = 0;
};

class LevelCrystals : public LevelObstacle {
 public:
  using LevelObstacle::LevelObstacle;

  // Cleared in one action: stays as scenery with the cleared frames.
  void finishAction() override;
  uint32_t getAvailableActions() override;
  void updateVisualState() override;
  // Cross-fades to the cleared frames while fading.
  void draw(int32_t layer) override;

  bool cleared = false;
};

class LevelQuestRocksDam : public LevelObstacle {
 public:
  using LevelObstacle::LevelObstacle;

  // The last step drains the level's flood.
  void finishAction() override;
};

class LevelStoneDam : public LevelObstacle {
 public:
  using LevelObstacle::LevelObstacle;

  // The frames follow the running step's progress in four stages.
  bool progressAction(uint32_t action, float dt) override;
};

class LevelTree : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  LevelTree(const char* type, int32_t substate, bool chopped, const kavrion::Point& cell);
  // "type", "substate" and "chopped" of a tree element, at cell (0, 0).
  static LevelTree* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // Pays the tree's income with the artefact bonus and leaves a stump.
  void finishAction() override;
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void updateVisualState() override;
  // A standing tree's crown is drawn skewed by its sway.
  void draw(int32_t layer) override;
  // 0..2 by the type name ("palm01".."palm03"); 0 for any other.
  int32_t typeIndex() const;

  kavrion::FixedString<32> typeName;
  int32_t substate = 0;
  bool chopped = false;

  // A blow of the axe: full sway, starting from the side hit.
  void shake(bool fromFirstSide);
  float swayAmplitude = 0.0f;  // 0..8
  float swayPhase = 0.0f;      // seconds
};

}  // namespace orvu
