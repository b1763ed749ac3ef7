#pragma once
// The game's achievements: 54 rows on the engine's polling achievements, with the
// shared statistics block, written into and read from the current user's profile.
#include <cstdint>

#include "kavrion/game/AchievementsSystem.h"

namespace orvu {

struct LevelStatistics;

class AchievementsSystem : public kavrion::game::AchievementsSystem {
 public:
  static constexpr int32_t kRowCount = 54;
  static constexpr int32_t kStatisticsSize = 72;
  // The bytes save writes: the rows' values, then the statistics.
  static constexpr int32_t kBlockBytes = 4 * kRowCount + kStatisticsSize;

  AchievementsSystem() { reset(); }

  // The 54 rows rebuilt without progress; changed.
  void reset();
  // A row's value rose or the rows were rebuilt since the last save or load.
  bool isDirty() const;
  // Writes kBlockBytes little-endian bytes into block; clears the changed state.
  void save(uint8_t* block);
  // Reads kBlockBytes bytes from block; unchanged afterwards.
  void load(const uint8_t* block);
  void addLevelStatistics(int32_t levelIndex, const LevelStatistics& statistics);

  uint8_t statistics[kStatisticsSize] = {};

 private:
  bool rebuilt_ = false;
};

}  // namespace orvu
