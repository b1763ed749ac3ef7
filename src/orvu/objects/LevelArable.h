#pragma once
// The arable, a wheat field that produces food by itself in rounds: its farmer
// sows one to three patches by grade, the wheat grows and ripens, he mows it and
// the donkey hauls the harvest away. The animations set the round's length.
#include <cstdint>

#include "kavrion/game/strategy/ResourceList.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelProductionUnit.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/ProductionParts.h"

namespace orvu {

class LevelArable;

enum ArableFarmerState : int32_t {
  kFarmerWalkingBack = 4,
  kFarmerSowOnePatch = 5,
  kFarmerSowTwoPatches = 6,
  kFarmerSowThreePatches = 7,
  kFarmerMowOnePatch = 8,
  kFarmerMowTwoPatches = 9,
  kFarmerMowThreePatches = 10,
  kFarmerAtEdge = 11,
  kFarmerAtStand = 12,
};

class LevelArableFarmer : public LevelProductionUnit {
 public:
  // At the stand spot of the field's cell, idle, part-way into his animation.
  LevelArableFarmer(const kavrion::Point& home, LevelArable& field);

  // States 0 to 3 start at the stand spot with no path; then the animation.
  void setState(int32_t value);
  // To the field edge to sow or mow one, two or three patches (states 5 to 7,
  // 8 to 10).
  void startSowing(int32_t patches);
  void startMowing(int32_t patches);
  // To the field edge to watch the wheat grow (state 11).
  void walkToEdge();
  // To the stand spot to wait for the donkey (state 12).
  void walkToStand();
  // How much of the sowing or mowing is done, 0..1.
  float getWorkFraction();
  // Moves him with his home.
  void setHome(const kavrion::Point& cell);
  // The walk and what its end leads to.
  void update(float dt);
  void onAnimationFinished(const char* name) override;

  LevelArable& field;
  kavrion::Point home;  // the field's cell

 private:
  void walkBack();
  void pickWalkAnimation();
  // Sowing's animations, or mowing's in states 8 to 10.
  const char* workName(int32_t part) const;
  void startRound(int32_t first, int32_t patches);
};

class LevelArable : public LevelSelfWorkedConstruction {
 public:
  enum Phase : int32_t {
    kSowing = 0,
    kGrowth = 1,
    kRipening = 2,
    kMowing = 3,
    kHauling = 4,
    kIdle = 5,
  };
  static constexpr uint32_t kBuildAction = 0x1000;  // offered by construction places
  static constexpr uint32_t kPatches = 3;
  static constexpr uint32_t kFieldSprites = 3;
  static constexpr float kRipeningSeconds = 1.0f;
  static constexpr float kSpeedBonus = 1.2f;    // with artefact 22 worn
  static constexpr float kOutputBonus = 1.15f;  // with artefact 8 worn
  static constexpr const char* kDonkeySound = "sound/arable_donkey.ogg";

  LevelArable(const char* type, uint32_t grade, bool destroyed, int32_t substate,
              const kavrion::Point& cell);
  // One of no type at the cell (its footprint is the construction's).
  LevelArable(const kavrion::Point& cell, const kavrion::Point& footprint);
  ~LevelArable() override;
  LevelArable(const LevelArable&) = delete;
  LevelArable& operator=(const LevelArable&) = delete;
  static LevelArable* createFromXml(const pugi::xml_node& node);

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
  // The grade's first drop list by the horn of plenty, artefact 8 and the
  // problem's round factor, truncated per kind; nothing for a record of no speed.
  void getProduction(kavrion::game::strategy::ResourceList& out) const override;

  void setPhase(int32_t value);
  // The phase's step of the round and the wheat's looks.
  void updateGrowth(float dt);
  // 1.2 while artefact 22 is worn and an intact field is in a round with no
  // action running; else 1.
  float speedFactor() const;
  // The grade clamped to 1..3: the patches worked.
  int32_t patchCount() const;

  struct Patch {
    kavrion::video::Sprite growing, ripe;
    kavrion::video::Sprite growingShadow, ripeShadow;
  };
  production::RowSprite fields[kFieldSprites];
  Patch patches[kPatches];
  LevelArableFarmer* farmer = nullptr;       // owned
  kavrion::video::Sprite* donkey = nullptr;  // owned
  kavrion::video::Sprite donkeyShadow;
  int32_t phase = kIdle;
  float ripeningTimer = 0.0f;  // seconds

 private:
  void setUp();
  const kavrion::game::strategy::ActionCost* productionRecord() const;
  void chooseFrames();
  void setWheatAlpha(float growing, float ripe);
  void syncShadows();
  void animateWheat(float dt, bool ripeToo);
  void playDonkey(const char* name, bool loop);
  void drawPatch(Patch& patch, bool shadow);
  bool farmerShown() const { return !running && !decoration; }
  bool wheatShown() const { return !running && !destroyed && grade >= 1; }
  mutable bool reportedNoSpeed_ = false;
};

}  // namespace orvu
