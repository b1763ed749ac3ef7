#pragma once
// Google Benchmark's console table, keeping each run's time per iteration (in the
// run's unit) by benchmark name, so that a benchmark can print its ratios after it.
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace kavrion::test {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace kavrion::test
