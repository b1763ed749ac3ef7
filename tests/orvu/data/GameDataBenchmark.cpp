// GameData::load of the six data files served from memory, beside a bare pugixml
// load_buffer of the same bytes, over the demo data and a copy scaled to about
// 1 MB (rows repeated under new names). Prints both times and their ratio per
// set after Google Benchmark's table. Not a test: tools/bench runs it.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "orvu/data/GameData.h"
#include "support/MemoryProvider.h"
#include "support/RatioReporter.h"

namespace {

// The position in this list ties a name to its bytes in DataSet, so readSet and GameDataLoad must
// walk it in the same order.
const char* const kFiles[] = {"resources.xml",  "buildings.xml", "decorations.xml",
                              "exchangers.xml", "obstacles.xml", "settings.xml"};

struct DataSet {
  std::vector<std::string> bytes;  // in the order of kFiles
  size_t size = 0;
};

// Binary mode keeps the bytes as they are on disk. A file that can't be opened adds an empty
// string, so later entries keep their index.
DataSet readSet(const std::string& folder) {
  DataSet set;
  for (const char* name : kFiles) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    set.bytes.push_back(text.str());
    set.size += set.bytes.back().size();
  }
  return set;
}

// Both sets are read on the first call, whichever one is asked for, and then kept. main calls this
// before the benchmarks run, so disk reads stay out of the timings.
const DataSet& dataSet(int64_t which) {
  static const DataSet demo = readSet(std::string(ORVU_TEST_SOURCE_DIR) + "/content/data");
  static const DataSet scaled = readSet(std::string(ORVU_TEST_BINARY_DIR) + "/bench_data");
  return which == 0 ? demo : scaled;
}

const char* const kSetNames[] = {"demo", "1MB"};

// The provider is registered by address and lives on this stack frame, so it must be removed
// before the function returns.
void GameDataLoad(benchmark::State& state) {
  const DataSet& set = dataSet(state.range(0));
  kavrion::test::MemoryProvider files;
  for (size_t i = 0; i < set.bytes.size(); ++i) files.put(kFiles[i], set.bytes[i]);
  kavrion::filesystem::addProvider(&files);
  // The tables aren't freed between iterations, so from the second one on the time includes
  // loading over tables that are already filled.
  for (auto _ : state) {
    if (!orvu::GameData::load()) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(orvu::GameData::buildingTypeCount());
  }
  orvu::GameData::free();
  kavrion::filesystem::removeProvider(&files);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.size));
  state.SetLabel(kSetNames[state.range(0)]);
}

// The document is created inside the loop, so both building the tree and destroying it are timed,
// once per file.
void BareLoadBuffer(benchmark::State& state) {
  const DataSet& set = dataSet(state.range(0));
  for (auto _ : state) {
    for (const std::string& bytes : set.bytes) {
      pugi::xml_document document;
      if (!document.load_buffer(bytes.data(), bytes.size())) state.SkipWithError("no parse");
      benchmark::DoNotOptimize(document.first_child());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.size));
  state.SetLabel(kSetNames[state.range(0)]);
}

// The argument is the index into kSetNames and selects the data set. MinTime becomes part of the
// run's name, which main uses to look up the times: change 2.0 here and the "/min_time:2.000" keys
// there must follow.
BENCHMARK(GameDataLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BareLoadBuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int64_t set = 0; set < 2; ++set) {
    std::printf("%s: %zu bytes in six files\n", kSetNames[set], dataSet(set).size);
  }
  kavrion::test::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int set = 0; set < 2; ++set) {
    double load = reporter.times["GameDataLoad/" + std::to_string(set) + "/min_time:2.000"];
    double bare = reporter.times["BareLoadBuffer/" + std::to_string(set) + "/min_time:2.000"];
    // The ratio is printed only when both times are positive, which also keeps a zero time out of
    // the division.
    if (load > 0 && bare > 0) {
      std::printf("%-5s GameData::load %10.1f us, load_buffer %10.1f us, ratio %.2f\n",
                  kSetNames[set], load, bare, load / bare);
    }
  }
  benchmark::Shutdown();
  return 0;
}
