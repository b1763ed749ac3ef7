#pragma once
// The polling engine of achievements: a list of entries, each with a target and a
// checker function that reports the current value. Every update asks the
// checkers, keeps the best value, lets a subclass accept a completion and reports
// risen progress of the visible entries. Values never fall through polling.
#include <cstdint>
#include <vector>

namespace kavrion::filesystem {
class File;
}

namespace kavrion::game {

class AchievementsSystem {
 public:
  enum State : int32_t {
    kHidden = 0,
    kActive = 1,
    kCompleted = 2,
  };

  // The current value of an achievement, from its user data and stored value and
  // target.
  using Checker = int32_t (*)(int32_t userData, int32_t value, int32_t target);

  struct Achievement {
    void init(int32_t userData, bool hidden, int32_t target, Checker checker);
    // value / target clamped to [0, 1]; 0 for target 0.
    float getProgress() const;
    // Asks the checker (not when completed or without one), keeps a higher value
    // and says whether the target is reached.
    bool poll();
    // The value as 4 bytes; clears changed.
    bool save(filesystem::File& out);
    // Reads the value back, polls a not completed entry once and completes it
    // when the target is reached; clears changed.
    bool load(filesystem::File& in);
    static constexpr uint32_t savedSize() { return 4; }

    int32_t state = kActive;
    int32_t value = 0;     // best value reported so far
    int32_t userData = 0;  // passed to the checker
    int32_t target = 0;
    Checker checker = nullptr;
    bool changed = false;  // value rose since the last save
  };

  AchievementsSystem() = default;
  virtual ~AchievementsSystem() = default;
  AchievementsSystem(const AchievementsSystem&) = delete;
  AchievementsSystem& operator=(const AchievementsSystem&) = delete;

  // Polls every entry not completed in order (see the class comment).
  virtual void update(float dt);
  // An entry reached its target; true completes it, false keeps it active (it is
  // offered again on the next update).
  virtual bool onCompleted(uint32_t index);
  // A visible entry's progress rose to the fraction.
  virtual void onProgress(uint32_t index, float progress);

  std::vector<Achievement> achievements;
};

}  // namespace kavrion::game
