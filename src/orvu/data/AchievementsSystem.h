#pragma once
// The game's achievements: 54 rows on the engine's polling achievements, each with
// its target and its checker from one table, the running totals every finished
// level adds to, and the block of both that the current user's profile stores.
// A row completes only when its pop-up can be shown; the checkers read the game
// through AchievementSources, which the program supplies.
#include <cstdint>

#include "kavrion/game/AchievementsSystem.h"

namespace orvu {

struct LevelStatistics;
struct UserProfile;

// The totals of the finished levels, saved after the rows' progress (72 bytes).
struct AchievementStatistics {
  static constexpr int32_t kNoBoosterLevels = 80;  // level indexes with a bit
  static constexpr int32_t kReservedBytes = 2;
  static constexpr int32_t kSavedSize = 72;

  int32_t totalScore = 0;
  int32_t placeBuildings = 0;
  int32_t arables = 0;
  int32_t quarries = 0;
  int32_t groves = 0;  // groves and oil groves
  int32_t marketDeals = 0;
  int32_t templesRepaired = 0;
  int32_t workersAtEnd = 0;
  int32_t ghostsBanished = 0;
  int32_t treesCut = 0;
  int32_t stoneDams = 0;
  int32_t lakesUsed = 0;
  int32_t chestsOpened = 0;
  int32_t bridgesRepaired = 0;
  int32_t repairs = 0;
  // Bit (i mod 8) of byte i / 8: level index i completed with no booster active.
  uint8_t noBoosterLevels[kNoBoosterLevels / 8] = {};
  uint8_t reserved[kReservedBytes] = {};  // kept as read

  bool isNoBoosterLevel(int32_t levelIndex) const;
  // Little-endian, kSavedSize bytes.
  void write(uint8_t* bytes) const;
  void read(const uint8_t* bytes);
};

// What the checkers read from the running game, and the pop-up that completes a
// row. The program implements it; without it no rule can be evaluated and nothing
// completes but through load.
class AchievementSources {
 public:
  enum Place : int32_t {
    kElsewhere = 0,  // a screen where no rule is evaluated
    kWorldMap = 1,
    kLevel = 2,
  };
  // The running level's states the timers follow.
  static constexpr int32_t kLevelWaiting = 1;  // waiting for the first order
  static constexpr int32_t kLevelPlaying = 2;

  virtual Place place() const = 0;
  virtual bool isDialogShown() const = 0;
  // The running level's state; 0 without a level.
  virtual int32_t levelState() const = 0;
  // The running level's stock of a resource kind; 0 without a level.
  virtual int32_t levelStock(int32_t kind) const = 0;
  // True when the row's pop-up was shown now: none while the pop-up cooldown runs
  // or all pop-up slots are busy.
  virtual bool showPopup(int32_t row) = 0;
  // The current user's record; null while there is none.
  virtual const UserProfile* currentUser() const;

 protected:
  ~AchievementSources() = default;
};

class AchievementsSystem : public kavrion::game::AchievementsSystem {
 public:
  static constexpr int32_t kRowCount = 54;
  static constexpr int32_t kStatisticsSize = AchievementStatistics::kSavedSize;
  // The bytes save writes: the rows' progress, then the statistics.
  static constexpr int32_t kBlockBytes = 4 * kRowCount + kStatisticsSize;
  // The player status counts the leading completed rows among these.
  static constexpr int32_t kStatusRows = 10;

  AchievementsSystem() { reset(); }

  // Not owned; null leaves every rule unevaluated.
  void setSources(AchievementSources* sources) { sources_ = sources; }
  AchievementSources* getSources() const { return sources_; }

  // 54 rows: kept progress and changed flags, the status, target and checker of
  // the table. The statistics and timers are untouched.
  void reset();
  // The rows polled, then the timers.
  void update(float dt) override;
  // True when the row's pop-up was shown.
  bool onCompleted(uint32_t index) override;
  // Statistics were added or a row's progress rose since the last save.
  bool isDirty() const;
  // Writes kBlockBytes little-endian bytes; clears the changed state.
  void save(uint8_t* block);
  // The user's state from kBlockBytes bytes: rows whose progress reached their
  // target are completed at once, without a pop-up; the timers and the replay
  // tracking start over; unchanged afterwards.
  void load(const uint8_t* block);
  // A finished level's counters added (those above 0), the replay tracked, and
  // without a booster its bit of noBoosterLevels set (indexes 0 to 79 only).
  void addLevelStatistics(int32_t levelIndex, const LevelStatistics& result);
  // The number of leading completed rows among rows 0 to 9 (0 to 10).
  int32_t statusLevel() const;
  // The total score at which the next score row completes: the targets of rows 1
  // to the status added (0 for status 0).
  int32_t nextStatusScore() const;

  AchievementStatistics statistics;
  // Run time only, not saved.
  float waitTimer = 0.0f;  // seconds waiting for the first order with no dialog
  float playTimer = 0.0f;  // seconds playing since the last load
  int32_t lastLevelIndex = -1;
  int32_t lastScore = 0;
  int32_t previousScore = 0;

 private:
  void updateTimers(float dt);

  AchievementSources* sources_ = nullptr;
  bool dirty_ = false;
};

}  // namespace orvu
