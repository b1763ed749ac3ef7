#pragma once
// The bakery, whose production the player orders: workers bake at its two oven
// points while its baker walks to the oven, bakes and takes the bread out, and
// the chimney smoke swells and fades with the order's progress.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelProductionUnit.h"

namespace orvu {

class LevelBakery;

enum BakeryBakerState : int32_t {
  kBakerWalkingBack = 4,
  kBakerToOven = 5,
  kBakerBaking = 6,
  kBakerTakingBread = 7,
};

class LevelBakeryBaker : public LevelProductionUnit {
 public:
  // At his stand spot by the bakery's cell, idle, part-way into his animation.
  LevelBakeryBaker(const kavrion::Point& home, LevelBakery& bakery);

  // States 0 to 3 start at the stand spot with no path; then the animation.
  void setState(int32_t value);
  // To the oven (state 5), arriving facing up.
  void startBaking();
  // Where he stands, the bread out (state 7).
  void takeBread();
  void setHome(const kavrion::Point& cell);
  // The animation's events, then the walk by state.
  void update(float dt);
  void onAnimationFinished(const char* name) override;

  static constexpr kavrion::Vector2 kStandSpot = {0.5f, 0.5f};
  static constexpr kavrion::Vector2 kOvenSpot = {-0.1f, 0.3f};

  LevelBakery& bakery;
  kavrion::Point home;
};

class LevelBakery : public LevelConstruction {
 public:
  static constexpr int32_t kRows = 13;  // the type's frame records the tables cover
  static constexpr uint32_t kProductionRecords = 3;  // produce1-3: those with a cost record
  static constexpr const char* kSmokeEffect = "particles/bakery_smoke.emt";
  static constexpr kavrion::Point kSmokeOffset = {-43, -124};  // pixels from the screen point
  // About this long before the end at one worker's pace, the bread comes out.
  static constexpr float kTakeBreadSeconds = 3.6f;

  LevelBakery(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  // A bakery of grade 1 at the cell (the footprint is the type's).
  LevelBakery(const kavrion::Point& cell, const kavrion::Point& footprint);
  ~LevelBakery() override;
  LevelBakery(const LevelBakery&) = delete;
  LevelBakery& operator=(const LevelBakery&) = delete;
  // A bakery without "grade" is of grade 1: grade 0 has no record.
  static LevelBakery* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  bool progressAction(uint32_t action, float dt) override;
  void finishAction() override;
  std::vector<kavrion::game::strategy::ActionPoint>& getActionPoints(uint32_t action) override;
  uint32_t getAvailableActions() override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void clearActionPoints() override;
  uint32_t updateActionPoints() override;
  void onStateChanged() override;
  void draw(int32_t layer) override;

  // The smoke's peak alpha at that progress: 128 + 127 sin(pi p), 128 to 255.
  static int32_t smokePeak(float progress);

  kavrion::video::Sprite bakingSprite;
  kavrion::video::Sprite idleSprite;
  LevelBakeryBaker* baker = nullptr;  // owned
  kavrion::particlesystem::Emitter smoke;
  std::vector<kavrion::game::strategy::ActionPoint> productionPoints;
};

// The repair, destroy and upgrade a service construction offers by the level's
// highest grade of its type, each only with its cost record (the bakery's and the
// market's common rule).
uint32_t serviceConstructionActions(LevelConstruction& object);
// Entries 4 and 5 of the type's action points, where the service is worked.
void copyServicePoints(const char* type, std::vector<kavrion::game::strategy::ActionPoint>& out);
// Each point's cell = the object's cell + its shift.
void placeServicePoints(const kavrion::Point& cell,
                        std::vector<kavrion::game::strategy::ActionPoint>& points);

}  // namespace orvu
