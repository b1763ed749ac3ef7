#pragma once
// The grove, a 2 x 2 orchard that produces food by itself in rounds, and its
// gardener, who tends one to three fruit trees by grade while the fruit grows.
// Its numbers come from the tuning's "grove" section; its frames are fixed.
#include <cstdint>

#include "kavrion/game/strategy/ResourceList.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelProductionUnit.h"

namespace orvu {

class LevelGrove;

enum GroveGardenerState : int32_t {
  kGardenerWalkingBack = 4,
  kGardenerWorkOneTree = 5,
  kGardenerWorkTwoTrees = 6,
  kGardenerWorkThreeTrees = 7,
  kGardenerToStand = 8,
};

class LevelGroveGardener : public LevelProductionUnit {
 public:
  // At the stand spot of the home cell, idle, part-way into his animation.
  LevelGroveGardener(int32_t homeCell, LevelGrove& grove);

  // States 0 to 3 start at the stand spot with no path; then the animation.
  void setState(int32_t value);
  // To the first tree of a round over one, two or three trees (states 5 to 7).
  void startWork(int32_t trees);
  // To the stand spot to wait for the fruit (state 8).
  void walkToStand();
  // How much of the round's tending is done, 0..1.
  float getWorkFraction();
  // Moves him with his home.
  void setHome(int32_t cell);
  // The walk and what its end leads to.
  void update(float dt);
  // A tag in a work animation shakes the tree being tended.
  void onAnimationTag(const char* name) override;
  void onAnimationFinished(const char* name) override;

  // Spot offsets from the home cell, in cells.
  kavrion::Vector2 standSpot() const;

  LevelGrove& grove;
  int32_t homeCell = 0;

 private:
  void placeAt(const kavrion::Vector2& spot);
  // A straight walk (by way of one more point when given) ending with that facing.
  void walkTo(const kavrion::Vector2& spot, int32_t facingX, int32_t facingY,
              const kavrion::Vector2* via = nullptr);
  void pickWalkAnimation();
};

class LevelGrove : public LevelBuilding {
 public:
  enum Phase : int32_t { kTending = 0, kRipening = 1, kIdle = 2 };
  static constexpr uint32_t kBuildAction = 0x4000;  // offered by construction places
  static constexpr uint32_t kTrees = 3;
  static constexpr uint32_t kFruitFrame = 44;
  static constexpr uint32_t kRipeFruitShift = 9;
  static constexpr float kShakeSeconds = 0.75f;
  // The rustle of a tree the gardener waters.
  static constexpr const char* kTendSound = "sound/grove_tend.ogg";

  explicit LevelGrove(int32_t cellIndex);
  // At the cell (cell 0 off the grid); a grove's footprint is always 2 x 2.
  LevelGrove(const kavrion::Point& cell, const kavrion::Point& footprint);
  ~LevelGrove() override;

  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  void tick(float dt) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void startAction(uint32_t action) override;
  void stopAction() override;
  void finishAction() override;
  kavrion::Point getCellPosition() const override;
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void updateVisualState() override;
  void onStateChanged() override;
  void draw(int32_t layer) override;
  void setGrade(uint32_t value) override;
  // Every level-wide problem.
  bool takesLevelProblem(BuildingProblemKind /*kind*/) const override { return true; }

  // The output of one round: the grade's drop list by the horn of plenty and the
  // problem's round factor, truncated per kind; nothing for a record of no speed.
  virtual void getProduction(kavrion::game::strategy::ResourceList& out) const;
  void startPhase(int32_t value);
  // The phase's clock, the progress and the trees' and fruit's looks.
  void updateGrowth(float dt);
  // Seconds of one round: 1 / the speed of the grade's drop record; 0 without one.
  float roundPeriod() const;
  // The grade's production record.
  const kavrion::game::strategy::ActionCost& productionRecord() const;
  // The visual grade now (0 for a ruin), moving with a running build or upgrade.
  float visualGrade() const;
  // The tended overlays back to nothing, the gardener idle, the phase idle.
  void rest();

  struct LayerSprite {
    kavrion::video::Sprite sprite;
    int32_t from = 0, to = 0;
  };
  struct Tree {
    kavrion::video::Sprite sprite;
    kavrion::video::Sprite overlay;
    int32_t from = 0, to = 0;
    float shake = 0.0f;  // seconds left
  };
  LayerSprite layer4, layer5;
  Tree trees[kTrees];
  kavrion::video::Sprite fruit, ripeFruit;
  int32_t phase = kIdle;
  LevelGroveGardener* gardener = nullptr;  // owned
  float tendingTime = 0.0f;                // seconds
  float ripeningTime = 0.0f;
  uint32_t targetGrade = 0;

 protected:
  void chooseFrames() override;

 private:
  // From and to frames of a band cross-faded by its factor (one frame outside a band).
  void drawBlended(kavrion::video::Sprite& sprite, int32_t from, int32_t to, bool tinted);
  void drawTree(Tree& tree);
  bool gardenerShown() const { return !running && !decoration; }
  void setOverlays(float first, float second, float third);
  void reportRecord() const;
  float blendFactor_ = 1.0f;  // the from frames' share in a band, 1 outside one
  mutable bool reportedNoSpeed_ = false;
};

}  // namespace orvu
