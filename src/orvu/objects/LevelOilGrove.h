#pragma once
// The oil grove, which produces oil by itself in rounds: its gardener tends one
// to three olive trees by grade, then the oil fills up in its jars until the
// round's period is full.
#include <cstdint>

#include "kavrion/game/strategy/ResourceList.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelProductionUnit.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/ProductionParts.h"

namespace orvu {

class LevelOilGrove;

enum OilGardenerState : int32_t {
  kOilGardenerWalkingBack = 4,
  kOilGardenerWorkOneTree = 5,
  kOilGardenerWorkTwoTrees = 6,
  kOilGardenerWorkThreeTrees = 7,
  kOilGardenerToStand = 8,
};

class LevelOilGroveGardener : public LevelProductionUnit {
 public:
  static constexpr const char* kTendSound = "sound/machete.ogg";

  // At the stand spot of the home cell, idle, part-way into his animation.
  LevelOilGroveGardener(const kavrion::Point& home, LevelOilGrove& grove);

  // States 0 to 3 start at the stand spot with no path; then the animation.
  void setState(int32_t value);
  // To the first tree of a round over one, two or three trees (states 5 to 7).
  void startWork(int32_t trees);
  // To the stand spot to wait for the oil (state 8).
  void walkToStand();
  float getWorkFraction();
  void setHome(const kavrion::Point& cell);
  void update(float dt);
  // A tag in a work animation shakes the tree being tended.
  void onAnimationTag(const char* name) override;
  void onAnimationFinished(const char* name) override;

  LevelOilGrove& grove;
  kavrion::Point home;  // the grove's cell

 private:
  void pickWalkAnimation();
};

class LevelOilGrove : public LevelSelfWorkedConstruction {
 public:
  enum Phase : int32_t { kTending = 0, kRipening = 1, kIdle = 2 };
  static constexpr uint32_t kBuildAction = 0x800;  // offered by construction places
  static constexpr uint32_t kTrees = 3;
  static constexpr float kTendingShare = 0.6f;  // of the round's progress

  LevelOilGrove(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                const kavrion::Point& cell);
  // One of no type at the cell (its footprint is the construction's).
  LevelOilGrove(const kavrion::Point& cell, const kavrion::Point& footprint);
  ~LevelOilGrove() override;
  LevelOilGrove(const LevelOilGrove&) = delete;
  LevelOilGrove& operator=(const LevelOilGrove&) = delete;
  static LevelOilGrove* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  void tick(float dt) override;
  void startAction(uint32_t action) override;
  void finishAction() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void updateVisualState() override;
  void onStateChanged() override;
  void draw(int32_t layer) override;
  // Every level-wide problem.
  bool takesLevelProblem(BuildingProblemKind /*kind*/) const override { return true; }
  // The grade's first drop list by the horn of plenty and the problem's round
  // factor, truncated per kind; nothing for a record of no speed.
  void getProduction(kavrion::game::strategy::ResourceList& out) const override;

  void startPhase(int32_t value);
  void updateGrowth(float dt);
  // Seconds of one round: 1 / the speed of the grade's first drop record; 0
  // without a usable one.
  float roundPeriod() const;
  // The jars' fill, 0..1 each, by grade and progress (all 0 while an action runs).
  void oilLevels(float levels[3]) const;

  struct Tree {
    production::RowSprite look;
    kavrion::Point anchor = {0, 0};  // the trunk's foot in the tree's frame
    float shake = 0.0f;              // seconds left
  };
  production::RowSprite building[2];
  kavrion::video::Sprite oil, oilShadow;
  Tree trees[kTrees];
  int32_t phase = kIdle;
  LevelOilGroveGardener* gardener = nullptr;  // owned
  float tendingTime = 0.0f;                   // seconds
  float ripeningTime = 0.0f;

 private:
  void setUp();
  void chooseFrames();
  void anchorTrees(const kavrion::Point& point);
  void drawOil(kavrion::video::Sprite& sprite, uint32_t firstFrame);
  void rest();
  void reportRecord() const;
  bool gardenerShown() const { return !running && !decoration; }
  mutable bool reportedNoSpeed_ = false;
};

}  // namespace orvu
