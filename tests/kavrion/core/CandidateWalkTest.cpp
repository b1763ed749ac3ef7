// The driver factories' walk: which candidate wins, what is logged for each one
// refused, and that every refused driver is disposed of exactly once.
#include "kavrion/core/CandidateWalk.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kavrion {
namespace {

// A log hook is a plain function and carries no state, so the captured lines sit in a global that
// the fixture empties before each case.
std::vector<std::string> g_lines;
void collect(const char* line) { g_lines.push_back(line); }

int g_disposed = 0;

struct FakeDriver {
  const char* error;
  bool accepts;
  const char* getLastError() const { return error; }
};

struct Row {
  const char* label;
  bool made;          // false: make gives null
  const char* error;  // the driver's error text once made
  bool accepts;       // what the factory's accept says
};

struct WalkCase {
  const char* name;
  // Logged for a driver that is refused while its own error is null. When this is null too, such a
  // driver is disposed of without a log line.
  const char* errorWhenSilent;
  std::vector<Row> rows;
  int winner;  // index of the row whose driver is returned; -1 for none
  std::vector<std::string> lines;
  // Counts refused drivers that were really made. The winner and the rows whose make gave null do
  // not add to it.
  int disposed;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class CandidateWalkTest : public ::testing::TestWithParam<WalkCase> {
 protected:
  void SetUp() override {
    g_lines.clear();
    g_disposed = 0;
    setLogHook(collect);
  }
  void TearDown() override { setLogHook(nullptr); }
};

TEST_P(CandidateWalkTest, FirstAcceptedWinsAndEachRefusalIsLoggedAndDisposed) {
  const WalkCase& c = GetParam();
  // All drivers are built before the walk starts, so the pointers handed to it stay valid until
  // the winner is compared below.
  std::vector<FakeDriver> drivers;
  drivers.reserve(c.rows.size());
  for (const Row& row : c.rows) drivers.push_back({row.error, row.accepts});
  // The drivers belong to the vector, so the dispose callback only counts its calls and frees
  // nothing.
  const CandidateRules<FakeDriver> rules = {"kavrion::test::createDriver", "test",
                                            c.errorWhenSilent, [](FakeDriver*) { ++g_disposed; }};
  std::vector<const Row*> asked;
  FakeDriver* chosen = walkCandidates(
      c.rows.data(), c.rows.size(), rules,
      [&](const Row& row) {
        asked.push_back(&row);
        // The row's offset in the table picks its driver. This works only while the walk passes a
        // reference to the table's own row; a copy would give a meaningless offset.
        return row.made ? &drivers[&row - c.rows.data()] : nullptr;
      },
      [](FakeDriver& driver) { return driver.accepts; });

  EXPECT_EQ(chosen, c.winner < 0 ? nullptr : &drivers[c.winner]);
  // With winner 1 exactly two rows may have been asked; with no winner the walk must have reached
  // the end of the table.
  EXPECT_EQ(asked.size(), c.winner < 0 ? c.rows.size() : static_cast<size_t>(c.winner) + 1)
      << "rows after the winner are not made";
  EXPECT_EQ(g_lines, c.lines);
  EXPECT_EQ(g_disposed, c.disposed);
}

const char* const kPrefix = "kavrion::test::createDriver: test ";

// In ErrorThenAccepted the first driver has accepts set and is still refused, because an error
// text outweighs it. NotMadeIsSkippedSilently sets a fallback text to show that it applies to made
// drivers only. In SilentRefusalLogsTheFallbackText row b logs its own "gone", as the fallback
// never replaces a real error.
INSTANTIATE_TEST_SUITE_P(
    Rows, CandidateWalkTest,
    ::testing::Values(WalkCase{"FirstAccepted",
                               nullptr,
                               {{"a", true, nullptr, true}, {"b", true, nullptr, true}},
                               0,
                               {},
                               0},
                      WalkCase{"ErrorThenAccepted",
                               nullptr,
                               {{"a", true, "no device", true}, {"b", true, nullptr, true}},
                               1,
                               {std::string(kPrefix) + "a driver create error: no device"},
                               1},
                      WalkCase{"NotMadeIsSkippedSilently",
                               "init failed",
                               {{"a", false, nullptr, true}, {"b", true, nullptr, true}},
                               1,
                               {},
                               0},
                      WalkCase{"SilentRefusalWithoutFallbackIsNotLogged",
                               nullptr,
                               {{"a", true, nullptr, false}, {"b", true, nullptr, true}},
                               1,
                               {},
                               1},
                      WalkCase{"SilentRefusalLogsTheFallbackText",
                               "init failed",
                               {{"a", true, nullptr, false}, {"b", true, "gone", false}},
                               -1,
                               {std::string(kPrefix) + "a driver create error: init failed",
                                std::string(kPrefix) + "b driver create error: gone"},
                               2},
                      WalkCase{"EmptyTable", nullptr, {}, -1, {}, 0}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavrion
