/*
 * Turns the rows' progress and the statistics bytes into one block for the profile and back. save
 * and load mirror each other: four bytes a row, low byte first, then the statistics as they are,
 * so a change to one needs the same in the other. Both clear the dirty state that reset sets;
 * writing to progress directly does not set it.
 */
#include "orvu/frontend/AchievementsSystem.h"

#include <cstring>

namespace orvu {

void AchievementsSystem::reset() {
  std::memset(progress, 0, sizeof progress);
  std::memset(statistics, 0, sizeof statistics);
  dirty_ = true;
}

void AchievementsSystem::update(float /*dt*/) {}

void AchievementsSystem::save(uint8_t* block) {
  for (int32_t i = 0; i < kRowCount; ++i) {
    auto value = static_cast<uint32_t>(progress[i]);
    for (int32_t b = 0; b < 4; ++b) block[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
  }
  std::memcpy(block + 4 * kRowCount, statistics, kStatisticsSize);
  dirty_ = false;
}

void AchievementsSystem::load(const uint8_t* block) {
  for (int32_t i = 0; i < kRowCount; ++i) {
    uint32_t value = 0;
    for (int32_t b = 0; b < 4; ++b) value |= uint32_t{block[4 * i + b]} << (8 * b);
    progress[i] = static_cast<int32_t>(value);
  }
  std::memcpy(statistics, block + 4 * kRowCount, kStatisticsSize);
  dirty_ = false;
}

void AchievementsSystem::addLevelStatistics(int32_t /*levelIndex*/,
                                            const LevelStatistics& /*statistics*/) {}

}  // namespace orvu
