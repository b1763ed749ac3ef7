// orvu::AchievementsSystem: the rows' table and checkers, the timers, the saved
// block and a finished level's statistics.
#include "orvu/data/AchievementsSystem.h"

#include <iterator>

#include "orvu/data/LevelStatistics.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/data/UserProfile.h"

namespace orvu {
namespace {

using Counter = int32_t AchievementStatistics::*;
using Checker = kavrion::game::AchievementsSystem::Checker;

// The statistics' counters in their saved order, 4 bytes each from offset 0, and
// the result record's matching fields.
struct CounterField {
  Counter counter;
  int32_t LevelStatistics::*result;
};
// An entry's position is its place in the saved block, so reordering or inserting entries would
// misread existing profiles. For example, ghostsBanished is entry 8 and occupies bytes 32 to 35.
constexpr CounterField kCounters[] = {
    {&AchievementStatistics::totalScore, &LevelStatistics::totalScore},
    {&AchievementStatistics::placeBuildings, &LevelStatistics::placeBuildings},
    {&AchievementStatistics::arables, &LevelStatistics::arables},
    {&AchievementStatistics::quarries, &LevelStatistics::quarries},
    {&AchievementStatistics::groves, &LevelStatistics::groves},
    {&AchievementStatistics::marketDeals, &LevelStatistics::marketDeals},
    {&AchievementStatistics::templesRepaired, &LevelStatistics::templesRepaired},
    {&AchievementStatistics::workersAtEnd, &LevelStatistics::workersAtEnd},
    {&AchievementStatistics::ghostsBanished, &LevelStatistics::ghostsBanished},
    {&AchievementStatistics::treesCut, &LevelStatistics::treesCut},
    {&AchievementStatistics::stoneDams, &LevelStatistics::stoneDams},
    {&AchievementStatistics::lakesUsed, &LevelStatistics::lakesUsed},
    {&AchievementStatistics::chestsOpened, &LevelStatistics::chestsOpened},
    {&AchievementStatistics::bridgesRepaired, &LevelStatistics::bridgesRepaired},
    {&AchievementStatistics::repairs, &LevelStatistics::repairs},
};
// The 15 counters end at byte 60, the 80 level bits take 10 bytes up to 70, and the 2 reserved
// bytes bring the size to 72. The assertion below stops the build when a counter is added without
// adjusting the saved size.
constexpr int32_t kNoBoosterOffset = 4 * static_cast<int32_t>(std::size(kCounters));
constexpr int32_t kReservedOffset = kNoBoosterOffset + AchievementStatistics::kNoBoosterLevels / 8;
static_assert(kReservedOffset + AchievementStatistics::kReservedBytes ==
              AchievementStatistics::kSavedSize);

uint32_t readLittleEndian(const uint8_t* bytes) {
  uint32_t value = 0;
  // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more cannot run
  // into a sign bit. Working byte by byte also makes the result independent of the machine's byte
  // order and of alignment. Bytes 10 27 00 00 (hex) read as 10000.
  for (int32_t b = 0; b < 4; ++b) value |= uint32_t{bytes[b]} << (8 * b);
  return value;
}

void writeLittleEndian(uint8_t* bytes, uint32_t value) {
  for (int32_t b = 0; b < 4; ++b) bytes[b] = static_cast<uint8_t>(value >> (8 * b));
}

// The system whose rows are being polled: the checkers are plain functions of
// (row, progress, target), as the engine calls them.
const AchievementsSystem* g_polling = nullptr;

// A scope guard that makes one system the polled one and puts the earlier one back at the end, so
// nested polling leaves the outer one intact. It cannot be copied because a second destructor
// would restore the pointer at the wrong time.
class Polling {
 public:
  explicit Polling(const AchievementsSystem& system) : previous_(g_polling) { g_polling = &system; }
  ~Polling() { g_polling = previous_; }
  Polling(const Polling&) = delete;
  Polling& operator=(const Polling&) = delete;

