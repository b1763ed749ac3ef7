#pragma once
// The altar: sick workers are cured at it. Its default action, offered while a
// worker is sick, is carried out by a sick worker, who is healed shortly before
// the action completes. A ruined altar is repaired in stages.
#include <cstdint>
#include <vector>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelBuilding.h"

namespace orvu {

class LevelWorker;

class LevelAltar : public LevelBuilding {
 public:
  static constexpr const char* kFireEmitter = "particles/temple_fire.emt";
  static constexpr const char* kCureEmitter = "particles/cure.emt";
  static constexpr uint32_t kCureIcon = 46, kCureIconDisabled = 47;  // of "interface/ingame_new"
  static constexpr uint32_t kRepairIcon = 40, kRepairIconDisabled = 41;
  // The cure effect shows this many speed units before the end; the worker is
  // healed one unit before it.
  static constexpr float kEffectLead = 3.5f;

  using LevelBuilding::LevelBuilding;
  // 2 x 2 at the cell of the index, with the tuning's points and offsets; with
  // artefact 17 worn the cure costs nothing but keeps its time and workers.
  explicit LevelAltar(int32_t cellIndex);
  ~LevelAltar() override;

  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void startAction(uint32_t action) override;
  void finishAction() override;
  std::vector<kavrion::game::strategy::ActionPoint>& getActionPoints(uint32_t action) override;
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  uint32_t updateActionPoints() override;
  void clearActionPoints() override;
  void updateVisualState() override;
  void draw(int32_t layer) override;

  // The worker being cured: the first of the level's that is sick, working and
  // targets the altar; null when none is.
  LevelWorker* findCuredWorker() const;
  // The level's sick workers (0 without a level).
  int32_t sickWorkers() const;

  kavrion::video::Sprite glow;
  float glowPhase = 0.0f;  // radians
  kavrion::particlesystem::Emitter fires[2];
  kavrion::game::strategy::LevelObjectActionButton* cureButton = nullptr;  // owned
  std::vector<kavrion::game::strategy::ActionPoint> curePoints;
  kavrion::particlesystem::Emitter cureEffect;
  kavrion::game::strategy::ActionCost* ownCureCost = nullptr;  // owned; the free cure

 protected:
  void chooseFrames() override;

 private:
  void showButton(kavrion::game::strategy::LevelObjectActionButton* button);
};

}  // namespace orvu
