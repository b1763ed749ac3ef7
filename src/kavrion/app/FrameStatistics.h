#pragma once
// Per-frame statistics: a frame counter and up to limits::kMaxFrameStatistics
// records. The game calls updateFrameStatistics once per frame. Main thread only.
#include <cstdint>

namespace kavrion::app {

struct FrameStatistic {
  float value = 0.0f;        // added to during a frame
  float extra = 0.0f;        // a second per-frame value, copied aside
  float extraCopy = 0.0f;
  float last = 0.0f;
  float maximum = 0.0f;
  float sum = 0.0f;
  float average = 0.0f;      // sum / 128, every 128th frame
};

constexpr uint32_t kFrameStatisticPeriod = 128;

// Adds a record the caller owns; false when it is null or the table is full.
bool addFrameStatistic(FrameStatistic* statistic);
// Removes every record and restarts the frame counter.
void resetFrameStatistics();

void updateFrameStatistics();
uint32_t getFrameCounter();

}  // namespace kavrion::app
