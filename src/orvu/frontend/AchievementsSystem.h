#pragma once
// The achievement rows of the current user: each row's progress and the shared
// statistics block, written into and read from the user's profile block.
#include <cstdint>

namespace orvu {

struct LevelStatistics;

class AchievementsSystem {
 public:
  static constexpr int32_t kRowCount = 54;
  static constexpr int32_t kStatisticsSize = 72;
  // The bytes save writes: the rows' progress, then the statistics.
  static constexpr int32_t kBlockBytes = 4 * kRowCount + kStatisticsSize;

  AchievementsSystem() { reset(); }
  virtual ~AchievementsSystem() = default;

  // Every row back to no progress; changed.
  void reset();
  virtual void update(float dt);
  bool isDirty() const { return dirty_; }
  // Writes kBlockBytes little-endian bytes into block; clears the changed state.
  void save(uint8_t* block);
  // Reads kBlockBytes bytes from block; unchanged afterwards.
  void load(const uint8_t* block);
  void addLevelStatistics(int32_t levelIndex, const LevelStatistics& statistics);

  int32_t progress[kRowCount];
  uint8_t statistics[kStatisticsSize];

 private:
  bool dirty_ = false;
};

}  // namespace orvu
