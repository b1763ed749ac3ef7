#pragma once
// The quest ruins of the "building" family: the repair family (barrier, ram, road,
// two statues) repaired once, the quest dam and the wizard statue repaired in
// three paid stages, and the rock workers break for a token. Each draws its look
// from its own atlas by one value (the grade, or the running action's progress).
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelStockade.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "orvu/objects/RepairStages.h"

namespace orvu {

// Repaired once: a repair button while ruined, the frames follow the repair's
// progress from the ruin (grade 0) to the whole look (grade 1).
class LevelRepairedRuin : public LevelRestoredBuilding {
 public:
  // Which column of the stage table each own sprite shows; -1: it shows none.
  struct Columns {
    int8_t ground, shadow, main;
  };

  using LevelRestoredBuilding::LevelRestoredBuilding;
  LevelRepairedRuin(int32_t cellIndex, const kavrion::Point& footprint, const char* type,
                    const kavrion::game::strategy::ActionCost& repair, Columns columns);

  // A repair starts from the ruin's look (grade 0).
  void startAction(uint32_t action) override;
  // Repaired: grade 1; whatever ran, the object stands intact afterwards.
  void finishAction() override;

 protected:
  void chooseFrames() override;
  void showLayers(const RepairStage&) override {}

 private:
  Columns columns_;
};

class LevelBarrier : public LevelRepairedRuin {
 public:
  // The cells behind the gate get the work's dust.
  static constexpr int32_t kDustCellShift = 207;

  using LevelRepairedRuin::LevelRepairedRuin;
  explicit LevelBarrier(int32_t cellIndex);

 protected:
  RepairStage stageFor(float a) const override { return barrierStage(a); }
};

// Walked over: it never blocks a cell and lies in the ground pass.
class LevelRoad : public LevelRepairedRuin {
 public:
  using LevelRepairedRuin::LevelRepairedRuin;
  explicit LevelRoad(int32_t cellIndex);

  void draw(int32_t layer) override;

 protected:
  RepairStage stageFor(float a) const override { return barrierStage(a); }
};

class LevelStatue : public LevelRepairedRuin {
 public:
  using LevelRepairedRuin::LevelRepairedRuin;
  explicit LevelStatue(int32_t cellIndex);

 protected:
  RepairStage stageFor(float a) const override { return statueStage(a); }
};

class LevelStatue2 : public LevelRepairedRuin {
 public:
  using LevelRepairedRuin::LevelRepairedRuin;
  explicit LevelStatue2(int32_t cellIndex);

 protected:
  RepairStage stageFor(float a) const override { return statue2Stage(a); }
};

// Two more layers of its atlas over the main sprite, drawn third then second.
class LevelRam : public LevelRepairedRuin {
 public:
  static constexpr const char* kAtlas = "spring/quest_ram.tai";

  using LevelRepairedRuin::LevelRepairedRuin;
  explicit LevelRam(int32_t cellIndex);

  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  // Nothing once marked for removal; the layers tinted over the main pass.
  void draw(int32_t layer) override;

  StagedLayer second, third;

 protected:
  RepairStage stageFor(float a) const override { return ramStage(a); }
  void showLayers(const RepairStage& stage) override;
};

// Repaired in three paid stages ("repair1" to "repair3"); a ruin blocks its
// cells, the repaired one does not, and the navigation is rebuilt once it stands.
class LevelStagedRuin : public LevelRestoredBuilding {
 public:
  static constexpr int32_t kStages = 3;

  using LevelRestoredBuilding::LevelRestoredBuilding;
  LevelStagedRuin(int32_t cellIndex, const kavrion::Point& footprint, const char* type,
                  const kavrion::game::strategy::ActionCost (&repairs)[kStages]);

  // The stage's repair; none once three are done or for another action.
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // No grade change: the stages keep the ruin's look until the last one.
  void startAction(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  // A repair counts a stage; after the third the building stands intact.
  void finishAction() override;
  void update(float dt) override;
  // Also the collider (a ruin blocks walking) and the stage back to 0.
  void setDestroyed(bool flag) override;

  int32_t stage = 0;  // finished repairs

 protected:
  void showLayers(const RepairStage&) override {}
  RepairStage stageFor(float) const override { return stagePicture(); }
  virtual RepairStage stagePicture() const = 0;
  void chooseFrames() override;

 private:
  const kavrion::game::strategy::ActionCost* repairs_ = nullptr;  // kStages records
};

// Its third repair drains the level's flood at 95 %.
class LevelQuestDam : public LevelStagedRuin {
 public:
  static constexpr float kPumpedAt = 0.95f;

  using LevelStagedRuin::LevelStagedRuin;
  explicit LevelQuestDam(int32_t cellIndex);

  void update(float dt) override;

 protected:
  RepairStage stagePicture() const override { return questDamStage(stage, destroyed); }
};

class LevelQuestWizardStatue : public LevelStagedRuin {
 public:
  using LevelStagedRuin::LevelStagedRuin;
  explicit LevelQuestWizardStatue(int32_t cellIndex);

 protected:
  RepairStage stagePicture() const override { return wizardStatueStage(stage, destroyed); }
};

// Broken up by workers for one token (resource kind 12); it never shows the
// blocked icon and idles now and then while it stands.
class LevelRock : public LevelBuilding {
 public:
  static constexpr const char* kAtlas = "spring/quest_rock.tai";
  static constexpr int32_t kToken = 12;
  static constexpr uint32_t kIdleFrame = 10;
  static constexpr const char* kIdleAnimation = "idle";
  // The idle animation comes again after 5 to 7.5 seconds.
  static constexpr float kIdlePause = 5.0f, kIdleSpread = 2.5f;

  using LevelBuilding::LevelBuilding;
  explicit LevelRock(int32_t cellIndex);

  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  bool progressAction(uint32_t action, float dt) override;
  // Broken: destroyed, and one token joins the pending gains.
  void finishAction() override;
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  kavrion::video::Sprite idle;
  float idleTimer = 0.0f;  // seconds to the next idle animation

 protected:
  void chooseFrames() override;
  bool showsBlockedIcon() const override { return false; }
};

}  // namespace orvu
