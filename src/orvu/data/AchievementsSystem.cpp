// orvu::AchievementsSystem: reset, the dirty flag, the profile block and a level's statistics.
#include "orvu/data/AchievementsSystem.h"

#include <cstring>

namespace orvu {

void AchievementsSystem::reset() {
  achievements.assign(kRowCount, Achievement());
  std::memset(statistics, 0, sizeof statistics);
  rebuilt_ = true;
}

bool AchievementsSystem::isDirty() const {
  if (rebuilt_) return true;
  for (const Achievement& row : achievements) {
    if (row.changed) return true;
  }
  return false;
}

void AchievementsSystem::save(uint8_t* block) {
  for (int32_t i = 0; i < kRowCount; ++i) {
    Achievement& row = achievements[static_cast<size_t>(i)];
    auto value = static_cast<uint32_t>(row.value);
    for (int32_t b = 0; b < 4; ++b) block[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
    row.changed = false;
  }
  std::memcpy(block + 4 * kRowCount, statistics, kStatisticsSize);
  rebuilt_ = false;
}

void AchievementsSystem::load(const uint8_t* block) {
  for (int32_t i = 0; i < kRowCount; ++i) {
    uint32_t value = 0;
    for (int32_t b = 0; b < 4; ++b) value |= uint32_t{block[4 * i + b]} << (8 * b);
    Achievement& row = achievements[static_cast<size_t>(i)];
    row.value = static_cast<int32_t>(value);
    row.changed = false;
  }
  std::memcpy(statistics, block + 4 * kRowCount, kStatisticsSize);
  rebuilt_ = false;
}

void AchievementsSystem::addLevelStatistics(int32_t /*levelIndex*/,
                                            const LevelStatistics& /*statistics*/) {}

}  // namespace orvu
