#pragma once
// The buildings whose numbers come from their own classes (altar, grove, quest
// and simple buildings) on their thin construction base, and the factory of the
// level file's "building" elements.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "orvu/data/Tuning.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelBuildingProblem.h"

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

class LevelConstructionNew : public GameLevelObject, public BuildingProblemSlot {
 public:
  using GameLevelObject::GameLevelObject;
  // The type row by name when there is one, and its highest intact state value.
  LevelConstructionNew(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell,
                       const kavrion::Point& footprint);
  // The problem goes with its button and fixer (the slot's); the loop sound stops.
  ~LevelConstructionNew() override;

  // The type's collider mask when it has one; false outside the footprint.
  bool isFootprintCell(const kavrion::Point& cell) const override;
  // Stores the flag without refreshing anything.
  virtual void setDestroyedRaw(bool flag) { destroyed = flag; }

  int32_t groundFrame = 0, previousGroundFrame = 0;
  int32_t shadowFrame = 0, previousShadowFrame = 0;
  int32_t mainFrame = 0, previousMainFrame = 0;
  float crossFade = 0.0f;  // weight of the current frames against the previous ones
  const BuildingType* buildingType = nullptr;
  kavrion::FixedString<32> typeName;
  uint32_t grade = 0;
  uint32_t maximumStateValue = 0;  // the row's highest intact state value, else the grade
  bool destroyed = false;
  kavrion::sound::Instance2D* loopSound = nullptr;  // counted
  float flashTimer = 0.0f;                          // seconds
  uint32_t tint = 0xFFFFFFFFu;
};

class LevelBuilding : public LevelConstructionNew {
 public:
  static constexpr uint32_t kDustCount = 6;
  // The highest grade a "building" element may give.
  static constexpr uint32_t kMaximumGrade = 4;

  using LevelConstructionNew::LevelConstructionNew;
  // At the cell of the index, with no type row of its own.
  LevelBuilding(int32_t cellIndex, const kavrion::Point& footprint, uint32_t grade, bool destroyed);
  ~LevelBuilding() override;

  // The class of the element's "type" at cell 0 with its grade (1, clamped to
  // 0..4) and destroyed flag; null for a type without a class.
  static LevelBuilding* create(const pugi::xml_node& node);

  // "building" with grade (intact only) or destroyed, then the base.
  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  // Regeneration, the problem's timer and the damage flash, then the base.
  void tick(float dt) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  void startAction(uint32_t action) override;
  void stopAction() override;
  void finishAction() override;
  // Also the dust on new cells and the problem at the action button.
  void setScreenPosition(const kavrion::Point& point) override;
  // The sprites take the current frames (the class's chooseFrames first).
  void updateVisualState() override;
  void draw(int32_t layer) override;
  // As for constructions: life falls, at 0 the building is destroyed once.
  bool damage(float amount) override;

  virtual void setGrade(uint32_t value);
  virtual void setDestroyed(bool flag);
  // The problem's tint modulated with the flash, or the flash alone.
  virtual uint32_t getTintColor() const;

  // Nothing is cross-faded: the previous frames are the current ones.
  void setVisualFramesUnblended();
  // The dust's alpha from the progress; a puff played out lands anew.
  void updateDust(float dt);
  // The puff on a random cell of the footprint counted from the dust cell.
  void placeDust(uint32_t index);
  // The pending gains hold something, or a drop of the building still lies there.
  bool hasUndeliveredProduction() const;
  void placeProblem() override;
  // A building of this family that is working on itself.
  bool isBusyConstructing() const;

  uint32_t lives = 10;
  float startRepairTimeout = 0.0f;  // seconds
  float repairSpeed = 1.0f;         // life points per second
  ObjectGradeFlags* gradeFlags = nullptr;  // owned; made by the classes that show grades
  struct Dust {
    kavrion::video::Sprite* sprite = nullptr;  // owned
    int32_t cellNumber = 0;                    // of the footprint, row by row
  };
  Dust dust[kDustCount];
  float regenerationDelay = 0.0f;  // seconds
  float life = 10.0f;
  kavrion::Point lifeBarOffset;  // (0, 0): above the frame
  LifeProgressShower* lifeBar = nullptr;          // owned
  kavrion::video::Sprite* blockedIcon = nullptr;  // owned

 protected:
  // The frames for the state; the base shows the first frame of each sprite and
  // the next one while destroyed. Classes with their own pictures override it.
  virtual void chooseFrames();
  // Whether the class shows the blocked icon at all.
  virtual bool showsBlockedIcon() const { return true; }
  // Sprites over the three atlases (any may be null), the tuning entry's interface
  // points and action points, placed on the object's cell.
  void setUp(const char* main, const char* shadow, const char* ground, const ObjectUiTuning& ui,
             const kavrion::game::strategy::ActionPoint* points, uint32_t count);
  template <typename List>
  void setUp(const char* main, const char* shadow, const char* ground, const ObjectUiTuning& ui,
             const List& points) {
    setUp(main, shadow, ground, ui, points.begin(), points.count());
  }

 private:
  void drawCrossFaded(int32_t layer);
};

}  // namespace orvu
