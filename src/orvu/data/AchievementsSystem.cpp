// orvu::AchievementsSystem: reset, the dirty flag, the profile block and a level's statistics.
#include "orvu/data/AchievementsSystem.h"

#include <cstring>
#include <iterator>

#include "orvu/data/LevelStatistics.h"

namespace orvu {
namespace {

// The statistics block's counters in its order, 4 bytes each from offset 0; the
// levels played without a booster follow as bits.
constexpr int32_t LevelStatistics::*kBlockCounters[] = {
    &LevelStatistics::totalScore,      &LevelStatistics::placeBuildings,
    &LevelStatistics::arables,         &LevelStatistics::quarries,
    &LevelStatistics::groves,          &LevelStatistics::marketDeals,
    &LevelStatistics::templesRepaired, &LevelStatistics::workersAtEnd,
    &LevelStatistics::ghostsBanished,  &LevelStatistics::treesCut,
    &LevelStatistics::stoneDams,       &LevelStatistics::lakesUsed,
    &LevelStatistics::chestsOpened,    &LevelStatistics::bridgesRepaired,
    &LevelStatistics::repairs,
};
constexpr int32_t kNoBoosterLevelsOffset = 60;
constexpr int32_t kNoBoosterLevels = 80;  // level indexes with a bit
constexpr int32_t kReservedBytes = 2;     // written back as read
static_assert(4 * int32_t(std::size(kBlockCounters)) == kNoBoosterLevelsOffset);
static_assert(kNoBoosterLevelsOffset + kNoBoosterLevels / 8 + kReservedBytes ==
              AchievementsSystem::kStatisticsSize);

uint32_t readLittleEndian(const uint8_t* bytes) {
  uint32_t value = 0;
  for (int32_t b = 0; b < 4; ++b) value |= uint32_t{bytes[b]} << (8 * b);
  return value;
}

void writeLittleEndian(uint8_t* bytes, uint32_t value) {
  for (int32_t b = 0; b < 4; ++b) bytes[b] = static_cast<uint8_t>(value >> (8 * b));
}

}  // namespace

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
    writeLittleEndian(block + 4 * i, static_cast<uint32_t>(row.value));
    row.changed = false;
  }
  std::memcpy(block + 4 * kRowCount, statistics, kStatisticsSize);
  rebuilt_ = false;
}

void AchievementsSystem::load(const uint8_t* block) {
  for (int32_t i = 0; i < kRowCount; ++i) {
    Achievement& row = achievements[static_cast<size_t>(i)];
    row.value = static_cast<int32_t>(readLittleEndian(block + 4 * i));
    row.changed = false;
  }
  std::memcpy(statistics, block + 4 * kRowCount, kStatisticsSize);
  rebuilt_ = false;
}

void AchievementsSystem::addLevelStatistics(int32_t levelIndex, const LevelStatistics& result) {
  for (size_t i = 0; i < std::size(kBlockCounters); ++i) {
    const int32_t amount = result.*kBlockCounters[i];
    if (amount <= 0) continue;
    uint8_t* counter = statistics + 4 * i;
    // Totals wrap as the saved unsigned bytes do, never as undefined overflow.
    writeLittleEndian(counter, readLittleEndian(counter) + static_cast<uint32_t>(amount));
  }
  if (!result.boosterUsed && levelIndex >= 0 && levelIndex < kNoBoosterLevels) {
    statistics[kNoBoosterLevelsOffset + levelIndex / 8] |=
        static_cast<uint8_t>(1u << (levelIndex % 8));
  }
  // The block changed: the next save writes it as after a rebuild.
  rebuilt_ = true;
}

}  // namespace orvu
