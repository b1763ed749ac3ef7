#pragma once
// The building tables of orvu::GameData: building types with their picture states
// and collider mask, the per-grade gameplay numbers and costs, and the places
// where workers stand. Rows are read once from "buildings.xml" and stay put.
#include <cstdint>
#include <vector>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "orvu/data/ObjectTypes.h"

namespace orvu {

struct BuildingFrame {
  ObjectFrame frame;
  float value = 0.0f;      // the state value at which the frame applies
  bool destroyed = false;  // a frame of the wrecked building
  int32_t substate = 0;    // frame set; constructions pass their substate for it
};

class BuildingType {
 public:
  // The largest state value of the intact frames (all substates), truncated
  // toward zero; 0 when there is no intact frame.
  int32_t maxStateValue() const;

  // The frame for a state value among the frames of the given destroyed flag and
  // substate. The picture switches to the next state three quarters of the way
  // and blends in over the last quarter: frameIndex gets the frame to show and
  // blend (0..1) how far it has blended in. Returns the lower frame's index (0
  // when no frame is at or below the value); -1, and -1 in frameIndex, for a type
  // without frames. Either out pointer may be null.
  int32_t findStateFrame(float value, bool destroyed, int32_t substate, int32_t* frameIndex,
                         float* blend) const;
  // During a repair: the wrecked frames at value + progress while progress is
  // below 0.6, then the intact frames at value + progress - 1.
  int32_t findRepairFrame(float value, int32_t substate, float progress, int32_t* frameIndex,
                          float* blend) const;

  // Null for an index outside the frames.
  const BuildingFrame* frameAt(int32_t index) const;

  bool hasColliderMask() const { return !colliderMask.empty(); }
  // Bit width x y + x of the footprint; false outside the mask or without one.
  bool colliderBit(uint32_t bit) const;

  ObjectTypeDescriptor descriptor;
  bool canBeConstructed = false;
  bool canBeCrashed = false;
  std::vector<BuildingFrame> frames;
  std::vector<bool> colliderMask;  // width x height bits, or empty
};

// What a building of one grade needs, offers and yields.
struct BuildingGameplay {
  static constexpr uint32_t kDropCount = 6;

  uint32_t lives = 0;
  uint32_t repairSpeed = 0;  // life points per second
  float startRepairTimeout = 0.0f;
  kavrion::game::strategy::ActionCost build;
  kavrion::game::strategy::ActionCost repair;
  kavrion::game::strategy::ActionCost upgrade;  // the next grade's build cost
  kavrion::game::strategy::ActionCost destroy;
  kavrion::game::strategy::ActionCost defaultCost;
  kavrion::game::strategy::ActionCost stopFire;
  // Production and trade; the ones a file does not give keep the default cost.
  kavrion::game::strategy::ActionCost drops[kDropCount];
};

struct BuildingGrade {
  TypeName name;  // the building type's
  uint32_t grade = 0;
  BuildingGameplay gameplay;
};

struct BuildingActionPoints {
  TypeName name;
  std::vector<kavrion::game::strategy::ActionPoint> points;
};

}  // namespace orvu
