#pragma once
// The result record of a played level.
#include <cstdint>

namespace orvu {

struct LevelStatistics {
  int32_t grade = 0;  // 0 none, 2 good, 5 perfect
};

}  // namespace orvu
