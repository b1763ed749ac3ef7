// The set of names already reported: the first ask of a name is the one to log,
// repeats are quiet, other names and a cleared set report again.
#include <gtest/gtest.h>

#include "kavrion/core/ReportedNames.h"

namespace kavrion {
namespace {

TEST(ReportedNamesTest, EachNameReportsOnceUntilCleared) {
  struct Ask {
    const char* name;
    bool first;
  };
  const Ask asks[] = {
      {"music/menu2_loop.ogg", true},
      {"music/menu2_loop.ogg", false},
      {"sound/click.ogg", true},
      {"music/menu2_loop.ogg", false},
      {"MUSIC/menu2_loop.ogg", true},  // names compare exactly
      {nullptr, true},
      {"", false},  // null is the empty name
  };
  ReportedNames reported;
  for (const Ask& ask : asks) {
    EXPECT_EQ(reported.firstReport(ask.name), ask.first) << (ask.name ? ask.name : "null");
  }
  EXPECT_EQ(reported.size(), 4u);
  reported.clear();
  EXPECT_EQ(reported.size(), 0u);
  EXPECT_TRUE(reported.firstReport("music/menu2_loop.ogg")) << "a cleared set reports again";
}

}  // namespace
}  // namespace kavrion
