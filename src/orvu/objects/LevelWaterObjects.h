#pragma once
// The water's objects: the lake workers fish at, the tree of love and the water
// pump that workers restore, and the small water pump whose lever drains the
// level's flood.
#include <cstdint>
#include <vector>

#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/CausticsQuad.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/RepairStages.h"

namespace kavrion::sound {
class Instance2D;
}

namespace orvu {

// What the tree of love and the water pump share: a repair in stages, a repair
// button while ruined, the grade back to 1 once repaired.
class LevelRestoredBuilding : public LevelBuilding {
 public:
  static constexpr uint32_t kRepairIcon = 40, kRepairIconDisabled = 41;

  using LevelBuilding::LevelBuilding;
  // Intact at grade 1 until the class sets itself up and names its repair.
  LevelRestoredBuilding(int32_t cellIndex, const kavrion::Point& footprint);

  // Repair while destroyed, else nothing.
  uint32_t getAvailableActions() override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  void startAction(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void finishAction() override;
  void update(float dt) override;
  void updateVisualState() override;

  // The stage value: 0 for a ruin, else the grade; the progress while repaired.
  float stageValue() const;
  const RepairStage& stage() const { return stage_; }

 protected:
  virtual RepairStage stageFor(float a) const = 0;
  // The stage's frames on the class's own layers.
  virtual void showLayers(const RepairStage& stage) = 0;
  void chooseFrames() override;

  const kavrion::game::strategy::ActionCost* repairCost_ = nullptr;
  RepairStage stage_;
};

class LevelTreeOfLove : public LevelRestoredBuilding {
 public:
  static constexpr const char* kEmitter = "particles/tree_of_love.emt";
  static constexpr float kEmitterOn = 0.25f, kEmitterOff = 0.85f;  // repair progress

  using LevelRestoredBuilding::LevelRestoredBuilding;
  explicit LevelTreeOfLove(int32_t cellIndex);

  bool saveXML(pugi::xml_node& node) override;
  bool progressAction(uint32_t action, float dt) override;
  void stopAction() override;
  void finishAction() override;
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  StagedLayer layers[2];
  kavrion::particlesystem::Emitter emitter;

 protected:
  RepairStage stageFor(float a) const override { return treeOfLoveStage(a); }
  void showLayers(const RepairStage& stage) override;
};

// Of its 3 x 2 cells only the middle of the first row and the whole second row
// stand in the way.
class LevelWaterPump : public LevelRestoredBuilding {
 public:
  using LevelRestoredBuilding::LevelRestoredBuilding;
  explicit LevelWaterPump(int32_t cellIndex);

  bool saveXML(pugi::xml_node& node) override;
  bool isFootprintCell(const kavrion::Point& cell) const override;
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  StagedLayer layer;
  StagedLayer shadowLayer;

 protected:
  RepairStage stageFor(float a) const override { return waterPumpStage(a); }
  void showLayers(const RepairStage& stage) override;
};

// One of the nine ways a fish jumps.
struct FishJump {
  const char* fish;
  const char* rings;
  const char* splash;
  kavrion::Point landing;  // of the second rings and splash
  float flight;            // seconds
};

// A lake workers fish at; fish jump now and then over animated caustics.
class LevelLake : public GameLevelObject {
 public:
  static constexpr const char* kAtlas = "spring/lake.tai";
  static constexpr const char* kFishSound = "sound/lake_fish.ogg";
  static constexpr float kFishVolume = 0.125f;
  static constexpr uint32_t kJumps = 9;
  static const FishJump kJumpTable[kJumps];

  using GameLevelObject::GameLevelObject;
  // Subtypes above 2 are taken as 2.
  LevelLake(uint32_t subtype, const kavrion::Point& cell);
  // "subtype" and "fishes".
  static LevelLake* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // Fishing while fish remain.
  uint32_t getAvailableActions() override;
  // The catch joins the pending gains, no more food than the fish left.
  void finishAction() override;
  void update(float dt) override;
  void draw(int32_t layer) override;
  void updateVisualState() override;
  void setScreenPosition(const kavrion::Point& point) override;

  // Where the next jump lands: the random draws in the order y, x, x, y.
  kavrion::Point pickJumpPoint() const;
  // The jump (or the rings alone without fish) at the point.
  void jump();

  uint32_t subtype = 0;
  kavrion::video::Sprite rings, secondRings, splash, secondSplash, fish;
  float flightTimer = 0.0f;  // seconds
  kavrion::Point centre;
  CausticsQuad caustics;
  int32_t fishes = 0;      // food left to catch
  float nextJump = 0.0f;   // seconds
};

class LevelWaterPumpSmall : public LevelConstruction {
 public:
  static constexpr const char* kLeverSound = "sound/waterpumpsmall_action.ogg";
  static constexpr float kLeverVolume = 0.5f;
  static constexpr float kPumpedAt = 0.95f;  // of the lever's progress
  static constexpr uint32_t kLeverPoints = 4;  // the type's third and fourth are the lever's

  using LevelConstruction::LevelConstruction;
  LevelWaterPumpSmall(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  ~LevelWaterPumpSmall() override;
  static LevelWaterPumpSmall* createFromXml(const pugi::xml_node& node);

  // As a construction, plus the lever while intact and not yet pumped (and the
  // type has its lever points).
  uint32_t getAvailableActions() override;
  // The lever: the grade's default record, also when it is free.
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  std::vector<kavrion::game::strategy::ActionPoint>& getActionPoints(uint32_t action) override;
  void clearActionPoints() override;
  uint32_t updateActionPoints() override;
  void setScreenPosition(const kavrion::Point& point) override;
  bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) override;
  void onStateChanged() override;
  void startAction(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void stopAction() override;
  void finishAction() override;
  void update(float dt) override;
  void draw(int32_t layer) override;

  kavrion::video::Sprite lever, leverShadow;
  int32_t leverFrame = 0, leverNext = 0;
  std::vector<kavrion::game::strategy::ActionPoint> leverPoints;
  bool pumped = false;
  kavrion::sound::Instance2D* leverSound = nullptr;  // counted

 private:
  void releaseLeverSound();
};

}  // namespace orvu
