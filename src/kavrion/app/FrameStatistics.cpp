// The frame counter and the statistic records.
#include "kavrion/app/FrameStatistics.h"

#include <algorithm>

#include "kavrion/core/Limits.h"

namespace kavrion::app {

namespace {

// Borrowed pointers: a record must stay alive until resetFrameStatistics, because each update
// writes through them.
FrameStatistic* g_records[limits::kMaxFrameStatistics];
uint32_t g_recordCount = 0;
uint32_t g_frames = 0;

void step(FrameStatistic& s, bool periodEnds) {
  s.sum += s.value;
  s.last = s.value;
  s.maximum = std::max(s.maximum, s.value);
  s.extraCopy = s.extra;
  s.value = 0.0f;
  s.extra = 0.0f;
  if (!periodEnds) return;
  // The next period's maximum starts from this frame's value instead of the old peak.
  s.maximum = s.last;
  // For example, 128 frames of 2.0 sum to 256 and average 2.0.
  s.average = s.sum / float(kFrameStatisticPeriod);
  s.sum = 0.0f;
}

}  // namespace

bool addFrameStatistic(FrameStatistic* statistic) {
  if (!statistic || g_recordCount == limits::kMaxFrameStatistics) return false;
  g_records[g_recordCount++] = statistic;
  return true;
}

void resetFrameStatistics() {
  g_recordCount = 0;
  g_frames = 0;
}

void updateFrameStatistics() {
  ++g_frames;
  // Counted after the increment, so the first period ends on frame 128.
  bool periodEnds = g_frames % kFrameStatisticPeriod == 0;
  for (uint32_t i = 0; i < g_recordCount; ++i) step(*g_records[i], periodEnds);
}

uint32_t getFrameCounter() { return g_frames; }

}  // namespace kavrion::app
