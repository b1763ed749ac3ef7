// Searches per second of the level's path search against Dijkstra's algorithm with
// a binary heap (the tests' reference) on the same graphs: an open field with a
// road, a serpentine of slow ground, a walled-in goal that makes the wave flood
// every cell, and eight workers to twelve action points. Prints each map's ratio
// after Google Benchmark's table. Not a test: tools/bench runs it under Wine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "orvu/level/NavigationGraph.h"
#include "orvu/level/NavigationTestMaps.h"

namespace {

using namespace orvu;

const std::vector<test::NavigationScene>& scenes() {
  static const std::vector<test::NavigationScene> all = {
      test::openFieldScene(), test::serpentineScene(), test::unreachableScene(),
      test::assignmentScene()};
  return all;
}

void LevelSearch(benchmark::State& state) {
  const test::NavigationScene& scene = scenes()[state.range(0)];
  std::vector<int32_t> path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(searchNavigationPath(scene.graph, scene.starts, scene.goals, &path));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(scene.name);
}

void Dijkstra(benchmark::State& state) {
  const test::NavigationScene& scene = scenes()[state.range(0)];
  for (auto _ : state) {
    benchmark::DoNotOptimize(test::referenceSearch(scene.graph, scene.starts, scene.goals));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(scene.name);
}

BENCHMARK(LevelSearch)->DenseRange(0, 3)->MinTime(1.0);
BENCHMARK(Dijkstra)->DenseRange(0, 3)->MinTime(1.0);

// The console table plus each run's searches per second, kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto rate = run.counters.find("items_per_second");
      if (rate != run.counters.end()) rates[run.benchmark_name()] = rate->second.value;
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("%-12s %14s %14s %8s\n", "map", "level /s", "Dijkstra /s", "ratio");
  for (size_t i = 0; i < scenes().size(); ++i) {
    const std::string suffix = "/" + std::to_string(i) + "/min_time:1.000";
    const double level = reporter.rates["LevelSearch" + suffix];
    const double reference = reporter.rates["Dijkstra" + suffix];
    std::printf("%-12s %14.0f %14.0f %8.3f\n", scenes()[i].name, level, reference,
                reference > 0 ? level / reference : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
