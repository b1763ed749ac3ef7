// orvu::BuildingType: frame searches by state value and the collider mask.
#include "orvu/data/BuildingType.h"

namespace orvu {
namespace {

// These two bounds stand for "nothing found yet" and must lie outside every real state value,
// because the searches replace them by comparison.
constexpr float kNoValueBelow = -1e30f;
constexpr float kNoValueAbove = 1e30f;
constexpr float kValueSlack = 0.01f;  // state values are compared this loosely
constexpr float kSwitchPoint = 0.75f;
constexpr float kRepairSwitch = 0.6f;

}  // namespace

int32_t BuildingType::maxStateValue() const {
  float best = kNoValueBelow;
  // The flag keeps the starting bound from being converted to an integer, which would be out of
  // range, when there is no intact frame.
  bool found = false;
  for (const BuildingFrame& frame : frames) {
    if (frame.destroyed) continue;
    if (frame.value > best) best = frame.value;
    found = true;
  }
  return found ? static_cast<int32_t>(best) : 0;
}

int32_t BuildingType::findStateFrame(float value, bool destroyed, int32_t substate,
                                     int32_t* frameIndex, float* blend) const {
  if (frames.empty()) {
    if (frameIndex) *frameIndex = -1;
    if (blend) *blend = 0.0f;
    return -1;
  }
  // Both indexes start at 0, so a search that matches nothing shows and returns frame 0, whichever
  // set that frame belongs to.
  int32_t lower = 0;
  int32_t upper = 0;
  float lowerValue = kNoValueBelow;
  float upperValue = kNoValueAbove;
  bool haveUpper = false;
  for (uint32_t i = 0; i < frames.size(); ++i) {
    const BuildingFrame& frame = frames[i];
    if (frame.destroyed != destroyed || frame.substate != substate) continue;
    // Strict comparisons: on equal values the first frame of the list wins.
    if (frame.value <= value + kValueSlack && frame.value > lowerValue) {
      lowerValue = frame.value;
      lower = static_cast<int32_t>(i);
    }
    if (frame.value > value - kValueSlack && frame.value < upperValue) {
      upperValue = frame.value;
      upper = static_cast<int32_t>(i);
      haveUpper = true;
    }
  }
  // Between frames at 1 and 2 the switch is at 1.75. A value of 1.5 shows the lower frame with
  // blend 0; 1.9 shows the upper one with blend 0.15 / 0.25 = 0.6.
  float switchValue = lowerValue + kSwitchPoint * (upperValue - lowerValue);
  // Past the last frame there is no upper one, so the last frame stays on show.
  bool showLower = value < switchValue || !haveUpper;
  int32_t shown = showLower ? lower : upper;
  float shownValue = showLower ? lowerValue : upperValue;
  float amount = 0.0f;
  // A value within the slack of a frame makes it both lower and upper. The test then leaves the
  // blend at 0 and avoids dividing by zero.
  if (shownValue != lowerValue) {
    amount = (value - switchValue) / (upperValue - switchValue);
    amount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
  }
  if (frameIndex) *frameIndex = shown;
  if (blend) *blend = amount;
  return lower;
}

int32_t BuildingType::findRepairFrame(float value, int32_t substate, float progress,
                                      int32_t* frameIndex, float* blend) const {
  // With value 1, progress 0.5 looks up the wrecked frames at 1.5, while progress 0.8 looks up the
  // intact ones at 0.8. Progress 1 ends exactly on the intact frame for value.
  if (progress < kRepairSwitch) {
    return findStateFrame(value + progress, true, substate, frameIndex, blend);
  }
  return findStateFrame(value + progress - 1.0f, false, substate, frameIndex, blend);
}

const BuildingFrame* BuildingType::frameAt(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= frames.size()) return nullptr;
  return &frames[static_cast<uint32_t>(index)];
}

bool BuildingType::colliderBit(uint32_t bit) const {
  // The size test must come first because the vector's index operator does no checking; an empty
  // mask fails it for every bit.
  return bit < colliderMask.size() && colliderMask[bit];
}

}  // namespace orvu
