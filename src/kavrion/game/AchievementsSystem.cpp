// AchievementsSystem: polling, completion and saving of achievement entries.
#include "kavrion/game/AchievementsSystem.h"

#include "kavrion/filesystem/File.h"

namespace kavrion::game {

// Tracks each entry's best value against its target, using the checker to raise it. update walks
// the list and passes completions and visible progress to the virtual hooks, while poll applies
// the same raising rule to one entry and leaves its state alone. load restores a value into an
// entry that init has already given its target and checker.
void AchievementsSystem::Achievement::init(int32_t data, bool hidden, int32_t newTarget,
                                           Checker newChecker) {
  state = hidden ? kHidden : kActive;
  userData = data;
  target = newTarget;
  checker = newChecker;
}

float AchievementsSystem::Achievement::getProgress() const {
  if (target == 0) return 0.0f;
  float p = static_cast<float>(value) / static_cast<float>(target);
  // Negative quotients end here too, so the result stays within 0 and 1.
  if (!(p > 0.0f)) return 0.0f;
  return p < 1.0f ? p : 1.0f;
}

bool AchievementsSystem::Achievement::poll() {
  if (state == kCompleted || !checker) return false;
  int32_t v = checker(userData, value, target);
  if (v > value) {
    value = v;
    changed = true;
  }
  return value >= target;
}

bool AchievementsSystem::Achievement::save(filesystem::File& out) {
  changed = false;
  return out.write(&value, sizeof value);
}

bool AchievementsSystem::Achievement::load(filesystem::File& in) {
  changed = false;
  int32_t stored = 0;
  // A failed read keeps the old value, though changed is already cleared.
  if (!in.read(&stored, sizeof stored)) return false;
  value = stored;
  if (state != kCompleted && checker) {
    int32_t v = checker(userData, value, target);
    if (v > value) value = v;
    // Completes directly, without calling onCompleted, so loading does not announce it again.
    if (value >= target) state = kCompleted;
  }
  return true;
}

void AchievementsSystem::update(float /*dt*/) {
  for (uint32_t i = 0; i < achievements.size(); ++i) {
    Achievement& a = achievements[i];
    if (a.state == kCompleted) continue;
    float before = a.getProgress();
    if (a.checker) {
      int32_t v = a.checker(a.userData, a.value, a.target);
      if (v > a.value) {
        a.value = v;
        a.changed = true;
      }
      if (a.value >= a.target) {
        // Indexes the list afresh because an override of onCompleted could grow it and leave the
        // reference a dangling.
        if (onCompleted(i)) achievements[i].state = kCompleted;
        continue;
      }
    }
    float after = a.getProgress();
    // With target 10, a rise from 3 to 5 reports 0.5; hidden entries stay silent but can still
    // complete above.
    if (after > before && a.state != kHidden) onProgress(i, after);
  }
}

bool AchievementsSystem::onCompleted(uint32_t /*index*/) { return true; }

void AchievementsSystem::onProgress(uint32_t /*index*/, float /*progress*/) {}

}  // namespace kavrion::game
