#pragma once
// The driver factories' one walk over their candidate rows (video, sound, game
// pads): the first driver that is made, reports no error and is accepted wins; a
// refused one is logged and disposed of. A row has a label naming it in the log
// line; what the factories do differently is given as named rules. The video and
// sound facades keep their table and its test replacement in one DriverFactory.
#include <cstddef>

#include "kavrion/core/Log.h"

namespace kavrion {

template <typename Driver>
struct CandidateRules {
  const char* function;  // the factory's qualified name, first in its log line
  const char* kind;      // "video", "sound", "game pad"
  // Logged for a refused driver without an error text; null: such a refusal is
  // not logged.
  const char* errorWhenSilent;
  void (*dispose)(Driver* driver);  // how a refused driver goes
};

// make(row) may return null (skipped silently); accept(driver) runs only for a
// driver without an error.
template <typename Driver, typename Row, typename Make, typename Accept>
Driver* walkCandidates(const Row* rows, size_t count, const CandidateRules<Driver>& rules,
                       Make make, Accept accept) {
  for (size_t i = 0; i < count; ++i) {
    Driver* driver = make(rows[i]);
    if (!driver) continue;
    if (!driver->getLastError() && accept(*driver)) return driver;
    const char* error = driver->getLastError();
    if (!error) error = rules.errorWhenSilent;
    if (error) {
      kavrion::log("%s: %s %s driver create error: %s", rules.function, rules.kind, rows[i].label,
                   error);
    }
    rules.dispose(driver);
  }
  return nullptr;
}

// A facade's driver factory over its candidate table, the drivers accepted by
// their init(settings): the engine's own rows, or rows a test put in their place.
template <typename Driver, typename Row, typename Settings>
struct DriverFactory {
  CandidateRules<Driver> rules;
  const Row* (*engineRows)(size_t& count);
  Driver* (*make)(const Row& row, const Settings& settings);  // null: skipped silently
  const Row* testRows = nullptr;
  size_t testRowCount = 0;

  Driver* createFrom(const Row* rows, size_t count, const Settings& settings) const {
    return walkCandidates(
        rows, count, rules, [&](const Row& row) { return make(row, settings); },
        [&](Driver& driver) { return driver.init(settings); });
  }
  Driver* create(const Settings& settings) const {
    if (testRows) return createFrom(testRows, testRowCount, settings);
    size_t count = 0;
    const Row* rows = engineRows(count);
    return createFrom(rows, count, settings);
  }
  // Null: the engine's rows again.
  void setTestRows(const Row* rows, size_t count) {
    testRows = rows;
    testRowCount = rows ? count : 0;
  }
};

}  // namespace kavrion