 private:
  const AchievementsSystem* previous_;
};

AchievementSources* sources() { return g_polling ? g_polling->getSources() : nullptr; }

// With no polled system or no sources this gives kElsewhere. Any checker that first tests for the
// map or the level may therefore use g_polling and sources() afterwards without a null check.
AchievementSources::Place place() {
  AchievementSources* game = sources();
  return game ? game->place() : AchievementSources::kElsewhere;
}

// The raw value clamped between the stored progress and the target.
int32_t clampProgress(int64_t raw, int32_t progress, int32_t target) {
  // The lower bound is tested first, so stored progress never falls, even if it already exceeds
  // the target. With progress 40 and target 100, a raw 25 gives 40 and a raw 130 gives 100. The
  // raw value is 64 bits wide so that subtracting tier targets cannot overflow before the clamp.
  if (raw < progress) return progress;
  if (raw > target) return target;
  return static_cast<int32_t>(raw);
}

// What a row's checker reads besides its target.
enum class Timer : int32_t { kPlay, kWait };
enum class Special : int32_t { kNone, kNoBoosterLevels, kReplayed, kArtefacts };

// One flat record for every kind of row: a checker reads only the fields its own kind sets, and
// the rest keep their defaults. The builder functions below fill the matching fields, which keeps
// the checker and its data consistent.
struct Row {
  Checker checker;
  int32_t target;
  bool hidden = false;
  // Level grades: levels first to last with at least grade.
  int32_t first = 0, last = 0, grade = 0;
  // Statistic: the counter; a tier row subtracts the targets of its group's
  // earlier rows, from groupStart.
  Counter counter = nullptr;
  // A value of -1 means the row measures the whole counter, with nothing subtracted.
  int32_t groupStart = -1;
  int32_t stockKind = 0;
  Timer timer = Timer::kPlay;
  Special special = Special::kNone;
};

int32_t levelGrades(int32_t row, int32_t progress, int32_t target);
int32_t totalScore(int32_t row, int32_t progress, int32_t target);
int32_t statistic(int32_t row, int32_t progress, int32_t target);
int32_t levelStock(int32_t row, int32_t progress, int32_t target);
int32_t levelTimer(int32_t row, int32_t progress, int32_t target);
int32_t rowsDone(int32_t row, int32_t progress, int32_t target);

constexpr int32_t kFirstScoreRow = 1;
constexpr int32_t kGood = 2;     // the level's grade for completed
constexpr int32_t kPerfect = 5;  // completed within the gold time

constexpr Row grades(int32_t first, int32_t last, int32_t grade, int32_t target, bool hidden = false) {
  Row r{levelGrades, target};
  r.first = first;
  r.last = last;
  r.grade = grade;
  r.hidden = hidden;
  return r;
}
constexpr Row score(int32_t target) { return Row{totalScore, target}; }
constexpr Row counter(Counter field, int32_t target, int32_t groupStart = -1) {
  Row r{statistic, target};
  r.counter = field;
  r.groupStart = groupStart;
  return r;
}
// Special rows share the statistic checker but leave counter null, so what must be something other
// than kNone.
constexpr Row special(Special what, int32_t target, bool hidden) {
  Row r{statistic, target};
  r.special = what;
  r.hidden = hidden;
  return r;
}
constexpr Row stock(int32_t kind, int32_t target) {
  Row r{levelStock, target};
  r.stockKind = kind;
  return r;
}
constexpr Row timer(Timer which, int32_t target) {
  Row r{levelTimer, target};
  r.timer = which;
  r.hidden = true;
  return r;
}
constexpr Row allRowsDone(int32_t target) { return Row{rowsDone, target}; }

// Resource kinds of the stock rows.
constexpr int32_t kFood = 0, kWood = 1, kRocks = 2, kOil = 4, kMana = 5;
constexpr bool kHidden = true;
using S = AchievementStatistics;

// A row's index is its identity: it fixes the row's place in the saved block, the number given to
// the pop-up and the lookup in rowOf. Moving a row also breaks the group starts 27, 30, 33 and 36,
// the hidden range 42 to 46 and the score rows 1 to 9, all of which are written as plain numbers.
constexpr Row kRows[AchievementsSystem::kRowCount] = {
    grades(0, 0, 1, 1),  // the first map visit after the first level
    score(30000), score(30000), score(40000), score(100000), score(200000),
    score(200000), score(200000), score(200000), score(250000),
    grades(0, 9, kGood, 10), grades(10, 19, kGood, 10), grades(20, 29, kGood, 10),
    grades(30, 39, kGood, 10), grades(0, 39, kGood, 40),
    counter(&S::placeBuildings, 300),
    stock(kFood, 10000), stock(kRocks, 5000), stock(kOil, 3000), stock(kMana, 5000),
    stock(kWood, 5000),
    counter(&S::arables, 100), counter(&S::quarries, 100), counter(&S::groves, 100),
    counter(&S::marketDeals, 100), counter(&S::templesRepaired, 20),
    counter(&S::workersAtEnd, 400),
    counter(&S::ghostsBanished, 250, 27), counter(&S::ghostsBanished, 250, 27),
    counter(&S::ghostsBanished, 250, 27),
    counter(&S::treesCut, 100, 30), counter(&S::treesCut, 100, 30),
    counter(&S::treesCut, 200, 30),
    counter(&S::stoneDams, 50, 33), counter(&S::stoneDams, 150, 33),
    counter(&S::stoneDams, 300, 33),
    counter(&S::lakesUsed, 50, 36), counter(&S::lakesUsed, 100, 36),
    counter(&S::lakesUsed, 200, 36),
    counter(&S::chestsOpened, 50), counter(&S::bridgesRepaired, 50), counter(&S::repairs, 100),
    timer(Timer::kPlay, 3600),  // an hour
    special(Special::kNoBoosterLevels, 72, kHidden),
    timer(Timer::kWait, 30),
    special(Special::kReplayed, 1, kHidden),
    grades(41, 78, kGood, 38, kHidden),
    grades(0, 9, kPerfect, 10), grades(10, 19, kPerfect, 10), grades(20, 29, kPerfect, 10),
    grades(30, 39, kPerfect, 10), grades(0, 39, kPerfect, 40),
    special(Special::kArtefacts, UserProfile::kArtefactCount, false),
    allRowsDone(48),
};

// The level numbers (index + 1) row 43 does not count.
constexpr int32_t kBoosterRowSkips[] = {11, 27, 39, 41, 47, 76, 78, 80};
// Rows 53 counts: every row that is not hidden but itself.
constexpr int32_t kFirstHiddenRow = 42, kAfterHiddenRows = 47, kRowsDoneRow = 53;

const Row& rowOf(int32_t row) { return kRows[row]; }

// The targets of rows from..to-1 added.
int64_t targetsBetween(int32_t from, int32_t to) {
  // The upper end is excluded, so equal bounds give 0 and a row can pass its own index to get only
  // the rows before it.
  int64_t sum = 0;
  for (int32_t i = from; i < to; ++i) sum += kRows[i].target;
  return sum;
}

// Counts the levels in the row's range that reach its grade. The place test has to come first,
// because it is what guarantees that game is not null in the lines after it.
int32_t levelGrades(int32_t row, int32_t progress, int32_t target) {
  AchievementSources* game = sources();
  if (place() != AchievementSources::kWorldMap) return progress;
  // The map's tutorial waits for row 0 while its dialog shows.
  if (row == 0 && game->isDialogShown()) return progress;
  const UserProfile* user = game->currentUser();
  if (!user) return progress;
  const Row& r = rowOf(row);
  int32_t count = 0;
  // The second bound keeps the index inside the user's grade array whatever range the table gives.
  for (int32_t level = r.first; level <= r.last && level < UserProfile::kGradeCount; ++level) {
    count += user->grade[level] >= r.grade ? 1 : 0;
  }
  return clampProgress(count, progress, target);
}

int32_t totalScore(int32_t row, int32_t progress, int32_t target) {
  if (place() != AchievementSources::kWorldMap) return progress;
  // Score rows are consecutive slices of one running total. Row 3 subtracts the 60000 of rows 1
  // and 2, so a total of 85000 shows 25000 of its 40000, and it completes at 100000. Below 60000
  // the difference is negative and the clamp keeps the stored progress.
  return clampProgress(int64_t{g_polling->statistics.totalScore} - targetsBetween(kFirstScoreRow, row),
                       progress, target);
}

// Gives the unclamped value of a special row. The caller must have checked the place already,
// since g_polling and sources() are used here unchecked. Returning progress means that nothing
// changes.
int32_t specialValue(Special what, int32_t progress, int32_t target) {
  const AchievementsSystem& system = *g_polling;
  switch (what) {
    case Special::kNoBoosterLevels: {
      int32_t count = 0;
      for (int32_t level = 0; level < AchievementStatistics::kNoBoosterLevels; ++level) {
        bool skipped = false;
        // The skip list holds level numbers, which are one above the index: entry 11 excludes
        // index 10. The 8 skipped levels leave 72 of 80, exactly the row's target, so every
        // remaining level needs its bit.
        for (int32_t number : kBoosterRowSkips) skipped = skipped || number == level + 1;
        count += !skipped && system.statistics.isNoBoosterLevel(level) ? 1 : 0;
      }
      return count;
    }
    case Special::kReplayed:
      // A replay is a second result in a row on the same level that beats a previous score above
      // 0. It returns the whole target, so the row goes from nothing to complete in one step.
      return system.lastLevelIndex != -1 && system.previousScore > 0 &&
                     system.lastScore > system.previousScore
                 ? target
                 : progress;
    case Special::kArtefacts: {
      const UserProfile* user = sources()->currentUser();
      return user ? user->artefactCount() : progress;
    }
    case Special::kNone:
      break;
  }
  return progress;
}

int32_t statistic(int32_t row, int32_t progress, int32_t target) {
  if (place() != AchievementSources::kWorldMap) return progress;
  const Row& r = rowOf(row);
  // This branch must come before the counter is read, because a special row's member pointer is
  // null.
  if (r.special != Special::kNone) {
    return clampProgress(specialValue(r.special, progress, target), progress, target);
  }
  int64_t raw = g_polling->statistics.*r.counter;
  // Tiers share one counter and each starts where the previous one ends. With 300 stone dams, row
  // 33 is at its 50, row 34 has 250 left and is clamped to its 150, and row 35 gets 300 - 200 =
  // 100 of 300.
  if (r.groupStart >= 0) raw -= targetsBetween(r.groupStart, row);
  return clampProgress(raw, progress, target);
}

int32_t levelStock(int32_t row, int32_t progress, int32_t target) {
  if (place() != AchievementSources::kLevel) return progress;
  // The clamp makes this a high-water mark: spending the resource afterwards does not lower the
  // stored progress.
  return clampProgress(sources()->levelStock(rowOf(row).stockKind), progress, target);
}

int32_t levelTimer(int32_t row, int32_t progress, int32_t target) {
  if (place() != AchievementSources::kLevel) return progress;
  // The play timer runs on across levels, while the wait timer covers only the current wait;
  // updateTimers decides when each is cleared.
  float seconds = rowOf(row).timer == Timer::kPlay ? g_polling->playTimer : g_polling->waitTimer;
  // Whole seconds; a timer past the int range only needs to stay past the target.
  int64_t whole = seconds >= 2.0e9f ? int64_t{2000000000} : static_cast<int64_t>(seconds);
  return clampProgress(whole, progress, target);
}

int32_t rowsDone(int32_t /*row*/, int32_t progress, int32_t target) {
  if (place() != AchievementSources::kWorldMap) return progress;
  int32_t count = 0;
  // Rows 0 to 52 without the five hidden rows 42 to 46 make 48, the row's target. The row must
  // leave itself out, since it cannot be completed before it is counted. Adding a visible row
  // means changing the target too.
  for (int32_t i = 0; i < kRowsDoneRow; ++i) {
    if (i >= kFirstHiddenRow && i < kAfterHiddenRows) continue;
    count += g_polling->achievements[static_cast<size_t>(i)].state == kavrion::game::AchievementsSystem::kCompleted ? 1 : 0;
  }
  return clampProgress(count, progress, target);
}

}  // namespace

const UserProfile* AchievementSources::currentUser() const {
  ProfileStore& users = profileStore();
  // An empty store gives null, so currentUser is asked for only when there is at least one user.
  return users.userCount() > 0 ? &users.currentUser() : nullptr;
}

bool AchievementStatistics::isNoBoosterLevel(int32_t levelIndex) const {
  if (levelIndex < 0 || levelIndex >= kNoBoosterLevels) return false;
  // Index 13 is bit 5 of byte 1. Indexes outside 0 to 79 were refused above, so the array is never
  // read past its end.
  return (noBoosterLevels[levelIndex / 8] >> (levelIndex % 8)) & 1u;
}

void AchievementStatistics::write(uint8_t* bytes) const {
  // The caller must provide kSavedSize bytes; nothing here checks the length. The read method
  // below walks the same table with the same offsets, so the two stay in step when the table
  // changes.
  for (size_t i = 0; i < std::size(kCounters); ++i) {
    writeLittleEndian(bytes + 4 * i, static_cast<uint32_t>(this->*kCounters[i].counter));
  }
  for (int32_t i = 0; i < kNoBoosterLevels / 8; ++i) bytes[kNoBoosterOffset + i] = noBoosterLevels[i];
  // The reserved bytes are written back as they were read, so a load followed by a save does not
  // alter them.
  for (int32_t i = 0; i < kReservedBytes; ++i) bytes[kReservedOffset + i] = reserved[i];
}

void AchievementStatistics::read(const uint8_t* bytes) {
  for (size_t i = 0; i < std::size(kCounters); ++i) {
    this->*kCounters[i].counter = static_cast<int32_t>(readLittleEndian(bytes + 4 * i));
  }
  for (int32_t i = 0; i < kNoBoosterLevels / 8; ++i) noBoosterLevels[i] = bytes[kNoBoosterOffset + i];
  for (int32_t i = 0; i < kReservedBytes; ++i) reserved[i] = bytes[kReservedOffset + i];
}

void AchievementsSystem::reset() {
  achievements.resize(kRowCount);
  for (int32_t i = 0; i < kRowCount; ++i) {
    const Row& r = kRows[i];
    // The index is passed along with the checker because the checkers find their table entry by
    // row number.
    achievements[static_cast<size_t>(i)].init(i, r.hidden, r.target, r.checker);
  }
}

void AchievementsSystem::update(float dt) {
  {
    // The guard covers only the base class's polling, which is when checkers run and need
    // g_polling. The timers advance after it, so checkers see the values the previous frame left.
    Polling polling(*this);
    kavrion::game::AchievementsSystem::update(dt);
  }
  updateTimers(dt);
}

void AchievementsSystem::updateTimers(float dt) {
  const AchievementSources::Place where = sources_ ? sources_->place() : AchievementSources::kElsewhere;
  // Leaving the level clears the wait but keeps the play time, which therefore adds up over
  // several levels until the next load.
  if (where != AchievementSources::kLevel) {
    waitTimer = 0.0f;
    return;
  }
  const int32_t state = sources_->levelState();
  if (state == AchievementSources::kLevelWaiting && !sources_->isDialogShown()) {
    waitTimer += dt;
  } else if (state == AchievementSources::kLevelPlaying) {
    playTimer += dt;
  } else {
    // This also catches waiting with a dialog open, so a dialog restarts the wait: the 30 seconds
    // must pass without interruption.
    waitTimer = 0.0f;
  }
}

bool AchievementsSystem::onCompleted(uint32_t index) {
  // Without sources no pop-up can be shown, so this answers false.
  return sources_ && sources_->showPopup(static_cast<int32_t>(index));
}

bool AchievementsSystem::isDirty() const {
  // Two kinds of change are tracked separately: dirty_ covers the statistics, while each row
  // carries its own changed flag, so the rows have to be scanned.
  if (dirty_) return true;
  for (const Achievement& row : achievements) {
    if (row.changed) return true;
  }
  return false;
}

// The block must hold kBlockBytes, 216 for the 54 rows and 72 for the statistics, 288 in all. The
// change marks are cleared as soon as the bytes are written, so from then on the caller's copy is
// the only sign that there was something to store.
void AchievementsSystem::save(uint8_t* block) {
  for (int32_t i = 0; i < kRowCount; ++i) {
    Achievement& row = achievements[static_cast<size_t>(i)];
    writeLittleEndian(block + 4 * i, static_cast<uint32_t>(row.value));
    row.changed = false;
  }
  statistics.write(block + 4 * kRowCount);
  dirty_ = false;
}

void AchievementsSystem::load(const uint8_t* block) {
  reset();
  // The run-time state first: a checker that could run would read it. Off the map
  // and the level none runs, so exactly the rows stored at their target complete.
  statistics.read(block + 4 * kRowCount);
  playTimer = waitTimer = 0.0f;
  lastLevelIndex = -1;
  lastScore = previousScore = 0;
  // The checkers called below look at g_polling, so the guard must be in place before the loop.
  Polling polling(*this);
  for (int32_t i = 0; i < kRowCount; ++i) {
    Achievement& row = achievements[static_cast<size_t>(i)];
    row.value = static_cast<int32_t>(readLittleEndian(block + 4 * i));
    if (row.state != kCompleted && row.checker) {
      // A checker never returns less than the value passed in, so even when it cannot evaluate its
      // rule, a row stored at its target still passes the test below. The state is set directly,
      // without onCompleted, so loading raises no pop-ups.
      const int32_t polled = row.checker(row.userData, row.value, row.target);
      if (polled > row.value) row.value = polled;
      if (row.value >= row.target) row.state = kCompleted;
    }
    // Values that came from the block are not changes, so a freshly loaded system does not report
    // itself as dirty.
    row.changed = false;
  }
  dirty_ = false;
}

void AchievementsSystem::addLevelStatistics(int32_t levelIndex, const LevelStatistics& result) {
  for (const CounterField& field : kCounters) {
    const int32_t amount = result.*field.result;
    // Zero and negative amounts are skipped, so a result never takes anything away from a total.
    if (amount <= 0) continue;
    // Totals wrap as the saved unsigned bytes do, never as undefined overflow.
    int32_t& total = statistics.*field.counter;
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(amount));
  }
  dirty_ = true;
  // Playing level 5 for 800 stores 800 as both scores, so a first result never counts as an
  // improvement. Playing it again for 950 moves 800 to previousScore and 950 to lastScore, which
  // satisfies the replay row at the next map poll. A result on another level in between starts the
  // tracking over.
  if (levelIndex == lastLevelIndex) {
    previousScore = lastScore;
  } else {
    lastLevelIndex = levelIndex;
    previousScore = result.totalScore;
  }
  lastScore = result.totalScore;
  // Only 80 levels have a bit; the reserved bytes after them are never touched.
  if (!result.boosterUsed && levelIndex >= 0 && levelIndex < AchievementStatistics::kNoBoosterLevels) {
    // Bits are only ever added here, so a later run with a booster does not take the level away
    // again. Level index 13 sets bit 5 of byte 1.
    statistics.noBoosterLevels[levelIndex / 8] |= static_cast<uint8_t>(1u << (levelIndex % 8));
  }
}

int32_t AchievementsSystem::statusLevel() const {
  int32_t status = 0;
  // The size test keeps the loop inside the rows, and an open row ends the count even if later
  // ones are completed.
  while (status < kStatusRows && status < static_cast<int32_t>(achievements.size()) &&
         achievements[static_cast<size_t>(status)].state == kCompleted) {
    ++status;
  }
  return status;
}

int32_t AchievementsSystem::nextStatusScore() const {
  // The upper end is excluded, hence the + 1: status 3 adds rows 1 to 3 and gives 100000.
  return static_cast<int32_t>(targetsBetween(kFirstScoreRow, statusLevel() + 1));
}

}  // namespace orvu
