#pragma once
// The state of a file the game saves whenever it changes (the settings, the
// profiles): whether the last attempt failed and when the next unforced one is
// due. A folder that cannot be written would otherwise be tried, and logged,
// every frame; this way a run of failures costs one log line, one report to the
// player and one attempt every kRetryMs.
#include <cstdint>

namespace orvu {

class SaveRetry {
 public:
  static constexpr uint32_t kRetryMs = 5000;

  // Whether an unforced attempt may go ahead at nowMs: always while saves work,
  // kRetryMs after the last failed attempt while they fail.
  bool isDue(uint32_t nowMs) const { return !failing_ || nowMs - failedAtMs_ >= kRetryMs; }
  bool isFailing() const { return failing_; }

  // A failed attempt at nowMs. True when it starts a run of failures: the caller
  // logs it then, and takeNewFailure answers true once.
  bool failed(uint32_t nowMs) {
    failedAtMs_ = nowMs;
    if (failing_) return false;
    failing_ = unreported_ = true;
    return true;
  }
  // A save that worked ends the run; the next failure is a new one.
  void succeeded() { failing_ = false; }

  // True once for each run of failures, for whoever tells the player.
  bool takeNewFailure() {
    bool fresh = unreported_;
    unreported_ = false;
    return fresh;
  }

 private:
  bool failing_ = false;
  bool unreported_ = false;
  uint32_t failedAtMs_ = 0;
};

}  // namespace orvu
